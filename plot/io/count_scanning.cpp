// The reader's block counting and bulk taking in their variants: sixteen
// bytes classified at once with SSE2, and, where the processor has AVX-512
// with its byte permutes, eight counts taken at once. The AVX2 variant is in
// count_scanning_avx2.cpp.
#include "plot/io/count_scanning.h"

#include "plot/io/count_scanning_avx2.h"
#include "plot/io/count_keys.h"

// The wide taking is compiled for its instruction sets alone and chosen when
// the processor has them, so the program still runs on any x86-64.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define QKT_WIDE_TAKING 1
#else
#define QKT_WIDE_TAKING 0
#endif

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if QKT_WIDE_TAKING
#include <immintrin.h>
#endif

#include <algorithm>
#include <array>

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
  const __m128i sign =
      _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('+')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('-')));
  const auto mask = [](__m128i m) { return static_cast<unsigned>(_mm_movemask_epi8(m)); };
  return {mask(digit), mask(sign), mask(_mm_or_si128(_mm_or_si128(digit, space), sign)) == 0xFFFFu};
}

// The classes of 64 bytes, one bit per byte, the first byte lowest.
struct WideByteClasses {
  std::uint64_t digits;
  std::uint64_t signs;
  bool plain;
};

WideByteClasses Classify64(const char* p) {
  WideByteClasses classes{0, 0, true};
  for (int part = 0; part < 4; ++part) {
    const ByteClasses block = Classify(p + 16 * part);
    classes.digits |= std::uint64_t{block.digits} << (16 * part);
    classes.signs |= std::uint64_t{block.signs} << (16 * part);
    classes.plain = classes.plain && block.plain;
  }
  return classes;
}

// The minus signs among 64 bytes, one bit per byte.
std::uint64_t MinusSigns64(const char* p) {
  std::uint64_t minus = 0;
  for (int part = 0; part < 4; ++part) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * part));
    const auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('-'))));
    minus |= std::uint64_t{mask} << (16 * part);
  }
  return minus;
}
#endif

inline bool IsDigit(unsigned char c) { return static_cast<unsigned>(c - '0') < 10u; }

// The number of bits set, without a library call: the baseline x86-64
// instruction set has no population count instruction.
inline int BitCount(std::uint64_t x) {
#if defined(__POPCNT__)
  return std::popcount(x);
#else
  x -= (x >> 1) & 0x5555555555555555u;
  x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
  return static_cast<int>((x * 0x0101010101010101u) >> 56);
#endif
}

#if defined(__SSE2__)
// Bit i set where byte i of a block of 64 begins a run of 8 digits, from the
// block's digits and those of the 16 bytes after it (`next`): each step
// halves the distance left to check, across the block's end too.
inline std::uint64_t RunsOfEight(std::uint64_t digits, std::uint64_t next) {
  std::uint64_t low = digits & ((digits >> 1) | (next << 63));
  std::uint64_t high = next & (next >> 1);
  low &= (low >> 2) | (high << 62);
  high &= high >> 2;
  return low & ((low >> 4) | (high << 60));
}

// Where the text is plainly valid, every run of digits is exactly one count,
// and no byte needs to wait for the one before it: a block of 64 bytes gives
// its counts at once, as the runs of digits that start in it. Each block is
// followed by 16 more valid bytes before `end`, which show where its digit
// runs end: a run cut by `end` could go on in the file beyond it.
std::int64_t CountPlainCountsSse2(const char* p, const char* end, const char*& resume) {
  resume = p;
  const char* const start = p;
  const char* last_count = nullptr;
  std::int64_t counts = 0;
  std::uint64_t digit_before = 0;  // whether the byte before the block is a digit
  for (; end - p >= 80; p += 64) {
    const WideByteClasses block = Classify64(p);
    if (!block.plain) break;
    const std::uint64_t next = Classify(p + 64).digits;
    const std::uint64_t before_digit = (block.digits >> 1) | (next << 63);
    if ((block.signs & ~before_digit) != 0) break;    // a sign without a digit after it
    if (RunsOfEight(block.digits, next) != 0) break;  // left to the range check
    const std::uint64_t starts = block.digits & ~((block.digits << 1) | digit_before);
    if (starts != 0) {
      counts += BitCount(starts);
      last_count = p + (63 - std::countl_zero(starts));
    }
    digit_before = block.digits >> 63;
  }
  if (counts == 0) return 0;
  if (last_count > start && (last_count[-1] == '-' || last_count[-1] == '+')) --last_count;
  resume = last_count;
  return counts - 1;
}

