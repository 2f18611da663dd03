#pragma once
// Writing a drawn picture to a file: the whole picture is encoded in memory,
// then written as ReplaceFileContents does (a temporary file in the same
// folder that replaces the target in one step, where the folder allows it).

#include <QString>

#include "render_options.h"

class QImage;

namespace qkt::render {

// Writes `picture` to `path` in `format` (JPEG as the plot window saves it,
// or lossless PNG). On failure throws PlatformError ("Cannot create file
// <path>" or "Cannot write file <path>: <reason>"); an existing file at
// `path` keeps its bytes, except after an I/O error part-way through
// rewriting it in place (see ReplaceFileContents).
void WritePicture(const QImage& picture, const QString& path, PictureFileFormat format);

}  // namespace qkt::render
