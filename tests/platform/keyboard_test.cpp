// The keyboard's own keys and states as the programs meet them: F12 for Caps
// Lock across hand-overs, and keys dropped while the window is too small.
#include <gtest/gtest.h>

#include "common/common_state.h"
#include "entry/entry_program.h"
#include "menu/menu_program.h"
#include "notes/notes_program.h"
#include "platform/resident_state.h"
#include "platform/virtual/virtual_machine.h"
#include "tests/support/hand_over.h"
#include "tests/support/program_run.h"

namespace {


// KVENTRY switches Caps Lock on; F12 switches it off, and the state crosses
// to KVNOTES, where "Hello Ann" arrives as typed; F12 there switches it on
// again. Each change is shown, and F12 never reaches a program.
TEST(CapsLock, F12SwitchesItBothWaysAcrossAHandOver) {
  VirtualMachine entry;
  StartedFromTheMenu(entry);
  entry.backend.Press(keys::kF12);
  entry.backend.Type("0");
  EXPECT_EQ(RunToEnd([&] { return RunEntry(entry.machine); }), "KVMENU");
  EXPECT_FALSE(entry.machine.keyboard.CapsLock());
  EXPECT_EQ(entry.backend.capsShown, (std::vector<bool>{true, false})) << "on at the start, off with F12";

  VirtualMachine notes;
  HandOver(entry, notes);
  EXPECT_EQ(notes.backend.capsShown, std::vector<bool>{false}) << "the state handed over is shown";
  notes.backend.Press(keys::kEnter);  // the card message
  notes.backend.Type("Hello Ann\r");
  notes.backend.Press(keys::kF12);
  notes.backend.Type("Hello Ann\r");
  EXPECT_EQ(RunToEnd([&] { return RunNotes(notes.machine); }), kStillWaiting);
  CommonState state(notes.machine.common);
  EXPECT_EQ(state.CardMessage(1), "Hello Ann");
  EXPECT_EQ(state.CardMessage(2), "hELLO aNN") << "on again: letters arrive with their case swapped";
  EXPECT_TRUE(notes.machine.keyboard.CapsLock());
  EXPECT_EQ(notes.backend.capsShown, (std::vector<bool>{false, true}));
  for (const ToneEvent& t : notes.backend.tones) EXPECT_NE(t.hz, 37) << "F12 is no key the editor refuses";
}

// While the window is too small the screen is replaced by a request to make
// it bigger: a Down typed then would move the bar unseen.
TEST(SmallWindow, KeysAreDroppedUntilTheScreenIsBack) {
  VirtualMachine vm("AB");
  StartedFromTheMenu(vm);
  vm.backend.Window(20, 70);
  vm.backend.Press(keys::kDown);
  vm.backend.Press(keys::kDown);
  vm.backend.Type("x");
  vm.backend.Press(keys::kF12);
  vm.backend.Window(25, 80);
  vm.backend.Press(keys::kEnter);
  EXPECT_EQ(RunToEnd([&] { return RunMenu(vm.machine); }), "KVNOTES") << "the bar never left the first item";
  EXPECT_TRUE(vm.backend.tones.empty()) << "dropped without a tone";
  EXPECT_FALSE(vm.machine.keyboard.CapsLock()) << "F12 is dropped too";
  EXPECT_EQ(vm.machine.keyboard.KeysHandedOver(), 1u);
}

}  // namespace
