// The block-wise reading of a spectrum's values, on its value source.
#include "plot/io/spectrum.h"

#include <cmath>
#include <limits>
#include <type_traits>

#include "plot/io/value_reading.h"

namespace qkt {

std::size_t ReadValueBlock(Spectrum& spectrum, std::int64_t ordinal, std::span<double> values, SampleResult& stop) {
  std::size_t read = 0;
  ReadValuesWith(spectrum, [&](auto& source) {
    using Key = typename std::remove_reference_t<decltype(source)>::Key;
    if constexpr (std::is_same_v<Key, CountKey>) {
      // The native counts in bulk where the reader's buffer holds them as
      // plain text, each exactly the count NextValue gives; one by one where
      // the bulk pass gives way (a long count, a malformed line, the
      // buffer's end, the text's end).
      while (read < values.size()) {
        const std::size_t taken = source.Reader().TakeCountValues(values.data() + read, values.size() - read);
        if (taken > 0) {
          read += taken;
        } else if (source.NextValue(ordinal + static_cast<std::int64_t>(read), values[read], stop)) {
          ++read;
        } else {
          break;
        }
      }
    } else {
      while (read < values.size() && source.NextValue(ordinal + static_cast<std::int64_t>(read), values[read], stop)) {
        ++read;
      }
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
