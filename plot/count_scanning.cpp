// The reader's block counting: sixteen bytes classified at once with SSE2.
#include "count_scanning.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qkt::count_scanning {
namespace {

// The classes of 16 bytes, one bit per byte, the first byte lowest.
struct ByteClasses {
  unsigned digits;
  unsigned signs;
  bool plain;  // every byte a digit, whitespace or a sign
};

#if defined(__SSE2__)
ByteClasses Classify(const char* p) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  // x - low < n, unsigned, as a signed comparison of both sides moved down by 128.
  const auto in_range = [&bytes](char low, char n) {
    const __m128i moved = _mm_sub_epi8(bytes, _mm_set1_epi8(static_cast<char>(low + 128)));
    return _mm_cmplt_epi8(moved, _mm_set1_epi8(static_cast<char>(n - 128)));
  };
  const __m128i digit = in_range('0', 10);
  const __m128i space = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')), in_range('\t', 5));
  const __m128i sign = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('+')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('-')));
  const auto mask = [](__m128i m) { return static_cast<unsigned>(_mm_movemask_epi8(m)); };
  return {mask(digit), mask(sign), mask(_mm_or_si128(_mm_or_si128(digit, space), sign)) == 0xFFFFu};
}
#endif

}  // namespace

// Where the text is plainly valid, every run of digits is exactly one count,
// and no byte needs to wait for the one before it. Each block is followed by
// 16 more valid bytes before `end`, which show where its digit runs end: a
// run cut by `end` could go on in the file beyond it.
std::int64_t CountPlainCounts(const char* p, const char* end, const char*& resume) {
  resume = p;
#if defined(__SSE2__)
  const char* const start = p;
  const char* last_count = nullptr;
  std::int64_t counts = 0;
  unsigned digit_before = 0;  // whether the byte before the block is a digit
  for (ByteClasses block = Classify(p); end - p >= 32 && block.plain; p += 16) {
    const ByteClasses next = Classify(p + 16);
    const std::uint32_t digits = block.digits | (next.digits << 16);
    if (((block.signs << 1) & ~digits) != 0) break;  // a sign without a digit after it
    std::uint32_t run8 = digits;  // bit i: digits i to i + 7 are all digits
    for (int shift = 1; shift < 8; ++shift) run8 &= digits >> shift;
    if ((run8 & 0xFFFFu) != 0) break;  // a run of 8 digits begins here: left to the range check
    const unsigned starts = block.digits & ~((block.digits << 1) | digit_before) & 0xFFFFu;
    if (starts != 0) {
      counts += std::popcount(starts);
      last_count = p + (std::bit_width(starts) - 1);
    }
    digit_before = block.digits >> 15;
    block = next;
  }
  if (counts == 0) return 0;
  if (last_count > start && (last_count[-1] == '-' || last_count[-1] == '+')) --last_count;
  resume = last_count;
  return counts - 1;
#else
  static_cast<void>(end);
  return 0;
#endif
}

}  // namespace qkt::count_scanning
