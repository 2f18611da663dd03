#include "plot/commands/picture_export.h"

#include <QFileInfo>
#include <QImage>

#include "platform/desktop.h"
#include "platform/errors.h"
#include "platform/jpeg_image.h"
#include "platform/plot_surface.h"
#include "platform/png_image.h"
#include "platform/vector_picture.h"
#include "plot/commands/picture_redraw.h"
#include "plot/render/drawing_context.h"

namespace qkt {

VectorFormat VectorFormatOf(PictureFileFormat format) {
  return format == PictureFileFormat::Svg ? VectorFormat::Svg : VectorFormat::Pdf;
}

namespace {

// The picture drawn again on a surface of `size`, with `recorder` (when
// given) attached; its pixels.
QImage DrawAgain(const DrawingContext& drawing, QSize size, SurfaceRecorder* recorder) {
  // A document and a drawing of their own: the drawing notes its pixels,
  // header line and colours there, and the messages of its format errors,
  // which the user saw when the picture was drawn, go nowhere.
  const PlotDocument& original = drawing.Document();
  SilentDesktop silent;
  PlotDocument document;
  document.SetPicture(original.Picture());
  document.SetCalibration(original.Calibration());
  document.SetRegions(original.Regions());
  DrawingContext copy(document, silent);
  copy.HeaderLine = drawing.HeaderLine;
  PlotSurface surface([size] { return size; });
  surface.SetRecorder(recorder);
  if (document.Picture().framed) {
    DrawRecordedPicture(copy, surface, document.Picture().parameters);
  } else {
    surface.StartPicture();  // a picture cleared or never drawn: white
  }
  return surface.Bitmap();
}

}  // namespace

void DrawPictureAgain(const DrawingContext& drawing, QSize size, SurfaceRecorder& recorder) {
  DrawAgain(drawing, size, &recorder);
}

QImage PicturePixelsAgain(const DrawingContext& drawing, QSize size) { return DrawAgain(drawing, size, nullptr); }

void SavePicturePixels(const QImage& pixels, const QString& path, PictureFileFormat format,
                       const std::optional<PrintSize>& print) {
  switch (format) {
    case PictureFileFormat::Jpeg:
      SaveJpeg(pixels, path);
      return;
    case PictureFileFormat::Png:
      SavePng(pixels, path, print ? std::optional<double>(print->dpi) : std::nullopt);
      return;
    case PictureFileFormat::Svg:
    case PictureFileFormat::Pdf:
      throw PlatformError(QStringLiteral("Cannot write file %1: a vector picture is not made from pixels").arg(path));
  }
}

void SavePictureFile(const DrawingContext& drawing, const QImage& shown, const QString& path, PictureFileFormat format,
                     const std::optional<PrintSize>& print) {
  const QSize size = print ? PixelsOf(*print) : shown.size();
  if (!IsVectorFormat(format)) {
    SavePicturePixels(print ? PicturePixelsAgain(drawing, size) : shown, path, format, print);
    return;
  }
  SaveVectorPicture(
      path, VectorFormatOf(format), size, [&](SurfaceRecorder& recorder) { DrawPictureAgain(drawing, size, recorder); },
      print);
}

}  // namespace qkt
