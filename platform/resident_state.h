// What the PC kept while programs came and went: the common state, the
// screen manager's library and buffer 1, the display and the keyboard status.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/screen/cell.h"

inline constexpr int kCommonValues = 67;
// The longest common value a hand-over carries. No program writes one near
// it (the widest field is 55 characters, a data path read from CONFIG.DRV
// fits its 128-byte record), so a longer one means a damaged state.
inline constexpr std::size_t kMaxCommonValue = 255;
// The longest library or program name carried: a DOS name.
inline constexpr std::size_t kMaxResidentName = 12;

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
  bool capsLockChosen = false;         // F12 pressed: no program switches Caps Lock on
  std::string launchFailure;           // a program that could not be started
};

// The hand-over form: the 67 common values as CR LF lines first, so that an
// outside program can read them plainly, then the machine's own part.
// Throws std::invalid_argument for a state the next program could not
// read back (a line end in a value, a value or name longer than its most).
std::string SerializeResident(const ResidentState& state);
// The size of the hand-over form with every value and name at its longest:
// no hand-over state is longer.
std::size_t MaxResidentBytes();
// Throws std::runtime_error on a form it cannot read, a longer one among them.
ResidentState ParseResident(std::string_view bytes);
