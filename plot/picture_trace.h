#pragma once
// What a plot picture shows, kept beside it while it is drawn, so that the
// plot window can tell what lies under the pointer without reading any file
// again: the mapping of the picture's last frame and, for each curve, which
// rows it painted in each column of the bitmap. A curve's record is one row
// span per column it reached (at most the bitmap's width), filled as its
// lines are drawn, by the surface's own pixel rule.

#include <QString>
#include <algorithm>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "view_parameters.h"

namespace qkt {

class PlotSurface;

// The rows top..bottom that a curve painted in one column; none if top > bottom.
struct RowSpan {
  std::int32_t top = 1;
  std::int32_t bottom = 0;
  bool Empty() const { return top > bottom; }
  friend bool operator==(const RowSpan&, const RowSpan&) = default;
};

// One curve of a picture: its file and the pixels its lines painted.
class CurveTrace {
 public:
  explicit CurveTrace(QString path) : path_(std::move(path)) {}

  const QString& Path() const { return path_; }

  // Notes the pixels that PlotSurface::LineTo from (x0, y0) to (x1, y1) paints
  // on a bitmap of `width` x `height`: (x1, y1) itself is not painted, and
  // pixels outside the bitmap are not kept.
  void AddLine(int x0, int y0, int x1, int y1, int width, int height) {
    // Most lines of a long spectrum paint nothing (they end where they start)
    // or run up or down the column the last ones did: they only widen the span at hand.
    if (x0 == x1) {
      if (y0 == y1) return;
      if (x0 == open_column_) {
        const int last = y1 > y0 ? y1 - 1 : y1 + 1;  // the rows y0 .. last
        const int top = std::max(std::min(y0, last), 0);
        const int bottom = std::min(std::max(y0, last), height - 1);
        if (top <= bottom) open_ = {std::min(open_.top, top), std::max(open_.bottom, bottom)};
        return;
      }
    }
    AddAnyLine(x0, y0, x1, y1, width, height);
  }

  // The rows painted in column x.
  RowSpan Column(int x) const;

  // The squared distance between the centres of pixel (x, y) and the nearest
  // painted pixel, if that is at most `radius` pixels away.
  std::optional<std::int64_t> DistanceSquared(int x, int y, int radius) const;

 private:
  void AddAnyLine(int x0, int y0, int x1, int y1, int width, int height);
  void Cover(std::int64_t column, std::int64_t top, std::int64_t bottom);
  template <class Wide>
  void AddSteepLine(std::int64_t x0, std::int64_t y0, std::int64_t a, std::int64_t b, int x_step, int y_step,
                    int width, int height);

  QString path_;
  std::int64_t first_column_ = 0;  // the column of spans_.front()
  std::deque<RowSpan> spans_;      // a deque: a curve drawn leftward grows at the front
  // The column last covered and its rows, kept apart until another column is
  // covered (Column() reads both); none before the first.
  static constexpr std::int64_t kNoColumn = std::int64_t{1} << 40;  // beyond any bitmap
  std::int64_t open_column_ = kNoColumn;
  RowSpan open_;
};

// The distance within which the pointer is over a curve.
inline constexpr int kCurveHitRadius = 3;

// The record of the picture last drawn on. Blanking a surface, drawing a
// frame or a file on one keep it up to date (plot_rendering.cpp); drawing on
// another surface starts it afresh for that one.
class PictureTrace {
 public:
  // Whether the record is that of `surface`.
  bool Follows(const PlotSurface& surface) const { return surface_ == &surface; }

  // The surface was blanked: no frame, no curves.
  void Blanked(const PlotSurface& surface);
  // A frame was drawn with `mapping`: the mapping the picture's positions follow from now on.
  void FrameDrawn(const PlotSurface& surface, const PlotMapping& mapping);
  // A file is being drawn as the next curve; its lines go to the record returned.
  CurveTrace& CurveStarted(const PlotSurface& surface, const QString& path);

  // The mapping of the last frame, if the picture has one since it was blanked.
  const std::optional<PlotMapping>& Frame() const { return frame_; }
  const std::vector<CurveTrace>& Curves() const { return curves_; }

  // The path of the curve nearest to pixel (x, y) within `radius` pixels (the
  // one drawn last of equally near ones: it lies on top), or an empty text.
  QString CurveNear(int x, int y, int radius = kCurveHitRadius) const;

 private:
  void Follow(const PlotSurface& surface);

  const PlotSurface* surface_ = nullptr;  // compared only, never used
  std::optional<PlotMapping> frame_;
  std::vector<CurveTrace> curves_;
};

// The status line's text for the pointer over pixel (x, y) of the picture:
// the channel and the count there by the picture's own mapping, as the
// readout writes them, and the file name of the curve within
// kCurveHitRadius pixels; empty when the picture has no frame.
QString PointerStatusText(const PictureTrace& trace, int x, int y);

}  // namespace qkt
