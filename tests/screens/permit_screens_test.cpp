// The PERMIT screen library: every screen KVHEAD sends exists, and each one
// leaves room exactly where the program writes over it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/screens/library_screens.h"

namespace {

// Compares the PERMIT screens with what KVHEAD writes and copies: blank fields on the right
// background, menu texts in their plain colours, labels next to their flags, and box corners.
// Screens are fetched by name through one helper that throws if a screen is missing or does not
// parse, which fails the test asking for it. A change to a field's position or width in the
// program needs the same change in these tables and in the screen source.
const ScreenImage& Permit(const std::string& name) { return ScreenOf("PERMIT", name); }

TEST(PermitScreens, EveryScreenTheProgramSendsExistsAndParses) {
  ExpectLibraryWhole("PERMIT",
                     {"HEADER", "PERMIT", "PRTMENU", "REPLY", "HELP1", "LOADP", "SAVEP", "003", "004", "006"});
}

// Places the program writes over: blank, and on the background the text is
// written on, so that nothing of the screen peeks out beside a shorter value.
struct Place {
  const char* screen;
  int row;
  int col;
  int width;
  // Background colour number that each cell of the place must have.
  int bg;
  const char* what;
};

TEST(PermitScreens, NothingLiesUnderTheFieldsAndTexts) {
  std::vector<Place> places = {
      {"HEADER", 1, 20, 61, 4, "data address line"},
      {"HEADER", 23, 37, 3, 15, "return address flag"},
      {"HEADER", 23, 55, 3, 15, "permit stamp flag"},
      {"HEADER", 23, 74, 3, 15, "reply address flag"},
      {"LOADP", 2, 3, 70, 0, "data address"},
      {"LOADP", 21, 10, 43, 15, "prompt"},
      {"LOADP", 21, 58, 8, 0, "name field"},
      {"LOADP", 22, 10, 57, 15, "progress text and blanks"},
      {"SAVEP", 2, 3, 70, 0, "data address"},
      {"SAVEP", 21, 10, 26, 15, "prompt"},
      {"SAVEP", 21, 58, 8, 0, "name field"},
      {"SAVEP", 22, 10, 42, 15, "progress text"},
  };
  // Six lines in rows 10 to 15, columns 6 to 31.
  for (int n = 1; n <= 6; ++n) places.push_back({"PERMIT", 9 + n, 6, 26, 0, "return address line"});
  // Four lines in rows 11 to 14, columns 36 to 54, exactly the inside of the box whose walls are
  // tested below.
  for (int k = 1; k <= 4; ++k) places.push_back({"PERMIT", 10 + k, 36, 19, 0, "permit line"});
  // The reply address starts one row higher than the return address, so its six lines are in rows
  // 9 to 14, and they are wider, up to column 45.
  for (int n = 1; n <= 6; ++n) places.push_back({"REPLY", 8 + n, 6, 40, 0, "reply address line"});
  for (const char* s : {"LOADP", "SAVEP"})
    for (int row = 3; row <= 18; ++row) places.push_back({s, row, 1, 72, 0, "listing window and messages"});
  for (const auto& p : places) {
    SCOPED_TRACE(std::string(p.screen) + " " + p.what + " at row " + std::to_string(p.row));
    const auto& img = Permit(p.screen);
    EXPECT_EQ(TextAt(img, p.row, p.col, p.width), std::string(p.width, ' '));
    // A blank on another background would pass the text comparison and still show as a patch
    // beside the written value, so each column is checked.
    for (int c = p.col; c < p.col + p.width; ++c) EXPECT_EQ(CellAt(img, p.row, c).bg, p.bg) << "column " << c;
  }
}

// A permit line of 19 characters, centred, fills its box from side to side.
TEST(PermitScreens, ThePermitBoxHoldsNineteenColumnsExactly) {
  const auto& img = Permit("PERMIT");
  for (int row = 11; row <= 14; ++row) {
    // Walls at 35 and 55 leave columns 36 to 54 between them, which is 19. Moving either wall
    // would leave a gap or let a full line overwrite it.
    EXPECT_EQ(CellAt(img, row, 35).ch, 0xBA) << row;  // ║
    EXPECT_EQ(CellAt(img, row, 55).ch, 0xBA) << row;
  }
  EXPECT_EQ(CellAt(img, 10, 35).ch, 0xC9);  // ╔
  EXPECT_EQ(CellAt(img, 15, 55).ch, 0xBC);  // ╝
}

TEST(PermitScreens, MenuItemsReadExactlyAsTheBarsWriteThemInPlainColours) {
  struct Item {
    // The padding blanks belong to the text: they are compared too, and the colour loop covers
    // them, so the whole width of the bar is held to 15 on 0.
    const char* text;
    int row, col;
  } const items[] = {
      {"  EDIT HEADER ENTRIES  >>>>>>>>>>>> ", 9, 5},  {"  EDIT REPLY ADDRESS                ", 12, 5},
      {"  LOAD HEADER FROM DISK FILE        ", 15, 5}, {"  SAVE HEADER TO DISK FILE          ", 18, 5},
      {"  RETURN TO THE KORVELL MENU        ", 21, 5}, {"      EDIT TOTAL HEADER           ", 9, 43},
      {"      EDIT RETURN ADDRESS         ", 12, 43},  {"      EDIT PERMIT STAMP           ", 15, 43},
  };
  const auto& menu = Permit("HEADER");
  for (const auto& it : items) {
    const std::string text = it.text;
    SCOPED_TRACE(text);
    EXPECT_EQ(TextAt(menu, it.row, it.col, static_cast<int>(text.size())), text);
    for (int c = it.col; c < it.col + static_cast<int>(text.size()); ++c) {
      EXPECT_EQ(CellAt(menu, it.row, c).fg, 15);
      EXPECT_EQ(CellAt(menu, it.row, c).bg, 0);
    }
  }
}

TEST(PermitScreens, FlagsSitBesideTheirLabels) {
  const auto& menu = Permit("HEADER");
  // Each label is read with its trailing blank and ends just before its flag: 15 characters from
  // column 22 end at 36, and the flag is at 37. The other two end at 54 and 73, before the flags
  // at 55 and 74.
  EXPECT_EQ(TextAt(menu, 23, 22, 15), "RETURN ADDRESS ");
  EXPECT_EQ(TextAt(menu, 23, 42, 13), "PERMIT STAMP ");
  EXPECT_EQ(TextAt(menu, 23, 60, 14), "REPLY ADDRESS ");
}

TEST(PermitScreens, NameFieldIsABlackSlotFollowedByTheExtension) {
  for (const char* s : {"LOADP", "SAVEP"}) {
    const auto& img = Permit(s);
    // The name field takes columns 58 to 65, so the extension must start at 66. The field's black
    // background is checked with the other places.
    EXPECT_EQ(TextAt(img, 21, 66, 5), " .RPL") << s;
  }
}

// The confirmation box lands at row 16, column 25 below the fields of both
// editing screens.
TEST(PermitScreens, BoxesFillTheirRowsAndColumns) {
  struct Box {
    const char* screen;
    int top, left, bottom, right;
  } boxes[] = {{"003", 1, 1, 8, 51}, {"004", 1, 1, 8, 51}, {"006", 1, 1, 6, 51}, {"PRTMENU", 10, 51, 14, 80}};
  for (const auto& b : boxes) {
    const auto& img = Permit(b.screen);
    SCOPED_TRACE(b.screen);
    EXPECT_EQ(CellAt(img, b.top, b.left).ch, 0xC9);
    EXPECT_EQ(CellAt(img, b.bottom, b.right).ch, 0xBC);
    // A box that reaches column 80 has nothing to its right. Asking for column 81 would give the
    // first cell of the next row, because cells are stored row after row.
    if (b.right < 80) {
      EXPECT_EQ(CellAt(img, b.top, b.right + 1).ch, ' ') << "nothing beside the box";
    }
  }
  // Columns 52 to 79 are the inside of the box, in its first row below the top edge. Searching for
  // the word leaves its exact position free.
  EXPECT_NE(TextAt(Permit("PRTMENU"), 11, 52, 28).find("CORRECT"), std::string::npos);
}

}  // namespace
