// The AVX2 variant of the reader's block scanning: 32 bytes classified at
// once by two byte shuffles (`vpshufb`, a table for each half of a byte),
// and the keys of the counts that end in a block of 64 bytes taken four at
// once, each from the eight bytes up to its last digit.
#include "plot/io/count_scanning_avx2.h"

#include "plot/io/count_scanning.h"

// Compiled for its instruction sets alone and chosen when the processor has
// them, so the program still runs on any x86-64.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define QKT_AVX2_SCANNING 1
#include <immintrin.h>
#else
#define QKT_AVX2_SCANNING 0
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace qkt::count_scanning::avx2 {

#if QKT_AVX2_SCANNING
namespace {

#define QKT_AVX2_TARGET __attribute__((target("avx2,bmi,bmi2,popcnt")))

// A byte's classes are one table's entry for its low half AND the other's for
// its high half. The digit is bit 7, so that a byte mask gives the digits
// directly, and the sign bit 6, one doubling away from it. The blank and the
// other whitespace have a bit each, set for one high half only. Every byte
// that is neither a digit, whitespace nor a sign has no class (0); so has
// every byte from 0x80 up, for which the low half's shuffle gives 0.
constexpr std::uint8_t kDigit = 0x80;
constexpr std::uint8_t kSign = 0x40;             // '+', '-': 0x2B, 0x2D
constexpr std::uint8_t kBlank = 0x01;            // ' ': 0x20
constexpr std::uint8_t kControlSpace = 0x02;     // tab to carriage return: 0x09 to 0x0D
using ByteTable = std::array<std::uint8_t, 32>;  // the same 16 entries for both 128-bit lanes
constexpr ByteTable Twice(const std::array<std::uint8_t, 16>& entries) {
  ByteTable table{};
  for (std::size_t i = 0; i < 32; ++i) table[i] = entries[i % 16];
  return table;
}
alignas(32) constexpr ByteTable kByLowHalf = Twice({kDigit | kBlank, kDigit, kDigit, kDigit, kDigit, kDigit, kDigit,
                                                    kDigit, kDigit, kDigit | kControlSpace, kControlSpace,
                                                    kControlSpace | kSign, kControlSpace, kControlSpace | kSign, 0, 0});
alignas(32) constexpr ByteTable kByHighHalf = Twice({kControlSpace, 0, kBlank | kSign, kDigit, 0, 0, 0, 0, 0, 0, 0, 0,
                                                     0, 0, 0, 0});
// Byte k of each eight becomes byte 7 - k: a window's last byte comes lowest.
alignas(32) constexpr ByteTable kReversed = Twice({7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8});

QKT_AVX2_TARGET inline __m256i Load(const std::uint8_t* table) {
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(table));
}

QKT_AVX2_TARGET inline __m256i ClassesOf(__m256i bytes) {
  const __m256i high = _mm256_and_si256(_mm256_srli_epi16(bytes, 4), _mm256_set1_epi8(0x0F));
  return _mm256_and_si256(_mm256_shuffle_epi8(Load(kByLowHalf.data()), bytes),
                          _mm256_shuffle_epi8(Load(kByHighHalf.data()), high));
}

QKT_AVX2_TARGET inline std::uint64_t Mask(__m256i first, __m256i second) {
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(first)) |
         std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(second))} << 32;
}

// The classes of 64 bytes, one bit per byte, the first byte lowest.
struct BlockClasses {
  std::uint64_t digits;
  std::uint64_t signs;
  bool plain;  // every byte a digit, whitespace or a sign
};

