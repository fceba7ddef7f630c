// KVHEAD's editing pass over the header: the flag rules, every key of its
// own, the confirmation and where the permit lines stand.
#include <functional>

#include "tests/head/head_fixture.h"

namespace {

// The total header runs through six return lines and then four permit lines, so ten Enters lead to
// its confirmation; the return address alone takes six and the permit stamp alone four.
constexpr int kTotal = 1;
constexpr int kReturnAddress = 2;
constexpr int kPermitStamp = 3;

// Each case starts with the flags given, old lines everywhere and a reply
// address no key of the header may touch.
struct FlagCase {
  const char* what;
  const char* before;  // return address and permit flags: "NN", "YY", ...
  int section;
  // The function only queues keys on the rig; they take effect when Play() runs, after the section
  // has been chosen.
  std::function<void(HeadRig&)> keys;  // after the section is chosen
  const char* after;
};

// Any letter other than 'Y' gives "NO", so a mistyped case string would pass as a NO flag.
const char* Flag(char c) { return c == 'Y' ? "YES" : "NO"; }

const FlagCase kFlagCases[] = {
    {"Enter through all ten lines: both YES before the confirmation", "NN", kTotal,
     [](HeadRig& r) { r.Enter(10); }, "YY"},
    {"Esc after the sixth return line: return YES, permit as it was", "NN", kTotal,
     [](HeadRig& r) { r.Enter(6).Press(keys::kEsc); }, "YN"},
    {"Esc after the sixth return line keeps a permit YES", "NY", kTotal,
     [](HeadRig& r) { r.Enter(6).Press(keys::kEsc); }, "YY"},
    {"Esc on return line 6: not past it yet", "NN", kTotal, [](HeadRig& r) { r.Enter(5).Press(keys::kEsc); }, "NN"},
    {"Home on return line 6 counts as getting past it", "NN", kTotal,
     [](HeadRig& r) { r.Enter(5).Press(keys::kHome).Press(keys::kEsc); }, "YN"},
    {"Home on permit line 4 goes to the confirmation without the permit flag", "NN", kTotal,
     [](HeadRig& r) { r.Enter(9).Press(keys::kHome); }, "YN"},
    {"... and Y then makes both YES", "NN", kTotal, [](HeadRig& r) { r.Enter(9).Press(keys::kHome).Type("y"); },
     "YY"},
    {"Ins at once, then Y: the whole header YES", "NN", kTotal, [](HeadRig& r) { r.Press(keys::kIns).Type("Y"); },
     "YY"},
    {"Ins at once, then N: the flags stay and the pass starts again", "NN", kTotal,
     [](HeadRig& r) { r.Press(keys::kIns).Type("n"); }, "NN"},
    {"N after the whole pass leaves what the pass set", "NN", kTotal, [](HeadRig& r) { r.Enter(10).Type("N"); },
     "YY"},
    {"Return address alone: its flag only", "NN", kReturnAddress, [](HeadRig& r) { r.Enter(6).Type("Y"); }, "YN"},
    {"Permit stamp alone: its flag only", "NN", kPermitStamp, [](HeadRig& r) { r.Enter(4).Type("Y"); }, "NY"},
    {"Permit stamp alone, Home on line 4, then Y", "NN", kPermitStamp,
     [](HeadRig& r) { r.Enter(3).Press(keys::kHome).Type("Y"); }, "NY"},
    {"Del in the total header: both NO", "YY", kTotal, [](HeadRig& r) { r.Enter(8).Press(keys::kDel); }, "NN"},
    {"End in the return address: its flag NO only", "YY", kReturnAddress,
     [](HeadRig& r) { r.Enter(2).Press(keys::kEnd); }, "NY"},
    {"Del in the permit stamp: its flag NO only", "YY", kPermitStamp, [](HeadRig& r) { r.Press(keys::kDel); },
     "YN"},
    {"End in the permit part of the total header: both NO", "YY", kTotal,
     [](HeadRig& r) { r.Enter(7).Press(keys::kEnd); }, "NN"},
};

TEST(HeadFlags, TheFlagRules) {
  for (const FlagCase& c : kFlagCases) {
    SCOPED_TRACE(c.what);
    HeadRig r;
    // The old lines are filled in so that the Enters pass over text that is already there.
    r.FillHeader("OLD ", "P");
    r.FillReply("REPLY ");
    r.SetFlags(Flag(c.before[0]), Flag(c.before[1]), "YES");
    // The section has to be queued before the case's own keys, or those keys would reach the menu
    // instead of the header lines.
    r.Section(c.section);
    c.keys(r);
    EXPECT_EQ(r.Play(), kStillWaiting);
    EXPECT_EQ(r.state.ReturnAddressFlag(), Flag(c.after[0]));
    EXPECT_EQ(r.state.PermitStampFlag(), Flag(c.after[1]));
    // The reply address starts with its flag YES and numbered lines, so a key that clears or
    // rewrites more than its own section shows up here.
    EXPECT_EQ(r.state.ReplyAddressFlag(), "YES");
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(r.state.ReplyAddress(n), "REPLY " + std::to_string(n));
  }
}

// Five typed lines, one Enter, the permit line and three more Enters make the ten lines of the
// total header, so the final Y answers the confirmation.
TEST_F(Head, TypedLinesReplaceTheOldOnesAndBlankLinesKeepThem) {
  FillHeader("OLD ", "P");
  Section(kTotal)
      .Type("KORA PRESS   \r")  // trailing blanks go
      .Type("   \r")            // blanks only: the old line stays
      .Type("  12 ELM ST\r")    // leading blanks stay
      .Type(".A.B\r")           // a period is refused only as the first character
      .Type("A,B\"C\r")         // commas and quotes are refused anywhere
      .Enter()
      .Type("BULK RATE\r")
      .Enter(3)
      .Type("Y");
  EXPECT_EQ(Play(), kStillWaiting);
  EXPECT_EQ(state.ReturnAddress(1), "KORA PRESS");
  EXPECT_EQ(state.ReturnAddress(2), "OLD 2");
  EXPECT_EQ(state.ReturnAddress(3), "  12 ELM ST");
  EXPECT_EQ(state.ReturnAddress(4), "A.B");
  EXPECT_EQ(state.ReturnAddress(5), "ABC");
  EXPECT_EQ(state.PermitStamp(1), "BULK RATE");
  EXPECT_EQ(state.PermitStamp(2), "P2");
  // Three characters are refused, the leading period of ".A.B" and the comma and quote of the next
  // line, with no time between them.
  EXPECT_EQ(TonesOf(37, 10), 1) << "one tone stands for refusals close together";
  EXPECT_TRUE(BarOn(9)) << "Y draws the menu anew";
  EXPECT_EQ(Text(23, 37, 3), "YES");
  EXPECT_EQ(Text(23, 55, 3), "YES");
}

// The 27th A and the 20th B are one too many for fields of 26 and 19. Later() puts time between
// the two refusals, so each gets a tone of its own instead of sharing one.
TEST_F(Head, FieldsTakeTheirWidthsAndNoMore) {
  Section(kTotal).Type(std::string(27, 'A')).Later().Enter(6).Type(std::string(20, 'B')).Later().Enter(4).Type("Y");
  EXPECT_EQ(Play(), kStillWaiting);
  EXPECT_EQ(state.ReturnAddress(1), std::string(26, 'A'));
  EXPECT_EQ(state.PermitStamp(1), std::string(19, 'B'));
  EXPECT_EQ(TonesOf(37, 10), 2);
}

// The permit lines are centred only when the header is written again; a
// half column left over is taken down, as on the printed card.
TEST_F(Head, PermitLinesStandCentredInTheirBox) {
  // The box is 19 wide and starts at column 36, so a line starts at 36 + (19 - length) / 2 in
  // whole numbers. Length 18 leaves half a column, which is dropped, giving 36; length 17 gives 37
  // and length 1 gives 45.
  struct {
    std::size_t length;
    int column;
  } const kLines[] = {{19, 36}, {18, 36}, {17, 37}, {1, 45}};
  for (int k = 1; k <= 4; ++k) state.PermitStamp(k) = std::string(kLines[k - 1].length, 'X');
  Section(kPermitStamp);
  EXPECT_EQ(Play(), kStillWaiting);
  for (int k = 1; k <= 4; ++k) {
    const auto& c = kLines[k - 1];
    SCOPED_TRACE("length " + std::to_string(c.length));
    // The 21 characters from column 35 are the frame, the 19 places of the box and the frame
    // again. For length 17 at column 37 that is one blank in front, the text, and 55 - 37 - 17 = 1
    // blank behind.
    EXPECT_EQ(Text(10 + k, 35, 21), "\xBA" + std::string(static_cast<std::size_t>(c.column - 36), ' ') +
                                        std::string(c.length, 'X') +
                                        std::string(static_cast<std::size_t>(55 - c.column) - c.length, ' ') + "\xBA");
  }
}

TEST_F(Head, TypedPermitLineIsCentredWhenTheHeaderIsShownAgain) {
  // Ins goes straight to the confirmation, which writes the header again; without it the typed
  // line would not yet be centred.
  Section(kPermitStamp).Type("PAID\r").Press(keys::kIns);
  EXPECT_EQ(Play(), kStillWaiting);
  EXPECT_EQ(Log().back(), kBoxCommand);
  EXPECT_EQ(Text(11, 36, 19), "       PAID        ") << "19 - 4 = 15: seven blanks in front";
}

TEST_F(Head, ConfirmationBeepsAtOtherKeysAndNGoesThroughTheChosenPartAgain) {
  FillHeader("OLD ", "P");
  // The four Enters reach the confirmation, where 'x' and '?' are each refused with a tone before
  // N is taken.
  Section(kPermitStamp).Enter(4).Type("x?").Type("N");
  EXPECT_EQ(Play(), kStillWaiting);
  EXPECT_EQ(TonesOf(40, 20), 2);
  // Refused keys leave the box standing: it is drawn once, not once more for each wrong key.
  EXPECT_EQ(CountOf(Log(), kBoxCommand), 1);
  EXPECT_EQ(CountOf(Log(), "~X:S=PERMIT/"), 3) << "the pass, the confirmation, the pass again";
  EXPECT_TRUE(EditingAt(11, 36)) << "the permit stamp section starts again at permit line 1";
  EXPECT_EQ(Text(10, 6, 5), "OLD 1");

  // The same answer after the total header has to lead back to the return address, which shows
  // that N restarts the chosen section and not a fixed line.
  Section(kTotal).Enter(10).Type("n");
  EXPECT_EQ(Play(), kStillWaiting);
  EXPECT_TRUE(EditingAt(10, 6)) << "the total header starts again at return line 1";
}

// Every key of the editing pass's own.
struct KeyCase {
  const char* what;
  int section;
  std::function<void(HeadRig&)> keys;
  // The check runs after Play(), so it sees the lines, the screen and the log as the keys left
  // them. It returns nothing, which the ASSERT macros of GoogleTest require of the function they
  // stand in.
  std::function<void(HeadRig&)> check;
};

// All six lines must be empty; a key that emptied just the line being edited would fail here.
bool ReturnAddressEmpty(HeadRig& r) {
  for (int n = 1; n <= 6; ++n)
    if (!r.state.ReturnAddress(n).empty()) return false;
  return true;
}

// The counterpart for the four permit lines.
bool PermitEmpty(HeadRig& r) {
  for (int k = 1; k <= 4; ++k)
    if (!r.state.PermitStamp(k).empty()) return false;
  return true;
}

const KeyCase kKeyCases[] = {
    {"Esc keeps the accepted lines and draws the menu", kTotal,
     [](HeadRig& r) { r.Type("NEW 1\r").Press(keys::kEsc); },
     [](HeadRig& r) {
       EXPECT_EQ(r.state.ReturnAddress(1), "NEW 1");
       EXPECT_EQ(r.state.ReturnAddress(2), "OLD 2");
       // The menu screen must be the last thing sent, so nothing of the editing pass is drawn
       // after Esc.
       EXPECT_EQ(r.Log().back(), "~X:S=HEADER/");
       EXPECT_TRUE(r.BarOn(9));
     }},
    {"Del in the permit part of the total header empties all ten and restarts at permit line 1", kTotal,
     [](HeadRig& r) { r.Enter(7).Press(keys::kDel); },
     [](HeadRig& r) {
       EXPECT_TRUE(ReturnAddressEmpty(r));
       EXPECT_TRUE(PermitEmpty(r));
       EXPECT_EQ(r.Text(10, 6, 26), std::string(26, ' ')) << "the emptied header is written again";
       EXPECT_EQ(r.Text(12, 36, 19), std::string(19, ' '));
       EXPECT_TRUE(r.EditingAt(11, 36));
     }},
    {"Del in the return address empties only its six lines and restarts at its line 1", kReturnAddress,
     [](HeadRig& r) { r.Enter(3).Press(keys::kDel); },
     [](HeadRig& r) {
       EXPECT_TRUE(ReturnAddressEmpty(r));
       // The permit line must survive, because the chosen section limits what Del empties.
       EXPECT_EQ(r.state.PermitStamp(1), "P1");
       EXPECT_TRUE(r.EditingAt(10, 6));
     }},
    {"End empties the chosen lines and draws the menu with the flags", kPermitStamp,
     [](HeadRig& r) { r.Enter(1).Press(keys::kEnd); },
     [](HeadRig& r) {
       EXPECT_TRUE(PermitEmpty(r));
       EXPECT_EQ(r.state.ReturnAddress(1), "OLD 1");
       EXPECT_EQ(r.Text(23, 37, 3), "YES");
       // The flag field is three wide, so NO carries a blank that covers the last letter of an
       // earlier YES.
       EXPECT_EQ(r.Text(23, 55, 3), "NO ");
       EXPECT_TRUE(r.BarOn(9));
     }},
    {"Home on return line 3 fills the field with periods, empties it and goes on with line 4", kTotal,
     [](HeadRig& r) { r.Enter(2).Press(keys::kHome).Type("FOUR\r"); },
     [](HeadRig& r) {
       EXPECT_EQ(r.state.ReturnAddress(3), "");
       EXPECT_EQ(r.state.ReturnAddress(4), "FOUR");
       // The periods stay on the screen after Home although the stored line is empty, since the
       // pass moves on without writing the header again.
       EXPECT_EQ(r.Text(12, 6, 26), std::string(26, '.'));
       EXPECT_TRUE(r.EditingAt(14, 6));
     }},
    {"Home on return line 6 of the total header goes on with permit line 1", kTotal,
     [](HeadRig& r) { r.Enter(5).Press(keys::kHome); },
     [](HeadRig& r) {
       EXPECT_EQ(r.state.ReturnAddress(6), "");
       EXPECT_TRUE(r.EditingAt(11, 36));
     }},
    {"Home on return line 6 of the return address alone shows the confirmation", kReturnAddress,
     [](HeadRig& r) { r.Enter(5).Press(keys::kHome); },
     [](HeadRig& r) {
       EXPECT_EQ(r.state.ReturnAddress(6), "");
       EXPECT_EQ(r.Log().back(), kBoxCommand);
     }},
    {"Ins shows the confirmation at once over the header written again", kTotal,
     [](HeadRig& r) { r.Type("ONE\r").Press(keys::kIns); },
     [](HeadRig& r) {
       EXPECT_EQ(r.state.ReturnAddress(1), "ONE");
       const auto& log = r.Log();
       // The size is checked first because log.size() - 2 is unsigned and would wrap round on a
       // shorter log.
       ASSERT_GE(log.size(), 2u);
       EXPECT_EQ(log[log.size() - 2], "~X:S=PERMIT/");
       EXPECT_EQ(log.back(), kBoxCommand);
       // A blank after "ONE" instead of a period shows that the header was written from the stored
       // line and not left over from the field.
       EXPECT_EQ(r.Text(10, 6, 4), "ONE ") << "the header as it stands, without the periods of the field";
       EXPECT_EQ(r.Text(17, 25, 1), "\xBA") << "the box at row 16, column 25";
     }},
    {"Alt+H on a permit line shows the help until Esc and writes the stored line back, not centred", kPermitStamp,
     [](HeadRig& r) { r.Enter(1).Press(keys::kAltH).Type("q\r").Press(keys::kEsc); },
     [](HeadRig& r) {
       const auto& log = r.Log();
       const auto help = std::find(log.begin(), log.end(), "~X:S=HELP1/");
       // An assertion and not an expectation: without the command, the iterators next to it could
       // not be read.
       ASSERT_NE(help, log.end());
       // The save stands directly before the help screen and the restore directly after it, so the
       // 'q' and the Enter typed in between sent nothing.
       EXPECT_EQ(*(help - 1), "~X:B=#1/");
       EXPECT_EQ(*(help + 1), "~X:S=#1/");
       // The stored "P2" starts at column 36 with 17 periods behind it to fill the 19 places.
       // Centred it would start at column 44.
       EXPECT_EQ(r.Text(12, 36, 19), "P2" + std::string(17, '.'));
       EXPECT_TRUE(r.EditingAt(12, 36)) << "the same line again";
       EXPECT_EQ(r.state.PermitStamp(2), "P2") << "keys other than Esc do nothing in the help";
     }},
    {"Other extended keys are refused with the refusal tone", kTotal,
     [](HeadRig& r) { r.Press(keys::kLeft).Later().Press(keys::kF1).Later().Press(keys::kPgUp).Type("A\r"); },
     [](HeadRig& r) {
       // Later() separates the three refused keys, so their tones do not merge into one.
       EXPECT_EQ(r.TonesOf(37, 10), 3);
       EXPECT_EQ(r.state.ReturnAddress(1), "A");
       EXPECT_TRUE(r.EditingAt(11, 6));
     }},
};

TEST(HeadKeys, EachKeyOfTheEditingPass) {
  for (const KeyCase& c : kKeyCases) {
    SCOPED_TRACE(c.what);
    HeadRig r;
    r.FillHeader("OLD ", "P");
    r.FillReply("REPLY ");
    // Both header flags start as YES and the reply flag as NO, so a key that clears a header flag,
    // or sets the reply flag, can be noticed.
    r.SetFlags("YES", "YES", "NO");
    r.Section(c.section);
    c.keys(r);
    EXPECT_EQ(r.Play(), kStillWaiting);
    c.check(r);
    // Checked for each key, because none of them may reach beyond the header into the reply
    // address.
    EXPECT_EQ(r.state.ReplyAddress(1), "REPLY 1");
    EXPECT_EQ(r.state.ReplyAddressFlag(), "NO");
  }
}

}  // namespace
