#pragma once
// Saving the picture in a file: JPEG and PNG hold the picture's own pixels;
// SVG and PDF draw the picture's recorded files again, with the view, the
// calibration and the regions it was drawn with, as vectors (see
// platform/vector_picture.h), at the picture's size.

#include <QSize>
#include <QString>
#include <optional>

#include "platform/print_size.h"

class QImage;

namespace qkt {

class DrawingContext;
class SurfaceRecorder;

enum class PictureFileFormat { Jpeg, Png, Svg, Pdf };
enum class VectorFormat;

// Whether pictures of `format` are drawn as vectors from the drawing calls
// rather than encoded from the picture's pixels.
inline bool IsVectorFormat(PictureFileFormat format) {
  return format == PictureFileFormat::Svg || format == PictureFileFormat::Pdf;
}

// The vector canvas's format for an SVG or PDF picture; `format` must be one.
VectorFormat VectorFormatOf(PictureFileFormat format);

// The format a file name's extension names (.jpg, .jpeg, .png, .svg, .pdf, in
// any case); none for any other.
std::optional<PictureFileFormat> PictureFormatOfName(const QString& path);

// The extension (without its dot) a picture file of `format` is given.
QString PictureExtension(PictureFileFormat format);

// Draws the picture that `session` records (as a redraw would, complete
// lines only) on a fresh surface of `size` with `recorder` attached. The
// session itself is left as it was; format errors are not shown again.
void DrawPictureAgain(const DrawingContext& drawing, QSize size, SurfaceRecorder& recorder);
// The same picture's pixels, drawn again at `size`.
QImage PicturePixelsAgain(const DrawingContext& drawing, QSize size);

// Writes `pixels` to `path` as JPEG (as the plot window has always saved
// it) or lossless PNG, replacing the file as ReplaceFileContents does. Throws
// PlatformError naming `path` when it cannot, and for SVG and PDF, which are
// drawn from the drawing calls, never made from pixels. A PNG with `print`
// carries its resolution (the pixels are its millimetres at that resolution).
void SavePicturePixels(const QImage& pixels, const QString& path, PictureFileFormat format,
                       const std::optional<PrintSize>& print = std::nullopt);

// Writes the picture to `path` in `format`: `shown`, the picture's pixels,
// for JPEG and PNG; for SVG and PDF the session's picture drawn again at the
// size of `shown`. With `print`, every format is the session's picture drawn
// again at the print size's pixels (PixelsOf), carrying its physical size
// (see SavePicturePixels, SaveVectorPicture). Throws PlatformError naming
// `path` when it cannot.
void SavePictureFile(const DrawingContext& drawing, const QImage& shown, const QString& path, PictureFileFormat format,
                     const std::optional<PrintSize>& print = std::nullopt);

}  // namespace qkt
