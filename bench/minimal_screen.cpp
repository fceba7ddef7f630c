// The yardstick for a hand-over: the least an ncurses program can do to put
// one full 80x25 colour screen on a terminal.
#include <curses.h>

#include <clocale>

int main() {
  std::setlocale(LC_ALL, "");
  initscr();
  raw();
  noecho();
  start_color();
  for (short i = 0; i < 16; ++i) init_pair(static_cast<short>(i + 1), static_cast<short>(i % 8), static_cast<short>((i + 1) % 8));
  for (int r = 0; r < 25; ++r) {
    attrset(COLOR_PAIR(r % 16 + 1));
    for (int c = 0; c < 80; ++c) mvaddch(r, c, static_cast<chtype>('A' + (r + c) % 26));
  }
  attrset(COLOR_PAIR(1));
  mvaddstr(12, 30, "MINIMAL SCREEN DRAWN");
  refresh();
  getch();
  endwin();
  return 0;
}
