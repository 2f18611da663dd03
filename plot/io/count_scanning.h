#pragma once
// The spectrum reader's fast paths, private to the reader: scanning a count
// that lies wholly inside the read buffer eight bytes at a time, and, in
// blocks of 64 bytes where the text is plainly valid, counting the counts and
// taking them as keys (plot/count_keys.h). The block scanning comes in
// variants, chosen per reader: the tests, the fuzz target and the benchmark
// run each one the processor can. The buffer is padded, so the loads may run
// past its valid bytes; a NUL after them stops every scanning loop.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace qkt::count_scanning {

// The blank, tab, line feed, vertical tab, form feed and carriage return.
inline bool IsSpace(unsigned char c) { return c == ' ' || static_cast<unsigned>(c - 9) < 5u; }

inline std::uint64_t Load8(const char* p) {
  std::uint64_t word = 0;
  std::memcpy(&word, p, sizeof word);
  return word;
}
static_assert(std::endian::native == std::endian::little, "the eight-byte scan reads the first byte lowest");

inline constexpr std::uint16_t kCrLf = '\r' | ('\n' << 8);

// A count found wholly inside the buffer: its digits (after the sign) and how many.
struct BufferedCount {
  const char* digits;
  int length;
  bool negative;
};

// The count at `p` when it lies wholly before `end`: blanks, an optional
// sign, 1 to 7 digits (always within range) and a character that ends them.
// Anything else (the buffer's end, longer digit runs) is left to the slow path.
inline bool ScanBufferedCount(const char* p, const char* end, BufferedCount& count) {
  std::uint16_t pair = 0;
  std::memcpy(&pair, p, sizeof pair);
  if (pair == kCrLf) p += 2;                            // the usual line end, taken in one step
  while (IsSpace(static_cast<unsigned char>(*p))) ++p;  // the NUL after the valid bytes stops this
  count.negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  // Eight bytes at once (the buffer is padded): digits become 0..9, and the
  // first byte that is not a digit marks the end of the run. A carry out of
  // a non-digit byte only disturbs the bytes after it.
  const std::uint64_t word = Load8(p) ^ 0x3030303030303030u;
  const std::uint64_t not_digit = (word | (word + 0x0606060606060606u)) & 0xF0F0F0F0F0F0F0F0u;
  count.digits = p;
  count.length = std::countr_zero(not_digit) / 8;
  return static_cast<unsigned>(count.length - 1) < 7u && p + count.length < end;
}

// The value of a scanned count: its digits moved to the high end of a word,
// behind leading zeros, then combined pairwise.
inline std::int32_t ValueOf(const BufferedCount& count) {
  std::uint64_t word = (Load8(count.digits) ^ 0x3030303030303030u) << (8 * (8 - count.length));
  word = (word * 10 + (word >> 8)) & 0x00FF00FF00FF00FFu;
  word = (word * 100 + (word >> 16)) & 0x0000FFFF0000FFFFu;
  word = (word * 10000 + (word >> 32)) & 0xFFFFFFFFu;
  const auto magnitude = static_cast<std::int32_t>(word);
  return count.negative ? -magnitude : magnitude;
}

// The ways of scanning in blocks, plainest first. Plain scans none: the
// reader reads every count by itself. Sse2 classifies sixteen bytes at once.
// Avx2 classifies 32 bytes at once with byte shuffles and takes four counts
// at once (AVX2, BMI1, BMI2), and does the rest of a taking as Sse2 does.
// Avx512 takes eight counts at once with AVX-512 and its byte permutes (F,
// BW, VBMI, VBMI2), counts as Avx2 does, and does the rest as Sse2 does.
enum class Variant { Plain, Sse2, Avx2, Avx512 };
inline constexpr Variant kVariants[] = {Variant::Plain, Variant::Sse2, Variant::Avx2, Variant::Avx512};

// Whether this build can run `variant` on this processor: Sse2 needs an
// SSE2 build, Avx2 and Avx512 an x86-64 build by GCC or Clang and the
// processor's instruction sets as above. Plain runs everywhere.
bool Runnable(Variant variant);
// The best runnable variant: what a reader takes unless told otherwise.
Variant BestVariant();
// "plain", "sse2", "avx2" or "avx512", for test and benchmark names.
const char* NameOf(Variant variant);

// Counts the counts from `p`, a point between counts, as far as the text is
// plainly valid: only digits, whitespace and signs, every sign followed by a
// digit, and no run of more than 7 digits (so every count is in range). The
// last count found is left uncounted: `resume` points at its beginning (its
// sign, if any), so that the caller reads it, and its value, the ordinary
// way. The Plain variant counts nothing.
std::int64_t CountPlainCounts(Variant variant, const char* p, const char* end, const char*& resume);

// Takes up to `capacity` counts from `p`, a point between counts, as far as
// the text is plainly valid (as for CountPlainCounts), as keys into `keys`,
// widening [smallest, largest] to take them in. Stops before a run of 8
// digits or more, and 80 bytes before `end`. Returns how many it took;
// `resume` points just after the last of them. The Plain variant takes nothing.
std::size_t TakePlainCountKeys(Variant variant, const char* p, const char* end, std::int64_t* keys,
                               std::size_t capacity, std::int64_t& smallest, std::int64_t& largest,
                               const char*& resume);

// The counts of `n` keys that TakePlainCountKeys gave, as doubles, into
// `values`: exactly the counts CountOfKey gives (count_keys.h), four at once
// with AVX2.
void ValuesOfKeys(Variant variant, const std::int64_t* keys, std::size_t n, double* values);

}  // namespace qkt::count_scanning
