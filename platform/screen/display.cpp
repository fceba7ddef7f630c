// The display's own rules: where text goes, how the window scrolls, what a
// clear covers. Backends only ever copy the cells out.
#include "platform/screen/display.h"

#include <algorithm>
#include <cstdio>

namespace {
int Clamp(int v, int lo, int hi) { return std::max(lo, std::min(hi, v)); }
}  // namespace

Display::Display() {
  for (auto& c : cells_) c = Cell{' ', 7, 0};
}

const Cell& Display::At(int row, int col) const {
  return cells_[(Clamp(row, 1, kScreenRows) - 1) * kScreenCols + Clamp(col, 1, kScreenCols) - 1];
}

Cell& Display::At(int row, int col) {
  ++version_;
  return cells_[(Clamp(row, 1, kScreenRows) - 1) * kScreenCols + Clamp(col, 1, kScreenCols) - 1];
}

void Display::SetCells(const CellGrid& cells) {
  cells_ = cells;
  ++version_;
}

void Display::Locate(int row, int col) {
  row_ = Clamp(row, 1, kScreenRows);
  col_ = Clamp(col, 1, kScreenCols);
  lastWasCr_ = false;
  ++version_;
}

void Display::ShowCursor(bool visible) {
  cursorVisible_ = visible;
  ++version_;
}

void Display::SetCursorState(int row, int col, bool visible) {
  Locate(row, col);
  ShowCursor(visible);
}

void Display::Color(int fg) { fg_ = static_cast<std::uint8_t>(fg & 31); }

void Display::Color(int fg, int bg) {
  fg_ = static_cast<std::uint8_t>(fg & 31);
  bg_ = static_cast<std::uint8_t>(bg & 15);
}

void Display::SetWindow(int top, int bottom) {
  top_ = Clamp(top, 1, kScreenRows);
  bottom_ = Clamp(bottom, top_, kScreenRows);
  Locate(top_, 1);
}

void Display::ResetWindow() { SetWindow(1, kScreenRows); }

void Display::Cls() {
  for (int r = top_; r <= bottom_; ++r)
    for (int c = 1; c <= kScreenCols; ++c) cells_[(r - 1) * kScreenCols + c - 1] = Cell{' ', fg_, bg_};
  Locate(top_, 1);
}

void Display::Scroll() {
  for (int r = top_; r < bottom_; ++r)
    for (int c = 0; c < kScreenCols; ++c)
      cells_[(r - 1) * kScreenCols + c] = cells_[r * kScreenCols + c];
  for (int c = 0; c < kScreenCols; ++c) cells_[(bottom_ - 1) * kScreenCols + c] = Cell{' ', fg_, bg_};
}

void Display::NewLine() {
  col_ = 1;
  // Only a line end on the window's last row scrolls; a cursor placed
  // below the window moves down without scrolling anything.
  if (row_ == bottom_) {
    Scroll();
  } else if (row_ < kScreenRows) {
    ++row_;
  }
  ++version_;
}

void Display::Put(std::uint8_t ch) {
  if (col_ > kScreenCols) NewLine();
  cells_[(row_ - 1) * kScreenCols + col_ - 1] = Cell{ch, fg_, bg_};
  ++col_;
  ++version_;
}

void Display::Write(std::string_view bytes) {
  for (char c : bytes) {
    auto b = static_cast<std::uint8_t>(c);
    if (b == 13) {
      NewLine();
      lastWasCr_ = true;
      continue;
    }
    if (b == 10) {
      if (!lastWasCr_) NewLine();
      lastWasCr_ = false;
      continue;
    }
    lastWasCr_ = false;
    Put(b);
  }
}

std::string Display::Text(int row, int col, int length) const {
  std::string out;
  for (int i = 0; i < length && col + i <= kScreenCols; ++i) out += static_cast<char>(At(row, col + i).ch);
  return out;
}

std::string Display::RowText(int row) const { return Text(row, 1, kScreenCols); }

std::string Display::Dump() const {
  std::string out;
  for (int r = 1; r <= kScreenRows; ++r) {
    char head[8];
    std::snprintf(head, sizeof head, "%2d|", r);
    out += head;
    out += RowText(r);
    out += "|\n";
  }
  return out;
}
