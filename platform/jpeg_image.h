#pragma once
// Saving a picture as a JPEG file.

class QImage;
class QString;

namespace qkt {

// Writes `bitmap`, at its own pixel size, to `path` as a colour baseline JPEG
// (24-bit RGB in, quality 90, floating-point DCT, the library's defaults
// otherwise). The whole picture is encoded in memory before the file is
// touched, so a failed encoding never empties it; see ReplaceFileContents for
// how the file is replaced (or rewritten in place), links, permissions and
// the errors, which name `path`. An encoder failure raises "Cannot write file
// <path>: <the encoder's reason>".
void SaveJpeg(const QImage& bitmap, const QString& path);

}  // namespace qkt
