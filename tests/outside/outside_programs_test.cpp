// HELP, the stand-in outside the suite, explains the menu keys and hands back.
#include <gtest/gtest.h>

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
  EXPECT_TRUE(Shows(vm.machine.display, "until you first press F12: from then on"));
  EXPECT_TRUE(Shows(vm.machine.display, "it stays as you set it until KVMENU is started anew from the shell."));
}

}  // namespace
