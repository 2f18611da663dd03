#pragma once
// Pictures as vectors (SVG, PDF) drawn from the very drawing calls that make
// the raster picture: a VectorPicture is a SurfaceRecorder, so whatever a
// plot surface draws while it is attached is drawn again on a vector device,
// in the same order. Fills and text boxes are rectangles, text stays text,
// and a curve's column runs become polylines through pixel centres with a
// 1-pixel cosmetic pen: per column the run's entry, its extremes and its
// exit, so the file grows with the picture's width and not with the number
// of points a curve has. Everything is clipped to the picture.

#include <QByteArray>
#include <QPainter>
#include <QPainterPath>
#include <QPoint>
#include <QRectF>
#include <QVector>
#include <QSize>
#include <QString>
#include <optional>
#include <functional>

#include "platform/print_size.h"
#include "platform/surface_recorder.h"

class QPaintDevice;

namespace qkt {

enum class VectorFormat { Svg, Pdf };

class VectorPicture final : public SurfaceRecorder {
 public:
  // Starts painting a picture of `size` pixels on `device`, which must have
  // that many device pixels, or `device_size` device pixels (the picture
  // scaled to fill them); the device must outlive Finish().
  VectorPicture(QPaintDevice& device, QSize size);
  VectorPicture(QPaintDevice& device, QSize size, QSizeF device_size);
  // Paints the picture into `target`, a rectangle of the device's pixels
  // (the picture scaled to fill it), its lines and curves `line_width`
  // device pixels wide (1 in the constructors above): a printed picture's
  // lines are a picture's pixel wide, whatever the printer's resolution.
  VectorPicture(QPaintDevice& device, QSize size, const QRectF& target, double line_width);
  ~VectorPicture() override;
  VectorPicture(const VectorPicture&) = delete;
  VectorPicture& operator=(const VectorPicture&) = delete;

  // Draws what is still held and ends the painting; false if the device failed.
  bool Finish();

  void PictureStarted(QSize size) override;
  void FilledRect(const QRect& area, Colour colour) override;
  void Line(QPoint from, QPoint to, Colour colour) override;
  void ColumnRun(int x, int top, int bottom, Colour colour) override;
  void Text(const QRect& box, int baseline, const QString& text, const QFont& font, Colour colour,
            std::optional<Colour> background) override;
  void Ellipse(const QRect& box, Colour pen, Colour brush) override;

 private:
  // Ends the subpath being built; a subpath of one point is kept as a pixel.
  void EndSubpath();
  // Draws the curve built so far.
  void FlushCurve();
  void UsePen(Colour colour);

  QPainter painter_;
  QSize size_;
  double line_width_ = 1.0;
  // The curve being built from its column runs: its colour, its path (a
  // line from top to bottom of each run) and the runs of one pixel.
  bool curve_open_ = false;
  Colour curve_colour_;
  QPainterPath path_;
  QVector<QPoint> single_pixels_;
  int subpath_points_ = 0;
  QPoint subpath_start_;
};

// Writes the picture that `draw` draws, on a surface of `size` pixels with
// the recorder it is handed attached, to `path` as SVG or PDF (fonts
// embedded). The file is replaced as ReplaceFileContents does, only once the
// picture is complete; its errors name `path`. Without `print` the SVG is
// the pixels at 96 dpi and the PDF page the pixels in points; with it the
// SVG's width and height are its millimetres and the PDF's page is them in
// points, the picture scaled to fill it.
void SaveVectorPicture(const QString& path, VectorFormat format, QSize size,
                       const std::function<void(SurfaceRecorder& recorder)>& draw,
                       const std::optional<PrintSize>& print = std::nullopt);

// The bytes of that picture, without a file.
QByteArray VectorPictureBytes(VectorFormat format, QSize size,
                              const std::function<void(SurfaceRecorder& recorder)>& draw,
                              const std::optional<PrintSize>& print = std::nullopt);

}  // namespace qkt
