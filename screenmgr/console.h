// The console as a program writes to it: text and ~X: commands go through
// the screen manager; cursor, colours and the window go to the display.
#pragma once

#include <algorithm>
#include <string_view>

#include "platform/machine.h"
#include "screenmgr/screen_manager.h"

class Console {
 public:
  explicit Console(Machine& machine) : m_(machine), manager_(machine) {}

  void Print(std::string_view text) { manager_.Feed(text); }
  void PrintLine(std::string_view text = {}) {
    manager_.Feed(text);
    m_.display.NewLine();
  }
  // Locate, then print.
  void At(int row, int col, std::string_view text) {
    m_.display.Locate(row, col);
    manager_.Feed(text);
  }
  // Variable text (typed names, stored values) goes straight to the
  // display: a value holding "~X:" must show as typed, never draw a screen.
  void Text(std::string_view text) { m_.display.Write(text); }
  // A value in its field: at most `width` characters and never past the
  // end of the row, however long the value a file or a hand-over gave is.
  void TextAt(int row, int col, std::string_view text, int width = kScreenCols) {
    m_.display.Locate(row, col);
    const int room = std::min(width, kScreenCols - m_.display.Col() + 1);
    m_.display.Write(text.substr(0, static_cast<std::size_t>(std::max(room, 0))));
  }
  void Locate(int row, int col) { m_.display.Locate(row, col); }
  void Color(int fg) { m_.display.Color(fg); }
  void Color(int fg, int bg) { m_.display.Color(fg, bg); }
  void Cls() { m_.display.Cls(); }
  void ShowCursor(bool visible) { m_.display.ShowCursor(visible); }
  void Window(int top, int bottom) { m_.display.SetWindow(top, bottom); }
  void FullWindow() { m_.display.ResetWindow(); }

  Machine& machine() { return m_; }

 private:
  Machine& m_;
  ScreenManager manager_;
};
