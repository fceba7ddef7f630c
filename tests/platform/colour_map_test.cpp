// PC colours as the terminal shows them: red and blue (and brown and cyan)
// trade places, and poorer terminals get the nearest they can show.
#include <gtest/gtest.h>

#include "platform/terminal/colour_map.h"

namespace {

TEST(ColourMap, PcOrderBecomesAnsiOrder) {
  // black blue green cyan red magenta brown grey, then the bright ones
  const int ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(PcToAnsi(pc), ansi[pc]) << "PC colour " << pc;
}

TEST(ColourMap, StylesPerTerminal) {
  struct Case {
    const char* what;
    int fg, bg, colours;
    TerminalStyle style;
  };
  const Case cases[] = {
      {"white on blue, 256 colours", 15, 1, 256, {15, 4, false, false, false}},
      {"red on bright cyan, 16 colours", 4, 11, 16, {1, 14, false, false, false}},
      {"blinking yellow keeps its colour", 30, 0, 16, {11, 0, false, true, false}},
      {"8 colours: bright foreground by bold", 14, 1, 8, {3, 4, true, false, false}},
      {"8 colours: bright background darkened", 0, 12, 8, {0, 1, false, false, false}},
      {"no colours: light background reversed", 0, 7, 0, {-1, -1, false, false, true}},
      {"no colours: white on black bold", 15, 0, 0, {-1, -1, true, false, false}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StyleFor(static_cast<std::uint8_t>(c.fg), static_cast<std::uint8_t>(c.bg), c.colours), c.style)
        << c.what;
}

}  // namespace