// 64 bytes at a time: where a block is plain and every sign in it stands
// before a digit, each run of digits that starts in it is one count, and its
// key is its digits, byte-swapped and shifted down; no conversion and no step
// waits for the one before. Each block is followed by 16 more valid bytes
// before `end`: a run that starts in the block ends before them, so it cannot
// go on in the part of the file not yet read.
std::size_t TakeKeysSse2(const char* p, const char* end, std::int64_t* keys, std::size_t capacity,
                         std::int64_t& smallest, std::int64_t& largest, const char*& resume) {
  resume = p;
  std::size_t taken = 0;
  const char* last = nullptr;      // where the last count taken begins
  std::uint64_t digit_before = 0;  // the byte before the block is a digit (of a count taken)
  std::uint64_t minus_before = 0;  // the byte before the block is a minus sign
  std::int64_t low = smallest;     // locals, so that the loop keeps them in registers
  std::int64_t high = largest;
  // The counts starting at the bits of `starts`; false if it stopped before
  // one (8 digits or more, or no room left when `kRoomChecked`).
  const auto take = [&]<bool kSigned, bool kRoomChecked>(std::uint64_t starts, std::uint64_t negative) {
    for (; starts != 0; starts &= starts - 1) {
      const auto start = static_cast<unsigned>(std::countr_zero(starts));
      const char* const digits = p + start;
      const std::uint64_t word = Load8(digits) ^ 0x3030303030303030u;
      const std::uint64_t not_digit = (word | (word + 0x0606060606060606u)) & 0xF0F0F0F0F0F0F0F0u;
      if (not_digit == 0 || (kRoomChecked && taken == capacity)) return false;
      // The first non-digit byte's index is the count's length. (Which bit of
      // its high half is set depends on the byte: bit 4 for whitespace, but
      // bit 7 for a byte such as 0xB2.)
      const int length = std::countr_zero(not_digit) / 8;
      auto key = static_cast<std::int64_t>(__builtin_bswap64(word) >> (64 - 8 * length));
      if (kSigned && ((negative >> start) & 1) != 0) key = -key;
      keys[taken++] = key;
      low = std::min(low, key);
      high = std::max(high, key);
      last = digits;
    }
    return true;
  };
  for (bool more = true; more && end - p >= 80 && taken < capacity; p += 64) {
    const WideByteClasses block = Classify64(p);
    if (!block.plain) break;
    const std::uint64_t before_digit =
        (block.digits >> 1) | (std::uint64_t{IsDigit(static_cast<unsigned char>(p[64]))} << 63);
    if ((block.signs & ~before_digit) != 0) break;  // a sign that no digit follows: an error
    const std::uint64_t starts = block.digits & ~((block.digits << 1) | digit_before);
    digit_before = block.digits >> 63;
    // A count needs a digit and a byte after it: at most 32 start in a block.
    const bool room = capacity - taken >= 32;
    if ((block.signs | minus_before) == 0) {
      more = room ? take.operator()<false, false>(starts, 0) : take.operator()<false, true>(starts, 0);
    } else {
      const std::uint64_t minus = MinusSigns64(p);
      const std::uint64_t negative = starts & ((minus << 1) | minus_before);
      minus_before = minus >> 63;
      more = take.operator()<true, true>(starts, negative);
    }
  }
  if (last != nullptr) {
    while (IsDigit(static_cast<unsigned char>(*last))) ++last;
    resume = last;
  }
  smallest = low;
  largest = high;
  return taken;
}
#endif

}  // namespace

