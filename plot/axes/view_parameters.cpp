#include "plot/axes/view_parameters.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "platform/errors.h"
#include "platform/number_conversion.h"

namespace qkt {

namespace {

std::int32_t Saturate(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

// Two's-complement wrap-around of 32-bit integer arithmetic.
std::int32_t Wrap(std::int64_t value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }

// The smallest k in [low, high] for which `reached` holds, for a predicate
// that, once true, stays true as k grows; `high` when it holds nowhere below.
// Found by halving, so it is exact whatever the zoom (64 steps at most).
template <class Reached>
std::int64_t FirstReached(std::int64_t low, std::int64_t high, Reached reached) {
  if (reached(low)) return low;
  // reached(low) is false, reached(high) is taken as true; the gap is counted
  // unsigned, as it may exceed the signed range.
  const auto gap = [&] { return static_cast<std::uint64_t>(high) - static_cast<std::uint64_t>(low); };
  while (gap() > 1) {
    const auto middle = static_cast<std::int64_t>(static_cast<std::uint64_t>(low) + gap() / 2);
    if (reached(middle)) {
      high = middle;
    } else {
      low = middle;
    }
  }
  return high;
}

// The text of label i: i x 1000 in 32-bit arithmetic.
std::int32_t TickLabelValue(std::int64_t i) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(i) * 1000u));
}

std::size_t DigitCount(std::int32_t value) {
  std::uint32_t magnitude = value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  std::size_t digits = 1;
  while (magnitude >= 10) {
    magnitude /= 10;
    ++digits;
  }
  return digits;
}

int LabelWidth(const TickLabelWidths& widths, std::int32_t value) {
  return (value < 0 ? widths.negative : widths.plain)[DigitCount(value)];
}

// The last label i in [first, before) wider than `width`, or first - 1.
//
// A digit more never makes a text narrower, so the wider labels are the
// non-negative values from some power of ten up and the negative ones from
// some power of ten down: as unsigned 32-bit numbers, one interval [low, high]
// about 2^31, at least 10^9 wide. Label i is i x 1000 modulo 2^32, so going
// back from a label outside the interval, the first label inside it is the
// one that steps just below `high`, which no step of 1000 can jump over.
std::int64_t LastWiderLabel(const TickLabelWidths& widths, std::int64_t first, std::int64_t before,
                            std::int64_t width) {
  constexpr std::uint64_t kHalf = std::uint64_t{1} << 31;
  constexpr std::uint64_t kMask = (std::uint64_t{1} << 32) - 1;
  if (before <= first) return first - 1;
  // The fewest digits whose text is wider than `width`, or 11 if none is.
  const auto fewest_wider = [&](const std::array<int, 11>& by_digits) {
    std::size_t digits = 1;
    while (digits <= 10 && by_digits[digits] <= width) ++digits;
    return digits;
  };
  const std::size_t plain_digits = fewest_wider(widths.plain);
  const std::size_t negative_digits = fewest_wider(widths.negative);
  const auto power_of_ten = [](std::size_t exponent) {
    std::uint64_t power = 1;
    for (std::size_t e = 0; e < exponent; ++e) power *= 10;
    return power;
  };
  std::uint64_t low = 0;
  std::uint64_t high = 0;
  if (plain_digits <= 10) {
    low = plain_digits == 1 ? 0 : power_of_ten(plain_digits - 1);
    high = kHalf - 1;
  }
  if (negative_digits <= 10) {
    if (plain_digits > 10) low = kHalf;
    high = (kMask + 1) - power_of_ten(negative_digits - 1);
  }
  if (plain_digits > 10 && negative_digits > 10) return first - 1;

  const std::int64_t i = before - 1;
  const std::uint64_t value = (static_cast<std::uint64_t>(i) * 1000u) & kMask;
  if (value >= low && value <= high) return i;
  const std::uint64_t distance = (value - high) & kMask;  // steps of 1000 down to `high`, rounded up
  const auto steps = static_cast<std::int64_t>((distance + 999) / 1000);
  return steps <= i - first ? i - steps : first - 1;
}

}  // namespace

