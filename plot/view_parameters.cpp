#include "view_parameters.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/errors.h"
#include "platform/number_conversion.h"

namespace qkt {

TViewParameters ViewParameters;

namespace {

constexpr double kChannelsPerPixel = 1.0 / 11.5;
constexpr double kCountsPerPixel = 1.0 / 140.0;

std::int32_t Saturate(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

// Two's-complement wrap-around of 32-bit integer arithmetic.
std::int32_t Wrap(std::int64_t value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }

}  // namespace

void TakeViewParameters(TViewParameters& target, const QString& t1, const QString& t2, const QString& t3,
                        const QString& t4) {
  if (!t1.isEmpty()) target.XShift = StrToInt(t1);
  if (!t2.isEmpty()) target.XZoom = ToSingle(StrToFloat(t2));
  if (!t3.isEmpty()) target.YShift = StrToInt(t3);
  if (!t4.isEmpty()) target.YZoom = ToSingle(StrToFloat(t4));
}

std::int64_t TickLabelLimit(int width) { return std::int64_t{std::max(width, 0)} + 2; }

PlotMapping::PlotMapping(const TViewParameters& parameters, int width, int height)
    : parameters_(parameters),
      width_(width),
      height_(height),
      x0_(static_cast<double>(std::int64_t{parameters.XShift} + 10)),
      y0_(static_cast<double>(std::int64_t{height} - 20 - parameters.YShift)),
      x_factor_(static_cast<double>(parameters.XZoom)),
      y_factor_(static_cast<double>(parameters.YZoom)) {}

std::int32_t PlotMapping::MapX(std::int64_t channel) const {
  return TruncSaturated(x0_ + (static_cast<double>(channel) * x_factor_) * kChannelsPerPixel);
}

std::int32_t PlotMapping::MapY(std::int32_t count) const {
  return TruncSaturated(y0_ - (static_cast<double>(count) * y_factor_) * kCountsPerPixel);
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
  // 0 / 0 gives NaN, and no label passes the comparison.
  const double bound = span / per_label + 1.0;
  const int top = TruncSaturated(static_cast<double>(height_) - 18.0 - parameters_.YShift);
  const double step = (kChannelsPerPixel * x_factor_) * 1000.0;
  std::vector<TickLabel> labels;
  const std::int64_t limit = TickLabelLimit(width_);
  for (std::int64_t i = 0; i < limit && static_cast<double>(i) <= bound; ++i) {
    const double left = step * static_cast<double>(i) + x0_;
    labels.push_back({QString::number(Wrap(i * 1000)), QPoint(TruncSaturated(left), top)});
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