QKT_AVX2_TARGET inline BlockClasses Classify(const char* p) {
  const __m256i first = ClassesOf(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)));
  const __m256i second = ClassesOf(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32)));
  const __m256i zero = _mm256_setzero_si256();
  const __m256i classless = _mm256_or_si256(_mm256_cmpeq_epi8(first, zero), _mm256_cmpeq_epi8(second, zero));
  BlockClasses block{Mask(first, second), 0, _mm256_testz_si256(classless, classless) != 0};
  // Signs are rare in counts: their mask is made only for a block that has one.
  if (_mm256_testz_si256(_mm256_or_si256(first, second), _mm256_set1_epi8(static_cast<char>(kSign))) == 0) {
    block.signs = Mask(_mm256_add_epi8(first, first), _mm256_add_epi8(second, second));
  }
  return block;
}

// What the taking needs of most blocks: their digits, whether they are
// plain, and whether they have a sign at all.
struct BlockDigits {
  std::uint64_t digits;
  bool plain;
  bool signed_;
};

QKT_AVX2_TARGET inline BlockDigits ClassifyDigits(const char* p) {
  const __m256i first = ClassesOf(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)));
  const __m256i second = ClassesOf(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32)));
  const __m256i classless = _mm256_cmpeq_epi8(_mm256_min_epu8(first, second), _mm256_setzero_si256());
  return {Mask(first, second), _mm256_testz_si256(classless, classless) != 0,
          _mm256_testz_si256(_mm256_or_si256(first, second), _mm256_set1_epi8(static_cast<char>(kSign))) == 0};
}

// Bit i set where byte i of a block is the eighth of eight digits in a row,
// from the block's digits and those of the block before it (`before`): each
// step doubles the run checked, the block before carrying into the block.
inline std::uint64_t EightDigitsEnding(std::uint64_t digits, std::uint64_t before) {
  std::uint64_t run = digits & ((digits << 1) | (before >> 63));
  std::uint64_t run_before = before & (before << 1);
  run &= (run << 2) | (run_before >> 62);
  run_before &= run_before << 2;
  return run & ((run << 4) | (run_before >> 60));
}

inline bool IsDigit(char c) { return static_cast<unsigned>(static_cast<unsigned char>(c) - '0') < 10u; }

// The beginning of the count before the one whose digits begin at `digits`,
// in plainly valid text from `start` that has one.
inline const char* CountBefore(const char* start, const char* digits) {
  const char* p = digits - 1;
  while (!IsDigit(*p)) --p;
  while (p > start && IsDigit(p[-1])) --p;
  return p;
}

// Every block checked as the SSE2 counting checks it; but where that one
// looks 16 bytes beyond each block to see where its digit runs end, this one
// carries the block's digits and its last byte's sign into the next, and
// finds there the runs of 8 digits and the signs without a digit after them.
// Only a count that goes on into the block after the last one checked can
// still be wrong, and that is always the last count found: it is left to the
// caller when the caller's ScanBufferedCount reads it, else the one before it.
QKT_AVX2_TARGET std::int64_t Count(const char* p, const char* end, const char*& resume) {
  resume = p;
  const char* const start = p;
  const char* last_block = nullptr;  // the block where the last count found begins,
  std::uint64_t last_starts = 0;     // and the beginnings of its counts
  std::int64_t counts = 0;
  std::uint64_t digits_before = 0;  // the block before's digits; none before `p`
  std::uint64_t sign_before = 0;    // whether the byte before the block is a sign
  for (; end - p >= 64; p += 64) {
    const BlockDigits block = ClassifyDigits(p);
    if (!block.plain) break;
    if (block.signed_ || sign_before != 0) {  // rare: the signs' own mask
      const std::uint64_t signs = Classify(p).signs;
      if ((((signs << 1) | sign_before) & ~block.digits) != 0) break;  // a sign that no digit follows
      sign_before = signs >> 63;
    }
    if (EightDigitsEnding(block.digits, digits_before) != 0) break;  // left to the range check
    const std::uint64_t starts = block.digits & ~((block.digits << 1) | (digits_before >> 63));
    if (starts != 0) {
      counts += std::popcount(starts);
      last_block = p;
      last_starts = starts;
    }
    digits_before = block.digits;
  }
  if (counts == 0) return 0;
  const char* last_count = last_block + (63 - std::countl_zero(last_starts));
  BufferedCount scanned{};
  if (!ScanBufferedCount(last_count, end, scanned)) {  // cut by `end`, or 8 digits or more
    if (counts == 1) return 0;
    last_count = CountBefore(start, last_count);
    --counts;
  }
  if (last_count > start && (last_count[-1] == '-' || last_count[-1] == '+')) --last_count;
  resume = last_count;
  return counts - 1;
}

