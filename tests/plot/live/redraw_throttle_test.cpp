// Live view's redraw throttle on a clock the test moves: drawn at once after
// a quiet spell, at most once per 40 ms in a burst, the last change drawn.
#include "plot/live/redraw_throttle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace qkt {
namespace {

using std::chrono::milliseconds;
using Action = RedrawThrottle::Action;
using Step = RedrawThrottle::Step;

constexpr Step kDraw{Action::kDrawNow, milliseconds{0}};
constexpr Step kNothing{};
constexpr Step CheckIn(int ms) { return {Action::kCheckLater, milliseconds{ms}}; }

struct FakeClock {
  milliseconds now{100000};
  MonotonicClock Clock() {
    return [this] { return now; };
  }
};

// The event loop, played out: changes at the times given (offsets from the
// clock's start) and the check the throttle asks for, in time order; returns
// when redraws happened. Changes go before a check due at the same moment.
// An early timer is not played here: each check comes when it was asked for.
std::vector<int> PlayOut(FakeClock& clock, RedrawThrottle& throttle, const std::vector<int>& changes) {
  const milliseconds start = clock.now;
  std::vector<int> drawn;
  bool checking = false;
  milliseconds check_at{0};
  auto take = [&](Step step) {
    if (step.action == Action::kDrawNow) drawn.push_back(int((clock.now - start).count()));
    if (step.action == Action::kCheckLater) {
      EXPECT_FALSE(checking) << "a second check while one is scheduled";
      checking = true;
      check_at = clock.now + step.delay;
    }
  };
  std::size_t next = 0;
  // Each change makes at most one check; a throttle asking for more would
  // otherwise keep this loop going.
  for (std::size_t steps = 0; next < changes.size() || checking; ++steps) {
    if (steps > 3 * changes.size()) {
      ADD_FAILURE() << "checks without end";
      break;
    }
    const bool change_first = next < changes.size() && (!checking || start + milliseconds{changes[next]} <= check_at);
    if (change_first) {
      clock.now = start + milliseconds{changes[next++]};
      take(throttle.Changed());
    } else {
      clock.now = check_at;
      checking = false;
      take(throttle.Due());
    }
  }
  return drawn;
}

TEST(RedrawThrottle, FirstChangeIsDrawnAtOnce) {
  FakeClock clock;
  RedrawThrottle throttle(clock.Clock());
  EXPECT_EQ(throttle.Changed(), kDraw);
  EXPECT_FALSE(throttle.Pending());
  EXPECT_FALSE(throttle.CheckScheduled());
}

TEST(RedrawThrottle, ABurstIsDrawnEvery40MillisecondsAndItsLastChangeToo) {
  struct Case {
    std::vector<int> changes;
    std::vector<int> drawn;
  };
  const Case cases[] = {
      {{0, 10, 20, 30, 40, 50, 60, 70, 80, 90}, {0, 40, 80, 120}},  // the last, at 90, drawn at 120
      {{0, 1, 2}, {0, 40}},                                         // changes right after a redraw
      {{0, 39}, {0, 40}},
      {{0, 40}, {0, 40}},  // exactly an interval apart: drawn at once
      {{0, 41}, {0, 41}},
      {{0, 40, 79, 80}, {0, 40, 80}},  // the check due at 80 finds nothing left
      {{5, 5, 5}, {5, 45}},            // several at the same moment
  };
  for (const Case& c : cases) {
    FakeClock clock;
    RedrawThrottle throttle(clock.Clock());
    const std::vector<int> drawn = PlayOut(clock, throttle, c.changes);
    EXPECT_EQ(drawn, c.drawn) << "changes from " << c.changes.front() << " to " << c.changes.back();
    EXPECT_FALSE(throttle.Pending());
  }
}

TEST(RedrawThrottle, ALongBurstKeepsTheIntervalAndDrawsItsEnd) {
  // Every 3 ms for two seconds, then every 50 ms, then quiet.
  std::vector<int> changes;
  for (int t = 0; t <= 2000; t += 3) changes.push_back(t);
  for (int t = 2050; t <= 2500; t += 50) changes.push_back(t);
  FakeClock clock;
  RedrawThrottle throttle(clock.Clock());
  const std::vector<int> drawn = PlayOut(clock, throttle, changes);
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn.front(), 0);
  for (std::size_t i = 1; i < drawn.size(); ++i) EXPECT_GE(drawn[i] - drawn[i - 1], 40) << "at " << drawn[i];
  // Within the 3 ms burst, one redraw in each 40 ms: not fewer either.
  EXPECT_EQ(std::count_if(drawn.begin(), drawn.end(), [](int t) { return t <= 2000; }), 2000 / 40 + 1);
  // Changes 50 ms apart are each drawn as they come.
  for (int t = 2050; t <= 2500; t += 50) EXPECT_NE(std::find(drawn.begin(), drawn.end(), t), drawn.end()) << t;
  EXPECT_EQ(drawn.back(), 2500);
}

