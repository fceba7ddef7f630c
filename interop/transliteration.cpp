// A character the PC set holds is taken as it is, so that text exported
// from a data file comes back byte for byte; the tables fill the gaps.
#include "interop/transliteration.h"

#include <algorithm>
#include <optional>

#include "interop/transliteration_table.h"
#include "platform/screen/cp437.h"
#include "platform/disk/dos_path.h"

namespace {

constexpr char kControl = '\n';

bool IsGreek(char32_t cp) { return cp >= 0x0370 && cp <= 0x03FF; }
bool IsCyrillic(char32_t cp) { return cp >= 0x0400 && cp <= 0x04FF; }
bool IsCombiningMark(char32_t cp) { return cp >= 0x0300 && cp <= 0x036F; }
bool IsControl(char32_t cp) {
  return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029;
}

std::optional<std::string_view> Lookup(std::span<const Spelling> table, char32_t cp) {
  const auto it = std::lower_bound(table.begin(), table.end(), cp,
                                   [](const Spelling& s, char32_t c) { return s.cp < c; });
  if (it == table.end() || it->cp != cp) return std::nullopt;
  return std::string_view(it->text);
}

// The byte of a printable PC glyph; the glyphs on codes below 32 are never
// used, as those bytes cannot stand in a data file.
std::optional<char> PcByte(char32_t cp) {
  const auto byte = UnicodeToCp437(cp);
  if (!byte || *byte < 0x20) return std::nullopt;
  return static_cast<char>(*byte);
}

std::optional<std::string_view> Spell(char32_t cp) {
  if (IsGreek(cp)) return Lookup(GreekSpellings(), cp);
  if (IsCyrillic(cp)) return Lookup(CyrillicSpellings(), cp);
  if (auto s = Lookup(LatinSpellings(), cp)) return s;
  return Lookup(SignSpellings(), cp);
}

// Accents sent as separate marks join their letter where the PC set has
// the accented letter; other marks are left out later.
std::u32string Compose(std::u32string_view text) {
  std::u32string out;
  for (char32_t cp : text) {
    if (IsCombiningMark(cp) && !out.empty()) {
      const auto table = Compositions();
      const auto it = std::find_if(table.begin(), table.end(),
                                   [&](const Composition& c) { return c.base == out.back() && c.mark == cp; });
      if (it != table.end()) {
        out.back() = it->composed;
        continue;
      }
    }
    out += cp;
  }
  return out;
}

bool IsUpperLetter(char32_t cp) {
  if (cp >= 'A' && cp <= 'Z') return true;
  if (IsCyrillic(cp)) return cp <= 0x042F || (cp >= 0x0460 && cp % 2 == 0);
  if (IsGreek(cp)) return cp >= 0x0386 && cp <= 0x03AB;
  return cp >= 0xC0 && cp <= 0xDE && cp != 0xD7;
}

bool IsLowerLetter(char32_t cp) {
  if (cp >= 'a' && cp <= 'z') return true;
  if (IsCyrillic(cp)) return (cp >= 0x0430 && cp <= 0x045F) || (cp >= 0x0461 && cp % 2 == 1);
  if (IsGreek(cp)) return cp >= 0x03AC && cp <= 0x03CE;
  return cp >= 0xDF && cp <= 0xFF && cp != 0xF7;
}

// "Zh" for a capital in a word written in capitals is "ZH": the next letter
// is a capital, or the word ends here after one.
bool InCapitals(std::u32string_view text, std::size_t i) {
  const bool hasNext = i + 1 < text.size();
  if (hasNext && IsUpperLetter(text[i + 1])) return true;
  if (hasNext && IsLowerLetter(text[i + 1])) return false;
  return i > 0 && IsUpperLetter(text[i - 1]);
}

// A run of Greek letters keeps the few the PC set has (mathematicians'
// alpha, pi, sigma) only when it holds nothing else: a Greek word is
// spelled out whole rather than half in Greek glyphs.
bool SpellGreekRun(std::u32string_view text, std::size_t start) {
  for (std::size_t i = start; i < text.size() && IsGreek(text[i]); ++i)
    if (!PcByte(text[i])) return true;
  return false;
}

}  // namespace

PcText Transliterate(std::u32string_view input) {
  const std::u32string text = Compose(input);
  PcText out;
  bool spellGreek = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t cp = text[i];
    if (IsGreek(cp) && (i == 0 || !IsGreek(text[i - 1]))) spellGreek = SpellGreekRun(text, i);
    if (IsControl(cp)) {
      out.bytes += kControl;
      continue;
    }
    if (!(IsGreek(cp) && spellGreek)) {
      if (const auto byte = PcByte(cp)) {
        out.bytes += *byte;
        continue;
      }
    }
    if (IsCombiningMark(cp)) {
      out.transliterated = true;
      continue;
    }
    const auto spelling = Spell(cp);
    if (!spelling) {
      out.bytes += '?';
      out.unknown = true;
    } else if (spelling->empty() && !IsCyrillic(cp)) {
      out.removed = true;
    } else {
      out.transliterated = true;
      const bool capitals = spelling->size() > 1 && IsUpperLetter(cp) && InCapitals(text, i);
      out.bytes += capitals ? UpperAscii(*spelling) : std::string(*spelling);
    }
  }
  return out;
}
