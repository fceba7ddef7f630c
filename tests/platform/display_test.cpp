// The display's own rules: where text lands, what the window scrolls.
#include <gtest/gtest.h>

#include "platform/screen/display.h"

TEST(Display, WritesAtTheCursorInTheColoursInForce) {
  Display d;
  d.Color(4, 15);
  d.Locate(16, 49);
  d.Write("B:\\MAIL\\");
  EXPECT_EQ(d.Text(16, 49, 8), "B:\\MAIL\\");
  EXPECT_EQ(d.At(16, 49).fg, 4);
  EXPECT_EQ(d.At(16, 49).bg, 15);
  d.Color(14);
  EXPECT_EQ(d.Bg(), 15) << "a foreground alone leaves the background";
}

TEST(Display, LineEndOnTheWindowBottomScrollsOnlyTheWindow) {
  Display d;
  d.Locate(1, 1);
  d.Write("TOP");
  d.Locate(19, 1);
  d.Write("BELOW");
  d.SetWindow(3, 18);
  d.Cls();
  // Seventeen lines meet a window of sixteen rows, 3 to 18. LINE15 lands on row 18 and its line
  // end scrolls LINE0 away; LINE16 does the same to LINE1, so LINE2 tops the window and row 18 is
  // blank.
  for (int i = 0; i < 17; ++i) {
    d.Write("LINE" + std::to_string(i));
    d.NewLine();
  }
  EXPECT_EQ(d.Text(1, 1, 3), "TOP");
  EXPECT_EQ(d.Text(19, 1, 5), "BELOW");
  EXPECT_EQ(d.Text(3, 1, 5), "LINE2");
  EXPECT_EQ(d.Text(17, 1, 6), "LINE16");
  EXPECT_EQ(d.Text(18, 1, 4), "    ");
}

TEST(Display, LastColumnDoesNotScrollUntilMoreTextFollows) {
  Display d;
  d.Locate(25, 1);
  d.Write(std::string(80, 'X'));
  EXPECT_EQ(d.Text(25, 1, 80), std::string(80, 'X'));
  // Had column 80 wrapped at once, the X row would have scrolled up to row 24.
  EXPECT_EQ(d.Text(24, 1, 1), " ");
}

TEST(Display, CrLfIsOneLineEnd) {
  Display d;
  d.Locate(5, 10);
  d.Write("A\r\nB");
  EXPECT_EQ(d.Text(6, 1, 1), "B");
  // Counting CR and LF separately would put B here, on row 7.
  EXPECT_EQ(d.Text(7, 1, 1), " ");
}
