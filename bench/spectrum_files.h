#pragma once
// Spectrum files for the benchmarks: long spectra shaped like measured ones
// (a decaying background, repeated peaks, noise), one count per line with
// CR LF, counts between 0 and about 5200.

#include <cstdint>
#include <string>

namespace qkt::bench {

// Writes a spectrum of `counts` channels at `path`: a header line, then the counts.
void WriteSpectrum(const std::string& path, std::int64_t counts);

// The count lines of channels `first` to `first + counts - 1`, as an
// acquisition appends them to a spectrum.
std::string SpectrumCounts(std::int64_t first, std::int64_t counts);

}  // namespace qkt::bench
