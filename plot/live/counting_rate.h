#pragma once
// The counting rate of the file live view drew last: its total counts and
// number of channels as last read, and how fast the total grows.
//
// "The rate over the last 5 seconds" means here, at a moment `now`: the
// samples (a time and a total) kept are those at most kRateWindow older than
// now; the rate is the newest total minus the oldest kept total, divided by
// the time from that sample to now. Nothing arriving, it falls as time
// passes: the window slides on past the newest sample. Where the newest
// sample is the only one kept, the increase it brought is spread over the
// time since the sample before it; where none is kept, nothing arrived in
// the last 5 seconds and the rate is 0. A series that has not grown since its
// first sample (a file just replaced, looked at again) has no rate until it
// has been watched for a whole window: it shows none, not 0. Measured at its
// newest sample, the rate is the increase between the kept samples over the
// time between them; with fewer than two samples apart in time (a clock
// standing still) there is none.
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
  // The increase of the total per second at `now`, as defined above; a `now`
  // before the newest sample is taken as the newest sample's time.
  std::optional<double> PerSecond(Milliseconds now) const;
  // The same at the newest sample.
  std::optional<double> PerSecond() const;

 private:
  struct Sample {
    Milliseconds at;
    double total;
  };
  QString file_;
  std::size_t channels_ = 0;
  Sample start_{};              // the series' first sample, kept while the deque moves on
  std::deque<Sample> samples_;  // oldest first: those within the window of the newest, and the one before them
};

}  // namespace qkt
