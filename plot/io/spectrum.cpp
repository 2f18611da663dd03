// The block-wise reading of a spectrum's values, on its value source.
#include "plot/io/spectrum.h"

#include <cmath>
#include <limits>

#include "plot/io/value_reading.h"

namespace qkt {

std::size_t ReadValueBlock(Spectrum& spectrum, std::int64_t ordinal, std::span<double> values, SampleResult& stop) {
  std::size_t read = 0;
  ReadValuesWith(spectrum, [&](auto& source) {
    while (read < values.size() && source.NextValue(ordinal + static_cast<std::int64_t>(read), values[read], stop)) {
      ++read;
    }
  });
  return read;
}

SampleResult SkipValues(Spectrum& spectrum, std::int64_t ordinal, std::int64_t& read, double& last) {
  SampleResult stop;
  read = 0;
  ReadValuesWith(spectrum, [&](auto& source) {
    typename std::remove_reference_t<decltype(source)>::Key key{};
    stop = source.Skip(ordinal, read, key);
    if (read > 0) last = ValueOfKey(key);
  });
  return stop;
}

std::int32_t NearestCount(double value) {
  if (std::isnan(value)) return 0;
  if (!(value > std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
  if (!(value < std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::lround(value));
}

}  // namespace qkt
