// The print programs' screens in the KORVELL library: each parses, each box
// fills the rectangle copied, and every place KVSIDE1 or KVSIDE2 writes at
// is left free for it, on the background it is written on.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/screen/cp437.h"
#include "screenmgr/screen_library.h"

namespace {

const ScreenImage* Find(std::string_view name) { return FindScreen("KORVELL", name); }

const Cell& At(const ScreenImage& img, int row, int col) { return img.cells[(row - 1) * kScreenCols + col - 1]; }

// Text written at display (row, col), `width` wide, over screen cells that
// start at (fromRow, fromCol) of the screen.
struct Written {
  std::string_view screen;
  int fromRow, fromCol;  // the screen cell under the text's first character
  int width, bg;
  int rows = 1;
};

const Written kWritten[] = {
    // KVSIDE1: print type, headings, the number of cards, messages
    {"SIDE1", 4, 21, 55, 0},
    {"SIDE1", 5, 21, 55, 0},
    {"SIDE1", 6, 21, 55, 0},
    {"SIDE1", 11, 23, 4, 0},
    {"SIDE1", 17, 5, 72, 0, 2},
    {"SIDE1", 20, 5, 72, 0},
    // the data file screen: purpose, directory, listing, name, messages
    {"SIDEFILE", 3, 3, 76, 0},
    {"SIDEFILE", 6, 3, 72, 0},
    {"SIDEFILE", 7, 3, 72, 0, 10},
    {"SIDEFILE", 19, 26, 12, 0},
    {"SIDEFILE", 22, 3, 76, 0, 2},
    // the boxes: card k and the count, the notice's three lines
    {"SIDEBOX", 3, 19, 6, 1},
    {"SIDEBOX", 3, 32, 6, 1},
    {"SIDEBOX", 17, 3, 47, 1, 3},
    // the question's four lines and what Enter and Esc do
    {"SIDEASK", 2, 3, 47, 1, 4},
    {"SIDEASK", 7, 11, 39, 1, 2},
};

TEST(SideScreens, EveryScreenIsThereAndNothingLiesUnderTheTextWritten) {
  for (std::string_view name : {"SIDE1", "SIDEFILE", "SIDEBOX", "SIDEASK"}) EXPECT_NE(Find(name), nullptr) << name;
  for (const Written& w : kWritten) {
    const ScreenImage* img = Find(w.screen);
    ASSERT_NE(img, nullptr) << w.screen;
    for (int row = w.fromRow; row < w.fromRow + w.rows; ++row) {
      for (int c = w.fromCol - 1; c < w.fromCol + w.width; ++c) {
        const Cell& cell = At(*img, row, c);
        const std::string where = std::string(w.screen) + " " + std::to_string(row) + "," + std::to_string(c);
        EXPECT_EQ(cell.ch, ' ') << where << " holds " << Cp437ToUtf8(std::string(1, static_cast<char>(cell.ch)));
        if (c >= w.fromCol) {
          EXPECT_EQ(cell.bg, w.bg) << where << " has the wrong background";
        }
      }
    }
  }
}

TEST(SideScreens, EachBoxFillsTheRectangleThatIsCopied) {
  struct Box {
    const char* screen;
    int top, left, bottom, right;
  } boxes[] = {{"SIDEBOX", 1, 1, 7, 51},
               {"SIDEBOX", 8, 1, 14, 51},
               {"SIDEBOX", 15, 1, 22, 51},
               {"SIDEASK", 1, 1, 9, 51},
               {"SIDEASK", 10, 1, 16, 51}};
  for (const Box& b : boxes) {
    const ScreenImage* img = Find(b.screen);
    ASSERT_NE(img, nullptr);
    auto glyph = [&](int row, int col) { return kCp437ToUnicode[At(*img, row, col).ch]; };
    EXPECT_EQ(glyph(b.top, b.left), U'╔') << b.top;
    EXPECT_EQ(glyph(b.top, b.right), U'╗') << b.top;
    EXPECT_EQ(glyph(b.bottom, b.left), U'╚') << b.bottom;
    EXPECT_EQ(glyph(b.bottom, b.right), U'╝') << b.bottom;
  }
}

}  // namespace