// The eight bytes up to the last digit at the lowest bit of `ends`, which
// it takes off. Past the last count (`ends` used up) they lie inside the
// block. The instructions themselves, without a branch for that case: it
// comes in a part of the last group of four that varies from block to block.
QKT_AVX2_TARGET inline const char* Window(const char* base, std::uint64_t& ends) {
  const char* const window = base + _tzcnt_u64(ends) - 7;
  ends = _blsr_u64(ends);
  return window;
}

// The keys of four counts whose last digits are the lowest bits of `ends`
// (`lanes` of them, the rest past the last count) into `keys`: the eight
// bytes up to each last digit (from `base`, the block's bytes with at least 8
// before them) gathered into a 64-bit lane and reversed, last digit lowest,
// then cut at the first byte that is no digit: in plainly valid text, the
// first below '0', as every whitespace and sign is. A count's sign is the
// byte it is cut at. Widens [low, high] by the counts' keys, and sets the
// top bit of a lane of `too_long` for a lane of eight digits: a count of 8
// digits or more (or, past the last count, the block's last bytes in such a
// one). Writes all four lanes, unless `kExact`: those past the counts are
// overwritten later or lie beyond what was taken.
template <bool kSigned, bool kPartial, bool kExact = false>
QKT_AVX2_TARGET inline void TakeFour(const char* base, std::uint64_t& ends, [[maybe_unused]] unsigned lanes,
                                     std::int64_t* keys, __m256i& low, __m256i& high, __m256i& too_long) {
  const __m256i one = _mm256_set1_epi64x(1);
  const __m128i lane0 = _mm_loadu_si64(Window(base, ends));
  const __m128i first = _mm_unpacklo_epi64(lane0, _mm_loadu_si64(Window(base, ends)));
  const __m128i lane2 = _mm_loadu_si64(Window(base, ends));
  const __m128i second = _mm_unpacklo_epi64(lane2, _mm_loadu_si64(Window(base, ends)));
  const __m256i bytes =
      _mm256_shuffle_epi8(_mm256_inserti128_si256(_mm256_castsi128_si256(first), second, 1), Load(kReversed.data()));
  // The digits, and those of them below the first byte that is none.
  const __m256i digits = _mm256_cmpgt_epi8(bytes, _mm256_set1_epi8('0' - 1));
  const __m256i below = _mm256_andnot_si256(_mm256_add_epi64(digits, one), digits);
  too_long = _mm256_or_si256(too_long, below);  // all eight bytes, and so its top bit, only for eight digits
  __m256i key = _mm256_and_si256(below, _mm256_and_si256(bytes, _mm256_set1_epi8(0x0F)));
  if constexpr (kSigned) {
    const __m256i minus = _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('-'));
    // Bit 0 of the byte it is cut at, one above the bytes below it.
    const __m256i negative =
        _mm256_cmpgt_epi64(_mm256_and_si256(minus, _mm256_add_epi64(below, one)), _mm256_setzero_si256());
    key = _mm256_sub_epi64(_mm256_xor_si256(key, negative), negative);
  }
  __m256i lower = _mm256_cmpgt_epi64(low, key);
  __m256i higher = _mm256_cmpgt_epi64(key, high);
  if constexpr (kPartial) {  // only the lanes of counts
    const __m256i counted =
        _mm256_cmpgt_epi64(_mm256_set1_epi64x(static_cast<long long>(lanes)), _mm256_setr_epi64x(0, 1, 2, 3));
    lower = _mm256_and_si256(lower, counted);
    higher = _mm256_and_si256(higher, counted);
    if constexpr (kExact) {
      _mm256_maskstore_epi64(reinterpret_cast<long long*>(keys), counted, key);
    } else {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(keys), key);
    }
  } else {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(keys), key);
  }
  low = _mm256_blendv_epi8(low, key, lower);
  high = _mm256_blendv_epi8(high, key, higher);
}

