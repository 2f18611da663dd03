#pragma once
// The encoding of the counts that bulk reading gives (SpectrumReader::TakeCountKeys),
// private to the reader and to what takes its keys (the native value source,
// native_spectrum.h, and through it the curve tracing and the curves'
// measuring for the fit to the data): the
// decimal digits of a count's magnitude as base-256 digits, the last one
// lowest, negated for a negative count. That is what the block scanning
// (count_scanning.h) makes of the digits without converting them, and keys
// compare as their counts do, so the smallest and largest count of a stretch
// are found without converting each. Magnitudes of 10 000 000 and more (which
// only the one-by-one reading meets) lie above all of those, at
// kLargeCountKey plus the magnitude.

#include <cstdint>

#include "plot/io/spectrum_reader.h"

namespace qkt {

inline constexpr CountKey kLargeCountKey = CountKey{0x0A} << 56;

// The key of a count.
CountKey KeyOfCount(std::int32_t count);
// The count of a key.
inline std::int32_t CountOfKey(CountKey key) {
  const std::uint64_t magnitude = key < 0 ? 0 - static_cast<std::uint64_t>(key) : static_cast<std::uint64_t>(key);
  std::uint64_t value = 0;
  if (magnitude >= static_cast<std::uint64_t>(kLargeCountKey)) {
    value = magnitude - static_cast<std::uint64_t>(kLargeCountKey);
  } else {
    // Byte-swapped, the first digit comes lowest: the pairwise combination below.
    std::uint64_t word = __builtin_bswap64(magnitude);
    word = (word * 10 + (word >> 8)) & 0x00FF00FF00FF00FFu;
    word = (word * 100 + (word >> 16)) & 0x0000FFFF0000FFFFu;
    value = (word * 10000 + (word >> 32)) & 0xFFFFFFFFu;
  }
  return static_cast<std::int32_t>(key < 0 ? 0 - value : value);
}

}  // namespace qkt
