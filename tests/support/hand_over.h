// Machines as a hand-over leaves them, for tests that follow the keyboard
// and the common state from one program into the next.
#pragma once

#include <filesystem>

#include "common/common_state.h"
#include "platform/resident_state.h"
#include "platform/virtual/virtual_machine.h"

// The next program's machine, as a hand-over delivers it.
inline void HandOver(const VirtualMachine& from, VirtualMachine& to) {
  to.machine.Restore(ParseResident(SerializeResident(from.machine.Capture())));
}

// A machine as KVMENU hands it over: started from the menu, data on drive B
// in MAIL, the KORVELL library in force.
inline void StartedFromTheMenu(VirtualMachine& vm) {
  CommonState state(vm.machine.common);
  state.MenuStarted() = kMenuStartedMarker;
  state.DataDrive() = "B";
  state.DataPath() = "MAIL";
  std::filesystem::create_directories(vm.File("B", "MAIL"));
  vm.machine.library = "KORVELL";
}
