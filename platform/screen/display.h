// The 80x25 colour text display as the programs see it: cells, cursor,
// colours in force, the scrolling text window and the hidden key line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/screen/cell.h"

class Display {
 public:
  Display();

  // Rows 1-25 and columns 1-80, as every program counts them.
  const Cell& At(int row, int col) const;
  Cell& At(int row, int col);
  const CellGrid& Cells() const { return cells_; }
  void SetCells(const CellGrid& cells);

  int Row() const { return row_; }
  int Col() const { return col_ > kScreenCols ? kScreenCols : col_; }
  bool CursorVisible() const { return cursorVisible_; }
  void Locate(int row, int col);
  void ShowCursor(bool visible);

  std::uint8_t Fg() const { return fg_; }
  std::uint8_t Bg() const { return bg_; }
  // A foreground alone leaves the background in force unchanged.
  void Color(int fg);
  void Color(int fg, int bg);

  // The text window: printing and clearing stay inside rows top..bottom, and
  // a line end on the bottom row scrolls only the window. Setting it puts
  // the cursor on its first row.
  void SetWindow(int top, int bottom);
  void ResetWindow();
  int WindowTop() const { return top_; }
  int WindowBottom() const { return bottom_; }

  // Blanks the text window in the colours in force; cursor to its top left.
  void Cls();
  // Writes CP437 bytes at the cursor. CR, LF and CR LF end the line.
  void Write(std::string_view bytes);
  void NewLine();

  void HideKeyLine() { keyLineHidden_ = true; }
  bool KeyLineHidden() const { return keyLineHidden_; }
  void SetKeyLineHidden(bool hidden) { keyLineHidden_ = hidden; }

  // Restores cursor and colours, as a hand-over carries them.
  void SetCursorState(int row, int col, bool visible);

  // Readers for tests and screen dumps.
  std::string Text(int row, int col, int length) const;
  std::string RowText(int row) const;
  std::string Dump() const;

  // Changes every time a cell, the cursor or its visibility changes, so a
  // backend can skip presenting an unchanged display.
  std::uint64_t Version() const { return version_; }

 private:
  void Scroll();
  void Put(std::uint8_t ch);

  CellGrid cells_{};
  int row_ = 1;
  int col_ = 1;  // kScreenCols + 1 after the last column: wrap is pending
  bool cursorVisible_ = true;
  std::uint8_t fg_ = 7;
  std::uint8_t bg_ = 0;
  int top_ = 1;
  int bottom_ = kScreenRows;
  bool keyLineHidden_ = false;
  bool lastWasCr_ = false;
  std::uint64_t version_ = 0;
};
