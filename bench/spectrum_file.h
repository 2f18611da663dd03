#pragma once
// The benchmarks' long spectrum file, written the same way for each of them.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace qkt::bench {

// Writes a spectrum of `counts` channels: a header line, then one count per
// line with CR LF, shaped like a measured spectrum (a decaying background,
// repeated peaks, noise), between 0 and about 5000.
inline void WriteSpectrum(const std::string& path, std::int64_t counts) {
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
  std::uint64_t random = 0x9E3779B97F4A7C15u;
  for (std::int64_t k = 0; k < counts; ++k) {
    random ^= random << 13;
    random ^= random >> 7;
    random ^= random << 17;
    const double offset = static_cast<double>(k % 250000 - 125000) / 4000.0;
    const double shape = 1000.0 + 600.0 * std::exp(static_cast<double>(k) / -3e6) +
                         3400.0 * std::exp(-0.5 * offset * offset);
    const double noise = static_cast<double>(random % 121) - 60.0;
    const int value = std::clamp(static_cast<int>(shape + noise), 0, 5200);
    if (block.size() - used < 16) flush();
    used = static_cast<std::size_t>(std::to_chars(block.data() + used, block.data() + block.size(), value).ptr -
                                    block.data());
    block[used++] = '\r';
    block[used++] = '\n';
  }
  flush();
  ::close(fd);
}

}  // namespace qkt::bench
