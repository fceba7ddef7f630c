// The Caps Lock choice across the suite: KVENTRY and KVFIND switch it on
// where they always did, until the user presses F12; from then on nothing
// switches it on again, in any program, across every hand-over.
#include <gtest/gtest.h>

#include "common/common_state.h"
#include "entry/entry_program.h"
#include "menu/menu_program.h"
#include "platform/resident_state.h"
#include "tests/find/find_fixture.h"
#include "tests/support/hand_over.h"

namespace {

class CapsLockChoice : public FindTest {
 protected:
  CapsLockChoice() {
    WriteData("LIST1", CountLine(2) + Line({"Nguyen", "", "Lan", "", "", "", "", "", "", ""}) +
                           Line({"NGUYEN", "", "", "", "", "", "", "", "", ""}));
  }
  // Loads LIST1 and searches the last names for `name`, the keys typed as
  // they stand: what the program receives depends on Caps Lock.
  void SearchFor(const std::string& name) {
    vm.backend.Type(" LIST1\r1" + name + "\r");
    for (int i = 0; i < 4; ++i) vm.backend.Type(" ");
  }
};

// Without F12 the search menu switches Caps Lock on, as it always did: a
// name typed in mixed case arrives with its case swapped.
TEST_F(CapsLockChoice, WithoutF12TheSearchMenuSwitchesItOn) {
  vm.backend.Type(" list1\r");
  vm.backend.Type("1nGUYEN\r");
  Run();
  EXPECT_TRUE(vm.machine.keyboard.CapsLock());
  EXPECT_EQ(Listed(), std::vector<int>{1}) << "nGUYEN typed under Caps Lock is Nguyen";
}

// F12 on the start screen switches Caps Lock off; the file phase and every
// showing of the search menu leave it off, so Nguyen finds Nguyen.
TEST_F(CapsLockChoice, AfterF12TheSearchMenuLeavesItAsChosen) {
  Press(keys::kF12);
  SearchFor("Nguyen");
  Press(keys::kAlt2);  // the menu shown again after the listing
  for (int i = 0; i < 4; ++i) vm.backend.Type(" ");
  vm.backend.Type("1NGUYEN\r");
  Run();
  EXPECT_FALSE(vm.machine.keyboard.CapsLock());
  EXPECT_EQ(vm.backend.capsShown, (std::vector<bool>{true, false})) << "on at the start, off with F12, never on again";
  EXPECT_EQ(Listed(), (std::vector<int>{1, 1, 2, 2})) << "Nguyen, then the whole list, then NGUYEN";
}

// The choice made in one program holds in the next: F12 in KVENTRY (which
// switched Caps Lock on) keeps it off through KVMENU and all of KVFIND. A
// KVMENU started from the shell knows no choice.
TEST_F(CapsLockChoice, TheChoiceCrossesEveryHandOver) {
  VirtualMachine entry("AB");
  StartedFromTheMenu(entry);
  entry.backend.Press(keys::kF12);
  entry.backend.Type("0");
  EXPECT_EQ(RunToEnd([&] { return RunEntry(entry.machine); }), "KVMENU");

  VirtualMachine menu("AB");
  HandOver(entry, menu);
  std::filesystem::create_directories(menu.File("B", "MAIL"));
  menu.backend.Press(keys::kDown);
  for (int i = 0; i < 4; ++i) menu.backend.Press(keys::kDown);
  menu.backend.Press(keys::kEnter);
  EXPECT_EQ(RunToEnd([&] { return RunMenu(menu.machine); }), "KVFIND");

  HandOver(menu, vm);
  SearchFor("Nguyen");
  Run();
  EXPECT_FALSE(vm.machine.keyboard.CapsLock());
  EXPECT_EQ(Listed(), std::vector<int>{1});

  VirtualMachine fresh("AB");
  EXPECT_FALSE(fresh.machine.keyboard.CapsLockChosen());
  fresh.machine.keyboard.CapsLockOn();
  EXPECT_TRUE(fresh.machine.keyboard.CapsLock()) << "a new run of the suite starts without a choice";
}

}  // namespace
