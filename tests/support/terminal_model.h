// A model of a VT-style terminal for replaying what the screen writer
// sends: the cells, their attributes and the cursor it leaves.
#pragma once

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/screen/cell.h"
#include "platform/screen/cp437.h"
#include "platform/terminal/colour_map.h"

// A VT-style terminal of 80x25: what the five entries' words mean, and
// nothing else, so that a sequence it does not know fails the test.
class TerminalModel {
 public:
  struct Glyph {
    char32_t cp = ' ';
    TerminalStyle style{-2, -2, false, false, false};
  };

  explicit TerminalModel(bool lateWrap) : lateWrap_(lateWrap), cells_(kScreenRows * kScreenCols) {}

  void Feed(const std::string& bytes) {
    std::u32string text;
    for (std::size_t i = 0; i < bytes.size();) {
      const unsigned char b = static_cast<unsigned char>(bytes[i]);
      if (b == 0x1B) {
        i = Escape(bytes, i + 1);
      } else if (b == '\r') {
        col_ = 0, pending_ = false, ++i;
      } else if (b == '\b') {
        if (col_ > 0) --col_;
        pending_ = false, ++i;
      } else if (b == 0x0F || b == 0x07) {
        ++i;
      } else if (b < 0x20 || b == 0x7F) {
        throw std::runtime_error("control byte " + std::to_string(b) + " written as text");
      } else {
        std::size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        const auto cps = DecodeUtf8(bytes.substr(i, len));
        if (!cps || cps->size() != 1) throw std::runtime_error("bad UTF-8");
        Put((*cps)[0]);
        i += len;
      }
    }
  }

  const Glyph& At(int r, int c) const { return cells_[static_cast<std::size_t>(r * kScreenCols + c)]; }
  int Row() const { return row_; }
  int Col() const { return col_; }
  bool CursorVisible() const { return cursorVisible_; }

 private:
  void Put(char32_t cp) {
    if (pending_) {
      col_ = 0;
      if (row_ < kScreenRows - 1) ++row_;
      pending_ = false;
    }
    cells_[static_cast<std::size_t>(row_ * kScreenCols + col_)] = {cp, style_};
    last_ = cp;
    if (col_ == kScreenCols - 1) {
      if (lateWrap_) {
        pending_ = true;
      } else {
        col_ = 0;
        if (row_ < kScreenRows - 1) ++row_;
      }
    } else {
      ++col_;
    }
  }

  std::size_t Escape(const std::string& s, std::size_t i) {
    if (i >= s.size()) throw std::runtime_error("escape at the end");
    const char c = s[i];
    if (c == '(') return i + 2;  // character set: always ASCII here
    if (c == 'M') {              // reverse index
      if (row_ > 0) --row_;
      pending_ = false;
      return i + 1;
    }
    if (c == ']') {  // a title: up to BEL
      const std::size_t end = s.find('\a', i);
      if (end == std::string::npos) throw std::runtime_error("unended OSC");
      return end + 1;
    }
    if (c != '[') throw std::runtime_error(std::string("unknown escape ") + c);
    ++i;
    bool priv = false;
    if (i < s.size() && s[i] == '?') priv = true, ++i;
    std::vector<int> p;
    std::string num;
    while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == ';')) {
      if (s[i] == ';') {
        p.push_back(num.empty() ? 0 : std::stoi(num));
        num.clear();
      } else {
        num += s[i];
      }
      ++i;
    }
    p.push_back(num.empty() ? 0 : std::stoi(num));
    if (i >= s.size()) throw std::runtime_error("unended CSI");
    Csi(s[i], p, priv);
    return i + 1;
  }

  static int Or1(int v) { return v == 0 ? 1 : v; }

  void Csi(char f, const std::vector<int>& p, bool priv) {
    if (priv) {
      if (p[0] == 25) cursorVisible_ = f == 'h';
      if (p[0] == 1049 && f == 'h') Clear();
      return;  // other private modes change nothing the cells show
    }
    pending_ = f == 'm' && pending_;
    switch (f) {
      case 'H':
        row_ = Or1(p[0]) - 1;
        col_ = Or1(p.size() > 1 ? p[1] : 1) - 1;
        break;
      case 'G': col_ = Or1(p[0]) - 1; break;
      case 'd': row_ = Or1(p[0]) - 1; break;
      case 'A': row_ = std::max(0, row_ - Or1(p[0])); break;
      case 'B': row_ = std::min(kScreenRows - 1, row_ + Or1(p[0])); break;
      case 'C': col_ = std::min(kScreenCols - 1, col_ + Or1(p[0])); break;
      case 'D': col_ = std::max(0, col_ - Or1(p[0])); break;
      case 'J':
        if (p[0] == 2 || (p[0] == 0 && row_ == 0 && col_ == 0)) Clear();
        else throw std::runtime_error("partial erase");
        break;
      case 'b':
        for (int n = 0; n < Or1(p[0]); ++n) Put(last_);
        break;
      case 'm': Sgr(p); break;
      case 't': case 'h': case 'l': case 'c': break;  // title stack, modes
      default: throw std::runtime_error(std::string("unknown CSI ") + f);
    }
  }

  void Sgr(const std::vector<int>& p) {
    for (std::size_t k = 0; k < p.size(); ++k) {
      const int v = p[k];
      if (v == 0) style_ = TerminalStyle{-2, -2, false, false, false};
      else if (v == 1) style_.bold = true;
      else if (v == 5) style_.blink = true;
      else if (v == 7) style_.reverse = true;
      else if (v >= 30 && v <= 37) style_.fg = v - 30;
      else if (v >= 90 && v <= 97) style_.fg = v - 90 + 8;
      else if (v >= 40 && v <= 47) style_.bg = v - 40;
      else if (v >= 100 && v <= 107) style_.bg = v - 100 + 8;
      else if (v == 39) style_.fg = -2;
      else if (v == 49) style_.bg = -2;
      else if ((v == 38 || v == 48) && k + 2 < p.size() && p[k + 1] == 5) {
        (v == 38 ? style_.fg : style_.bg) = p[k + 2];
        k += 2;
      } else {
        throw std::runtime_error("unknown SGR " + std::to_string(v));
      }
    }
  }

  void Clear() {
    for (auto& g : cells_) g = Glyph{' ', TerminalStyle{-2, style_.bg, false, false, false}};
  }

  bool lateWrap_;
  std::vector<Glyph> cells_;
  TerminalStyle style_{-2, -2, false, false, false};
  int row_ = 0, col_ = 0;
  bool pending_ = false;
  bool cursorVisible_ = true;
  char32_t last_ = ' ';
};

