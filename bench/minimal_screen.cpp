// The yardstick: the least an ncurses program does to show the suite's own
// screens. It draws the first screen of a scene file with one refresh, and
// at each key the next one (ncurses finds what changed), or with --exec
// hands over to a fresh copy of itself showing another scene file, as the
// suite's programs hand over to each other.
//
// A scene file: a count, then per screen the cursor row, column and
// visibility (int32 each), and 80x25 cells of a code point (uint32), an
// ANSI foreground and background and a blink flag (one byte each).
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <unistd.h>

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

struct Screen {
  std::int32_t row, col, visible;
  struct Cell {
    std::uint32_t cp;
    std::uint8_t fg, bg, blink;
  };
  std::vector<Cell> cells;
};

std::vector<Screen> Load(const char* path) {
  std::vector<Screen> out;
  std::FILE* f = std::fopen(path, "rb");
  if (!f) return out;
  std::int32_t n = 0;
  if (std::fread(&n, sizeof n, 1, f) != 1) n = 0;
  for (int i = 0; i < n; ++i) {
    Screen s{};
    bool ok = std::fread(&s.row, 4, 1, f) == 1 && std::fread(&s.col, 4, 1, f) == 1 && std::fread(&s.visible, 4, 1, f) == 1;
    s.cells.resize(25 * 80);
    for (auto& c : s.cells)
      ok = ok && std::fread(&c.cp, 4, 1, f) == 1 && std::fread(&c.fg, 1, 1, f) == 1 && std::fread(&c.bg, 1, 1, f) == 1 &&
           std::fread(&c.blink, 1, 1, f) == 1;
    if (!ok) break;
    out.push_back(std::move(s));
  }
  std::fclose(f);
  return out;
}

short pairs[256][256];
int nextPair = 1;

void Draw(const Screen& s) {
  cchar_t row[80];
  for (int r = 0; r < 25; ++r) {
    for (int c = 0; c < 80; ++c) {
      const auto& cell = s.cells[static_cast<std::size_t>(r * 80 + c)];
      short& pair = pairs[cell.fg][cell.bg];
      if (pair == 0 && nextPair < COLOR_PAIRS) {
        init_extended_pair(nextPair, cell.fg, cell.bg);
        pair = static_cast<short>(nextPair++);
      }
      const wchar_t glyph[2] = {static_cast<wchar_t>(cell.cp), L'\0'};
      setcchar(&row[c], glyph, cell.blink ? A_BLINK : A_NORMAL, pair, nullptr);
    }
    mvadd_wchnstr(r, 0, row, 80);
  }
  curs_set(s.visible);
  move(s.row - 1, s.col - 1);
  refresh();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::vector<Screen> screens = Load(argv[1]);
  if (screens.empty()) return 2;
  std::setlocale(LC_ALL, "");
  initscr();
  raw();
  noecho();
  start_color();
  Draw(screens[0]);
  for (std::size_t next = 1;; ++next) {
    if (getch() == ERR) break;
    if (argc > 3) {
      // As the suite hands over: the screen stays, the next program starts.
      char* args[] = {argv[0], argv[3], nullptr};
      execv(argv[0], args);
      break;
    }
    if (next < screens.size()) Draw(screens[next]);
  }
  endwin();
  return 0;
}
