#pragma once
// The AVX2 variant of the reader's block scanning (count_scanning.h), private
// to count_scanning.cpp, which chooses it and takes the rest of a taking that
// stops inside a block. Compiled for AVX2, BMI1 and BMI2 alone, so that the
// program still runs on any x86-64; call it only where Runnable says so.

#include <cstddef>
#include <cstdint>

namespace qkt::count_scanning::avx2 {

// Whether this build has the variant (x86-64, by GCC or Clang) and the
// processor runs it (AVX2, BMI1, BMI2, POPCNT).
bool Runnable();

// As CountPlainCounts, in blocks of 64 bytes read as two of 32: stops before
// the first block that is not plainly valid, or that ends less than 64 bytes
// before `end`.
std::int64_t CountPlainCounts(const char* p, const char* end, const char*& resume);

// As TakePlainCountKeys, by the counts that end in each block of 64 bytes,
// four at once; stops before the first block that it cannot take (anything
// not plainly valid, a count of 8 digits or more, fewer than 128 bytes from
// the block to `end`), or after the counts that fill `capacity`, for the
// narrow taking to go on from where it stopped.
std::size_t TakeKeys(const char* p, const char* end, std::int64_t* keys, std::size_t capacity, std::int64_t& smallest,
                     std::int64_t& largest, const char*& resume);

// As ValuesOfKeys, four keys at once, as far as the keys are those of counts
// of at most 7 digits (all TakeKeys gives): returns how many it converted,
// a multiple of four, for the rest to be converted one by one.
std::size_t ValuesOfKeys(const std::int64_t* keys, std::size_t n, double* values);

}  // namespace qkt::count_scanning::avx2
