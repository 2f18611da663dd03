// The renderer's PNG files: every pixel kept, the stated form of file, and
// failures that name the file and leave an existing one as it was.
#include "platform/png_image.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QtEndian>
#include <cstdint>
#include <vector>

#include "platform/errors.h"
#include "tests/support/test_files.h"

namespace qkt {
namespace {

// Pixels of every kind: a random colour at each, then lines and text drawn
// over them (antialiased edges give colours between).
QImage MixedPicture(int width, int height, std::uint32_t seed) {
  QImage picture(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < width; ++x) {
      seed = seed * 1103515245u + 12345u;
      row[x] = (seed >> 8) | 0xFF000000u;
    }
  }
  if (width > 4 && height > 4) {
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(0, 0, width / 2, height / 2, Qt::white);
    painter.setPen(QColor(0, 128, 0));
    painter.drawLine(0, height - 1, width - 1, 0);
    painter.drawText(2, height / 2, QStringLiteral("1234 eV"));
  }
  return picture;
}

QImage Decoded(const QString& path) {
  QImage image(path, "png");
  EXPECT_FALSE(image.isNull()) << path.toStdString();
  return image.convertToFormat(QImage::Format_RGB32);
}

// The IHDR chunk's fields, straight from the file's bytes.
struct Header {
  std::uint32_t width = 0, height = 0;
  int bit_depth = -1, colour_type = -1, interlace = -1;
};

Header ReadHeader(const QByteArray& bytes) {
  Header header;
  if (bytes.size() < 33 || !bytes.startsWith("\x89PNG\r\n\x1a\n") || bytes.mid(12, 4) != "IHDR") return header;
  const auto* at = reinterpret_cast<const uchar*>(bytes.constData());
  header.width = qFromBigEndian<std::uint32_t>(at + 16);
  header.height = qFromBigEndian<std::uint32_t>(at + 20);
  header.bit_depth = at[24];
  header.colour_type = at[25];
  header.interlace = at[28];
  return header;
}

TEST(SavePng, KeepsEveryPixelInAnRgbFile) {
  test::ScratchDir dir;
  const struct { int width, height; } sizes[] = {{1, 1}, {3, 2}, {913, 645}, {1, 300}, {1601, 7}};
  std::uint32_t seed = 7;
  for (const auto& size : sizes) {
    SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
    const QImage picture = MixedPicture(size.width, size.height, seed++);
    const QString path = dir.Path(QStringLiteral("p.png"));
    SavePng(picture, path);
    EXPECT_EQ(Decoded(path), picture);
    const Header header = ReadHeader(test::ReadAll(path));
    EXPECT_EQ(header.width, static_cast<std::uint32_t>(size.width));
    EXPECT_EQ(header.height, static_cast<std::uint32_t>(size.height));
    EXPECT_EQ(header.bit_depth, 8);
    EXPECT_EQ(header.colour_type, 2);  // RGB, no alpha, no palette
    EXPECT_EQ(header.interlace, 0);
  }
}

// Pictures in other formats are written as the colours they show.
TEST(SavePng, ConvertsOtherFormats) {
  test::ScratchDir dir;
  const QImage picture = MixedPicture(57, 33, 99);
  for (const QImage::Format format :
       {QImage::Format_RGB888, QImage::Format_ARGB32, QImage::Format_RGB16, QImage::Format_Grayscale8}) {
    SCOPED_TRACE(testing::Message() << "format " << format);
    const QImage converted = picture.convertToFormat(format);
    const QString path = dir.Path(QStringLiteral("f%1.png").arg(format));
    SavePng(converted, path);
    EXPECT_EQ(Decoded(path), converted.convertToFormat(QImage::Format_RGB32));
  }
}

TEST(SavePng, FailuresNameTheFileAndKeepTheOldOne) {
  test::ScratchDir dir;
  // No folder to create the file in.
  const QString nowhere = dir.Path(QStringLiteral("missing/p.png"));
  try {
    SavePng(MixedPicture(5, 5, 1), nowhere);
    ADD_FAILURE() << "no error";
  } catch (const PlatformError& error) {
    EXPECT_EQ(error.Message(), QStringLiteral("Cannot create file %1: No such file or directory").arg(nowhere));
  }
  // The encoder refuses a picture without pixels: the existing file keeps its bytes.
  const QString kept = dir.Write(QStringLiteral("kept.png"), "old bytes");
  try {
    SavePng(QImage(), kept);
    ADD_FAILURE() << "no error";
  } catch (const PlatformError& error) {
    EXPECT_TRUE(error.Message().startsWith(QStringLiteral("Cannot write file %1: ").arg(kept)))
        << error.Message().toStdString();
    EXPECT_GT(error.Message().size(), QStringLiteral("Cannot write file %1: ").arg(kept).size());
  }
  EXPECT_EQ(test::ReadAll(kept), QByteArray("old bytes"));
}

}  // namespace
}  // namespace qkt
