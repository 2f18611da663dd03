#include "plot/axes/axis_mapping.h"

#include <cmath>
#include <limits>

#include "platform/number_conversion.h"

namespace qkt {

CountScale::CountScale(const PlotMapping& mapping, CountAxis axis)
    : mapping_(mapping),
      axis_(axis),
      y0_(static_cast<double>(std::int64_t{mapping.Height()} - 20 - mapping.Parameters().YShift)),
      y_factor_(static_cast<double>(mapping.Parameters().YZoom)) {}

std::int32_t CountScale::LogRow(std::int32_t count) const {
  const double decades = count > 1 ? std::log10(static_cast<double>(count)) : 0.0;
  return TruncSaturated(y0_ - (decades * 100.0) * y_factor_);
}

std::int32_t CountScale::RowOfValue(double value) const {
  if (axis_ == CountAxis::Linear) return TruncSaturated(y0_ - (value * y_factor_) * kCountsPerPixel);
  const double decades = value > 1.0 ? std::log10(value) : 0.0;
  return TruncSaturated(y0_ - (decades * 100.0) * y_factor_);
}

std::int32_t CountScale::CountAt(int y) const {
  if (axis_ == CountAxis::Linear) return mapping_.CountAt(y);
  if (y_factor_ == 0.0) return 0;
  const double exponent = (y0_ - static_cast<double>(y)) / (100.0 * y_factor_);
  // 10^exponent is below 1, and truncates to 0, for every negative exponent.
  return TruncSaturated(std::pow(10.0, exponent));
}

double CountScale::DecadeHeight() const { return 100.0 * std::fabs(y_factor_); }

std::int32_t ColumnOfChannel(const PlotMapping& mapping, double channel) {
  const double x0 = static_cast<double>(std::int64_t{mapping.Parameters().XShift} + 10);
  return TruncSaturated(x0 + (channel * static_cast<double>(mapping.Parameters().XZoom)) * kChannelsPerPixel);
}

double ChannelAtEdge(const PlotMapping& mapping, double x) {
  const double zoom = static_cast<double>(mapping.Parameters().XZoom);
  if (zoom == 0.0) return std::numeric_limits<double>::quiet_NaN();
  const double x0 = static_cast<double>(std::int64_t{mapping.Parameters().XShift} + 10);
  return (x - x0) * 11.5 / zoom;
}

AxisReadout AxisReadoutAt(const CountScale& scale, int x, int y) {
  return {scale.Mapping().ChannelAt(x), scale.CountAt(y)};
}

}  // namespace qkt
