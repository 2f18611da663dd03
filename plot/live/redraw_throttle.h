#pragma once
// When live view redraws: the first change after a quiet spell is drawn at
// once, so the newest counts appear without delay; while changes keep
// coming, redraws are at least kRedrawInterval apart, so that a file written
// hundreds of times a second costs a bounded share of the processor; and the
// last change is always drawn, at the end of the interval it fell in.
//
// The throttle only decides. It keeps no timer: when a change has to wait it
// says how long, and the caller schedules one check and reports it with Due().

#include "plot/live/monotonic_clock.h"

namespace qkt {

class RedrawThrottle {
 public:
  // At most one redraw in each span this long (about 25 a second).
  static constexpr Milliseconds kRedrawInterval{40};

  enum class Action {
    kNothing,     // nothing to draw now, and no check needed
    kDrawNow,     // draw now; the throttle counts it as drawn at this moment
    kCheckLater,  // schedule one check `delay` from now and call Due() then
  };
  struct Step {
    Action action = Action::kNothing;
    Milliseconds delay{0};  // for kCheckLater
    bool operator==(const Step&) const = default;
  };

  explicit RedrawThrottle(MonotonicClock clock);

  // A watched file changed.
  Step Changed();
  // The check asked for by kCheckLater has come (a timer may fire a little
  // early: then another, shorter check is asked for).
  Step Due();
  // The caller could not draw when told to (a redraw was running): the
  // change is kept and tried again at the next check.
  Step NotDrawn();

  // A change is waiting to be drawn.
  bool Pending() const { return pending_; }
  // A check was asked for and has not been reported with Due() yet.
  bool CheckScheduled() const { return check_scheduled_; }

 private:
  // Draws now if the last redraw is an interval or more ago, else asks for a
  // check at the end of the interval (unless one is asked for already).
  Step Decide(Milliseconds now);

  MonotonicClock clock_;
  bool pending_ = false;
  bool check_scheduled_ = false;
  bool drawn_once_ = false;
  Milliseconds last_drawn_{0};
};

}  // namespace qkt
