#include "plot/interaction/view_history.h"

namespace qkt {

void ViewHistory::Record(const ViewTextSet& previous, const ViewTextSet& next) {
  if (previous == next) return;
  views_.push_back(previous);
  if (views_.size() > kViewHistoryDepth) views_.pop_front();
}

std::optional<ViewTextSet> ViewHistory::Back() {
  if (views_.empty()) return std::nullopt;
  ViewTextSet last = std::move(views_.back());
  views_.pop_back();
  return last;
}

}  // namespace qkt
