// The bytes of each update replayed on a model of a terminal, for every
// terminfo entry the suite must work with: the model's cells must be the
// display's after each one, and the attributes are not set again when
// they are in force already.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/screen/cp437.h"
#include "platform/terminal/colour_map.h"
#include "platform/terminal/screen_writer.h"
#include "platform/terminal/terminal_words.h"
#include "tests/support/terminal_model.h"

namespace {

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
