// Sixteen places are tried at once: the part's first and last byte are
// compared at every start in a block, and only where both agree are the
// bytes between compared. Field texts are short, so a call's own cost
// matters as much as the scan; this has next to none.
#include "datafile/text_search.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

bool Rest(const char* at, std::string_view part) {
  return std::memcmp(at + 1, part.data() + 1, part.size() - 1) == 0;
}

bool Plain(std::string_view text, std::string_view part, std::size_t from) {
  const char first = part.front();
  const std::size_t lastStart = text.size() - part.size();
  for (std::size_t i = from; i <= lastStart; ++i) {
    const void* hit = std::memchr(text.data() + i, first, lastStart - i + 1);
    if (!hit) return false;
    i = static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
    if (Rest(text.data() + i, part)) return true;
  }
  return false;
}

}  // namespace

#if defined(__SSE2__)
namespace {

// Each byte of `c` in all sixteen lanes, made in a register.
__m128i Spread(char c) {
  return _mm_set1_epi32(static_cast<int>(static_cast<unsigned char>(c) * 0x01010101u));
}

// The starts i .. i+15 where the part's first and last byte agree.
bool Block(const char* text, std::size_t i, std::string_view part, __m128i first, __m128i last) {
  const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i + part.size() - 1));
  auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last))));
  while (mask != 0) {
    if (Rest(text + i + static_cast<unsigned>(__builtin_ctz(mask)), part)) return true;
    mask &= mask - 1;
  }
  return false;
}

}  // namespace
#endif

bool HoldsText(std::string_view text, std::string_view part) {
  if (part.empty() || part.size() > text.size()) return false;
  const std::size_t starts = text.size() - part.size() + 1;
#if defined(__SSE2__)
  if (starts >= 16) {
    const __m128i first = Spread(part.front());
    const __m128i last = Spread(part.back());
    std::size_t i = 0;
    for (; i + 16 <= starts; i += 16)
      if (Block(text.data(), i, part, first, last)) return true;
    // The starts left over, in one block that overlaps the one before.
    return i < starts && Block(text.data(), starts - 16, part, first, last);
  }
#endif
  return Plain(text, part, 0);
}
