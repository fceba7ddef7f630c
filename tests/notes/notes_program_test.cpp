// KVNOTES on the virtual machine: its start, the message menu, an editing
// pass with every key of its own, the confirmation and the flags.
#include <functional>

#include "tests/notes/notes_fixture.h"

namespace {

// No key is scripted, so the run stops at the menu's first wait, and the checks read the state,
// the command log and the screen as they stand there.
TEST_F(Notes, StartShowsTheMenuWithTheDataAddressAndTheFlags) {
  EXPECT_EQ(Play(), kStillWaiting);
  EXPECT_EQ(Log().front(), "~X:L=POST/");
  EXPECT_EQ(state.CardMessageFlag(), "NO");
  EXPECT_EQ(state.ReplyMessageFlag(), "NO");
  EXPECT_TRUE(machine.display.KeyLineHidden());
  EXPECT_EQ(Log().back(), "~X:S=POSTMENU/");
  // The address is built from the drive and the path: B and MAIL give B:\MAIL\.
  EXPECT_EQ(Text(1, 20, 37), "B:\\MAIL\\ IS THE DEFAULT DATA ADDRESS ");
  EXPECT_EQ(At(1, 20).fg, 15);
  EXPECT_EQ(At(1, 20).bg, 1);
  EXPECT_EQ(Text(23, 55, 3), "NO ");
  EXPECT_EQ(Text(23, 68, 3), "NO ");
  EXPECT_EQ(At(23, 55).fg, 0);
  EXPECT_EQ(At(23, 55).bg, 15);
  EXPECT_TRUE(BarOn(9));
  EXPECT_EQ(Text(9, 31, 33), "ENTER A NEW POST CARD MESSAGE....");
}

// With an empty path the address must be the drive and a single backslash, B:\, with no second one
// for the missing directory.
TEST_F(Notes, RootOfTheDriveIsTheDataAddressWithoutAPath) {
  state.DataPath().clear();
  // A YES set before the start must survive it and show in the menu; the NO of a fresh start is
  // not a reset.
  state.CardMessageFlag() = "YES";
  EXPECT_EQ(Play(), kStillWaiting);
  EXPECT_EQ(Text(1, 20, 32), "B:\\ IS THE DEFAULT DATA ADDRESS ");
  EXPECT_EQ(Text(23, 55, 3), "YES");
}

TEST_F(Notes, LastItemShowsTheBoxAndHandsBackWithTheStateUnchanged) {
  FillMessages("C", "R");
  state.CardMessageFlag() = "YES";
  state.ReplyMessageFlag() = "NO";
  // This is a copy taken after the messages and flags are set, so the comparison after the run
  // catches a change to any of them.
  const auto before = machine.common;
  Press(keys::kUp).Enter();  // the bar wraps from the first item to the last
  EXPECT_EQ(Play(), "KVMENU");
  EXPECT_EQ(Log().back(), "~X:S=006,(7,1),(12,51),(12,15)/");
  EXPECT_EQ(Text(12, 15, 1), "\xC9") << "the box of screen 006 stands at row 12, column 15";
  EXPECT_EQ(machine.common, before);
}

TEST_F(Notes, EnterOnEveryLineKeepsTheMessageAndYConfirmsIt) {
  FillMessages("OLD ", "REPLY ");
  // Choose(1) presses Down zero times and then Enter. The 21 Enters after it answer one line each,
  // which brings the run to the prompt, where a small y counts as Y.
  Choose(1).Enter(21).Type("y");
  EXPECT_EQ(Play(), kStillWaiting);
  for (int n = 1; n <= 21; ++n) EXPECT_EQ(state.CardMessage(n), "OLD " + std::to_string(n));
  EXPECT_EQ(state.CardMessageFlag(), "YES");
  EXPECT_EQ(state.ReplyMessageFlag(), "NO");
  EXPECT_EQ(Text(23, 55, 3), "YES") << "the menu shows the flag at once";
  EXPECT_TRUE(BarOn(9));
}

TEST_F(Notes, EditingPassShowsTitleAndLinesThenAsksForConfirmation) {
  FillMessages("CARD ", "REPLY ");
  // The prompt gets no answer here, so the run ends with the finished message and the question
  // still on the screen.
  Choose(2).Enter(21);
  EXPECT_EQ(Play(), kStillWaiting);
  EXPECT_EQ(CountOf(Log(), "~X:S=MESSAGE/"), 3) << "menu action, first drawing, drawing before the prompt";
  EXPECT_EQ(Text(10, 4, 13), "REPLY MESSAGE");
  EXPECT_EQ(Text(3, 21, 8), "REPLY 1 ");
  EXPECT_EQ(Text(23, 21, 9), "REPLY 21 ");
  EXPECT_EQ(Text(24, 13, 55), kPrompt);
  EXPECT_EQ(At(24, 13).fg, 15);
  EXPECT_EQ(At(24, 13).bg, 4);
}

TEST_F(Notes, PromptBeepsAtOtherKeysAndNGoesThroughThePassAgain) {
  // FIRST and 20 Enters fill the 21 lines of the first pass. At the prompt x and ? sound one tone
  // each, N starts the second pass, and AGAIN with 20 more Enters leads to the Y.
  Choose(1).Type("FIRST\r").Enter(20).Type("x?").Type("N").Type("AGAIN\r").Enter(20).Type("Y");
  EXPECT_EQ(Play(), kStillWaiting);
  EXPECT_EQ(TonesOf(40, 20), 2);
  EXPECT_EQ(state.CardMessage(1), "AGAIN");
  EXPECT_EQ(state.CardMessageFlag(), "YES");
  // The first pass draws the screen three times, counting the menu action; the second adds two,
  // its first drawing and the one before the prompt.
  EXPECT_EQ(CountOf(Log(), "~X:S=MESSAGE/"), 5);
}

TEST_F(Notes, TypedLinesReplaceTheOldOnesAndBlankLinesKeepThem) {
  FillMessages("OLD ", "R");
  // Four typed lines and 17 Enters make up the 21 lines; with a different total the Y would not
  // meet the prompt.
  Choose(1)
      .Type("HELLO   \r")            // trailing blanks go
      .Type("   \r")                 // blanks only: the old line stays
      .Type("  \"QUOTED\", COMMA\r")  // leading blanks, quotes and commas stay
      .Type(".A.B\r")                // a period is refused only as the first character
      .Enter(17)
      .Type("Y");
  EXPECT_EQ(Play(), kStillWaiting);
  EXPECT_EQ(state.CardMessage(1), "HELLO");
  EXPECT_EQ(state.CardMessage(2), "OLD 2");
  EXPECT_EQ(state.CardMessage(3), "  \"QUOTED\", COMMA");
  EXPECT_EQ(state.CardMessage(4), "A.B");
  EXPECT_EQ(TonesOf(37, 10), 1);
}

TEST_F(Notes, ALineThatLooksLikeAScreenCommandIsShownAsText) {
  state.ReplyMessage(4) = "~X:S=HELP1/";
  Choose(2).Type("~X:S=003/\r").Enter(20);
  EXPECT_EQ(Play(), kStillWaiting);
  EXPECT_EQ(state.ReplyMessage(1), "~X:S=003/");
  EXPECT_EQ(Text(3, 21, 9), "~X:S=003/");
  EXPECT_EQ(Text(6, 21, 11), "~X:S=HELP1/");
  // The log holds the screen commands that were carried out, so a message text found there would
  // have been run instead of shown.
  EXPECT_FALSE(Contains(Log(), "~X:S=HELP1/"));
  EXPECT_FALSE(Contains(Log(), "~X:S=003/"));
}

TEST_F(Notes, FirstLineTakes28CharactersAndTheOthers55) {
  Choose(1).Type(std::string(29, 'A')).Later().Enter().Type(std::string(56, 'B')).Later().Enter(20).Type("Y");
  EXPECT_EQ(Play(), kStillWaiting);
  EXPECT_EQ(state.CardMessage(1), std::string(28, 'A'));
  EXPECT_EQ(state.CardMessage(2), std::string(55, 'B'));
  EXPECT_EQ(TonesOf(37, 10), 2);
}

// Every key of the editing pass's own, from any line, in either message.
struct KeyCase {
  const char* what;
  // Only queues the script; the program reads it when the test calls Play(), and `check` looks at
  // the rig after that.
  std::function<void(NotesRig&)> keys;
  std::function<void(NotesRig&)> check;
};

// The two messages get different texts and both flags start as YES, so a key that works on the
// wrong message or changes a flag shows up in the checks.
void OldMessages(NotesRig& r) {
  r.FillMessages("OLD ", "REPLY ");
  r.state.CardMessageFlag() = "YES";
  r.state.ReplyMessageFlag() = "YES";
}

bool CardIsEmpty(NotesRig& r) {
  for (int n = 1; n <= 21; ++n)
    if (!r.state.CardMessage(n).empty()) return false;
  return true;
}

// Holds only for a rig prepared by OldMessages, whose reply texts and YES flag it expects.
bool ReplyIsUntouched(NotesRig& r) {
  for (int n = 1; n <= 21; ++n)
    if (r.state.ReplyMessage(n) != "REPLY " + std::to_string(n)) return false;
  return r.state.ReplyMessageFlag() == "YES";
}

bool Editing(NotesRig& r, int line) { return r.machine.display.Row() == line + 2 && r.machine.display.Col() == 21; }

// Each case starts from the state OldMessages sets up. None of the scripts answers Y, so a YES
// found afterwards is the one set there, not a new confirmation.
const KeyCase kKeyCases[] = {
    {"Esc in the card message keeps the accepted lines and draws the menu on item 1",
     [](NotesRig& r) { r.Choose(1).Type("NEW 1\r").Press(keys::kEsc); },
     [](NotesRig& r) {
       EXPECT_EQ(r.state.CardMessage(1), "NEW 1");
       EXPECT_EQ(r.state.CardMessage(2), "OLD 2");
       EXPECT_EQ(r.state.CardMessageFlag(), "YES");
       EXPECT_EQ(r.Text(1, 20, 8), "B:\\MAIL\\");
       EXPECT_TRUE(r.BarOn(9));
     }},
    {"Esc in the reply message goes back to the bare menu screen on item 2",
     [](NotesRig& r) { r.Choose(2).Type("NEW REPLY\r").Press(keys::kEsc); },
     [](NotesRig& r) {
       EXPECT_EQ(r.state.ReplyMessage(1), "NEW REPLY");
       EXPECT_EQ(r.Log().back(), "~X:S=POSTMENU/");
       EXPECT_TRUE(r.BarOn(11));
       EXPECT_FALSE(r.BarOn(9));
       EXPECT_EQ(r.Text(1, 20, 8), std::string(8, ' ')) << "the address line is not written again";
       EXPECT_EQ(r.Text(23, 55, 3), "   ") << "nor are the flags";
     }},
    {"Del empties every line of the message and starts the pass again",
     [](NotesRig& r) { r.Choose(1).Enter(3).Press(keys::kDel); },
     [](NotesRig& r) {
       EXPECT_TRUE(CardIsEmpty(r));
       EXPECT_EQ(r.state.CardMessageFlag(), "YES");
       EXPECT_TRUE(ReplyIsUntouched(r));
       // Menu action, first drawing, and one more for the restarted pass.
       EXPECT_EQ(CountOf(r.Log(), "~X:S=MESSAGE/"), 3);
       EXPECT_EQ(r.Text(3, 21, 5), "     ");
       EXPECT_TRUE(Editing(r, 1));
     }},
    {"End empties only this message, sets its flag NO and draws the menu",
     [](NotesRig& r) { r.Choose(1).Enter(2).Press(keys::kEnd); },
     [](NotesRig& r) {
       EXPECT_TRUE(CardIsEmpty(r));
       EXPECT_EQ(r.state.CardMessageFlag(), "NO");
       EXPECT_TRUE(ReplyIsUntouched(r));
       EXPECT_EQ(r.Text(23, 55, 3), "NO ");
       EXPECT_EQ(r.Text(23, 68, 3), "YES");
       EXPECT_TRUE(r.BarOn(9));
     }},
    {"Home on line 5 fills the field with periods, empties the line and goes on with line 6",
     [](NotesRig& r) { r.Choose(1).Enter(4).Press(keys::kHome).Type("SIX\r"); },
     [](NotesRig& r) {
       EXPECT_EQ(r.state.CardMessage(5), "");
       EXPECT_EQ(r.state.CardMessage(6), "SIX");
       EXPECT_EQ(r.Text(7, 21, 55), std::string(55, '.'));
       EXPECT_TRUE(Editing(r, 7));
     }},
    {"Home on line 21 empties it and asks for confirmation",
     [](NotesRig& r) { r.Choose(2).Enter(20).Press(keys::kHome); },
     [](NotesRig& r) {
       EXPECT_EQ(r.state.ReplyMessage(21), "");
       EXPECT_EQ(r.Text(24, 13, 55), kPrompt);
     }},
    {"Ins asks for confirmation at once, without drawing the screen again",
     [](NotesRig& r) { r.Choose(1).Type("ONE\r").Press(keys::kIns); },
     [](NotesRig& r) {
       EXPECT_EQ(r.state.CardMessage(1), "ONE");
       EXPECT_EQ(r.state.CardMessage(2), "OLD 2");
       EXPECT_EQ(r.Text(24, 13, 55), kPrompt);
       EXPECT_EQ(CountOf(r.Log(), "~X:S=MESSAGE/"), 2);
     }},
    {"Alt+H on line 21 shows the help until Esc and edits line 21 again",
     [](NotesRig& r) { r.Choose(2).Enter(20).Press(keys::kAltH).Type("q\r").Press(keys::kEsc).Type("Z\r"); },
     [](NotesRig& r) {
       const auto& log = r.Log();
       const auto help = std::find(log.begin(), log.end(), "~X:S=HELP1/");
       // Ends this check if the help was never shown, so that the neighbouring log entries are not
       // read from the end of the log.
       ASSERT_NE(help, log.end());
       EXPECT_EQ(*(help - 1), "~X:B+#1/");
       EXPECT_EQ(*(help + 1), "~X:S=#1/");
       EXPECT_EQ(r.state.ReplyMessage(21), "Z") << "keys other than Esc do nothing in the help";
       EXPECT_EQ(r.state.ReplyMessage(20), "REPLY 20");
       EXPECT_EQ(r.Text(24, 13, 55), kPrompt);
     }},
    {"Alt+H writes the stored line back over the periods after the help",
     [](NotesRig& r) { r.Choose(1).Press(keys::kAltH).Press(keys::kEsc); },
     [](NotesRig& r) {
       EXPECT_EQ(r.Text(3, 21, 28), "OLD 1" + std::string(23, '.'));
       EXPECT_TRUE(Editing(r, 1));
     }},
    {"Other extended keys are refused with the refusal tone",
     [](NotesRig& r) { r.Choose(1).Press(keys::kLeft).Later().Press(keys::kF1).Later().Press(keys::kPgDn).Type("A\r"); },
     [](NotesRig& r) {
       // Three refused keys give three tones only because Later() stands between them; the A after
       // the last one is accepted.
       EXPECT_EQ(r.TonesOf(37, 10), 3);
       EXPECT_EQ(r.state.CardMessage(1), "A");
       EXPECT_TRUE(Editing(r, 2));
     }},
};

// A plain TEST, because every case needs a rig of its own: a fixture would give one for the whole
// table, and state, log and tones would run on from case to case.
TEST(NotesKeys, EachKeyOfTheEditingPass) {
  for (const KeyCase& c : kKeyCases) {
    // Names the case in each failure message, since all cases fail at the same lines of this loop.
    SCOPED_TRACE(c.what);
    NotesRig rig;
    OldMessages(rig);
    c.keys(rig);
    EXPECT_EQ(rig.Play(), kStillWaiting);
    c.check(rig);
  }
}

}  // namespace
