#include "view_parameters.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

}  // namespace

void TakeViewParameters(TViewParameters& target, const QString& t1, const QString& t2, const QString& t3,
                        const QString& t4) {
  if (!t1.isEmpty()) target.XShift = StrToInt(t1);
  if (!t2.isEmpty()) target.XZoom = ToSingle(StrToFloat(t2));
  if (!t3.isEmpty()) target.YShift = StrToInt(t3);
  if (!t4.isEmpty()) target.YZoom = ToSingle(StrToFloat(t4));
}

std::int64_t TickLabelLimit(int width) { return std::int64_t{std::max(width, 0)} + kTickLabelMargin; }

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

QPoint PlotMapping::CurveStart() const {
  return {Saturate(std::int64_t{parameters_.XShift} + 10),
          Saturate(std::int64_t{height_} - 50 - parameters_.YShift)};
}

std::vector<TickLabel> PlotMapping::TickLabels() const {
  const double span = static_cast<double>(std::int64_t{width_} - parameters_.XShift);
  const double per_label = x_factor_ * 100.0;
  if (per_label == 0.0 && span != 0.0) {
    throw PlatformError(QString::fromLatin1(messages::kFloatDivisionByZero));
  }
  // Labels i = 0, 1, ... while i <= bound; 0 / 0 gives NaN, and no label passes.
  const double bound = span / per_label + 1.0;
  if (!(bound >= 0.0)) return {};
  constexpr std::int64_t kMostLabels = std::int64_t{1} << 62;  // far beyond any visible one
  const std::int64_t last = bound >= static_cast<double>(kMostLabels) ? kMostLabels : static_cast<std::int64_t>(bound);
  const int top = TruncSaturated(static_cast<double>(height_) - 18.0 - parameters_.YShift);
  const double step = (kChannelsPerPixel * x_factor_) * 1000.0;

  // The label columns run monotonically with i, to the right for a positive
  // zoom and to the left for a negative one; `key` makes them ascend either way.
  const std::int64_t direction = step > 0.0 ? 1 : -1;
  const auto key = [&](std::int64_t i) {
    return direction * TruncSaturated(step * static_cast<double>(i) + x0_);
  };
  const std::int64_t first_column = -kTickLabelMargin;
  const std::int64_t last_column = std::int64_t{width_} - 1;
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

  std::vector<TickLabel> labels;
  for (std::int64_t i = last_at_most(0, key_low - 1) + 1; i <= last;) {
    const std::int64_t column_key = key(i);
    if (column_key > key_high) break;
    const std::int64_t shown = last_at_most(i, column_key);  // the last label at this column
    const auto value = static_cast<std::uint32_t>(static_cast<std::uint64_t>(shown) * 1000u);
    labels.push_back({QString::number(static_cast<std::int32_t>(value)),
                      QPoint(static_cast<int>(direction * column_key), top)});
    i = shown + 1;
  }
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
  return QStringLiteral("能量：") + QString::number(readout.energy) + QStringLiteral("  电子数：") +
         QString::number(readout.electrons);
}

}  // namespace qkt
