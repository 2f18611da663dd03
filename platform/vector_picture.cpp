#include "platform/vector_picture.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSvgGenerator>
#include <algorithm>
#include <memory>

#include "platform/errors.h"
#include "platform/file_replacement.h"

namespace qkt {
namespace {

QColor ToQColor(Colour c) { return {c.r, c.g, c.b}; }

// The centre of pixel (x, y).
QPointF Centre(int x, int y) { return {x + 0.5, y + 0.5}; }

// The SVG generator writes the root's width and height in millimetres of its
// whole-dpi resolution: they become the picture's own millimetres, the
// view box (the pixels) staying as it is.
void SetSvgMillimetres(QByteArray& svg, const PrintSize& print) {
  const qsizetype root = svg.indexOf("<svg");
  const qsizetype end = root < 0 ? -1 : svg.indexOf('>', root);
  if (end < 0) return;
  QByteArray head = svg.mid(root, end - root);
  static const QRegularExpression width(QStringLiteral(" width=\"[^\"]*\""));
  static const QRegularExpression height(QStringLiteral(" height=\"[^\"]*\""));
  QString text = QString::fromLatin1(head);
  text.replace(width, QStringLiteral(" width=\"%1mm\"").arg(print.width_mm, 0, 'g', 10));
  text.replace(height, QStringLiteral(" height=\"%1mm\"").arg(print.height_mm, 0, 'g', 10));
  svg.replace(root, end - root, text.toLatin1());
}

}  // namespace

VectorPicture::VectorPicture(QPaintDevice& device, QSize size) : VectorPicture(device, size, QSizeF(size)) {}

VectorPicture::VectorPicture(QPaintDevice& device, QSize size, QSizeF device_size)
    : VectorPicture(device, size, QRectF(QPointF(0, 0), device_size), 1.0) {}

VectorPicture::VectorPicture(QPaintDevice& device, QSize size, const QRectF& target, double line_width)
    : size_(size), line_width_(line_width) {
  painter_.begin(&device);
  // Drawn in the picture's pixels, whatever the device's size: the same calls fill it.
  if (target.topLeft() != QPointF(0, 0)) painter_.translate(target.topLeft());
  if (target.size() != QSizeF(size) && !size.isEmpty()) {
    painter_.scale(target.width() / size.width(), target.height() / size.height());
  }
  // Pixels are either painted or not in the raster picture: the vector one is
  // drawn without smoothing where the viewer honours it.
  painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.setRenderHint(QPainter::TextAntialiasing, true);
  painter_.setClipRect(QRect(QPoint(0, 0), size_));
}

VectorPicture::~VectorPicture() {
  if (painter_.isActive()) painter_.end();
}

bool VectorPicture::Finish() {
  FlushCurve();
  return painter_.end();
}

void VectorPicture::UsePen(Colour colour) {
  QPen pen(ToQColor(colour));
  pen.setWidthF(line_width_);
  pen.setCosmetic(true);  // device pixels, whatever the scale
  // Square caps reach half a pixel past each end point, so a line between
  // pixel centres covers its end pixels whole, as the raster line does.
  pen.setCapStyle(Qt::SquareCap);
  pen.setJoinStyle(Qt::MiterJoin);
  painter_.setPen(pen);
  painter_.setBrush(Qt::NoBrush);
}

void VectorPicture::PictureStarted(QSize size) {
  FlushCurve();
  painter_.fillRect(QRect(QPoint(0, 0), size), Qt::white);
}

void VectorPicture::FilledRect(const QRect& area, Colour colour) {
  FlushCurve();
  painter_.fillRect(area, ToQColor(colour));
}

void VectorPicture::Line(QPoint from, QPoint to, Colour colour) {
  FlushCurve();
  // The raster line leaves out its end point: the vector one stops a step
  // before it along the longer axis.
  const int dx = to.x() - from.x();
  const int dy = to.y() - from.y();
  QPoint last = to;
  if (std::abs(dx) >= std::abs(dy)) {
    last.rx() -= dx > 0 ? 1 : -1;
  } else {
    last.ry() -= dy > 0 ? 1 : -1;
  }
  UsePen(colour);
  if (last == from) {
    painter_.fillRect(QRectF(from, QSizeF(1, 1)), ToQColor(colour));
  } else {
    painter_.drawLine(Centre(from.x(), from.y()), Centre(last.x(), last.y()));
  }
}

void VectorPicture::ColumnRun(int x, int top, int bottom, Colour colour) {
  if (curve_open_ && colour != curve_colour_) FlushCurve();
  curve_open_ = true;
  curve_colour_ = colour;
  // Each column's run is a line of its own from its top to its bottom pixel:
  // a path that turns (back, or sharply between columns) makes some
  // renderers paint beside it, and the runs of neighbouring columns touch
  // already wherever the raster curve is joined.
  EndSubpath();
  path_.moveTo(Centre(x, top));
  subpath_points_ = 1;
  subpath_start_ = {x, top};
  if (bottom != top) {
    path_.lineTo(Centre(x, bottom));
    ++subpath_points_;
  }
}

void VectorPicture::EndSubpath() {
  // A pixel on its own: a line of no length paints nothing everywhere.
  if (subpath_points_ == 1) single_pixels_.append(subpath_start_);
  subpath_points_ = 0;
}

void VectorPicture::FlushCurve() {
  if (!curve_open_) return;
  EndSubpath();
  const QColor colour = ToQColor(curve_colour_);
  if (!path_.isEmpty()) {
    UsePen(curve_colour_);
    painter_.drawPath(path_);
  }
  for (const QPoint& pixel : single_pixels_) painter_.fillRect(QRect(pixel, QSize(1, 1)), colour);
  path_.clear();
  single_pixels_.clear();
  curve_open_ = false;
}

void VectorPicture::Text(const QRect& box, int baseline, const QString& text, const QFont& font, Colour colour,
                         std::optional<Colour> background) {
  FlushCurve();
  if (background) painter_.fillRect(box, ToQColor(*background));
  painter_.setFont(font);
  painter_.setPen(ToQColor(colour));
  painter_.drawText(QPoint(box.x(), box.y() + baseline), text);
}

void VectorPicture::Ellipse(const QRect& box, Colour pen, Colour brush) {
  FlushCurve();
  UsePen(pen);
  painter_.setBrush(ToQColor(brush));
  // Through the centres of the outline's pixels.
  painter_.drawEllipse(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5));
}

