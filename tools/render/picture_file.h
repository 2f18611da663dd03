#pragma once
// Writing a drawn picture to a file without ever leaving a half-written one:
// the picture goes to a temporary file in the same folder, which then
// replaces the target in one step.

#include <QString>

#include "render_options.h"

class QImage;

namespace qkt::render {

// Writes `picture` to `path` in `format` (JPEG as the plot window saves it,
// or lossless PNG). On failure throws PlatformError ("Cannot create file
// <path>" or "Cannot write file <path>: <reason>") and leaves any existing
// file at `path` as it was.
void WritePicture(const QImage& picture, const QString& path, PictureFormat format);

}  // namespace qkt::render
