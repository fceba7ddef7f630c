// What the PC kept while programs came and went: the common state, the
// screen manager's library and buffer 1, the display and the keyboard status.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/cell.h"

inline constexpr int kCommonValues = 67;

struct ResidentState {
  std::array<std::string, kCommonValues> common{};
  std::string library;                 // current screen library
  std::optional<CellGrid> buffer1;     // the screen manager's one save buffer
  CellGrid cells{};                    // the display as the last program left it
  int cursorRow = 1;
  int cursorCol = 1;
  bool cursorVisible = true;
  std::uint8_t fg = 7;
  std::uint8_t bg = 0;
  bool keyLineHidden = false;
  std::uint8_t keyboardStatus = 0;
  std::string launchFailure;           // a program that could not be started
};

// The hand-over form: the 67 common values as CR LF lines first, so that an
// outside program can read them plainly, then the machine's own part.
std::string SerializeResident(const ResidentState& state);
// Throws std::runtime_error on a form it cannot read.
ResidentState ParseResident(std::string_view bytes);