void TakeViewParameters(TViewParameters& target, const QString& t1, const QString& t2, const QString& t3,
                        const QString& t4, QChar separator) {
  if (!t1.isEmpty()) target.XShift = StrToInt(t1);
  if (!t2.isEmpty()) target.XZoom = ToSingle(StrToFloat(t2, separator));
  if (!t3.isEmpty()) target.YShift = StrToInt(t3);
  if (!t4.isEmpty()) target.YZoom = ToSingle(StrToFloat(t4, separator));
}

TickLabelWidths MeasureTickLabelWidths(const std::function<int(const QString&)>& width_of) {
  TickLabelWidths widths;
  for (std::size_t digits = 1; digits <= 10; ++digits) {
    const QString number(static_cast<qsizetype>(digits), QLatin1Char('0'));
    widths.plain[digits] = width_of(number);
    widths.negative[digits] = width_of(QLatin1Char('-') + number);
  }
  return widths;
}

std::int64_t TickLabelLimit(int columns) { return std::max(columns, 0); }

PlotMapping::PlotMapping(const TViewParameters& parameters, int width, int height)
    : parameters_(parameters),
      width_(width),
      height_(height),
      x0_(static_cast<double>(std::int64_t{parameters.XShift} + 10)),
      y0_(static_cast<double>(std::int64_t{height} - 20 - parameters.YShift)),
      x_factor_(static_cast<double>(parameters.XZoom)),
      y_factor_(static_cast<double>(parameters.YZoom)) {}

std::int64_t PlotMapping::ChannelAt(int x) const {
  constexpr std::int64_t kBound = std::int64_t{1} << 62;
  // MapX is monotonic in the channel (truncation and rounding keep order).
  if (x_factor_ > 0.0) return FirstReached(-kBound, kBound, [&](std::int64_t k) { return MapX(k) >= x; });
  if (x_factor_ < 0.0) return FirstReached(-kBound, kBound, [&](std::int64_t k) { return MapX(k) <= x; });
  return 0;
}

std::int32_t PlotMapping::CountAt(int y) const {
  constexpr std::int64_t kLow = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kHigh = std::numeric_limits<std::int32_t>::max();
  const auto count = [](std::int64_t v) { return static_cast<std::int32_t>(v); };
  // The largest count whose row has not passed y is one below the first that has.
  std::int64_t first_past = 0;
  if (y_factor_ > 0.0) {
    if (MapY(count(kHigh)) >= y) return count(kHigh);
    first_past = FirstReached(kLow, kHigh, [&](std::int64_t v) { return MapY(count(v)) < y; });
  } else if (y_factor_ < 0.0) {
    if (MapY(count(kHigh)) <= y) return count(kHigh);
    first_past = FirstReached(kLow, kHigh, [&](std::int64_t v) { return MapY(count(v)) > y; });
  } else {
    return 0;
  }
  return count(std::max(first_past - 1, kLow));
}

// MapX is monotonic in the channel, so one channel on each side of a column
// edge settles it. A first guess from the real-valued edge is usually right;
// galloping and bisection from it need nothing but the monotony.
std::int64_t PlotMapping::NextColumnChannel(std::int64_t channel) const {
  const std::int32_t column = MapX(channel);
  const auto same = [this, column](std::int64_t k) { return MapX(k) == column; };
  if (channel >= kLastChannel || same(kLastChannel)) return kNoChannel;
  const double edge = static_cast<double>(column) + XDirection();
  const double estimate = (edge - x0_) / (x_factor_ * kChannelsPerPixel);
  std::int64_t lo = channel;       // in the column
  std::int64_t hi = kLastChannel;  // beyond it
  if (estimate > static_cast<double>(channel) && estimate < static_cast<double>(kLastChannel)) {
    const auto guess = std::max(channel + 1, static_cast<std::int64_t>(std::ceil(estimate)));
    if (same(guess)) {
      lo = guess;
      for (std::int64_t step = std::max<std::int64_t>(guess - channel, 1);; step *= 2) {
        hi = lo <= kLastChannel - step ? lo + step : kLastChannel;
        if (!same(hi)) break;
        lo = hi;
      }
    } else {
      if (same(guess - 1)) return guess;
      hi = guess;
    }
  }
  while (hi - lo > 1) {
    const std::int64_t middle = lo + (hi - lo) / 2;
    (same(middle) ? lo : hi) = middle;
  }
  return hi;
}

