// The KORVELL screen library against the programs that draw it: every screen
// parses, and each place KVMENU, KVENTRY or KVFIND writes at is left free for it.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/screen/cp437.h"
#include "screenmgr/embedded_screens.h"
#include "screenmgr/screen_library.h"

namespace {

constexpr std::string_view kLibrary = "KORVELL";
constexpr int kAnyBackground = -1;

const Cell& At(const ScreenImage& img, int row, int col) {
  return img.cells[(row - 1) * kScreenCols + col - 1];
}

std::string Text(const ScreenImage& img, int row, int col, int length) {
  std::string out;
  for (int c = col; c < col + length; ++c) out += static_cast<char>(At(img, row, c).ch);
  return out;
}

// A part of a screen copied to the display: the screen cell (fromRow,
// fromCol) lands at (atRow, atCol). Whole screens land where they are.
struct Shown {
  int fromRow = 1, fromCol = 1, atRow = 1, atCol = 1;
};
constexpr Shown kWhole{};

// Text a program writes over a screen, at display positions; the screen
// must hold blanks there and in the cell before, so that no label runs into
// the text, and the background the text is written on, so that it sits in
// a matching field.
struct Written {
  std::string_view screen;
  Shown shown;
  int row, col, width;
  int bg;
  int rows = 1;
};

constexpr Shown kTyp{1, 1, 8, 11};
constexpr Shown kDriveProblem{9, 1, 11, 15};
constexpr Shown kChangeStrip{1, 1, 19, 1};
constexpr Shown kMakeStrip{7, 1, 19, 1};
constexpr Shown kEraseStrip{13, 1, 19, 1};
constexpr Shown kPhoneHelp{9, 1, 21, 1};
constexpr Shown kClassHelp{13, 1, 21, 1};

const Written kWritten[] = {
    // KVMENU status display, 4 on 15
    {"KORVELL", kWhole, 16, 49, 29, 15},
    {"KORVELL", kWhole, 20, 46, 3, 15},
    {"KORVELL", kWhole, 20, 58, 3, 15},
    {"KORVELL", kWhole, 20, 69, 3, 15},
    {"KORVELL", kWhole, 22, 45, 3, 15},
    {"KORVELL", kWhole, 22, 70, 3, 15},
    // print-type flags, 0 on 15
    {"TYP", kTyp, 19, 38, 3, 15},
    {"TYP", kTyp, 21, 38, 3, 15},
    {"TYP", kTyp, 19, 49, 3, 15},
    {"TYP", kTyp, 21, 49, 3, 15},
    {"TYP", kTyp, 19, 63, 3, 15},
    {"TYP", kTyp, 21, 63, 3, 15},
    {"TYP", kTyp, 22, 38, 3, 15},
    {"TYP", kTyp, 22, 63, 3, 15},
    // the drive that did not answer, 0 on 15
    {"004", kDriveProblem, 14, 32, 32, 15},
    // state help prompt and field at 23,30; KVFIND's search prompt at 23,10
    {"STATES", kWhole, 23, 10, 71, 0},
    // directory and listing window, 15 on 0
    {"DIR01", kWhole, 2, 3, 29, 0},
    {"DIR01", kWhole, 3, 1, 72, 0, 16},
    {"LOAD100", kWhole, 2, 3, 40, 0},
    {"LOAD100", kWhole, 3, 1, 72, 0, 16},
    // drive prefix in 4 on 15, directory name field in 15 on 0
    {"DIR02", kChangeStrip, 21, 24, 2, 15},
    {"DIR02", kChangeStrip, 21, 28, 25, 0},
    {"DIR02", kMakeStrip, 21, 24, 2, 15},
    {"DIR02", kMakeStrip, 21, 28, 25, 0},
    {"DIR02", kEraseStrip, 21, 24, 2, 15},
    {"DIR02", kEraseStrip, 21, 28, 25, 0},
    // KVENTRY start screen: the default drive on the title bar, stand-by texts on the red bar
    {"ENTER", kWhole, 1, 20, 36, 1},
    {"ENTER", kWhole, 23, 14, 56, 4},
    // record form, values in 14 on 0
    {"EDATA", kWhole, 3, 31, 8, 0},
    {"EDATA", kWhole, 3, 57, 5, 0},
    {"EDATA", kWhole, 9, 17, 16, 0},
    {"EDATA", kWhole, 9, 60, 15, 0},
    {"EDATA", kWhole, 11, 14, 10, 0},
    {"EDATA", kWhole, 11, 45, 30, 0},
    {"EDATA", kWhole, 13, 16, 28, 0},
    {"EDATA", kWhole, 15, 13, 23, 0},
    {"EDATA", kWhole, 15, 45, 2, 0},
    {"EDATA", kWhole, 15, 48, 1, 0},
    {"EDATA", kWhole, 15, 64, 10, 0},
    {"EDATA", kWhole, 17, 28, 46, 0},
    {"EDATA", kWhole, 19, 25, 35, 0},
    {"EDATA", kWhole, 21, 13, 55, kAnyBackground},
    // the state hint is cleared with blanks in 0 on 4
    {"EDATA", kWhole, 23, 30, 20, 4},
    // the question and a re-entry stay over the phone help until the next record
    {"003", kPhoneHelp, 21, 13, 55, kAnyBackground},
    {"003", kPhoneHelp, 23, 30, 20, 4},
    {"003", kClassHelp, 23, 30, 20, 4},
    // constant-data form: the same places, the phone 25 wide, the question a row higher
    {"CONSTANT", kWhole, 9, 17, 16, 0},
    {"CONSTANT", kWhole, 9, 60, 15, 0},
    {"CONSTANT", kWhole, 11, 14, 10, 0},
    {"CONSTANT", kWhole, 11, 45, 30, 0},
    {"CONSTANT", kWhole, 13, 16, 28, 0},
    {"CONSTANT", kWhole, 15, 13, 23, 0},
    {"CONSTANT", kWhole, 15, 45, 2, 0},
    {"CONSTANT", kWhole, 15, 48, 1, 0},
    {"CONSTANT", kWhole, 15, 64, 10, 0},
    {"CONSTANT", kWhole, 17, 28, 46, 0},
    {"CONSTANT", kWhole, 19, 25, 25, 0},
    {"CONSTANT", kWhole, 20, 13, 55, kAnyBackground},
    {"CONSTANT", kWhole, 21, 15, 49, kAnyBackground},
    // KVFIND start screen: the default drive and the stand-by texts on the blue bars
    {"SEARCH", kWhole, 1, 15, 51, 1},
    {"SEARCH", kWhole, 24, 33, 15, 1},
    // search menu: file, free memory, count, directory, mode, the unsaved strip, the prompt row
    {"SRSORT", kWhole, 8, 5, 14, 11},
    {"SRSORT", kWhole, 11, 4, 13, 10},
    {"SRSORT", kWhole, 14, 4, 5, 6},
    {"SRSORT", kWhole, 17, 7, 29, 4},
    {"SRSORT", kWhole, 20, 15, 3, 15},
    {"SRSORT", kWhole, 20, 35, 41, kAnyBackground},
    {"SRSORT", kWhole, 23, 10, 71, 0},
    // correction form: free memory and record number during and after the pass, fields in 14 on 0
    {"CDATA", kWhole, 3, 16, 8, 0},
    {"CDATA", kWhole, 3, 28, 8, 0},
    {"CDATA", kWhole, 3, 42, 5, 0},
    {"CDATA", kWhole, 3, 54, 5, 0},
    {"CDATA", kWhole, 9, 17, 16, 0},
    {"CDATA", kWhole, 9, 60, 15, 0},
    {"CDATA", kWhole, 11, 14, 10, 0},
    {"CDATA", kWhole, 11, 45, 30, 0},
    {"CDATA", kWhole, 13, 16, 28, 0},
    {"CDATA", kWhole, 15, 13, 23, 0},
    {"CDATA", kWhole, 15, 44, 3, 0},
    {"CDATA", kWhole, 15, 64, 10, 0},
    {"CDATA", kWhole, 17, 28, 46, 0},
    {"CDATA", kWhole, 19, 25, 35, 0},
    {"CDATA", kWhole, 21, 15, 49, kAnyBackground},
    {"CDATA", kWhole, 23, 30, 20, 0},
};

const ScreenImage* Find(std::string_view name) { return FindScreen(kLibrary, name); }

TEST(KorvellScreens, EverySourceParsesUnderItsOwnName) {
  std::set<std::string> names;
  int count = 0;
  for (std::size_t i = 0; i < kEmbeddedScreenCount; ++i) {
    const EmbeddedScreen& e = kEmbeddedScreens[i];
    if (std::string_view(e.library) != kLibrary) continue;
    ++count;
    try {
      const ScreenImage img = ParseScreenSource(e.source);
      EXPECT_TRUE(names.insert(img.name).second) << e.file << " repeats the screen name " << img.name;
    } catch (const std::runtime_error& err) {
      ADD_FAILURE() << e.file << ": " << err.what();
    }
  }
  EXPECT_GT(count, 0) << "no KORVELL screens embedded";
}

TEST(KorvellScreens, EveryScreenTheProgramsShowIsThere) {
  for (std::string_view name : {"KORVELL", "005", "350A", "004", "006", "TYP", "STATES", "DIR01", "LOAD100",
                                "DIR02", "MISC", "ENTER", "EDATA", "CONSTANT", "003", "SEARCH",
                                "SRSORT", "CDATA", "PRINT", "CHOICE "}) {
    EXPECT_NE(Find(name), nullptr) << name;
  }
}

TEST(KorvellScreens, MenuItemsStandWhereTheBarRewritesThem) {
  struct Item {
    std::string_view screen;
    int row, col;
    std::string_view text;
  };
  const Item items[] = {
      {"KORVELL", 10, 6, " ENTER/EDIT MESSAGES       "},
      {"KORVELL", 12, 6, " ENTER/EDIT ADDRESS/STAMP  "},
      {"KORVELL", 14, 6, " PRINT POSTCARDS/SIDE ONE  "},
      {"KORVELL", 16, 6, " PRINT POSTCARDS/SIDE TWO  "},
      {"KORVELL", 18, 6, " ENTER ADDRESS FILE DATA   "},
      {"KORVELL", 20, 6, " SEARCH,DELETE,CHANGE DATA "},
      {"KORVELL", 22, 6, " EXIT KORVELL TO DOS       "},
      {"DIR01", 21, 4, "MAKE DIRECTORY"},
      {"DIR01", 21, 21, "ERASE DIRECTORY"},
      {"DIR01", 21, 39, "CHANGE DIRECTORY"},
      {"DIR01", 21, 58, "RETURN MAIN MENU"},
  };
  for (const Item& item : items) {
    const ScreenImage* img = Find(item.screen);
    ASSERT_NE(img, nullptr) << item.screen;
    const int width = static_cast<int>(item.text.size());
    EXPECT_EQ(Text(*img, item.row, item.col, width), item.text) << item.screen << " row " << item.row;
    for (int c = item.col; c < item.col + width; ++c) {
      const Cell& cell = At(*img, item.row, c);
      EXPECT_TRUE(cell.fg == 15 && cell.bg == 0)
          << item.screen << " " << item.row << "," << c << " is " << int(cell.fg) << " on " << int(cell.bg)
          << ", not the plain 15 on 0";
    }
  }
}

TEST(KorvellScreens, NothingLiesUnderTheTextTheProgramsWrite) {
  for (const Written& w : kWritten) {
    const ScreenImage* img = Find(w.screen);
    ASSERT_NE(img, nullptr) << w.screen;
    for (int r = w.row; r < w.row + w.rows; ++r) {
      const int row = r - w.shown.atRow + w.shown.fromRow;
      const int first = w.col - w.shown.atCol + w.shown.fromCol;
      for (int c = first > 1 ? first - 1 : first; c < first + w.width; ++c) {
        const Cell& cell = At(*img, row, c);
        const std::string where = std::string(w.screen) + " " + std::to_string(row) + "," + std::to_string(c) +
                                  " (shown at " + std::to_string(r) + "," + std::to_string(c - first + w.col) + ")";
        EXPECT_EQ(cell.ch, ' ') << where << " holds " << Cp437ToUtf8(std::string(1, static_cast<char>(cell.ch)));
        if (c >= first && w.bg != kAnyBackground) {
          EXPECT_EQ(cell.bg, w.bg) << where << " has the wrong background";
        }
      }
    }
  }
}

// The programs copy these rectangles; a box drawn a cell off shows up torn.
TEST(KorvellScreens, EachBoxFillsTheRectangleThatIsCopied) {
  struct Box {
    std::string_view screen;
    int top, left, bottom, right;
  };
  const Box boxes[] = {
      {"005", 9, 1, 16, 51},    {"005", 17, 1, 24, 33},   {"005", 1, 52, 19, 80},   {"350A", 1, 1, 10, 48},
      {"004", 9, 1, 21, 51},    {"006", 1, 1, 6, 51},     {"TYP", 1, 1, 16, 59},    {"MISC", 1, 41, 9, 80},
      {"DIR02", 1, 1, 6, 80},   {"DIR02", 7, 1, 12, 80},  {"DIR02", 13, 1, 18, 80}, {"DIR02", 19, 1, 23, 20},
      {"DIR02", 19, 21, 23, 40}, {"DIR02", 19, 41, 23, 60}, {"DIR02", 19, 61, 23, 80}, {"LOAD100", 3, 73, 18, 80},
  };
  auto glyph = [](const ScreenImage& img, int row, int col) { return kCp437ToUnicode[At(img, row, col).ch]; };
  for (const Box& b : boxes) {
    const ScreenImage* img = Find(b.screen);
    ASSERT_NE(img, nullptr) << b.screen;
    const std::string box = std::string(b.screen) + " (" + std::to_string(b.top) + "," + std::to_string(b.left) +
                            ")-(" + std::to_string(b.bottom) + "," + std::to_string(b.right) + ")";
    EXPECT_TRUE(glyph(*img, b.top, b.left) == U'╔' || glyph(*img, b.top, b.left) == U'┌') << box;
    EXPECT_TRUE(glyph(*img, b.top, b.right) == U'╗' || glyph(*img, b.top, b.right) == U'┐') << box;
    EXPECT_TRUE(glyph(*img, b.bottom, b.left) == U'╚' || glyph(*img, b.bottom, b.left) == U'└') << box;
    EXPECT_TRUE(glyph(*img, b.bottom, b.right) == U'╝' || glyph(*img, b.bottom, b.right) == U'┘') << box;
  }
}

// KVMENU redraws the strip from LOAD100 over the directory screen too.
TEST(KorvellScreens, DirectoryScreenCarriesTheListingStrip) {
  const ScreenImage* dir = Find("DIR01");
  const ScreenImage* load = Find("LOAD100");
  ASSERT_NE(dir, nullptr);
  ASSERT_NE(load, nullptr);
  for (int r = 3; r <= 18; ++r) {
    for (int c = 73; c <= 80; ++c) EXPECT_EQ(At(*dir, r, c), At(*load, r, c)) << r << "," << c;
  }
}

}  // namespace
