// The bytes of each update replayed on a model of a terminal, for every
// terminfo entry the suite must work with: the model's cells must be the
// display's after each one, and the attributes are not set again when
// they are in force already.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/screen/cp437.h"
#include "platform/terminal/colour_map.h"
#include "platform/terminal/screen_writer.h"
#include "platform/terminal/terminal_words.h"

namespace {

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

struct Screen {
  CellGrid cells{};
  int row = 1, col = 1;
  bool cursor = true;
  Screen() {
    for (auto& c : cells) c = Cell{' ', 7, 0};
  }
  Cell& At(int r, int c) { return cells[static_cast<std::size_t>((r - 1) * kScreenCols + c - 1)]; }
  void Text(int r, int c, const std::string& s, int fg, int bg) {
    for (std::size_t i = 0; i < s.size(); ++i)
      At(r, c + static_cast<int>(i)) = Cell{static_cast<std::uint8_t>(s[i]), static_cast<std::uint8_t>(fg),
                                            static_cast<std::uint8_t>(bg)};
  }
};

class Replay : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    auto w = LoadTerminalWords(GetParam());
    ASSERT_TRUE(w) << "no terminfo entry " << GetParam();
    words_ = *w;
  }

  // Writes the update, replays it, and compares every cell and the cursor.
  std::string Show(ScreenWriter& writer, TerminalModel& model, const Screen& s, const std::string& what) {
    const std::string bytes = writer.Update(s.cells, s.row, s.col, s.cursor);
    try {
      model.Feed(bytes);
    } catch (const std::exception& e) {
      ADD_FAILURE() << what << ": " << e.what();
      return bytes;
    }
    int wrong = 0;
    for (int r = 0; r < kScreenRows && wrong < 5; ++r) {
      for (int c = 0; c < kScreenCols && wrong < 5; ++c) {
        const Cell& cell = s.cells[static_cast<std::size_t>(r * kScreenCols + c)];
        // The last cell of a terminal that would scroll is left alone.
        if (words_.autoMargin && !words_.lateWrap && r == kScreenRows - 1 && c == kScreenCols - 1) continue;
        const auto& g = model.At(r, c);
        const TerminalStyle want = StyleFor(cell.fg, cell.bg, words_.colours);
        const char32_t cp = GlyphBytes(cell.ch) == " " ? U' ' : kCp437ToUnicode[cell.ch];
        TerminalStyle got = g.style;
        if (want.fg < 0) got.fg = got.bg = -1;
        if (g.cp != cp || !(got == want)) {
          ++wrong;
          ADD_FAILURE() << what << ": cell " << r + 1 << "," << c + 1 << " shows U+" << std::hex
                        << static_cast<unsigned>(g.cp) << std::dec << " fg " << g.style.fg << " bg "
                        << g.style.bg << " bold " << g.style.bold << " blink " << g.style.blink;
        }
      }
    }
    EXPECT_EQ(model.Row(), s.row - 1) << what;
    EXPECT_EQ(model.Col(), s.col - 1) << what;
    if (!words_.civis.empty()) {
      EXPECT_EQ(model.CursorVisible(), s.cursor) << what;
    }
    return bytes;
  }

  TerminalWords words_;
};

