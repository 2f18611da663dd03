#pragma once
// Saving a picture as a PNG file, quickly: a batch of pictures is written as
// fast as it is drawn.

#include <optional>

class QImage;
class QString;

namespace qkt {

// Writes `bitmap`, at its own pixel size, to `path` as a lossless 24-bit RGB
// PNG (8 bits a channel, no interlacing, no alpha: the pixels' colours as
// they stand). Every row has the "up" filter and zlib packs them with its
// run-length strategy: for pictures of lines and text on a white ground that
// costs a fraction of the default adaptive filtering and compression, for
// files a little larger. The whole picture is encoded in memory before the
// file is touched; see ReplaceFileContents for how the file is replaced and
// the errors, which name `path`. An encoder failure raises "Cannot write file
// <path>: <the encoder's reason>". With `dpi`, the file's pHYs chunk says
// the pixels are counted at that resolution (pixels a metre, rounded);
// without it the file has no pHYs chunk.
void SavePng(const QImage& bitmap, const QString& path, std::optional<double> dpi = std::nullopt);

}  // namespace qkt
