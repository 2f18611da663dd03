#pragma once
// The count axis as a pair of mappings, linear or logarithmic: a count to its
// row and a row back to the count the readout shows; and the channel axis at
// real channels, so that ticks between two channels and the channel under a
// column come from the same arithmetic as MapX.
//
// Labels, readouts, gestures and the fit to the data use these pairs and no
// formula of their own. The linear pair is MapY and CountAt of PlotMapping,
// so a picture with the logarithmic axis off is the picture of today.

#include <cstdint>
#include <utility>

#include "plot/axes/view_parameters.h"

namespace qkt {

enum class CountAxis { Linear, Log };

// The count axis a view draws with.
inline CountAxis CountAxisOf(const TViewParameters& view) { return view.YLog ? CountAxis::Log : CountAxis::Linear; }

class CountScale {
 public:
  CountScale(const PlotMapping& mapping, CountAxis axis);

  CountAxis Axis() const { return axis_; }
  const PlotMapping& Mapping() const { return mapping_; }

  // Linear: MapY(count). Log: trunc(Y0 - (log10(max(v, 1)) x 100) x YZoom),
  // so a decade is 100 x YZoom rows and counts of 1 and below lie on the
  // baseline Y0. Monotonic in the count, like MapY.
  std::int32_t Row(std::int32_t count) const {
    return axis_ == CountAxis::Linear ? mapping_.MapY(count) : LogRow(count);
  }
  // The same formula for a real count (ticks at counts beyond the 32-bit
  // range); equal to Row for every 32-bit count.
  std::int32_t RowOfValue(double value) const;
  // The rows of a column's least and greatest count, in that order. The
  // mapping being monotonic, every count of the column lies between them:
  // a column costs two logarithms however many counts it holds.
  std::pair<std::int32_t, std::int32_t> RowsOfExtremes(std::int32_t least, std::int32_t greatest) const {
    return {Row(least), Row(greatest)};
  }

  // The count the readout shows at row y. Linear: PlotMapping::CountAt (the
  // largest count drawn at row y, at the real zoom). Log:
  // trunc(10^((Y0 - y) / (100 x YZoom))), which is 0 below the baseline (and
  // wherever the exponent is negative); 0 for a zoom of 0; saturated at the
  // 32-bit range's end. Never an error, whatever the zoom.
  std::int32_t CountAt(int y) const;

  // Rows per decade on the log axis: 100 x |YZoom|.
  double DecadeHeight() const;

 private:
  std::int32_t LogRow(std::int32_t count) const;

  PlotMapping mapping_;
  CountAxis axis_;
  double y0_;
  double y_factor_;  // YZoom widened
};

// The column of a real channel: trunc(X0 + (ch x XZoom) x (1 / 11.5)), the
// formula of MapX, so MapX(k) == ColumnOfChannel(mapping, k) for every channel k.
std::int32_t ColumnOfChannel(const PlotMapping& mapping, double channel);
// The real channel at the left edge of column x, the inverse of that formula
// before truncation; NaN for a zoom of 0.
double ChannelAtEdge(const PlotMapping& mapping, double x);

// What a readout shows at pointer position (x, y) when a new axis feature is
// on: the channel from the exact inverse of MapX at the real zoom
// (PlotMapping::ChannelAt) and the count from the scale's inverse.
struct AxisReadout {
  std::int64_t channel = 0;
  std::int32_t count = 0;
};
AxisReadout AxisReadoutAt(const CountScale& scale, int x, int y);

}  // namespace qkt
