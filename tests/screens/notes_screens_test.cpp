// The POST screen library: every screen the message editor sends exists,
// and each one leaves room exactly where the program writes over it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/screens/library_screens.h"

namespace {

// Compares the POST screens, cell by cell, with the positions, texts and colours the message
// editor relies on. Each test fetches its screens by name through one helper, which throws when a
// screen is missing or does not parse, so such a screen fails the test that asks for it. Tables
// list the places and loops walk them, and the tests share no state and can run in any order.
const ScreenImage& Post(const std::string& name) { return ScreenOf("POST", name); }

}  // namespace

TEST(NotesScreens, EveryScreenTheProgramSendsExistsAndParses) {
  ExpectLibraryWhole("POST", {"POSTMENU", "MESSAGE", "HELP1", "LOAD", "SAVE", "003", "004", "006"});
}

// Places the program writes over: the screen must show nothing there, or
// old text would peek out beside a shorter value.
struct Place {
  const char* screen;
  // Rows and columns count from 1, as CellAt expects.
  int row;
  int col;
  int width;
  const char* what;
};

TEST(NotesScreens, NothingLiesUnderTheFieldsAndTexts) {
  std::vector<Place> places = {
      {"POSTMENU", 1, 20, 61, "data address line"},
      {"POSTMENU", 23, 55, 3, "card flag"},
      {"POSTMENU", 23, 68, 3, "reply flag"},
      {"MESSAGE", 10, 4, 13, "title"},
      {"MESSAGE", 3, 21, 28, "line 1"},
      {"MESSAGE", 24, 13, 55, "confirmation prompt"},
      {"LOAD", 2, 3, 70, "data address"},
      {"LOAD", 21, 10, 43, "prompt"},
      {"LOAD", 21, 58, 8, "name field"},
      {"LOAD", 22, 10, 58, "progress text and blanks"},
      {"SAVE", 2, 3, 70, "data address"},
      {"SAVE", 21, 10, 30, "prompt"},
      {"SAVE", 21, 58, 8, "name field"},
      {"SAVE", 22, 10, 58, "progress text and blanks"},
  };
  for (int row = 4; row <= 23; ++row) places.push_back({"MESSAGE", row, 21, 55, "lines 2 to 21"});
  for (const char* s : {"LOAD", "SAVE"})
    for (int row = 3; row <= 18; ++row) places.push_back({s, row, 1, 72, "listing window and messages"});
  for (const auto& p : places) {
    SCOPED_TRACE(std::string(p.screen) + " " + p.what + " at row " + std::to_string(p.row));
    // Only characters are compared here, so a field in the wrong colour passes. The tests further
    // down check colours for the flags, the name field and the start of the address line.
    EXPECT_EQ(TextAt(Post(p.screen), p.row, p.col, p.width), std::string(p.width, ' '));
  }
}

TEST(NotesScreens, MenuItemsReadExactlyAsTheBarWritesThemInPlainColours) {
  const char* items[] = {"ENTER A NEW POST CARD MESSAGE....", "ENTER A NEW REPLY MESSAGE.......",
                         "LOAD MESSAGE FROM THE DISK FILES.", "SAVE MESSAGE TO THE DISK FILE....",
                         "RETURN TO THE MAIN POSTCARD MENU."};
  const auto& menu = Post("POSTMENU");
  for (int i = 0; i < 5; ++i) {
    // The five items stand on every other row: 9, 11, 13, 15 and 17.
    const int row = 9 + 2 * i;
    const std::string item = items[i];
    // One extra column must be blank, so that a longer label on the screen cannot pass. The first
    // item has 33 characters, fills columns 31 to 63 and needs a blank at 64.
    EXPECT_EQ(TextAt(menu, row, 31, static_cast<int>(item.size()) + 1), item + " ") << "row " << row;
    for (int c = 31; c < 31 + static_cast<int>(item.size()); ++c) {
      EXPECT_EQ(CellAt(menu, row, c).fg, 15);
      EXPECT_EQ(CellAt(menu, row, c).bg, 1);
    }
  }
}

TEST(NotesScreens, FlagsSitOnWhiteBesideTheirLabels) {
  const auto& menu = Post("POSTMENU");
  EXPECT_EQ(TextAt(menu, 23, 50, 4), "CARD");
  EXPECT_EQ(TextAt(menu, 23, 62, 5), "REPLY");
  // The two flags are three columns wide, 55 to 57 and 68 to 70, the same cells the table of
  // places requires to be blank.
  for (int col : {55, 56, 57, 68, 69, 70}) {
    EXPECT_EQ(CellAt(menu, 23, col).fg, 0) << col;
    EXPECT_EQ(CellAt(menu, 23, col).bg, 15) << col;
  }
  EXPECT_EQ(CellAt(menu, 1, 20).bg, 1) << "the address line lies on the blue bar";
}

TEST(NotesScreens, NameFieldIsABlackSlotFollowedByTheExtension) {
  for (const char* s : {"LOAD", "SAVE"}) {
    const auto& img = Post(s);
    // Eight columns, 58 to 65, match the width of the name field. The extension text starts right
    // after it at 66 with a blank, which puts the dot at 67.
    for (int col = 58; col <= 65; ++col) EXPECT_EQ(CellAt(img, 21, col).bg, 0) << s << " " << col;
    EXPECT_EQ(TextAt(img, 21, 66, 5), " .MSG") << s;
  }
}

TEST(NotesScreens, BoxesFillTheirRowsAndColumns) {
  struct Box {
    const char* screen;
    // Left and right need no fields, since these boxes all span columns 1 to 51. Screen 006 holds
    // two of them, one above the other.
    int top, bottom;
  } boxes[] = {{"003", 1, 8}, {"004", 1, 8}, {"006", 1, 6}, {"006", 7, 12}};
  for (const auto& b : boxes) {
    const auto& img = Post(b.screen);
    SCOPED_TRACE(std::string(b.screen) + " from row " + std::to_string(b.top));
    EXPECT_EQ(CellAt(img, b.top, 1).ch, 0xC9);      // top-left corner
    EXPECT_EQ(CellAt(img, b.bottom, 51).ch, 0xBC);  // bottom-right corner
    EXPECT_EQ(CellAt(img, b.top, 52).ch, ' ') << "nothing beside the box";
  }
}