QByteArray VectorPictureBytes(VectorFormat format, QSize size,
                              const std::function<void(SurfaceRecorder& recorder)>& draw,
                              const std::optional<PrintSize>& print) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  std::unique_ptr<QPaintDevice> device;
  QSizeF device_size(size);
  if (format == VectorFormat::Svg) {
    auto svg = std::make_unique<QSvgGenerator>();
    svg->setOutputDevice(&buffer);
    svg->setSize(size);
    svg->setViewBox(QRect(QPoint(0, 0), size));
    svg->setResolution(96);
    svg->setTitle(QStringLiteral("qktplot"));
    device = std::move(svg);
  } else {
    auto pdf = std::make_unique<QPdfWriter>(&buffer);
    // One device pixel a point: the page is the picture's size in points,
    // with no rounding between them, or its millimetres in whole points.
    pdf->setResolution(72);
    const QSizeF page_size =
        print ? QSizeF(PointsOfMillimetres(print->width_mm), PointsOfMillimetres(print->height_mm)) : QSizeF(size);
    pdf->setPageLayout(QPageLayout(QPageSize(page_size, QPageSize::Point, QString(), QPageSize::ExactMatch),
                                   QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    // Qt's PDF writer makes the page whole points: the picture fills that page.
    device_size = QSizeF(pdf->width(), pdf->height());
    pdf->setCreator(QStringLiteral("qktplot"));
    pdf->setTitle(QStringLiteral("qktplot"));
    device = std::move(pdf);
  }
  {
    VectorPicture picture(*device, size, device_size);
    draw(picture);
    // A buffer in memory takes every byte: only a painter that never started fails.
    if (!picture.Finish()) throw PlatformError(QStringLiteral("The picture could not be drawn as a vector picture"));
  }
  device.reset();  // the PDF writer completes its file when it goes
  if (format == VectorFormat::Svg) {
    // The raster picture's pixels are painted or not: viewers that honour it
    // draw the shapes without smoothing too (text keeps its own).
    const qsizetype root = bytes.indexOf("<svg");
    if (root >= 0) bytes.insert(root + 4, " shape-rendering=\"crispEdges\"");
    if (print) SetSvgMillimetres(bytes, *print);
  }
  return bytes;
}

void SaveVectorPicture(const QString& path, VectorFormat format, QSize size,
                       const std::function<void(SurfaceRecorder& recorder)>& draw,
                       const std::optional<PrintSize>& print) {
  ReplaceFileContents(path, VectorPictureBytes(format, size, draw, print));
}

}  // namespace qkt