// The keys of the counts whose last digits are the bits of `ends`, four at
// once; false where one of them has 8 digits or more, with [low, high]
// widened by some of the block's keys already. With `kExact`, writes no
// key beyond the counts.
template <bool kSigned, bool kExact = false>
QKT_AVX2_TARGET inline bool TakeBlock(const char* base, std::uint64_t ends, unsigned counts, std::int64_t* keys,
                                      __m256i& low, __m256i& high) {
  __m256i too_long = _mm256_setzero_si256();
  unsigned group = 0;
  // Two groups before the loop, which the usual blocks (of 8 to 11 counts)
  // then leave at once: measured, that runs a tenth quicker than the loop.
  if (counts >= 8) {
    TakeFour<kSigned, false>(base, ends, 4, keys, low, high, too_long);
    TakeFour<kSigned, false>(base, ends, 4, keys + 4, low, high, too_long);
    group = 8;
  }
  for (; group + 4 <= counts; group += 4) TakeFour<kSigned, false>(base, ends, 4, keys + group, low, high, too_long);
  if (group < counts) {
    TakeFour<kSigned, true, kExact>(base, ends, counts - group, keys + group, low, high, too_long);
  }
  return _mm256_movemask_pd(_mm256_castsi256_pd(too_long)) == 0;
}

// How a block went that the usual loop leaves to TakeUnusualBlock.
enum class Unusual { kTaken, kTakenAndFull, kStopped, kStoppedByLongCount };

// Signs are rare in counts, and so is a block with more counts than room for
// their groups of four: such blocks are taken apart from the others, so that
// the others' loop keeps its values in registers. Checks the block's signs
// (every one before a digit, `next_digits` being the next block's digits);
// takes as many of its counts as there is room for before `out_end`, and
// writes no key beyond them. `ends` keeps the last digits of those it took,
// `counts` their number.
[[gnu::noinline]] QKT_AVX2_TARGET Unusual TakeUnusualBlock(const char* p, const char* base, std::uint64_t next_digits,
                                                           bool signs_before, std::int64_t* out, std::int64_t* out_end,
                                                           __m256i& low, __m256i& high, std::uint64_t& ends,
                                                           unsigned& counts) {
  const BlockClasses block = Classify(p);
  const std::uint64_t before_digit = (block.digits >> 1) | (next_digits << 63);
  if ((block.signs & ~before_digit) != 0) return Unusual::kStopped;  // a sign that no digit follows: an error
  ends = block.digits & ~before_digit;
  counts = static_cast<unsigned>(std::popcount(ends));
  if (counts == 0) return Unusual::kTaken;
  const auto room = static_cast<std::size_t>(out_end - out);
  if (room == 0) return Unusual::kStopped;
  // A count ending here may have its sign in the block before.
  const bool with_signs = block.signs != 0 || signs_before;
  bool whole = false;
  bool full = false;
  if (room >= ((counts + 3) & ~3u)) {
    whole = with_signs ? TakeBlock<true>(base, ends, counts, out, low, high)
                       : TakeBlock<false>(base, ends, counts, out, low, high);
  } else {
    if (counts > room) {
      std::uint64_t rest = ends;
      for (std::size_t i = 0; i < room; ++i) rest &= rest - 1;
      ends &= ~rest;
      counts = static_cast<unsigned>(room);
      full = true;
    }
    whole = with_signs ? TakeBlock<true, true>(base, ends, counts, out, low, high)
                       : TakeBlock<false, true>(base, ends, counts, out, low, high);
  }
  if (!whole) return Unusual::kStoppedByLongCount;
  return full ? Unusual::kTakenAndFull : Unusual::kTaken;
}

