// The tables behind transliteration: a near spelling in the PC character
// set for letters and signs it lacks, and accents given as separate marks.
#pragma once

#include <span>

struct Spelling {
  char32_t cp;
  const char* text;  // PC bytes; empty when the character is simply left out
};

struct Composition {
  char32_t base;
  char32_t mark;
  char32_t composed;
};

// Sorted by code point.
std::span<const Spelling> LatinSpellings();
std::span<const Spelling> GreekSpellings();
std::span<const Spelling> CyrillicSpellings();
std::span<const Spelling> SignSpellings();
// Sorted by base, then mark; only letters the PC character set holds.
std::span<const Composition> Compositions();
