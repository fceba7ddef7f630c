// KVHEAD on the virtual machine: its start, the header menu and its
// sub-menu, and the way back to KVMENU.
#include "tests/head/head_fixture.h"

namespace {

TEST_F(Head, StartShowsTheMenuWithTheDataAddressAndTheFlags) {
  // Only the reply flag is set before the start. It has to keep its YES, while the return address
  // and permit stamp flags come out as NO.
  state.ReplyAddressFlag() = "YES";
  EXPECT_EQ(Play(), kStillWaiting);
  EXPECT_EQ(Log().front(), "~X:L=PERMIT/");
  EXPECT_EQ(Log().back(), "~X:S=HEADER/");
  EXPECT_TRUE(machine.display.KeyLineHidden());
  EXPECT_EQ(state.ReturnAddressFlag(), "NO");
  EXPECT_EQ(state.PermitStampFlag(), "NO");
  EXPECT_EQ(state.CardMessageFlag(), "") << "the message flags are KVNOTES's";
  EXPECT_EQ(Text(1, 20, 37), "B:\\MAIL\\ IS THE DEFAULT DATA ADDRESS ");
  EXPECT_EQ(At(1, 20).fg, 15);
  EXPECT_EQ(At(1, 20).bg, 4);
  // Flags are read three columns wide, so NO is expected with a blank after it. That blank would
  // wipe the last letter of a YES standing there before.
  EXPECT_EQ(Text(23, 37, 3), "NO ");
  EXPECT_EQ(Text(23, 55, 3), "NO ");
  EXPECT_EQ(Text(23, 74, 3), "YES");
  for (int col : {37, 55, 74}) {
    EXPECT_EQ(At(23, col).fg, 0) << col;
    EXPECT_EQ(At(23, col).bg, 15) << col;
  }
  EXPECT_TRUE(BarOn(9));
  EXPECT_EQ(Text(9, 5, 36), "  EDIT HEADER ENTRIES  >>>>>>>>>>>> ");
}

// Each Play starts KVHEAD afresh, with the bar on item 1.
TEST_F(Head, MainMenuWrapsAndRightArrowOpensTheSubMenuFromTheFirstItemOnly) {
  Press(keys::kUp);  // from item 1 to item 5
  EXPECT_EQ(Play(), kStillWaiting);
  EXPECT_TRUE(BarOn(21));
  EXPECT_FALSE(BarOn(9));
  EXPECT_EQ(At(9, 5).fg, 15) << "the item the bar left is written again in 15 on 0";
  EXPECT_EQ(At(9, 5).bg, 0);

  Press(keys::kLeft);  // nothing on the main menu
  EXPECT_EQ(Play(), kStillWaiting);
  EXPECT_TRUE(BarOn(9));
  EXPECT_FALSE(BarOn(9, 43));

  Press(keys::kDown).Press(keys::kRight);  // item 2 has no sub-menu
  EXPECT_EQ(Play(), kStillWaiting);
  EXPECT_TRUE(BarOn(12));
  EXPECT_FALSE(BarOn(9, 43));
}

TEST_F(Head, SubMenuOpensBesideItemOneAndLeftGivesTheBarBack) {
  // The sub-menu opens with its bar on item 1, so one Up is enough to reach item 3 at row 15.
  Press(keys::kRight).Press(keys::kUp);  // the sub-menu wraps from item 1 to item 3
  EXPECT_EQ(Play(), kStillWaiting);
  EXPECT_TRUE(BarOn(9)) << "main item 1 stays highlighted";
  EXPECT_TRUE(BarOn(15, 43));
  EXPECT_EQ(Text(15, 43, 34), "      EDIT PERMIT STAMP           ");
}

TEST_F(Head, LeftInTheSubMenuGoesBackToTheMainMenuAtItemOne) {
  // Enter opens the sub-menu and two Downs put its bar on row 15. After Left, the last Down moves
  // the main bar from item 1 at row 9 to item 2 at row 12, which shows that the main menu has the
  // keys again.
  Enter().Press(keys::kDown, 2).Press(keys::kLeft).Press(keys::kDown);
  EXPECT_EQ(Play(), kStillWaiting);
  EXPECT_FALSE(BarOn(15, 43)) << "the sub-menu item is written back in plain colours";
  EXPECT_EQ(At(15, 43).fg, 15);
  EXPECT_EQ(At(15, 43).bg, 0);
  EXPECT_TRUE(BarOn(12)) << "the main menu goes on from item 1";
  EXPECT_EQ(CountOf(Log(), "~X:S=HEADER/"), 1) << "the menu is not drawn again";
}

TEST_F(Head, ChoosingASectionShowsTheHeaderAndEditsItsFirstLine) {
  FillHeader("RET ", "PERMIT ");
  Section(3);
  EXPECT_EQ(Play(), kStillWaiting);
  EXPECT_EQ(Log().back(), "~X:S=PERMIT/");
  EXPECT_EQ(Text(10, 6, 26), "RET 1" + std::string(21, ' '));
  EXPECT_EQ(Text(15, 6, 5), "RET 6");
  // Permit lines are centred in 19 columns. PERMIT 1 has 8 characters, so 11 blanks are left over:
  // 5 go in front and 6 behind.
  EXPECT_EQ(Text(11, 36, 19), "     PERMIT 1      ");
  EXPECT_EQ(At(10, 6).fg, 14);
  EXPECT_EQ(At(10, 6).bg, 0);
  EXPECT_TRUE(EditingAt(11, 36)) << "the permit stamp section starts at permit line 1";
}

TEST_F(Head, LastItemShowsTheBoxAndHandsBackWithTheStateUnchanged) {
  FillHeader("R", "P");
  FillReply("A");
  SetFlags("YES", "NO", "YES");
  // The copy is taken after the fields and flags are filled and before the program runs, so the
  // comparison at the end covers header, reply lines and flags together.
  const auto before = machine.common;
  Choose(5);
  EXPECT_EQ(Play(), "KVMENU");
  EXPECT_EQ(Log().back(), "~X:S=006,(1,1),(6,51),(12,15)/");
  EXPECT_EQ(Text(12, 15, 1), "\xC9") << "the box of screen 006 stands at row 12, column 15";
  EXPECT_EQ(machine.common, before);
}

}  // namespace
