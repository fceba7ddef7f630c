// The contained search gives string_view::find's answer for every text and
// part: at the edges of the sixteen-byte blocks, with the part's first and
// last byte met often, and in bytes above 127.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "datafile/text_search.h"

namespace {

TEST(TextSearch, AnswersAsFindDoes) {
  struct Case {
    const char* text;
    const char* part;
    bool holds;
  };
  const Case cases[] = {
      {"SMITH", "SMITH", true},      {"SMITH", "SMITHS", false}, {"SMITH", "", false},
      {"", "A", false},              {"ABCABD", "ABD", true},    {"ABCABC", "ABD", false},
      {"smith", "SMITH", false},     {"A", "A", true},           {"AAAAAAAAAAAAAAAAAAAB", "AB", true},
      {"\x82t\xE9", "\xE9", true},
  };
  for (const auto& c : cases) EXPECT_EQ(HoldsText(c.text, c.part), c.holds) << c.text << " / " << c.part;
}

TEST(TextSearch, AgreesWithFindOnEveryLengthAndPlace) {
  std::mt19937 random(7);
  // Three letters only, so that first and last bytes agree all the time.
  std::uniform_int_distribution<int> letter(0, 2);
  for (int n = 0; n < 20000; ++n) {
    std::string text(static_cast<std::size_t>(n % 70), ' ');
    for (char& c : text) c = static_cast<char>("AB\xC9"[letter(random)]);
    std::string part(static_cast<std::size_t>(1 + n % 5), ' ');
    for (char& c : part) c = static_cast<char>("AB\xC9"[letter(random)]);
    // Also a part that is there for sure, at each end and within.
    if (n % 3 == 0 && text.size() >= part.size()) text.replace((n / 3) % (text.size() - part.size() + 1), part.size(), part);
    const bool expected = std::string_view(text).find(part) != std::string_view::npos;
    ASSERT_EQ(HoldsText(text, part), expected) << "[" << text << "] / [" << part << "]";
  }
}

}  // namespace