QKT_AVX2_TARGET inline std::int64_t Reduce(__m256i lanes, bool smallest) {
  alignas(32) std::array<std::int64_t, 4> values{};
  _mm256_store_si256(reinterpret_cast<__m256i*>(values.data()), lanes);
  return smallest ? *std::min_element(values.begin(), values.end()) : *std::max_element(values.begin(), values.end());
}

// As the AVX-512 taking, by the counts that end in each block, but four at a
// time, and with each block classified once, before the one before it is
// taken: that one's last digit run ends inside it only when the next block's
// first byte is no digit. The usual block (no sign in it or the block
// before, room for any number of counts) needs its digits alone.
// Measured on Zen 3, neither BMI2's pdep (a group's four last digits
// picked from `ends` at once, or each lane's) nor two chains of last digits
// (the even and odd ones, split by a carry-less multiplication) made it
// quicker: their instructions cost more than the shorter chain saves.
QKT_AVX2_TARGET std::size_t Take(const char* p, const char* end, std::int64_t* keys, std::size_t capacity,
                                 std::int64_t& smallest, std::int64_t& largest, const char*& resume) {
  resume = p;
  if (end - p < 128 || capacity == 0) return 0;
  // The first block behind 8 blanks, which stand for the bytes before `p`:
  // its windows reach back before the block, where the buffer may not.
  alignas(32) std::array<char, 8 + 72> first_block{};
  std::memset(first_block.data(), ' ', 8);
  std::memcpy(first_block.data() + 8, p, 72);
  const char* base = first_block.data() + 8;  // the block's bytes for its windows
  __m256i low = _mm256_set1_epi64x(smallest);
  __m256i high = _mm256_set1_epi64x(largest);
  std::int64_t* out = keys;
  std::int64_t* const out_end = keys + capacity;
  const char* last_block = nullptr;  // the block of the last count taken,
  std::uint64_t last_ends = 0;       // and the last digits of its counts
  bool signs_before = false;         // whether the block before has a sign
  bool long_count = false;           // whether it stopped before a count of 8 digits or more
  BlockDigits block = ClassifyDigits(p);
  const char* const last_start = end - 128;  // the last block with a whole block after it
  bool more = p <= last_start && block.plain;
  while (more) {
    // The usual blocks, in a loop of their own: with the other blocks' call
    // out of it, it keeps its values in registers (measured, a tenth quicker).
    while (!block.signed_ && !signs_before && out_end - out >= 32) {
      const BlockDigits next = ClassifyDigits(p + 64);
      const std::uint64_t ends = block.digits & ~((block.digits >> 1) | (next.digits << 63));
      if (ends != 0) {
        const auto counts = static_cast<unsigned>(std::popcount(ends));
        if (!TakeBlock<false>(base, ends, counts, out, low, high)) {  // left to the range check
          long_count = true;
          more = false;
          break;
        }
        out += counts;
        last_block = p;
        last_ends = ends;
      }
      block = next;
      base = p + 64;
      p += 64;
      if (p > last_start || !block.plain) {
        more = false;
        break;
      }
    }
    if (!more) break;
    // A block with a sign near it, or with little room left: through copies,
    // so that `low` and `high` stay in registers.
    const BlockDigits next = ClassifyDigits(p + 64);
    __m256i other_low = low;
    __m256i other_high = high;
    std::uint64_t ends = 0;
    unsigned counts = 0;
    const Unusual outcome =
        TakeUnusualBlock(p, base, next.digits, signs_before, out, out_end, other_low, other_high, ends, counts);
    if (outcome == Unusual::kStopped || outcome == Unusual::kStoppedByLongCount) {
      long_count = outcome == Unusual::kStoppedByLongCount;
      break;
    }
    low = other_low;
    high = other_high;
    if (counts != 0) {
      out += counts;
      last_block = p;
      last_ends = ends;
    }
    if (outcome == Unusual::kTakenAndFull) break;
    signs_before = block.signed_;
    block = next;
    base = p + 64;
    p += 64;
    more = p <= last_start && block.plain;
  }
  if (last_block == nullptr) return 0;
  resume = last_block + (64 - std::countl_zero(last_ends));
  if (long_count) {  // [low, high] took in keys of the block it stopped before: the taken ones' alone
    const auto [least, greatest] = std::minmax_element(keys, out);
    smallest = std::min(smallest, *least);
    largest = std::max(largest, *greatest);
  } else {
    smallest = Reduce(low, true);
    largest = Reduce(high, false);
  }
  return static_cast<std::size_t>(out - keys);
}

