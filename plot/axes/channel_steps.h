#pragma once
// Counts drawn as the channels they are: where a channel is wider than 3
// pixels, each count as a horizontal step across its channel's width (from
// its own column to the next channel's), the steps joined by vertical lines.
// The steps form one polyline from the curve's start, so LineTo's exact
// pixels (or CurveRaster's, which are the same) draw them, and a curve that
// grows goes on from its last point as before.

#include <QPoint>
#include <cstdint>
#include <span>
#include <vector>

#include "plot/axes/axis_mapping.h"
#include "plot/axes/view_parameters.h"

namespace qkt {

// X放大 above which a channel is wider than 3 pixels (11.5 channels to a pixel at zoom 1).
inline constexpr double kStepZoom = 34.5;

// Whether the counts may be drawn as steps at this view.
inline bool StepsApply(const TViewParameters& view) { return static_cast<double>(view.XZoom) > kStepZoom; }
// Whether the counts are drawn as steps: asked for, and wide enough.
inline bool DrawsSteps(const TViewParameters& view) { return view.Steps && StepsApply(view); }

// The polyline points of the counts of channels first_channel,
// first_channel + 1, ...: for channel k with count v, (MapX(k), row of v)
// then (MapX(k + 1), row of v). LineTo through them from the pen (the curve
// start, or the last point of the channels before) draws the steps; the
// segment to the first point is the one the curve has today.
std::vector<QPoint> StepPoints(const CountScale& scale, std::int64_t first_channel,
                               std::span<const std::int32_t> counts);

struct StepSegment {
  QPoint from;
  QPoint to;
  friend bool operator==(const StepSegment&, const StepSegment&) = default;
};

// The segments LineTo draws from `pen` through `points`, in order.
std::vector<StepSegment> SegmentsFrom(QPoint pen, std::span<const QPoint> points);

// The channel whose step covers column x: the last channel k with MapX(k) <= x
// (>= x for a negative zoom); negative before the origin column, where no
// channel is drawn; 0 for a zoom of 0.
std::int64_t StepChannelAt(const PlotMapping& mapping, int x);

}  // namespace qkt
