// Turns the change from what the terminal shows to what the display holds
// into the fewest bytes the terminal's own words allow, for one write.
#pragma once

#include <string>

#include "platform/screen/cell.h"
#include "platform/terminal/colour_map.h"
#include "platform/terminal/terminal_words.h"

class ScreenWriter {
 public:
  explicit ScreenWriter(TerminalWords words);

  // The bytes that bring the terminal from what it shows to `cells` with
  // the cursor at (row, col), counted from 1, shown or hidden.
  std::string Update(const CellGrid& cells, int row, int col, bool cursorVisible);

  // The terminal shows something else now (a resize, a return from a
  // suspend, a request drawn over the screen): the next update draws all.
  void Forget();
  // The terminal shows `cells` already (left by the program before), but
  // where its cursor stands and which attributes are set is not known.
  void AssumeShown(const CellGrid& cells);
  bool Shown() const { return valid_; }
  const CellGrid& Painted() const { return painted_; }

  const TerminalWords& Words() const { return words_; }

 private:
  void MoveTo(std::string& out, int row, int col);
  std::string Horizontal(int row, int col) const;
  std::string Vertical(int row) const;
  void SetStyle(std::string& out, const TerminalStyle& style);
  void PutGlyph(std::string& out, int row, int col, const Cell& cell);

  TerminalWords words_;
  CellGrid painted_{};
  bool valid_ = false;
  // The terminal's cursor, when known (not after the last column).
  int row_ = -1;
  int col_ = -1;
  bool styleKnown_ = false;
  TerminalStyle style_{};
  int cursorShown_ = -1;  // -1 not known
};

// The UTF-8 bytes of a cell's glyph: never a control character, whatever
// byte the cell holds.
std::string GlyphBytes(unsigned char ch);
