// The picture formats' names and their file-name extensions: apart from the
// writing of pictures, so that what only reads the names (the renderer's
// command line) needs Qt's core library alone.
#include <QFileInfo>

#include "plot/commands/picture_export.h"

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

}  // namespace qkt
