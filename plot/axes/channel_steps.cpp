#include "plot/axes/channel_steps.h"

#include <limits>

namespace qkt {

std::vector<QPoint> StepPoints(const CountScale& scale, std::int64_t first_channel,
                               std::span<const std::int32_t> counts) {
  const PlotMapping& mapping = scale.Mapping();
  std::vector<QPoint> points;
  points.reserve(counts.size() * 2);
  std::int32_t column = mapping.MapX(first_channel);
  for (std::size_t i = 0; i < counts.size(); ++i) {
    const std::int32_t row = scale.Row(counts[i]);
    const std::int32_t next = mapping.MapX(first_channel + static_cast<std::int64_t>(i) + 1);
    points.emplace_back(column, row);
    points.emplace_back(next, row);
    column = next;
  }
  return points;
}

std::vector<StepSegment> SegmentsFrom(QPoint pen, std::span<const QPoint> points) {
  std::vector<StepSegment> segments;
  segments.reserve(points.size());
  for (const QPoint& point : points) {
    segments.push_back({pen, point});
    pen = point;
  }
  return segments;
}

std::int64_t StepChannelAt(const PlotMapping& mapping, int x) {
  switch (mapping.XDirection()) {
    case 1:  // the first channel past column x, less one
      return x == std::numeric_limits<int>::max() ? PlotMapping::kLastChannel : mapping.ChannelAt(x + 1) - 1;
    case -1:
      return x == std::numeric_limits<int>::min() ? PlotMapping::kLastChannel : mapping.ChannelAt(x - 1) - 1;
    default:
      return 0;
  }
}

}  // namespace qkt
