// Shows a screen of the libraries in a terminal, so that a screen can be
// checked against the places where the programs write before it ships.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/screen/cp437.h"
#include "screenmgr/screen_library.h"

namespace {

// PC colour order differs from ANSI: blue and red (and cyan and brown) swap.
constexpr int kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The leading 0 clears what the cell before left on, such as blink, so each sequence is complete
// by itself. Foreground 20 on background 1 gives "0;31;44;5": 20 & 15 is 4, which maps to 1, and
// 16 or more adds the blink.
std::string Sgr(const Cell& cell) {
  const int fg = cell.fg & 15;
  const bool blink = cell.fg >= 16;
  const int fgCode = (fg < 8 ? 30 : 90) + kPcToAnsi[fg & 7];
  const int bgCode = (cell.bg < 8 ? 40 : 100) + kPcToAnsi[cell.bg & 7];
  std::string s = "\x1b[0;" + std::to_string(fgCode) + ";" + std::to_string(bgCode);
  if (blink) s += ";5";
  return s + "m";
}

// The result may be several bytes long, yet it fills one column.
std::string Glyph(const Cell& cell) {
  return Cp437ToUtf8(std::string(1, static_cast<char>(cell.ch)));
}

// Column numbers above the screen and row numbers beside it, for reading
// positions off the preview.
void PrintRuler() {
  // Three blanks match the width of the row label "%2d " in Print, so the digits stand above their
  // columns.
  std::string tens = "   ", ones = "   ";
  for (int c = 1; c <= kScreenCols; ++c) {
    // Only full tens get a digit in the upper line: column 40 shows 4 over 0, column 41 a blank
    // over 1.
    tens += c % 10 == 0 ? static_cast<char>('0' + c / 10) : ' ';
    ones += static_cast<char>('0' + c % 10);
  }
  std::cout << tens << '\n' << ones << '\n';
}

void Print(const ScreenImage& img, bool colour, bool ruler) {
  if (ruler) PrintRuler();
  for (int r = 0; r < kScreenRows; ++r) {
    if (ruler) {
      char num[8];
      std::snprintf(num, sizeof num, "%2d ", r + 1);
      std::cout << num;
    }
    // Starts empty on each row because the row before ended with a reset, so the first cell always
    // sends its colours; later cells send them only on a change.
    std::string last;
    for (int c = 0; c < kScreenCols; ++c) {
      const Cell& cell = img.cells[r * kScreenCols + c];
      if (colour) {
        std::string sgr = Sgr(cell);
        if (sgr != last) std::cout << sgr;
        last = sgr;
      }
      std::cout << Glyph(cell);
    }
    // Resetting before the line break keeps the last cell's background from running on past the
    // row.
    if (colour) std::cout << "\x1b[0m";
    std::cout << '\n';
  }
}

// Returns exit code 2, so that a wrong call differs from a screen that could not be shown, which
// gives 1.
int Usage() {
  std::cerr << "usage: screen_preview [--plain] [--ruler] LIBRARY NAME\n"
               "       screen_preview [--plain] [--ruler] FILE.scr\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool colour = true;
  bool ruler = false;
  int first = 1;
  // Options count only ahead of the names; the first argument without "--" ends the loop, and
  // `first` then points to it.
  for (; first < argc && std::string_view(argv[first]).starts_with("--"); ++first) {
    std::string_view opt = argv[first];
    if (opt == "--plain") {
      colour = false;
    } else if (opt == "--ruler") {
      ruler = true;
    } else {
      return Usage();
    }
  }
  const int rest = argc - first;
  if (rest == 2) {
    const ScreenImage* img = FindScreen(argv[first], argv[first + 1]);
    if (!img) {
      std::cerr << "screen_preview: no screen \"" << argv[first + 1] << "\" in library " << argv[first]
                << " (or it does not parse; name the file to see why)\n";
      return 1;
    }
    Print(*img, colour, ruler);
    return 0;
  }
  if (rest != 1) return Usage();
  // Binary mode hands the parser the bytes as stored, with no line-end translation.
  std::ifstream in(argv[first], std::ios::binary);
  if (!in) {
    std::cerr << "screen_preview: cannot read " << argv[first] << '\n';
    return 1;
  }
  std::ostringstream source;
  source << in.rdbuf();
  try {
    // Parsing finishes before Print starts, so a source that fails to parse leaves only the error
    // message and no partial screen.
    Print(ParseScreenSource(source.str()), colour, ruler);
  } catch (const std::runtime_error& e) {
    std::cerr << "screen_preview: " << argv[first] << ": " << e.what() << '\n';
    return 1;
  }
  return 0;
}