#if QKT_WIDE_TAKING
// GCC 12's AVX-512 intrinsics start some results from a deliberately
// undefined vector, which its own warning then reports.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
namespace {

#define QKT_WIDE_TARGET __attribute__((target("avx512f,avx512bw,avx512vbmi,avx512vbmi2,popcnt")))

// Sixty-four bytes, byte i being f(i).
template <typename F>
constexpr std::array<std::uint8_t, 64> ByteTable(F f) {
  std::array<std::uint8_t, 64> table{};
  for (int i = 0; i < 64; ++i) table[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(f(i));
  return table;
}

// Where each byte of a block stands among the 128 bytes of the block before it and the block.
alignas(64) constexpr auto kIndexInPair = ByteTable([](int i) { return 64 + i; });
// Byte k of each eight: k bytes back from a count's last digit.
alignas(64) constexpr auto kBytesBack = ByteTable([](int i) { return i % 8; });
// Eight counts' positions, each repeated through its eight bytes: counts 8g to 8g + 7.
alignas(64) constexpr std::array<std::array<std::uint8_t, 64>, 4> kSpread = {
    ByteTable([](int i) { return i / 8; }), ByteTable([](int i) { return 8 + i / 8; }),
    ByteTable([](int i) { return 16 + i / 8; }), ByteTable([](int i) { return 24 + i / 8; })};

// As TakeKeysSse2, but by the counts that end in each block: the
// eight bytes up to each last digit are gathered into one 64-bit lane, last
// digit lowest, and cut at the first byte that is no digit, which gives the
// key at once, eight lanes at a time. That byte is also the count's sign.
// Where the narrow taking stops in the middle of a block, this one stops
// before the block, and leaves it to the narrow one.
QKT_WIDE_TARGET
std::size_t TakeEightAtOnce(const char* p, const char* end, std::int64_t* keys, std::size_t capacity,
                            std::int64_t& smallest, std::int64_t& largest, const char*& resume) {
  resume = p;
  const __m512i zero = _mm512_setzero_si512();
  const __m512i index_in_pair = _mm512_load_si512(kIndexInPair.data());
  const __m512i bytes_back = _mm512_load_si512(kBytesBack.data());
  // The block before, as digit values; the bytes before `p` count as no digit.
  __m512i before = _mm512_set1_epi8(static_cast<char>(0xFF));
  bool minus_before = false;
  __m512i low = _mm512_set1_epi64(smallest);
  __m512i high = _mm512_set1_epi64(largest);
  std::size_t taken = 0;
  const char* last = nullptr;  // just after the last count taken
  // At most 32 counts end in a block: each needs a byte after it.
  for (; end - p >= 80 && capacity - taken >= 32; p += 64) {
    const __m512i bytes = _mm512_loadu_si512(p);
    const __m512i values = _mm512_sub_epi8(bytes, _mm512_set1_epi8('0'));
    const std::uint64_t digits = _mm512_cmplt_epu8_mask(values, _mm512_set1_epi8(10));
    const std::uint64_t minus = _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8('-'));
    const std::uint64_t signs = minus | _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8('+'));
    const std::uint64_t spaces =
        _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8(' ')) |
        _mm512_cmplt_epu8_mask(_mm512_sub_epi8(bytes, _mm512_set1_epi8('\t')), _mm512_set1_epi8(5));
    if ((digits | signs | spaces) != ~std::uint64_t{0}) break;
    const std::uint64_t before_digit =
        (digits >> 1) | (std::uint64_t{IsDigit(static_cast<unsigned char>(p[64]))} << 63);
    if ((signs & ~before_digit) != 0) break;  // a sign that no digit follows: an error
    const std::uint64_t ends = digits & ~before_digit;
    if (ends != 0) {
      const auto counts = static_cast<unsigned>(std::popcount(ends));
      const __m512i positions = _mm512_maskz_compress_epi8(ends, index_in_pair);
      const bool negatives = minus_before || minus != 0;
      __m512i block_low = low;
      __m512i block_high = high;
      bool whole = true;
      for (unsigned group = 0; group * 8 < counts; ++group) {
        const __m512i spread = _mm512_load_si512(kSpread[group].data());
        const __m512i index = _mm512_sub_epi8(_mm512_permutexvar_epi8(spread, positions), bytes_back);
        const __m512i window = _mm512_permutex2var_epi8(before, index, values);
        // The lowest bit of the first byte, from the last digit back, that is no digit.
        const __m512i others = _mm512_movm_epi8(_mm512_cmpgt_epu8_mask(window, _mm512_set1_epi8(9)));
        const __m512i stopper = _mm512_and_si512(others, _mm512_sub_epi64(zero, others));
        const auto lanes = static_cast<__mmask8>(counts - group * 8 >= 8 ? 0xFFu : (1u << (counts - group * 8)) - 1);
        if ((_mm512_test_epi64_mask(stopper, stopper) & lanes) != lanes) {  // 8 digits or more
          whole = false;
          break;
        }
        __m512i key = _mm512_and_si512(window, _mm512_sub_epi64(stopper, _mm512_set1_epi64(1)));
        if (negatives) {
          const __m512i minus_bytes = _mm512_movm_epi8(_mm512_cmpeq_epi8_mask(window, _mm512_set1_epi8('-' - '0')));
          key = _mm512_mask_sub_epi64(key, _mm512_test_epi64_mask(minus_bytes, stopper), zero, key);
        }
        _mm512_storeu_si512(keys + taken + 8 * group, key);  // lanes beyond the counts are overwritten later
        block_low = _mm512_mask_min_epi64(block_low, lanes, block_low, key);
        block_high = _mm512_mask_max_epi64(block_high, lanes, block_high, key);
      }
      if (!whole) break;
      low = block_low;
      high = block_high;
      taken += counts;
      last = p + (64 - std::countl_zero(ends));
    }
    before = values;
    minus_before = minus != 0;
  }
  if (last != nullptr) {
    resume = last;
    smallest = _mm512_reduce_min_epi64(low);
    largest = _mm512_reduce_max_epi64(high);
  }
  return taken;
}

}  // namespace
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#endif