// The doubles of four keys of counts under 10^7. The digits, one a byte,
// the units lowest, are combined by pairs (units + 10 tens, then those by
// 100, then by 10 000) on the magnitude, the sign put back after, and the
// integer, at most 2^51 in size, made a double exactly by adding it to the
// bits of 1.5 × 2^52 and subtracting that number.
QKT_AVX2_TARGET std::size_t Values(const std::int64_t* keys, std::size_t n, double* values) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i tens = _mm256_set1_epi16(0x0A01);
  const __m256i hundreds = _mm256_set1_epi32(0x00640001);
  const __m256i ten_thousand = _mm256_set1_epi64x(10000);
  const __m256i low_half = _mm256_set1_epi64x(0xFFFFFFFF);
  const __m256i magic_bits = _mm256_set1_epi64x(0x4338000000000000);
  const __m256d magic = _mm256_set1_pd(6755399441055744.0);  // 1.5 × 2^52
  std::size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m256i key = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(keys + i));
    const __m256i sign = _mm256_cmpgt_epi64(zero, key);
    const __m256i magnitude = _mm256_sub_epi64(_mm256_xor_si256(key, sign), sign);
    if (!_mm256_testz_si256(magnitude, _mm256_set1_epi64x(std::int64_t{-1} << 56))) break;  // 8 digits or more
    const __m256i quads = _mm256_madd_epi16(_mm256_maddubs_epi16(magnitude, tens), hundreds);
    const __m256i value = _mm256_add_epi64(_mm256_and_si256(quads, low_half),
                                           _mm256_mul_epu32(_mm256_srli_epi64(quads, 32), ten_thousand));
    const __m256i signed_value = _mm256_sub_epi64(_mm256_xor_si256(value, sign), sign);
    _mm256_storeu_pd(values + i, _mm256_sub_pd(_mm256_castsi256_pd(_mm256_add_epi64(signed_value, magic_bits)), magic));
  }
  return i;
}

}  // namespace

bool Runnable() {
  static const bool runnable = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
                               __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt");
  return runnable;
}

std::int64_t CountPlainCounts(const char* p, const char* end, const char*& resume) { return Count(p, end, resume); }

std::size_t TakeKeys(const char* p, const char* end, std::int64_t* keys, std::size_t capacity, std::int64_t& smallest,
                     std::int64_t& largest, const char*& resume) {
  return Take(p, end, keys, capacity, smallest, largest, resume);
}

std::size_t ValuesOfKeys(const std::int64_t* keys, std::size_t n, double* values) { return Values(keys, n, values); }

#else

bool Runnable() { return false; }

std::size_t ValuesOfKeys(const std::int64_t*, std::size_t, double*) { return 0; }

std::int64_t CountPlainCounts(const char* p, const char*, const char*& resume) {
  resume = p;
  return 0;
}

std::size_t TakeKeys(const char* p, const char*, std::int64_t*, std::size_t, std::int64_t&, std::int64_t&,
                     const char*& resume) {
  resume = p;
  return 0;
}

#endif

}  // namespace qkt::count_scanning::avx2
