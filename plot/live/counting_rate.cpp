// The counting rate over a window of timestamped totals that slides with the clock.
#include "plot/live/counting_rate.h"

#include <algorithm>

namespace qkt {

void CountingRate::Add(const QString& file, Milliseconds at, double total, std::size_t channels, bool replaced) {
  // A clock that went back cannot give a rate with the samples before it.
  const bool restart =
      replaced || samples_.empty() || file != file_ || total < samples_.back().total || at < samples_.back().at;
  if (restart) {
    samples_.clear();
    start_ = {at, total};
  }
  file_ = file;
  channels_ = channels;
  // Two readings at the same moment: the later one is what the file holds.
  if (!samples_.empty() && samples_.back().at == at) {
    samples_.back().total = total;
    if (samples_.size() == 1) start_.total = total;
  } else {
    samples_.push_back({at, total});
  }
  // The samples within the window of the newest, and the last one before
  // them: a later moment's window never reaches further back.
  while (samples_.size() > 1 && at - samples_[1].at > kRateWindow) samples_.pop_front();
}

void CountingRate::Clear() {
  file_.clear();
  channels_ = 0;
  start_ = {};
  samples_.clear();
}

std::optional<double> CountingRate::PerSecond(Milliseconds now) const {
  if (samples_.empty()) return std::nullopt;
  const Sample& newest = samples_.back();
  now = std::max(now, newest.at);
  if (newest.total == start_.total && now - start_.at < kRateWindow) return std::nullopt;
  // The oldest sample inside the window that ends now.
  const auto oldest = std::find_if(samples_.begin(), samples_.end(),
                                   [&](const Sample& sample) { return now - sample.at <= kRateWindow; });
  if (oldest == samples_.end()) return 0.0;  // nothing arrived in the window
  // The newest alone: its increase came since the sample before it.
  const auto base = oldest == samples_.end() - 1 && oldest != samples_.begin() ? oldest - 1 : oldest;
  const double seconds = std::chrono::duration<double>(now - base->at).count();
  if (seconds <= 0) return std::nullopt;
  return (newest.total - base->total) / seconds;
}

std::optional<double> CountingRate::PerSecond() const {
  if (samples_.empty()) return std::nullopt;
  return PerSecond(samples_.back().at);
}

}  // namespace qkt
