// The counting rate over a sliding window of timestamped totals.
#include "plot/live/counting_rate.h"

namespace qkt {

void CountingRate::Add(const QString& file, Milliseconds at, double total, std::size_t channels, bool replaced) {
  // A clock that went back cannot give a rate with the samples before it.
  const bool restart =
      replaced || samples_.empty() || file != file_ || total < samples_.back().total || at < samples_.back().at;
  if (restart) samples_.clear();
  file_ = file;
  channels_ = channels;
  // Two readings at the same moment: the later one is what the file holds.
  if (!samples_.empty() && samples_.back().at == at)
    samples_.back().total = total;
  else
    samples_.push_back({at, total});
  while (at - samples_.front().at > kRateWindow) samples_.pop_front();
}

void CountingRate::Clear() {
  file_.clear();
  channels_ = 0;
  samples_.clear();
}

std::optional<double> CountingRate::PerSecond() const {
  if (samples_.size() < 2) return std::nullopt;
  const Sample& oldest = samples_.front();
  const Sample& newest = samples_.back();
  const double seconds = std::chrono::duration<double>(newest.at - oldest.at).count();
  if (seconds <= 0) return std::nullopt;
  return (newest.total - oldest.total) / seconds;
}

}  // namespace qkt
