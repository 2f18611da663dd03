// Live view's redraw throttle: draw at once after a quiet spell, then at most
// once per interval, and never leave the last change undrawn.
#include "plot/live/redraw_throttle.h"

#include <utility>

namespace qkt {

RedrawThrottle::RedrawThrottle(MonotonicClock clock) : clock_(std::move(clock)) {}

RedrawThrottle::Step RedrawThrottle::Changed() {
  pending_ = true;
  return Decide(clock_());
}

RedrawThrottle::Step RedrawThrottle::Due() {
  check_scheduled_ = false;
  if (!pending_) return {};
  return Decide(clock_());
}

RedrawThrottle::Step RedrawThrottle::NotDrawn() {
  pending_ = true;
  if (check_scheduled_) return {};
  // The redraw that was running counts as the last one: try again an
  // interval later rather than at once, which would only find it running.
  check_scheduled_ = true;
  return {Action::kCheckLater, kRedrawInterval};
}

RedrawThrottle::Step RedrawThrottle::Decide(Milliseconds now) {
  // A clock read earlier than the last redraw (it should not happen with a
  // steady clock) is taken as the moment of that redraw, so that the wait
  // never grows beyond one interval.
  const Milliseconds since = drawn_once_ && now > last_drawn_ ? now - last_drawn_ : Milliseconds{0};
  if (!drawn_once_ || since >= kRedrawInterval) {
    pending_ = false;
    drawn_once_ = true;
    last_drawn_ = now;
    return {Action::kDrawNow, Milliseconds{0}};
  }
  if (check_scheduled_) return {};
  check_scheduled_ = true;
  return {Action::kCheckLater, kRedrawInterval - since};
}

}  // namespace qkt
