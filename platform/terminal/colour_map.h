// From the PC's colour attributes to what a terminal can show. The cells
// keep PC numbers; this is the only place that knows the terminal's order.
#pragma once

#include <cstdint>

// The PC numbers blue 1, cyan 3, red 4 and brown 6 in the order blue, green,
// cyan, red; ANSI numbers red, green, yellow, blue. Bright colours (8-15)
// keep their offset of 8.
constexpr int PcToAnsi(int pc) {
  constexpr int kOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kOrder[pc & 7] | (pc & 8);
}

struct TerminalStyle {
  int fg = -1;  // ANSI colour number; -1 on a terminal without colours
  int bg = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  friend constexpr bool operator==(const TerminalStyle&, const TerminalStyle&) = default;
};

// How a cell in PC colours (foreground 0-31, 16-31 blinking; background
// 0-15) shows on a terminal with `colours` colours: all sixteen on both
// sides from 16 on; with 8, bright foregrounds by bold and backgrounds
// darkened; with none, reverse video for a light background.
TerminalStyle StyleFor(std::uint8_t fg, std::uint8_t bg, int colours);
