// The counting rate's arithmetic on timestamped totals: the 5-second window,
// restarts for files cut, replaced or changed, a clock standing still, and
// the rate as time passes without a new reading.
#include "plot/live/counting_rate.h"

#include <gtest/gtest.h>

#include <optional>

namespace qkt {
namespace {

using std::chrono::milliseconds;

TEST(CountingRate, ATableOfReadings) {
  struct Row {
    const char* file;
    int at;
    double total;
    std::size_t channels;
    bool replaced;
    std::optional<double> rate;
    const char* why;
  };
  const Row rows[] = {
      {"a", 0, 100, 10, false, std::nullopt, "one reading gives no rate"},
      {"a", 1000, 300, 12, false, 200.0, "(300-100)/1"},
      {"a", 2000, 700, 20, false, 300.0, "(700-100)/2"},
      {"a", 5000, 1100, 25, false, 200.0, "the reading at 0 is exactly 5 s old: kept, (1100-100)/5"},
      {"a", 5500, 1200, 25, false, 200.0, "the reading at 0 is out: (1200-300)/4.5"},
      {"a", 5500, 1290, 25, false, 220.0, "the clock stood still: the newer reading counts, (1290-300)/4.5"},
      {"a", 6000, 50, 5, false, std::nullopt, "the total went down: the file was cut"},
      {"a", 7000, 150, 15, false, 100.0, "(150-50)/1"},
      {"a", 7000, 150, 15, false, 100.0, "the same reading again changes nothing"},
      {"a", 8000, 250, 25, true, std::nullopt, "replaced, as the caller knows, though the total grew"},
      {"a", 8500, 300, 30, false, 100.0, "(300-250)/0.5"},
      {"b", 9000, 5000, 100, false, std::nullopt, "another file is drawn last now"},
      {"b", 9000, 5100, 100, false, std::nullopt, "a clock standing still gives no rate"},
      {"b", 9000, 5100, 100, false, std::nullopt, "nor does it later"},
      {"b", 9250, 5200, 100, false, 400.0, "(5200-5100)/0.25"},
      {"b", 20000, 5300, 100, false, 100.0 / 10.75, "nothing else in the last 5 s: since the reading before"},
      {"b", 21000, 5300, 100, false, 0.0, "a file that stopped growing"},
      {"b", 19000, 5400, 100, false, std::nullopt, "a clock that went back starts afresh"},
      {"b", 19500, 5450, 100, false, 100.0, "(5450-5400)/0.5"},
  };
  CountingRate rate;
  EXPECT_FALSE(rate.HasFile());
  EXPECT_FALSE(rate.PerSecond());
  for (const Row& row : rows) {
    rate.Add(QString::fromLatin1(row.file), milliseconds{row.at}, row.total, row.channels, row.replaced);
    EXPECT_EQ(rate.File(), QString::fromLatin1(row.file)) << row.why;
    EXPECT_EQ(rate.Total(), row.total) << row.why;
    EXPECT_EQ(rate.Channels(), row.channels) << row.why;
    ASSERT_EQ(rate.PerSecond().has_value(), row.rate.has_value()) << row.why;
    if (row.rate) {
      EXPECT_NEAR(*rate.PerSecond(), *row.rate, 1e-9) << row.why;
    }
  }
  rate.Clear();
  EXPECT_FALSE(rate.HasFile());
  EXPECT_FALSE(rate.PerSecond());
  EXPECT_EQ(rate.Channels(), 0u);
}

TEST(CountingRate, AStreamOfReadingsIsMeasuredOverItsLastFiveSeconds) {
  // 1000 counts a second for 10 s, then 3000 a second for 2 s, read every 20 ms.
  CountingRate rate;
  double total = 0;
  int at = 0;
  for (; at <= 10000; at += 20, total += 20) rate.Add(QStringLiteral("run"), milliseconds{at}, total, 4096);
  at -= 20;
  total -= 20;
  EXPECT_NEAR(*rate.PerSecond(), 1000.0, 1e-9);
  for (int i = 0; i < 100; ++i) {
    at += 20;
    total += 60;
    rate.Add(QStringLiteral("run"), milliseconds{at}, total, 4096);
  }
  // The last 5 s: 3 s at 1000 a second and 2 s at 3000.
  EXPECT_NEAR(*rate.PerSecond(), (3 * 1000.0 + 2 * 3000.0) / 5, 1e-9);
}

// The writer stops: the window slides on past the last reading and the rate
// falls, to 0 once the last 5 s hold nothing new, and stays there.
TEST(CountingRate, FallsToZeroWhenNothingArrives) {
  // 1000 counts a second, read every 500 ms up to 10 s.
  CountingRate rate;
  for (int at = 0; at <= 10000; at += 500) rate.Add(QStringLiteral("run"), milliseconds{at}, at, 4096);
  const struct {
    int now;
    double rate;
    const char* why;
  } moments[] = {
      {10000, 1000.0, "(10000-5000)/5"},
      {9000, 1000.0, "a moment before the newest reading is taken as the newest"},
      {11000, 800.0, "(10000-6000)/5"},
      {12500, 500.0, "(10000-7500)/5"},
      {14900, 500.0 / 5.4, "the newest alone is inside: since the one before it, (10000-9500)/5.4"},
      {15000, 500.0 / 5.5, "the newest exactly 5 s old"},
      {15001, 0.0, "nothing in the last 5 s"},
      {60000, 0.0, "a minute after the writer stopped"},
  };
  double before = 1e9;
  for (const auto& m : moments) {
    const std::optional<double> measured = rate.PerSecond(milliseconds{m.now});
    ASSERT_TRUE(measured) << m.why;
    EXPECT_NEAR(*measured, m.rate, 1e-9) << m.why;
    if (m.now >= 10000) {
      EXPECT_LE(*measured, before) << m.why;  // never rises while nothing arrives
      before = *measured;
    }
  }
  EXPECT_NEAR(*rate.PerSecond(), 1000.0, 1e-9);  // at the newest reading, as before
  // A reading again: the rate is measured from the window's oldest reading to it.
  rate.Add(QStringLiteral("run"), milliseconds{61000}, 12000, 4096);
  EXPECT_NEAR(*rate.PerSecond(milliseconds{61000}), 2000.0 / 51.0, 1e-9);
}

// A file just replaced (or read for the first time) has no rate until it
// grows or has been watched for a whole window: "—", not 0, right after.
TEST(CountingRate, AFreshSeriesHasNoRateUntilItGrowsOrAWindowPasses) {
  CountingRate rate;
  rate.Add(QStringLiteral("a"), milliseconds{1000}, 9000, 10);
  rate.Add(QStringLiteral("a"), milliseconds{2000}, 9500, 10);
  ASSERT_TRUE(rate.PerSecond(milliseconds{2000}));
  rate.Add(QStringLiteral("a"), milliseconds{3000}, 500, 5, true);  // replaced
  EXPECT_FALSE(rate.PerSecond(milliseconds{3000}));
  rate.Add(QStringLiteral("a"), milliseconds{3040}, 500, 5);  // looked at again: the same total
  EXPECT_FALSE(rate.PerSecond(milliseconds{3040}));
  EXPECT_FALSE(rate.PerSecond(milliseconds{7999}));
  EXPECT_EQ(rate.PerSecond(milliseconds{8000}), 0.0);  // watched 5 s, nothing came
  EXPECT_EQ(rate.PerSecond(milliseconds{20000}), 0.0);
  rate.Add(QStringLiteral("a"), milliseconds{9000}, 700, 7);  // it grows: (700-500)/(9-4.04)
  EXPECT_NEAR(*rate.PerSecond(milliseconds{9000}), 200.0 / 5.96, 1e-9);

  // Replaced by a file that grows at once: its rate from its first reading.
  rate.Add(QStringLiteral("a"), milliseconds{10000}, 100, 1, true);
  rate.Add(QStringLiteral("a"), milliseconds{10500}, 300, 3);
  EXPECT_NEAR(*rate.PerSecond(milliseconds{10500}), 400.0, 1e-9);
  EXPECT_NEAR(*rate.PerSecond(milliseconds{11000}), 200.0, 1e-9);
}

}  // namespace
}  // namespace qkt
