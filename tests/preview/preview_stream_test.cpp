// The printer stream laid out on cards: where a card ends, where text lands
// in each pitch, and what is dropped and reported.
#include <gtest/gtest.h>

#include <string>

#include "preview/print_stream.h"

namespace {

using preview::Dropped;
using preview::LayOut;

// Feeds short hand-made streams to LayOut and checks the cards, the text runs and the dropped
// entries it returns. Lines builds n one-letter lines with their line ends for the card length
// cases. The layout counts cards and lines from 0, the words of DescribeDropped from 1.
std::string Lines(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += "L\r\n";
  return out;
}

TEST(PreviewStream, ACardEndsAfter24LinesOrAtAFormFeed) {
  struct Case {
    const char* what;
    std::string stream;
    std::size_t cards;
  } cases[] = {
      {"24 lines", Lines(24), 1},
      {"25 lines", Lines(25), 2},
      {"a form feed after 3 lines", Lines(3) + "\f" + Lines(2), 2},
      {"a form feed right after a full card makes no empty card", Lines(24) + "\f" + Lines(1), 2},
      {"a last line without its line end", Lines(24) + "END", 2},
      {"24 empty lines are a blank card", [] {
         std::string s;
         for (int i = 0; i < 24; ++i) s += "\r\n";
         return s;
       }(),
       1},
      {"nothing", "", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(LayOut(c.stream).cards.size(), c.cards) << c.what;
}

TEST(PreviewStream, TextLandsAtTheColumnsOfItsPitch) {
  // The address side's first lines: condensed sender, the box at column 76.
  const auto layout = LayOut("\x12\r\n\x0fKORA" + std::string(71, ' ') + "|\r\n\x12\r\n" + std::string(19, ' ') +
                             "ANN\rX\r\n");
  ASSERT_EQ(layout.cards.size(), 1u);
  const auto& lines = layout.cards[0].lines;
  ASSERT_EQ(lines[1].size(), 1u) << "blanks and text in one pitch make one run";
  EXPECT_EQ(lines[1][0].x, 0);
  EXPECT_TRUE(lines[1][0].condensed);
  EXPECT_EQ(lines[1][0].text.substr(0, 4), "KORA");
  EXPECT_EQ(lines[1][0].text.size(), 76u);  // the bar at column 76: 75 * 7 units in
  ASSERT_EQ(lines[3].size(), 2u) << "a carriage return goes back and prints over";
  EXPECT_EQ(lines[3][0].x, 0);
  EXPECT_FALSE(lines[3][0].condensed);
  EXPECT_EQ(lines[3][0].text, std::string(19, ' ') + "ANN");
  EXPECT_EQ(lines[3][1].x, 0);
  EXPECT_EQ(lines[3][1].text, "X");
  EXPECT_TRUE(layout.dropped.empty());
}

TEST(PreviewStream, WhatCannotBePlacedIsDroppedAndReported) {
  // The literal is split after \x07 because a hex escape takes all hex digits that follow: \x07B
  // would be one byte. 61 N and 103 C are one over the edge of their pitch; the 60 N after \x12
  // just fit.
  const std::string stream = "A\x07" "B\x07\r\n" + std::string(61, 'N') + "\r\n\f\x0f" + std::string(103, 'C') +
                             "\x12\r\n" + std::string(60, 'N') + "\r\n";
  const auto layout = LayOut(stream);
  ASSERT_EQ(layout.cards.size(), 2u);
  EXPECT_EQ(layout.cards[0].lines[0][0].text, "AB");
  ASSERT_EQ(layout.dropped.size(), 3u) << "60 normal columns fit a card";
  EXPECT_EQ(preview::DescribeDropped(layout.dropped[0]), "card 1, line 1: control byte 0x07 dropped 2 times");
  EXPECT_EQ(preview::DescribeDropped(layout.dropped[1]), "card 1, line 2: 1 character past the card's edge dropped");
  EXPECT_EQ(preview::DescribeDropped(layout.dropped[2]), "card 2, line 1: 1 character past the card's edge dropped")
      << "102 condensed columns fit a card";
}

}  // namespace
