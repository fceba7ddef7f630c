// The outside stand-ins show what they were handed and always hand back.
#include <gtest/gtest.h>

#include "common/common_state.h"
#include "outside/outside_programs.h"
#include "platform/virtual/virtual_machine.h"

namespace {

bool Shows(const Display& d, const std::string& text) { return d.Dump().find(text) != std::string::npos; }

TEST(Outside, HelpExplainsTheMenuKeysAndHandsBack) {
  VirtualMachine vm;
  vm.backend.Press(keys::kEsc);
  EXPECT_EQ(RunHelp(vm.machine), "KVMENU");
  EXPECT_TRUE(Shows(vm.machine.display, "Alt+P   directory tools"));
  EXPECT_TRUE(Shows(vm.machine.display, "F12    Caps Lock on or off"));
}

TEST(Outside, SidesShowThePrintTypeAndTheFlags) {
  for (int side : {1, 2}) {
    VirtualMachine vm;
    CommonState s(vm.machine.common);
    s.PrintType() = side == 1 ? "S" : "D";
    s.CardMessageFlag() = "YES";
    s.PermitStampFlag() = "NO";
    s.DataDrive() = "B";
    s.DataPath() = "MAIL";
    vm.backend.Press(Key::Char('x'));
    EXPECT_EQ(RunSide(vm.machine, side), "KVMENU");
    const Display& d = vm.machine.display;
    EXPECT_TRUE(Shows(d, side == 1 ? "S  (single)" : "D  (double)"));
    EXPECT_TRUE(Shows(d, "CARD MESSAGE.......... YES"));
    EXPECT_TRUE(Shows(d, "PERMIT STAMP.......... NO"));
    EXPECT_TRUE(Shows(d, "B:\\MAIL\\"));
  }
}

}  // namespace
