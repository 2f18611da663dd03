#pragma once
// The pixels that a polyline of LineTo calls paints, gathered into runs of
// rows per column instead of painted segment by segment. A long spectrum
// seen whole puts thousands of short vertical segments into each pixel
// column, which LineTo would paint over and over; here they become one run of
// rows, painted once.
//
// The pixels are exactly those of the segments: each segment's own pixels,
// its end point left out, clipped to the picture. A curve is one colour, so
// the order in which its own pixels are painted does not matter; what matters
// is that they are the same set, and that a curve is painted whole before
// whatever is drawn after it. Needs no Qt, so a curve's runs can be worked out
// on a thread that does not paint.
//
// Why one run per column: with x monotonic along the curve (as a spectrum's
// channels are), the points that share a column come one after another, and
// the segments between them chain end to start. The rows they paint are the
// span of those points, except that the curve's very last point stays
// unpainted when no other segment covers it; the segments entering and
// leaving the column add rows next to the first and the last point. Any other
// polyline is still drawn exactly: a run that does not touch the open one is
// simply handed over as a run of its own.

#include <cstdint>
#include <functional>
#include <limits>

namespace qkt {

class CurveRaster {
 public:
  // Receives one run: rows top..bottom (top <= bottom) of column x, all inside the picture.
  using RunSink = std::function<void(int x, int top, int bottom)>;

  // A picture of `width` x `height` pixels (nothing is handed over when either is 0 or less).
  CurveRaster(int width, int height, RunSink sink);

  // Sets the pen position; the segments drawn so far keep their pixels.
  void MoveTo(int x, int y);
  // The segment from the pen position to (x, y) with PlotSurface::LineTo's
  // pixels: (x, y) itself is not painted, and becomes the pen position.
  void LineTo(int x, int y);
  // LineTo to each point of a run of points in the pen's column, in summary:
  // `last` is the row of the run's last point, and [lo, hi] the span of rows
  // of its points before the trailing stretch of points on row `last` (empty,
  // lo > hi, when every point of the run lies on that row).
  void ContinueInColumn(std::int64_t lo, std::int64_t hi, int last);
  // Hands over the runs still held; call once the curve is complete.
  void Finish();

  int PenX() const { return pen_x_; }
  int PenY() const { return pen_y_; }
  // Whether column x lies inside the picture.
  bool ColumnInside(std::int64_t x) const { return x >= 0 && x < width_; }

 private:
  static constexpr std::int64_t kNone = std::numeric_limits<std::int64_t>::max();

  // The pen leaves its column along a segment: the rows its points painted,
  // and its last point, which that segment paints first.
  void LeaveColumn();
  // The pen stops (MoveTo, the curve's end): its last point stays unpainted
  // unless the column's other segments cover it.
  void StopInColumn();
  void ResetColumn() {
    left_lo_ = kNone;
    left_hi_ = -kNone;
  }
  // The pixels of a segment between two columns, column by column in the
  // order of travel.
  void Slanted(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1);
  // Adds rows lo..hi (unclipped) of column x: merged into the open run when
  // it touches it, otherwise the open run is handed over and this one opens.
  void AddRun(std::int64_t x, std::int64_t lo, std::int64_t hi);
  void HandOver();

  int width_;
  int height_;
  RunSink sink_;
  int pen_x_ = 0;
  int pen_y_ = 0;
  // The span of rows of the points in the pen's column, since the pen came
  // into it, that a later point on another row followed (so their segments
  // painted them); empty (left_lo_ > left_hi_) when there are none.
  std::int64_t left_lo_ = kNone;
  std::int64_t left_hi_ = -kNone;
  // The open run: rows open_lo_..open_hi_ (unclipped) of column open_x_.
  bool open_ = false;
  std::int64_t open_x_ = 0;
  std::int64_t open_lo_ = 0;
  std::int64_t open_hi_ = 0;
};

}  // namespace qkt
