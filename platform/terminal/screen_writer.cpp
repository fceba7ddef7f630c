// ncurses puts the attributes back to normal after every refresh and sets
// them again with the next one; keeping the terminal's attributes here from
// one update to the next is what makes a typed character cost one byte.
#include "platform/terminal/screen_writer.h"

#include <utility>

#include "platform/screen/cp437.h"

namespace {

// The cheapest of several ways of saying the same move.
void KeepShorter(std::string& best, std::string candidate, bool& have) {
  if (!have || candidate.size() < best.size()) {
    best = std::move(candidate);
    have = true;
  }
}

std::string Repeated(const std::string& word, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += word;
  return out;
}

// A move that can also scroll or wrap the screen is not a move.
bool Safe(const std::string& s) { return s.find('\n') == std::string::npos; }

}  // namespace

std::string GlyphBytes(unsigned char ch) {
  const char32_t cp = kCp437ToUnicode[ch];
  if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) return " ";
  return EncodeUtf8(cp);
}

ScreenWriter::ScreenWriter(TerminalWords words) : words_(std::move(words)) {}

void ScreenWriter::Forget() {
  valid_ = false;
  row_ = col_ = -1;
  styleKnown_ = false;
  cursorShown_ = -1;
}

void ScreenWriter::AssumeShown(const CellGrid& cells) {
  Forget();
  painted_ = cells;
  valid_ = true;
}

// Only the column, on `row`, where the cursor stands after any move up or
// down.
std::string ScreenWriter::Horizontal(int row, int col) const {
  if (col == col_) return {};
  std::string best;
  bool have = false;
  if (!words_.hpa.empty()) KeepShorter(best, Format(words_.hpa, col), have);
  const int n = col > col_ ? col - col_ : col_ - col;
  const std::string& one = col > col_ ? words_.cuf1 : words_.cub1;
  const std::string& many = col > col_ ? words_.cuf : words_.cub;
  if (!many.empty()) KeepShorter(best, Format(many, n), have);
  if (!one.empty() && n <= 4) KeepShorter(best, Repeated(one, n), have);
  if (!words_.cr.empty()) {
    if (col == 0) {
      KeepShorter(best, words_.cr, have);
    } else {
      if (!words_.cuf.empty()) KeepShorter(best, words_.cr + Format(words_.cuf, col), have);
      if (!words_.cuf1.empty() && col <= 4) KeepShorter(best, words_.cr + Repeated(words_.cuf1, col), have);
    }
  }
  // Writing again what the cells already show moves as well, when they
  // are few and in the attributes in force.
  if (col > col_ && n <= 4 && valid_ && styleKnown_) {
    std::string over;
    bool same = true;
    for (int c = col_; c < col && same; ++c) {
      const Cell& cell = painted_[static_cast<std::size_t>(row * kScreenCols + c)];
      same = StyleFor(cell.fg, cell.bg, words_.colours) == style_;
      over += GlyphBytes(cell.ch);
    }
    if (same) KeepShorter(best, over, have);
  }
  if (!have) return Format(words_.cup, row, col);
  return best;
}

std::string ScreenWriter::Vertical(int row) const {
  if (row == row_) return {};
  std::string best;
  bool have = false;
  if (!words_.vpa.empty()) KeepShorter(best, Format(words_.vpa, row), have);
  const int n = row > row_ ? row - row_ : row_ - row;
  const std::string& one = row > row_ ? words_.cud1 : words_.cuu1;
  const std::string& many = row > row_ ? words_.cud : words_.cuu;
  if (!many.empty()) KeepShorter(best, Format(many, n), have);
  if (!one.empty() && n <= 4 && Safe(one)) KeepShorter(best, Repeated(one, n), have);
  if (!have) return Format(words_.cup, row, col_);
  return best;
}

void ScreenWriter::MoveTo(std::string& out, int row, int col) {
  if (row == row_ && col == col_) return;
  std::string best = Format(words_.cup, row, col);
  if (row == 0 && col == 0 && !words_.home.empty() && words_.home.size() < best.size()) best = words_.home;
  if (row_ >= 0 && col_ >= 0) {
    const std::string relative = Vertical(row) + Horizontal(row, col);
    if (Safe(relative) && relative.size() < best.size()) best = std::move(relative);
  }
  out += best;
  row_ = row;
  col_ = col;
}

void ScreenWriter::SetStyle(std::string& out, const TerminalStyle& want) {
  if (styleKnown_ && style_ == want) return;
  // Bold, blink and reverse have no words of their own to end them: going
  // without one of them starts from normal.
  const bool dropsAttribute = !styleKnown_ || (style_.bold && !want.bold) || (style_.blink && !want.blink) ||
                              (style_.reverse && !want.reverse);
  if (dropsAttribute) {
    out += words_.sgr0;
    // After sgr0 the colours are the terminal's own, which no PC colour is.
    style_ = TerminalStyle{-2, -2, false, false, false};
    styleKnown_ = true;
  }
  if (want.bold && !style_.bold) out += words_.bold;
  if (want.blink && !style_.blink) out += words_.blink;
  if (want.reverse && !style_.reverse) out += words_.rev;
  if (want.fg >= 0 && want.fg != style_.fg) out += Format(words_.setaf, want.fg);
  if (want.bg >= 0 && want.bg != style_.bg) out += Format(words_.setab, want.bg);
  style_ = want;
}

void ScreenWriter::PutGlyph(std::string& out, int row, int col, const Cell& cell) {
  // Without late wrap, the last cell of the screen would scroll it up.
  if (words_.autoMargin && !words_.lateWrap && row == kScreenRows - 1 && col == kScreenCols - 1) return;
  MoveTo(out, row, col);
  SetStyle(out, StyleFor(cell.fg, cell.bg, words_.colours));
  out += GlyphBytes(cell.ch);
  painted_[static_cast<std::size_t>(row * kScreenCols + col)] = cell;
  // After the last column the cursor waits to wrap, somewhere terminals
  // do not agree on: the next move is absolute.
  if (++col_ >= kScreenCols) row_ = col_ = -1;
}

std::string ScreenWriter::Update(const CellGrid& cells, int row, int col, bool cursorVisible) {
  std::string out;
  for (int r = 0; r < kScreenRows; ++r) {
    for (int c = 0; c < kScreenCols; ++c) {
      const std::size_t i = static_cast<std::size_t>(r * kScreenCols + c);
      if (valid_ && painted_[i] == cells[i]) continue;
      PutGlyph(out, r, c, cells[i]);
    }
  }
  valid_ = true;
  const int wantCursor = cursorVisible ? 1 : 0;
  MoveTo(out, row - 1, col - 1);
  if (wantCursor != cursorShown_) {
    out += wantCursor ? words_.cnorm : words_.civis;
    cursorShown_ = wantCursor;
  }
  return out;
}
