#pragma once
// The counting rate of the file live view drew last: its total counts and
// number of channels as last read, and how fast the total grows.
//
// "The rate over the last 5 seconds" means here: the samples (a time and a
// total) kept are the newest one and those at most kRateWindow older than
// it; the rate is the newest total minus the oldest kept total, divided by
// the time between them. It is measured at the newest sample, not at the
// moment it is shown. With fewer than two kept samples, or none apart in
// time (a clock standing still), there is no rate: a file that changes less
// than once in the window has none.
//
// A file that was cut or replaced starts afresh: its total went down, the
// caller says so, or another file is drawn last now. The sample that shows
// it is the first of the new series.

#include <QString>
#include <cstddef>
#include <deque>
#include <optional>

#include "plot/live/monotonic_clock.h"

namespace qkt {

class CountingRate {
 public:
  static constexpr Milliseconds kRateWindow{5000};

  // `file` was read at `at` with `total` counts in `channels` channels;
  // `replaced` when the caller knows it is not the file read before (a new
  // identity, or a file cut and written again).
  void Add(const QString& file, Milliseconds at, double total, std::size_t channels, bool replaced = false);
  // Forgets everything (live view switched off, the picture cleared).
  void Clear();

  bool HasFile() const { return !samples_.empty(); }
  const QString& File() const { return file_; }
  double Total() const { return samples_.empty() ? 0.0 : samples_.back().total; }
  std::size_t Channels() const { return channels_; }
  // The increase of the total per second, as defined above.
  std::optional<double> PerSecond() const;

 private:
  struct Sample {
    Milliseconds at;
    double total;
  };
  QString file_;
  std::size_t channels_ = 0;
  std::deque<Sample> samples_;  // oldest first
};

}  // namespace qkt
