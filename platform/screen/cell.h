// One character cell of the 80x25 text display: a CP437 byte and its colours
// as the PC keeps them (foreground 0-31, 16-31 blinking; background 0-15).
#pragma once

#include <array>
#include <cstdint>

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t fg = 7;
  std::uint8_t bg = 0;
  friend constexpr bool operator==(const Cell&, const Cell&) = default;
};

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenCols = 80;
using CellGrid = std::array<Cell, kScreenRows * kScreenCols>;
