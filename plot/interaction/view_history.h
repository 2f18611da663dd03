#pragma once
// The way back through views: the four edit texts of each picture that a
// gesture, a fit to the data or a typed change replaced with a new one, most
// recent last, at most kViewHistoryDepth of them. Going back takes the last
// one off; the picture it draws is not recorded, so going back again goes
// further back.

#include <QString>
#include <array>
#include <cstddef>
#include <deque>
#include <optional>

namespace qkt {

inline constexpr std::size_t kViewHistoryDepth = 20;

using ViewTextSet = std::array<QString, 4>;  // X shift, X zoom, Y shift, Y zoom

class ViewHistory {
 public:
  // A new picture was drawn with `next` in place of the picture drawn with
  // `previous`: remembers `previous`, unless the texts are the same (a
  // redraw, or a gesture that changed nothing). Beyond the depth, the oldest
  // is forgotten.
  void Record(const ViewTextSet& previous, const ViewTextSet& next);
  // The texts of the picture before the last recorded change, taken off the
  // history; nothing when it is empty.
  std::optional<ViewTextSet> Back();
  bool Empty() const { return views_.empty(); }
  std::size_t Size() const { return views_.size(); }
  void Clear() { views_.clear(); }

 private:
  std::deque<ViewTextSet> views_;
};

}  // namespace qkt