QPoint PlotMapping::CurveStart() const {
  return {Saturate(std::int64_t{parameters_.XShift} + 10), Saturate(std::int64_t{height_} - 50 - parameters_.YShift)};
}

std::vector<TickLabel> PlotMapping::TickLabels(const TickLabelWidths& widths, int columns) const {
  const double span = static_cast<double>(std::int64_t{width_} - parameters_.XShift);
  const double per_label = x_factor_ * 100.0;
  if (per_label == 0.0 && span != 0.0) {
    throw PlatformError(QString::fromLatin1(messages::kFloatDivisionByZero));
  }
  // Labels i = 0, 1, ... while i <= bound; 0 / 0 gives NaN, and no label passes.
  const double bound = span / per_label + 1.0;
  if (!(bound >= 0.0) || columns <= 0) return {};
  constexpr std::int64_t kMostLabels = std::int64_t{1} << 62;  // far beyond any visible one
  const std::int64_t last = bound >= static_cast<double>(kMostLabels) ? kMostLabels : static_cast<std::int64_t>(bound);
  const int top = TruncSaturated(static_cast<double>(height_) - 18.0 - parameters_.YShift);
  const double step = (kChannelsPerPixel * x_factor_) * 1000.0;
  const int widest = std::max(*std::max_element(widths.plain.begin(), widths.plain.end()),
                              *std::max_element(widths.negative.begin(), widths.negative.end()));

  // The label columns run monotonically with i, to the right for a positive
  // zoom and to the left for a negative one; `key` makes them ascend either way.
  const std::int64_t direction = step > 0.0 ? 1 : -1;
  const auto key = [&](std::int64_t i) { return direction * TruncSaturated(step * static_cast<double>(i) + x0_); };
  // A label further left than the widest label's width cannot reach column 0.
  const std::int64_t first_column = -std::int64_t{widest};
  const std::int64_t last_column = std::int64_t{columns} - 1;
  const std::int64_t key_low = direction > 0 ? first_column : -last_column;
  const std::int64_t key_high = direction > 0 ? last_column : -first_column;
  // The largest i in [from, last] with key(i) <= limit, or from - 1 if none.
  const auto last_at_most = [&](std::int64_t from, std::int64_t limit) {
    std::int64_t low = from - 1;  // key(low) <= limit, or low before the range
    std::int64_t high = last + 1;
    while (high - low > 1) {
      const std::int64_t middle = low + (high - low) / 2;
      if (key(middle) <= limit) {
        low = middle;
      } else {
        high = middle;
      }
    }
    return low;
  };

  // The labels that can reach the picture, as runs of labels sharing a column:
  // at most one run per column from first_column to last_column.
  struct Run {
    std::int64_t column;
    std::int64_t first;
    std::int64_t last;
  };
  std::vector<Run> runs;
  for (std::int64_t i = last_at_most(0, key_low - 1) + 1; i <= last;) {
    const std::int64_t column_key = key(i);
    if (column_key > key_high) break;
    const std::int64_t run_last = last_at_most(i, column_key);
    runs.push_back({direction * column_key, i, run_last});
    i = run_last + 1;
  }

  // Going back from the last label drawn, a label shows if its box reaches a
  // column of the picture that no later label's box covers. `covered` holds
  // the boxes of the labels kept so far (later ones), merged: start -> end.
  std::map<std::int64_t, std::int64_t> covered;
  const auto first_uncovered = [&](std::int64_t column) {
    auto after = covered.upper_bound(column);
    if (after == covered.begin()) return column;
    const std::int64_t end = std::prev(after)->second;
    return end > column ? end : column;
  };
  const auto cover = [&](std::int64_t start, std::int64_t end) {
    auto it = covered.upper_bound(start);
    if (it != covered.begin() && std::prev(it)->second >= start) --it;
    while (it != covered.end() && it->first <= end) {
      start = std::min(start, it->first);
      end = std::max(end, it->second);
      it = covered.erase(it);
    }
    covered.emplace(start, end);
  };

  std::vector<TickLabel> labels;
  for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
    std::int64_t before = run->last + 1;  // labels of the run before this one are left to look at
    for (;;) {
      // Columns from `from` on are covered up to `uncovered`; a label of this
      // run shows exactly when its box reaches past it, inside the picture.
      const std::int64_t from = std::max<std::int64_t>(run->column, 0);
      const std::int64_t uncovered = first_uncovered(from);
      if (uncovered > last_column) break;
      const std::int64_t i = LastWiderLabel(widths, run->first, before, uncovered - run->column);
      if (i < run->first) break;
      const std::int32_t value = TickLabelValue(i);
      labels.push_back({QString::number(value), QPoint(static_cast<int>(run->column), top)});
      cover(run->column, run->column + LabelWidth(widths, value));
      before = i;
    }
  }
  std::reverse(labels.begin(), labels.end());
  return labels;
}