namespace {

bool WideTakingAvailable() {
#if QKT_WIDE_TAKING
  static const bool available = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                                __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512vbmi2") &&
                                __builtin_cpu_supports("popcnt");
  return available;
#else
  return false;
#endif
}

}  // namespace

bool Runnable(Variant variant) {
  switch (variant) {
    case Variant::Plain:
      return true;
    case Variant::Sse2:
#if defined(__SSE2__)
      return true;
#else
      return false;
#endif
    case Variant::Avx2:
      return avx2::Runnable();
    case Variant::Avx512:
      return WideTakingAvailable();
  }
  return false;
}

Variant BestVariant() {
  static const Variant best = Runnable(Variant::Avx512) ? Variant::Avx512
                              : Runnable(Variant::Avx2) ? Variant::Avx2
                              : Runnable(Variant::Sse2) ? Variant::Sse2
                                                        : Variant::Plain;
  return best;
}

const char* NameOf(Variant variant) {
  switch (variant) {
    case Variant::Plain:
      return "plain";
    case Variant::Sse2:
      return "sse2";
    case Variant::Avx2:
      return "avx2";
    case Variant::Avx512:
      return "avx512";
  }
  return "?";
}

// Avx512 counts as Avx2 does (every processor with its permutes has AVX2
// and BMI2): it has no block counting of its own.
std::int64_t CountPlainCounts(Variant variant, const char* p, const char* end, const char*& resume) {
  if ((variant == Variant::Avx2 || variant == Variant::Avx512) && avx2::Runnable()) {
    return avx2::CountPlainCounts(p, end, resume);
  }
#if defined(__SSE2__)
  if (variant != Variant::Plain) return CountPlainCountsSse2(p, end, resume);
#else
  static_cast<void>(variant);
  static_cast<void>(end);
#endif
  resume = p;
  return 0;
}

// The wide takings go as far as whole blocks allow; the SSE2 one takes the
// rest from their last count, up to the exact byte where it must stop.
std::size_t TakePlainCountKeys(Variant variant, const char* p, const char* end, std::int64_t* keys,
                               std::size_t capacity, std::int64_t& smallest, std::int64_t& largest,
                               const char*& resume) {
#if QKT_WIDE_TAKING
  if (variant == Variant::Avx512) {
    const std::size_t wide = TakeEightAtOnce(p, end, keys, capacity, smallest, largest, resume);
    if (wide > 0) return wide + TakeKeysSse2(resume, end, keys + wide, capacity - wide, smallest, largest, resume);
  }
#endif
#if defined(__SSE2__)
  if (variant == Variant::Avx2) {
    const std::size_t wide = avx2::TakeKeys(p, end, keys, capacity, smallest, largest, resume);
    if (wide > 0) return wide + TakeKeysSse2(resume, end, keys + wide, capacity - wide, smallest, largest, resume);
  }
#endif
#if defined(__SSE2__)
  if (variant != Variant::Plain) return TakeKeysSse2(p, end, keys, capacity, smallest, largest, resume);
#else
  static_cast<void>(variant);
  static_cast<void>(end);
  static_cast<void>(keys);
  static_cast<void>(capacity);
  static_cast<void>(smallest);
  static_cast<void>(largest);
#endif
  resume = p;
  return 0;
}

void ValuesOfKeys(Variant variant, const std::int64_t* keys, std::size_t n, double* values) {
  std::size_t i = 0;
#if defined(__SSE2__)
  if ((variant == Variant::Avx2 || variant == Variant::Avx512) && avx2::Runnable()) {
    i = avx2::ValuesOfKeys(keys, n, values);
  }
#else
  static_cast<void>(variant);
#endif
  for (; i < n; ++i) values[i] = CountOfKey(keys[i]);
}

}  // namespace qkt::count_scanning
