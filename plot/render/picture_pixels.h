#pragma once
// What a plot picture shows, kept beside it while it is drawn, so that the
// plot window can tell what lies under the pointer without reading any file
// again: the mapping of the picture's last frame and, for each curve, which
// rows it painted in each column of the picture, and the count of the
// channel that opens each column it reached (which the status line shows for
// the curve under the pointer). A curve's record is one row
// span per column it reached (at most the picture's width), filled from the
// runs that the curve's raster paints.

#include <QString>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <vector>

#include "plot/axes/view_parameters.h"

namespace qkt {

class PlotSurface;

// The rows top..bottom that a curve painted in one column; none if top > bottom.
struct RowSpan {
  std::int32_t top = 1;
  std::int32_t bottom = 0;
  bool Empty() const { return top > bottom; }
  friend bool operator==(const RowSpan&, const RowSpan&) = default;
};

// One curve of a picture: its file and the pixels it painted.
class CurvePixels {
 public:
  explicit CurvePixels(QString path) : path_(std::move(path)) {}

  const QString& Path() const { return path_; }

  // Notes that rows top..bottom (top <= bottom) of column x were painted.
  void AddRun(int x, int top, int bottom);

  // The rows painted in column x.
  RowSpan Column(int x) const;

  // Notes the count of `channel`, which opens a column of the picture.
  void AddCount(std::int64_t channel, std::int32_t count) { counts_[channel] = count; }
  // The count of `channel` if it opens a column the curve reached.
  std::optional<std::int32_t> CountOf(std::int64_t channel) const;

  // The squared distance between the centres of pixel (x, y) and the nearest
  // painted pixel, if that is at most `radius` pixels away.
  std::optional<std::int64_t> DistanceSquared(int x, int y, int radius) const;

 private:
  QString path_;
  std::int64_t first_column_ = 0;                // the column of spans_.front()
  std::deque<RowSpan> spans_;                    // a deque: a curve drawn leftward grows at the front
  std::map<std::int64_t, std::int32_t> counts_;  // at most one a column of the picture
};

// The distance within which the pointer is over a curve.
inline constexpr int kCurveHitRadius = 3;

// The record of the picture last drawn on. Blanking a surface, drawing a
// frame or a file on one keep it up to date (plot_rendering.cpp); drawing on
// another surface starts it afresh for that one.
class PicturePixels {
 public:
  // Whether the record is that of `surface`.
  bool Follows(const PlotSurface& surface) const { return surface_ == &surface; }

  // The surface was blanked: no frame, no curves.
  void Blanked(const PlotSurface& surface);
  // A frame was drawn with `mapping`: the mapping the picture's positions follow from now on.
  void FrameDrawn(const PlotSurface& surface, const PlotMapping& mapping);
  // A file is being drawn as the next curve; its runs go to the record returned.
  CurvePixels& CurveStarted(const PlotSurface& surface, const QString& path);
  // The last curve, of the file at `path`, is drawn on (live view's appended
  // counts); its runs go to its record, or to a new one if it has none.
  CurvePixels& CurveContinued(const PlotSurface& surface, const QString& path);

  // The mapping of the last frame, if the picture has one since it was blanked.
  const std::optional<PlotMapping>& Frame() const { return frame_; }
  const std::vector<CurvePixels>& Curves() const { return curves_; }

  // With file names in the legend: the widest line written so far in each of
  // the legend's columns (0, 1, ...), so that a later column starts past it.
  const std::vector<int>& LegendWidths() const { return legend_widths_; }
  void LegendLineWritten(const PlotSurface& surface, std::int64_t column, int width);
  // With file names in the legend: where, from the first column's left edge,
  // its lines' header numbers start and the caption stands, as the frame set
  // it for this picture (0: right after each name); nothing until then.
  const std::optional<int>& LegendNumbers() const { return legend_numbers_; }
  void LegendNumbersSet(const PlotSurface& surface, int offset);

  // The path of the curve nearest to pixel (x, y) within `radius` pixels (the
  // one drawn last of equally near ones: it lies on top), or an empty text.
  QString CurveNear(int x, int y, int radius = kCurveHitRadius) const;
  // The record of that curve, or nullptr.
  const CurvePixels* CurveRecordNear(int x, int y, int radius = kCurveHitRadius) const;

 private:
  void Follow(const PlotSurface& surface);

  const PlotSurface* surface_ = nullptr;  // compared only, never used
  std::optional<PlotMapping> frame_;
  std::vector<CurvePixels> curves_;
  std::vector<int> legend_widths_;
  std::optional<int> legend_numbers_;
};

// The status line's text for the pointer over pixel (x, y) of the picture:
// the channel and the count there by the picture's own mapping, as the
// readout writes them, and the file name of the curve within
// kCurveHitRadius pixels with that file's count at channel ChannelAt(x)
// (when the curve reached it); empty when the picture has no frame. On the
// logarithmic count axis or with a `calibration`, the channel and count part
// reads as the click readout does then (AxisReadoutTextAt).
struct Calibration;
QString PointerStatusText(const PicturePixels& record, int x, int y, const Calibration* calibration = nullptr,
                          const std::map<QString, double>* shifts = nullptr);

}  // namespace qkt
