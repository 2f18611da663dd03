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

std::optional<PictureFileFormat> PictureFormatOfName(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")) return PictureFileFormat::Jpeg;
  if (suffix == QLatin1String("png")) return PictureFileFormat::Png;
  if (suffix == QLatin1String("svg")) return PictureFileFormat::Svg;
  if (suffix == QLatin1String("pdf")) return PictureFileFormat::Pdf;
  return std::nullopt;
}

QString PictureExtension(PictureFileFormat format) {
  switch (format) {
    case PictureFileFormat::Jpeg:
      return QStringLiteral("jpg");
    case PictureFileFormat::Png:
      return QStringLiteral("png");
    case PictureFileFormat::Svg:
      return QStringLiteral("svg");
    case PictureFileFormat::Pdf:
      return QStringLiteral("pdf");
  }
  return {};
}

VectorFormat VectorFormatOf(PictureFileFormat format) {
  return format == PictureFileFormat::Svg ? VectorFormat::Svg : VectorFormat::Pdf;
}

void DrawPictureAgain(const DrawingContext& drawing, QSize size, SurfaceRecorder& recorder) {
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
  surface.SetRecorder(&recorder);
  if (document.Picture().framed) {
    DrawRecordedPicture(copy, surface, document.Picture().parameters);
  } else {
    surface.StartPicture();  // a picture cleared or never drawn: white
  }
}

void SavePicturePixels(const QImage& pixels, const QString& path, PictureFileFormat format) {
  switch (format) {
    case PictureFileFormat::Jpeg:
      SaveJpeg(pixels, path);
      return;
    case PictureFileFormat::Png:
      SavePng(pixels, path);
      return;
    case PictureFileFormat::Svg:
    case PictureFileFormat::Pdf:
      throw PlatformError(QStringLiteral("Cannot write file %1: a vector picture is not made from pixels").arg(path));
  }
}

void SavePictureFile(const DrawingContext& drawing, const QImage& shown, const QString& path,
                     PictureFileFormat format) {
  if (!IsVectorFormat(format)) {
    SavePicturePixels(shown, path, format);
    return;
  }
  SaveVectorPicture(path, VectorFormatOf(format), shown.size(),
                    [&](SurfaceRecorder& recorder) { DrawPictureAgain(drawing, shown.size(), recorder); });
}

}  // namespace qkt
