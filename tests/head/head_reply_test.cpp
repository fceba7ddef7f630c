// KVHEAD's reply address editor: its own screen, its keys and its own flag
// rules, apart from the header's.
#include <functional>

#include "tests/head/head_fixture.h"

namespace {

constexpr int kReplyItem = 2;

// True only when all six reply lines are empty; one line with text is enough to make it false.
bool ReplyEmpty(HeadRig& r) {
  for (int n = 1; n <= 6; ++n)
    if (!r.state.ReplyAddress(n).empty()) return false;
  return true;
}

TEST_F(Head, ReplyEditorShowsItsScreenAndTheLines) {
  FillReply("REPLY ");
  Choose(kReplyItem);
  EXPECT_EQ(Play(), kStillWaiting);
  EXPECT_EQ(Log().back(), "~X:S=REPLY/");
  EXPECT_EQ(Text(9, 6, 7), "REPLY 1");
  EXPECT_EQ(Text(14, 6, 7), "REPLY 6");
  EXPECT_EQ(At(9, 6).fg, 14);
  EXPECT_TRUE(EditingAt(9, 6));
}

TEST_F(Head, ReplyLinesTakeFortyCharactersAndNoMore) {
  Choose(kReplyItem).Type(std::string(41, 'R')).Later().Type("\r").Type("A,\"B\r").Enter(4).Type("y");
  EXPECT_EQ(Play(), kStillWaiting);
  EXPECT_EQ(state.ReplyAddress(1), std::string(40, 'R'));
  EXPECT_EQ(state.ReplyAddress(2), "AB");
  EXPECT_EQ(TonesOf(37, 10), 2);
  EXPECT_EQ(state.ReplyAddressFlag(), "YES");
  EXPECT_EQ(Text(23, 74, 3), "YES") << "the menu shows the flag at once";
}

// One run of the reply editor. The keys are queued before the program starts, and the check looks
// at the screen, the log and the state after it has used them up. The flag is given before and
// after even where it must not change.
struct ReplyCase {
  const char* what;
  const char* flagBefore;
  std::function<void(HeadRig&)> keys;  // once the editor is open
  const char* flagAfter;
  std::function<void(HeadRig&)> check;
};

const ReplyCase kReplyCases[] = {
    {"Y at the confirmation makes the flag YES", "NO", [](HeadRig& r) { r.Enter(6).Type("Y"); }, "YES",
     [](HeadRig& r) { EXPECT_TRUE(r.BarOn(9)); }},
    {"N turns YES into NO and starts again with the lines as they are", "YES",
     [](HeadRig& r) { r.Type("NEW\r").Enter(5).Type("x").Type("n"); }, "NO",
     [](HeadRig& r) {
       EXPECT_EQ(r.state.ReplyAddress(1), "NEW");
       // The x is neither Y nor N: it sounds one tone and the question stays open for the n.
       EXPECT_EQ(r.TonesOf(40, 20), 1);
       EXPECT_EQ(CountOf(r.Log(), "~X:S=REPLY/"), 3);
       EXPECT_EQ(r.Text(9, 6, 3), "NEW");
       EXPECT_TRUE(r.EditingAt(9, 6));
     }},
    {"Del empties the lines, starts again and leaves the flag", "YES", [](HeadRig& r) { r.Enter(2).Press(keys::kDel); },
     "YES",
     [](HeadRig& r) {
       EXPECT_TRUE(ReplyEmpty(r));
       // All 40 columns are compared, so text left over from the old lines would be noticed.
       EXPECT_EQ(r.Text(9, 6, 40), std::string(40, ' '));
       EXPECT_TRUE(r.EditingAt(9, 6));
     }},
    {"End empties the lines, sets the flag NO and draws the menu", "YES",
     [](HeadRig& r) { r.Enter(4).Press(keys::kEnd); }, "NO",
     [](HeadRig& r) {
       EXPECT_TRUE(ReplyEmpty(r));
       EXPECT_EQ(r.Text(23, 74, 3), "NO ");
     }},
    {"Esc keeps the accepted lines and the flag", "YES", [](HeadRig& r) { r.Type("FIRST\r").Press(keys::kEsc); },
     "YES",
     [](HeadRig& r) {
       EXPECT_EQ(r.state.ReplyAddress(1), "FIRST");
       EXPECT_EQ(r.state.ReplyAddress(2), "REPLY 2");
       EXPECT_TRUE(r.BarOn(9));
     }},
    {"Home on line 6 empties it and shows the confirmation", "NO", [](HeadRig& r) { r.Enter(5).Press(keys::kHome); },
     "NO",
     [](HeadRig& r) {
       // Home empties the stored line before the question is answered, while the flag waits for
       // the answer and is still NO.
       EXPECT_EQ(r.state.ReplyAddress(6), "");
       EXPECT_EQ(r.Text(14, 6, 40), std::string(40, ' ')) << "the lines are written again under the box";
       EXPECT_EQ(r.Log().back(), kBoxCommand);
     }},
    {"Ins shows the confirmation at once", "NO", [](HeadRig& r) { r.Press(keys::kIns); }, "NO",
     [](HeadRig& r) { EXPECT_EQ(r.Log().back(), kBoxCommand); }},
    {"Alt+H on line 3 comes back to line 3 with its stored text", "NO",
     [](HeadRig& r) { r.Enter(2).Press(keys::kAltH).Type("x").Press(keys::kEsc); }, "NO",
     [](HeadRig& r) {
       EXPECT_TRUE(Contains(r.Log(), "~X:S=HELP1/"));
       EXPECT_EQ(r.Log().back(), "~X:S=#1/");
       // The x is not in the field, and the Esc did not leave the editor as it does in the Esc
       // case, so both keys went to the help screen. The 7 stored characters are followed by 33
       // periods to fill the field of 40.
       EXPECT_EQ(r.Text(11, 6, 40), "REPLY 3" + std::string(33, '.'));
       EXPECT_TRUE(r.EditingAt(11, 6));
     }},
};

TEST(HeadReply, EachKeyAndItsFlag) {
  for (const ReplyCase& c : kReplyCases) {
    SCOPED_TRACE(c.what);
    // Each case gets a rig of its own, so no lines, flags or log entries carry over from the case
    // before.
    HeadRig r;
    r.FillHeader("RET ", "PERMIT ");
    r.FillReply("REPLY ");
    r.SetFlags("YES", "NO", c.flagBefore);
    // These 12 entries are the ten header fields, six return-address and four permit lines, and
    // the two header flags. The copy must be taken after FillHeader and SetFlags and before Play.
    const auto header = std::vector<std::string>(r.machine.common.begin() + 2, r.machine.common.begin() + 14);
    r.Choose(kReplyItem);
    c.keys(r);
    EXPECT_EQ(r.Play(), kStillWaiting);
    EXPECT_EQ(r.state.ReplyAddressFlag(), c.flagAfter);
    c.check(r);
    EXPECT_EQ(std::vector<std::string>(r.machine.common.begin() + 2, r.machine.common.begin() + 14), header)
        << "the header and its flags are never touched here";
  }
}

}  // namespace