TEST_P(Replay, UpdatesLeaveTheDisplaysCells) {
  ScreenWriter writer(words_);
  TerminalModel model(words_.lateWrap);
  model.Feed(words_.smcup);
  Screen s;
  // A first screen of every colour pair, blinking rows and every glyph.
  for (int r = 1; r <= kScreenRows; ++r)
    for (int c = 1; c <= kScreenCols; ++c)
      s.At(r, c) = Cell{static_cast<std::uint8_t>((r * kScreenCols + c) % 256), static_cast<std::uint8_t>((r + c) % 32),
                        static_cast<std::uint8_t>((r * 3 + c / 10) % 16)};
  s.row = 25, s.col = 80;
  Show(writer, model, s, "first screen");

  // A form: a field typed into, one character at a time.
  for (int r = 1; r <= kScreenRows; ++r) s.Text(r, 1, std::string(80, ' '), 15, 1);
  s.Text(5, 10, "LAST NAME", 14, 1);
  s.row = 5, s.col = 21;
  Show(writer, model, s, "form");
  for (char ch : std::string("SMITH")) {
    s.Text(5, s.col, std::string(1, ch), 0, 7);
    ++s.col;
    Show(writer, model, s, std::string("typed ") + ch);
  }
  // A bar moved down a row, the cursor hidden.
  s.cursor = false;
  s.Text(10, 20, " ENTER ADDRESS FILE DATA   ", 15, 1);
  s.Text(11, 20, " SEARCH THE MAILING LIST   ", 1, 7);
  Show(writer, model, s, "bar");
  // Blinking on and off, bright on dark, the last column and the last cell.
  s.Text(12, 70, "BLINKING", 30, 4);
  s.Text(13, 78, "END", 10, 0);
  s.Text(25, 77, "LAST", 15, 4);
  s.row = 1, s.col = 1, s.cursor = true;
  Show(writer, model, s, "blink and corners");
  s.Text(12, 70, "STEADY  ", 14, 4);
  s.Text(25, 1, "BOTTOM", 7, 0);
  s.row = 24, s.col = 3;
  Show(writer, model, s, "blink off");
  // Moves of every length on one row and across rows.
  for (int step : {1, 2, 3, 5, 9, 40}) {
    s.Text(18, 1 + step, "x", 15, 1);
    s.Text(3, 80 - step, "y", 15, 1);
    s.row = 2 + step % 20, s.col = 1 + step;
    Show(writer, model, s, "step " + std::to_string(step));
  }
  // After the terminal was written over: all of it again.
  writer.Forget();
  model.Feed(words_.sgr0 + words_.clear);
  Show(writer, model, s, "drawn anew");
}

TEST_P(Replay, AttributesInForceAreNotSetAgain) {
  ScreenWriter writer(words_);
  TerminalModel model(words_.lateWrap);
  Screen s;
  for (int r = 1; r <= kScreenRows; ++r) s.Text(r, 1, std::string(80, ' '), 15, 1);
  s.row = 5, s.col = 21;
  Show(writer, model, s, "form");
  s.Text(5, 21, "A", 15, 1);
  s.col = 22;
  // Cursor already there, colours already in force: the glyph alone.
  EXPECT_EQ(Show(writer, model, s, "same colours"), "A");
  s.Text(5, 22, "B", 15, 1);
  s.col = 23;
  EXPECT_EQ(Show(writer, model, s, "same colours again"), "B");
  // Nothing changed: nothing written.
  EXPECT_EQ(Show(writer, model, s, "unchanged"), "");
  // Another colour, bright as the one before (bold where bright is bold):
  // only the colours set, nothing reset first.
  s.Text(5, 23, "C", 14, 4);
  s.col = 24;
  const TerminalStyle style = StyleFor(14, 4, words_.colours);
  std::string expected = "C";
  if (words_.colours > 0) expected = Format(words_.setaf, style.fg) + Format(words_.setab, style.bg) + "C";
  EXPECT_EQ(Show(writer, model, s, "another colour"), expected);
}

INSTANTIATE_TEST_SUITE_P(TerminfoEntries, Replay,
                         ::testing::Values("xterm-256color", "tmux-256color", "screen", "linux", "vt100"),
                         [](const auto& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

TEST(TerminalWords, PaddingIsNeverWritten) {
  EXPECT_EQ(WithoutPadding("\033[%i%p1%d;%p2%dH$<5>"), "\033[%i%p1%d;%p2%dH");
  EXPECT_EQ(WithoutPadding("\033[m\017$<2/>x"), "\033[m\017x");
  const auto vt100 = LoadTerminalWords("vt100");
  ASSERT_TRUE(vt100);
  EXPECT_EQ(Format(vt100->cup, 4, 9), "\033[5;10H");
  EXPECT_FALSE(LoadTerminalWords("no-such-terminal-kv"));
}

}  // namespace
