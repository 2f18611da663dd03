// Writing the benchmarks' spectrum files, and reading them as plainly as can be.
#include "bench/spectrum_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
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
    const double shape =
        1000.0 + 600.0 * std::exp(static_cast<double>(k) / -3e6) + 3400.0 * std::exp(-0.5 * offset * offset);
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

// Writes `header`, then `counts` lines, each of at most 16 bytes, that
// `put_line(at, k)` writes for channel k at `at`, returning their end.
template <typename PutLine>
void WriteLines(const std::string& path, std::string_view header, std::int64_t counts, PutLine put_line) {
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
  std::memcpy(block.data(), header.data(), header.size());
  used = header.size();
  for (std::int64_t k = 0; k < counts; ++k) {
    if (block.size() - used < 16) flush();
    used = static_cast<std::size_t>(put_line(block.data() + used, k) - block.data());
  }
  flush();
  ::close(fd);
}

}  // namespace

void WriteSpectrum(const std::string& path, std::int64_t counts) {
  Counts values(kSeed);
  WriteLines(path, "100 10 -5 4\r\n", counts,
             [&values](char* at, std::int64_t k) { return PutCount(at, values.At(k)); });
}

void WriteHighSpectrum(const std::string& path, std::int64_t counts) {
  std::uint64_t random = kSeed;
  WriteLines(path, "100 10 -5 4\n", counts, [&random](char* at, std::int64_t k) {
    random ^= random << 13;
    random ^= random >> 7;
    random ^= random << 17;
    const auto channel = static_cast<double>(k);
    const double broad = static_cast<double>(k % 700000) - 350000.0;
    const double narrow = static_cast<double>(k % 8192) - 3000.0;
    const double shape = 20000.0 + 40000.0 * std::exp(-channel / 6e6) +
                         30000.0 * std::exp(-broad * broad / (2 * 20000.0 * 20000.0)) +
                         25000.0 * std::exp(-narrow * narrow / (2 * 150.0 * 150.0));
    double gaussian = -2.0;  // the sum of four uniforms on [0, 1), centred: variance 1/3
    for (int part = 0; part < 4; ++part) gaussian += static_cast<double>((random >> (16 * part)) & 0xFFFF) / 65536.0;
    const double noise = gaussian * std::sqrt(3.0 * shape);
    at = std::to_chars(at, at + 12, std::clamp(static_cast<int>(shape + noise), 10000, 99999)).ptr;
    *at++ = '\n';
    return at;
  });
}

std::int64_t CountLineFeeds(const std::string& path, std::int64_t from) {
  // Placed as the file's bytes lie in their pages, so that the kernel's copy
  // runs at its full speed: into a block that begins 1 to 31 bytes further
  // into a page than the file's bytes (as a large allocation does) some
  // processors copy several times slower.
  constexpr std::size_t kBlock = std::size_t{1} << 20;
  alignas(4096) static char storage[kBlock + 4096];
  char* const block = storage + (from > 0 ? from % 4096 : 0);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  if (from > 0) ::lseek(fd, from, SEEK_SET);
  std::int64_t line_feeds = 0;
  for (;;) {
    const ssize_t n = ::read(fd, block, kBlock);
    if (n <= 0) break;
    line_feeds += std::count(block, block + n, '\n');
  }
  ::close(fd);
  return line_feeds;
}

std::string SpectrumCounts(std::int64_t first, std::int64_t counts) {
  std::string text;
  text.reserve(static_cast<std::size_t>(counts) * 6);
  Counts values(kSeed ^ static_cast<std::uint64_t>(first));
  char line[16];
  for (std::int64_t k = first; k < first + counts; ++k) text.append(line, PutCount(line, values.At(k)));
  return text;
}

void AppendBytes(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot open " + path);
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) throw std::runtime_error("cannot write " + path);
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
}

}  // namespace qkt::bench
