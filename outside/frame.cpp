// CP437 box characters are written as bytes: the display holds the PC
// character set, not Unicode.
#include "outside/frame.h"

namespace {
constexpr char kTopLeft = '\xC9', kTopRight = '\xBB', kBottomLeft = '\xC8', kBottomRight = '\xBC';
constexpr char kHorizontal = '\xCD', kVertical = '\xBA';
}  // namespace

void DrawFrame(Console& con, const std::string& title, int fg, int bg) {
  con.FullWindow();
  con.Color(fg, bg);
  con.Cls();
  con.At(1, 1, std::string(1, kTopLeft) + std::string(78, kHorizontal) + kTopRight);
  for (int r = 2; r <= 24; ++r) {
    con.At(r, 1, std::string(1, kVertical));
    con.At(r, 80, std::string(1, kVertical));
  }
  con.At(25, 1, std::string(1, kBottomLeft) + std::string(78, kHorizontal));
  // The last cell is written on its own so that the bottom row never scrolls.
  con.At(25, 80, std::string(1, kBottomRight));
  const std::string t = " " + title + " ";
  con.Color(14, bg);
  con.At(1, static_cast<int>(41 - t.size() / 2), t);
  con.Color(fg, bg);
}

void WriteLines(Console& con, int row, int col, const std::vector<std::string>& lines) {
  // The lines hold values handed over; they are shown, never obeyed.
  for (const auto& l : lines) con.TextAt(row++, col, l);
}