QPoint PlotMapping::LegendSlot(std::int32_t n) const {
  const std::int32_t divisor = Wrap(std::int64_t{height_} - 100);
  if (divisor == 0) throw PlatformError(QString::fromLatin1(messages::kDivisionByZero));
  const std::int32_t offset = Wrap(std::int64_t{15} * n);
  // Truncating division; INT_MIN / -1 (the one overflow) wraps as 32-bit arithmetic does.
  const std::int32_t q = (divisor == -1) ? Wrap(-std::int64_t{offset}) : offset / divisor;
  const std::int32_t r = (divisor == -1) ? 0 : offset % divisor;
  return {Saturate(200 + std::int64_t{150} * q), Saturate(25 + std::int64_t{r})};
}

TReadoutScale ReadoutScaleOf(const TViewParameters& parameters) {
  return {parameters.XShift, parameters.YShift, TruncSaturated(static_cast<double>(parameters.XZoom)),
          TruncSaturated(static_cast<double>(parameters.YZoom))};
}

Readout ReadoutAt(const TReadoutScale& scale, int height, int x, int y) {
  if (scale.YZoomWhole == 0) throw PlatformError(QString::fromLatin1(messages::kDivisionByZero));
  Readout readout;
  const std::int32_t per_pixel = 140 / scale.YZoomWhole;
  const std::int32_t rows = Wrap(std::int64_t{height} - 20 - scale.YShift - y);
  readout.electrons = Wrap(std::int64_t{per_pixel} * rows);
  // With a whole zoom of 0 the energy is a division by zero (0 / 0 at the origin column too).
  if (scale.XZoomWhole == 0) throw PlatformError(QString::fromLatin1(messages::kFloatDivisionByZero));
  const double energy = static_cast<double>(std::int64_t{x} - scale.XShift - 10) * 11.5 / scale.XZoomWhole;
  readout.energy = static_cast<std::int64_t>(energy);  // |energy| < 2^37: always representable
  return readout;
}

QString ReadoutText(const Readout& readout) {
  return QCoreApplication::translate("qkt::PointerStatus", "能量：") + QString::number(readout.energy) +
         QCoreApplication::translate("qkt::PointerStatus", "  电子数：") + QString::number(readout.electrons);
}

}  // namespace qkt
