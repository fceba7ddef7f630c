// The screen manager's reading of the text stream: which ~X: commands it
// carries out, what it passes through as text, and what a copy covers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/virtual/virtual_machine.h"
#include "screenmgr/console.h"

namespace {

// Prints text to a Console and judges the result by what the VirtualMachine holds afterwards: the
// commands in its log and the cells of its display. The first test runs a table of streams. The
// others load the KORVELL library with an L command, then send S and B commands and compare cells.
// Library, buffers and display belong to the machine, so they outlast the console that filled
// them.
struct StreamCase {
  const char* what;
  std::vector<std::string> pieces;  // written one Print after another
  std::vector<std::string> commands;
  std::string shown;  // what row 1 shows from column 1
};

TEST(ScreenManager, CommandsAreTakenOutOfTheTextStream) {
  const StreamCase cases[] = {
      {"a command alone", {"~X:L=KORVELL/"}, {"~X:L=KORVELL/"}, ""},
      {"text around a command", {"AB~X:L=POST/CD"}, {"~X:L=POST/"}, "ABCD"},
      {"a tilde before a command", {"~~X:L=POST/"}, {"~X:L=POST/"}, "~"},
      {"a broken intro before a command", {"~X~X:L=POST/"}, {"~X:L=POST/"}, "~X"},
      {"a tilde that opens nothing", {"A~B ~X-"}, {}, "A~B ~X-"},
      {"a command split over two writes", {"~X:L=", "POST/"}, {"~X:L=POST/"}, ""},
      {"an intro split over two writes", {"~", "X:L=POST/"}, {"~X:L=POST/"}, ""},
      {"two commands in one write", {"~X:L=POST/~X:L=KORVELL/"}, {"~X:L=POST/", "~X:L=KORVELL/"}, ""},
  };
  for (const StreamCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new machine for each case starts with an empty log, which the comparison with the whole
    // command list relies on.
    VirtualMachine vm;
    Console con(vm.machine);
    con.Locate(1, 1);
    // Separate calls on one console: for "~" and then "X:L=POST/", the tilde must be held back
    // until the next Print decides what it is.
    for (const std::string& piece : c.pieces) con.Print(piece);
    EXPECT_EQ(vm.machine.commandLog, c.commands);
    // One column past the text is read as well, so "ABCD" is compared as "ABCD ". With nothing
    // shown, column 1 itself must be blank, which catches an echoed command.
    EXPECT_EQ(vm.machine.display.Text(1, 1, static_cast<int>(c.shown.size()) + 1), c.shown + " ");
  }
}

TEST(ScreenManager, LibraryAndBufferCrossConsoles) {
  VirtualMachine vm;
  {
    Console first(vm.machine);
    first.Print("~X:L=KORVELL/");
    first.TextAt(5, 5, "KEPT");
    first.Print("~X:B=#1/");
  }
  Console second(vm.machine);
  second.Print("~X:S=KORVELL/");
  // KEPT must be gone here, or finding it after the next command would prove nothing about buffer
  // #1.
  EXPECT_NE(vm.machine.display.Text(5, 5, 4), "KEPT");
  second.Print("~X:S=#1/");
  EXPECT_EQ(vm.machine.display.Text(5, 5, 4), "KEPT");
  second.TextAt(5, 5, "GONE");
  second.Print("~X:B+#1/");
  // Drawing the library screen in between makes the last check read the buffer, not the cells
  // TextAt wrote.
  second.Print("~X:S=KORVELL/");
  second.Print("~X:S=#1/");
  EXPECT_EQ(vm.machine.display.Text(5, 5, 4), "GONE");
}

TEST(ScreenManager, CopyLandsAtItsCornerAndLeavesTheRest) {
  VirtualMachine vm;
  Console con(vm.machine);
  con.Print("~X:L=KORVELL/");
  con.Print("~X:S=KORVELL/");
  const CellGrid before = vm.machine.display.Cells();
  // The source is 6 rows by 51 columns, so from (12,15) the copy covers rows 12 to 17 and columns
  // 15 to 65.
  con.Print("~X:S=006,(1,1),(6,51),(12,15)/");
  const Display& d = vm.machine.display;
  EXPECT_EQ(d.Text(12, 15, 1), "\xC9") << "the box's top-left corner";
  EXPECT_EQ(d.Text(17, 65, 1), "\xBC") << "the box's bottom-right corner";
  // One cell just outside each edge: above, left, below and right. The grid counts from 0, so
  // (11,15) is element 10 * kScreenCols + 14.
  for (auto [row, col] : {std::pair{11, 15}, {12, 14}, {18, 65}, {17, 66}})
    EXPECT_EQ(d.At(row, col), before[(row - 1) * kScreenCols + col - 1]) << row << "," << col;
}

TEST(ScreenManager, MalformedCommandsDrawNothing) {
  // In order: an unknown screen, no destination, a stray comma, a bottom row above the top one,
  // row 0, a destination at row 26, an unknown letter, and no value.
  for (const char* command : {"~X:S=NOSUCH/", "~X:S=006,(1,1),(6,51)/", "~X:S=006,(1,1),(6,51),(12,15),/",
                              "~X:S=006,(6,1),(1,51),(12,15)/", "~X:S=006,(0,1),(6,51),(12,15)/",
                              "~X:S=006,(1,1),(6,51),(26,15)/", "~X:Q=006/", "~X:S/"}) {
    SCOPED_TRACE(command);
    VirtualMachine vm;
    Console con(vm.machine);
    con.Print("~X:L=KORVELL/");
    const CellGrid before = vm.machine.display.Cells();
    con.Print(command);
    EXPECT_EQ(vm.machine.display.Cells(), before);
  }
}

}  // namespace
