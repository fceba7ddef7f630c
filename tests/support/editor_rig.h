// What the test machines of the two editors share: drive B with the data
// directory MAIL, keys by script, and helpers that read the screen, tones
// and the files of the data directory. `Self` is the rig built on it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/common_state.h"
#include "platform/disk/faults.h"
#include "platform/virtual/virtual_machine.h"
#include "tests/support/program_run.h"

// A planned disk failure: `op` fails with `code` after `after` successes.
inline Fault Failing(DeviceOp op, int code, int after = 0) {
  Fault f{op, code, after, 1, {}};
  return f;
}

template <class Self>
class EditorRig {
 public:
  EditorRig() : state(machine.common) {
    state.DataDrive() = "B";
    state.DataPath() = "MAIL";
    std::filesystem::create_directories(vm.File("B", "MAIL"));
  }

  // Script builders; each returns the rig so a script reads as one line.
  Self& Type(std::string_view text) {
    backend.Type(text);
    return self();
  }
  Self& Press(Key k, int times = 1) {
    for (int i = 0; i < times; ++i) backend.Press(k);
    return self();
  }
  // Lets a refusal tone end, so that the next refusal sounds a tone of its own.
  Self& Later() {
    backend.Idle(1);
    return self();
  }
  Self& Enter(int times = 1) { return Press(keys::kEnter, times); }
  // Moves the bar from item 1 down to `item` and chooses it.
  Self& Choose(int item) { return Press(keys::kDown, item - 1).Enter(); }

  std::string Text(int row, int col, int len) const { return machine.display.Text(row, col, len); }
  const Cell& At(int row, int col) const { return machine.display.At(row, col); }
  const std::vector<std::string>& Log() const { return machine.commandLog; }
  int TonesOf(int hz, int ticks) const {
    int n = 0;
    for (const ToneEvent& t : backend.tones) n += t.hz == hz && t.ticks == ticks ? 1 : 0;
    return n;
  }
  // The host file of a file in the data directory.
  std::filesystem::path DataFile(const std::string& name) const { return vm.File("B", "MAIL\\" + name); }
  std::string ReadData(const std::string& name) const { return vm.ReadFile(DataFile(name)); }
  void WriteData(const std::string& name, std::string_view bytes) const { vm.WriteFile(DataFile(name), bytes); }

  // The screen as it stood during pause `n`, counted from 0.
  const Stop& PauseStop(std::size_t n) const {
    for (const Stop& s : backend.stops)
      if (s.pause && n-- == 0) return s;
    throw std::out_of_range("no such pause");
  }

  VirtualMachine vm;
  VirtualBackend& backend = vm.backend;
  Machine& machine = vm.machine;
  CommonState state;

 private:
  Self& self() { return static_cast<Self&>(*this); }
};
