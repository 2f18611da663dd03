// Writing the benchmarks' spectrum files.
#include "bench/spectrum_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace qkt::bench {

namespace {

// The counts of a spectrum channel after channel, with xorshift noise.
class Counts {
 public:
  explicit Counts(std::uint64_t seed) : random_(seed) {}

  int At(std::int64_t k) {
    random_ ^= random_ << 13;
    random_ ^= random_ >> 7;
    random_ ^= random_ << 17;
    const double offset = static_cast<double>(k % 250000 - 125000) / 4000.0;
    const double shape = 1000.0 + 600.0 * std::exp(static_cast<double>(k) / -3e6) +
                         3400.0 * std::exp(-0.5 * offset * offset);
    const double noise = static_cast<double>(random_ % 121) - 60.0;
    return std::clamp(static_cast<int>(shape + noise), 0, 5200);
  }

 private:
  std::uint64_t random_;
};

// Appends "value\r\n" at `at`, which has room for it; returns the end.
char* PutCount(char* at, int value) {
  at = std::to_chars(at, at + 12, value).ptr;
  *at++ = '\r';
  *at++ = '\n';
  return at;
}

constexpr std::uint64_t kSeed = 0x9E3779B97F4A7C15u;

}  // namespace

void WriteSpectrum(const std::string& path, std::int64_t counts) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("cannot create " + path);
  std::vector<char> block(std::size_t{1} << 20);
  std::size_t used = 0;
  const auto flush = [&] {
    for (std::size_t done = 0; done < used;) {
      const ssize_t n = ::write(fd, block.data() + done, used - done);
      if (n <= 0) throw std::runtime_error("cannot write " + path);
      done += static_cast<std::size_t>(n);
    }
    used = 0;
  };
  const char header[] = "100 10 -5 4\r\n";
  std::memcpy(block.data(), header, sizeof header - 1);
  used = sizeof header - 1;
  Counts values(kSeed);
  for (std::int64_t k = 0; k < counts; ++k) {
    if (block.size() - used < 16) flush();
    used = static_cast<std::size_t>(PutCount(block.data() + used, values.At(k)) - block.data());
  }
  flush();
  ::close(fd);
}

std::string SpectrumCounts(std::int64_t first, std::int64_t counts) {
  std::string text;
  text.reserve(static_cast<std::size_t>(counts) * 6);
  Counts values(kSeed ^ static_cast<std::uint64_t>(first));
  char line[16];
  for (std::int64_t k = first; k < first + counts; ++k) text.append(line, PutCount(line, values.At(k)));
  return text;
}

}  // namespace qkt::bench
