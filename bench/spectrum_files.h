#pragma once
// Spectrum files for the benchmarks: long spectra shaped like measured ones
// (a decaying background, repeated peaks, noise).

#include <cstdint>
#include <string>

namespace qkt::bench {

// Writes a spectrum of `counts` channels at `path`: a header line, then the
// counts, one per line with CR LF, between 0 and about 5200.
void WriteSpectrum(const std::string& path, std::int64_t counts);

// A spectrum of high amplitude, 84 MB for 14 million channels: five digits a
// count and LF line ends, as bench/compare writes it. A background falling
// from 60 000 to 20 000 counts, broad lines of 30 000 every 700 000 channels
// and narrow ones of 25 000 every 8192, with counting noise of about the
// square root of the count (an approximate Gaussian from four uniform parts of
// a random number), limited to 10 000 .. 99 999.
void WriteHighSpectrum(const std::string& path, std::int64_t counts);

// The count lines of channels `first` to `first + counts - 1`, as an
// acquisition appends them to a spectrum.
std::string SpectrumCounts(std::int64_t first, std::int64_t counts);

// Appends `bytes` to the file at `path` in write() calls, as an acquisition
// does; throws std::runtime_error when it cannot.
void AppendBytes(const std::string& path, const std::string& bytes);

// The plainest reading of a file from byte `from` on, the baseline of the
// benchmarks: read() in 1 MiB blocks, counting the line feeds. -1 if the file
// cannot be opened.
std::int64_t CountLineFeeds(const std::string& path, std::int64_t from = 0);

}  // namespace qkt::bench
