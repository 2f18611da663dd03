#pragma once
// Draws made from a cheap hash of a fuzz input, so that a target does its
// costly parts (a slow reference, a small read buffer on a long text) on a
// fixed share of the inputs only and stays fast on the rest. The same input
// always draws the same way, so a finding replays from its file alone; a
// mutation anywhere in the input draws afresh. Changing the hash changes what
// every input draws: the fixed-text seeds end in a byte chosen for this one.

#include <cstdint>
#include <cstring>

namespace qkt::fuzz {

class InputDraws {
 public:
  InputDraws(const std::uint8_t* data, std::size_t size) {
    // Eight bytes at a time, each word mixed in by a multiply-xorshift step.
    std::uint64_t h = 0x9E3779B97F4A7C15u ^ size;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) h = Mix(h ^ Load(data + i, 8));
    bits_ = Mix(h ^ Load(data + i, size - i));
  }

  // True for about one input in `n`; successive calls draw independently
  // while the hash's bits last (64 bits: a few draws of up to 1 in 256).
  bool OneIn(std::uint32_t n) { return Below(n) == 0; }

  // One of 0 to n - 1, each about as often.
  std::uint32_t Below(std::uint32_t n) {
    const auto drawn = static_cast<std::uint32_t>(bits_ % n);
    bits_ /= n;
    return drawn;
  }

 private:
  static std::uint64_t Load(const std::uint8_t* p, std::size_t n) {
    std::uint64_t word = 0;
    std::memcpy(&word, p, n);
    return word;
  }
  static std::uint64_t Mix(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDu;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53u;
    h ^= h >> 33;
    return h;
  }

  std::uint64_t bits_;
};

}  // namespace qkt::fuzz
