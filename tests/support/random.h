#pragma once
// A seeded random source that gives the same numbers on every platform and
// library (splitmix64), for the randomized tests that draw pictures and
// spectra: their seeds are fixed, so every run draws the same cases.

#include <cstddef>
#include <cstdint>

namespace qkt::test {

class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }
  // 0 .. n-1
  std::int64_t Below(std::int64_t n) { return static_cast<std::int64_t>(Next() % static_cast<std::uint64_t>(n)); }
  // lo .. hi
  std::int64_t Between(std::int64_t lo, std::int64_t hi) { return lo + Below(hi - lo + 1); }
  bool OneIn(std::int64_t n) { return Below(n) == 0; }
  // In [0, 1), from the top 53 bits.
  double Unit() { return static_cast<double>(Next() >> 11) / 9007199254740992.0; }
  template <typename T, std::size_t N>
  T Pick(const T (&values)[N]) {
    return values[Below(static_cast<std::int64_t>(N))];
  }

 private:
  std::uint64_t state_;
};

}  // namespace qkt::test