TEST(RedrawThrottle, OnlyOneCheckIsAskedForAndAnEarlyTimerWaitsTheRest) {
  FakeClock clock;
  RedrawThrottle throttle(clock.Clock());
  EXPECT_EQ(throttle.Changed(), kDraw);
  clock.now += milliseconds{10};
  EXPECT_EQ(throttle.Changed(), CheckIn(30));
  clock.now += milliseconds{5};
  EXPECT_EQ(throttle.Changed(), kNothing);  // the check asked for covers it
  EXPECT_TRUE(throttle.CheckScheduled());
  clock.now += milliseconds{24};  // 39 ms after the redraw: a timer a little early
  EXPECT_EQ(throttle.Due(), CheckIn(1));
  clock.now += milliseconds{1};
  EXPECT_EQ(throttle.Due(), kDraw);
  EXPECT_FALSE(throttle.Pending());
  EXPECT_EQ(throttle.Due(), kNothing);  // a stray check draws nothing
}

TEST(RedrawThrottle, AQuietSpellMakesTheNextChangeImmediate) {
  FakeClock clock;
  RedrawThrottle throttle(clock.Clock());
  EXPECT_EQ(PlayOut(clock, throttle, {0, 10, 20}), (std::vector<int>{0, 40}));
  for (int quiet : {40, 1000, 3600000}) {
    clock.now += milliseconds{quiet};
    EXPECT_EQ(throttle.Changed(), kDraw) << quiet;
  }
}

TEST(RedrawThrottle, AClockStandingStillNeverDrawsTwiceAtOneMoment) {
  FakeClock clock;
  RedrawThrottle throttle(clock.Clock());
  EXPECT_EQ(throttle.Changed(), kDraw);
  EXPECT_EQ(throttle.Changed(), CheckIn(40));
  EXPECT_EQ(throttle.Due(), CheckIn(40));
  EXPECT_EQ(throttle.Due(), CheckIn(40));
  EXPECT_TRUE(throttle.Pending());
  clock.now += milliseconds{40};
  EXPECT_EQ(throttle.Due(), kDraw);
}

TEST(RedrawThrottle, ARedrawThatCouldNotRunIsTriedAgainAnIntervalLater) {
  FakeClock clock;
  RedrawThrottle throttle(clock.Clock());
  EXPECT_EQ(throttle.Changed(), kDraw);
  EXPECT_EQ(throttle.NotDrawn(), CheckIn(40));  // the picture was still being drawn
  EXPECT_TRUE(throttle.Pending());
  clock.now += milliseconds{10};
  EXPECT_EQ(throttle.Changed(), kNothing);
  EXPECT_EQ(throttle.NotDrawn(), kNothing);  // the check is asked for already
  clock.now += milliseconds{30};
  EXPECT_EQ(throttle.Due(), kDraw);
  EXPECT_FALSE(throttle.Pending());
}

}  // namespace
}  // namespace qkt
