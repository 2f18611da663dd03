#include "platform/bitmap_memory.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>
#include <optional>

namespace qkt {
namespace {

// Sizes below and above the point where a bitmap gets its own mapping, one of
// them exactly two huge pages.
class NewBitmap : public ::testing::TestWithParam<QSize> {};

std::uint32_t Pattern(int x, int y) {
  return 0xff000000u | ((static_cast<std::uint32_t>(x) * 7919u + static_cast<std::uint32_t>(y) * 104729u) & 0xffffffu);
}

void Paint(QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) row[x] = Pattern(x, y);
  }
}

// The first pixel that differs from the pattern, if any.
std::optional<QPoint> Mismatch(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (row[x] != Pattern(x, y)) return QPoint(x, y);
    }
  }
  return std::nullopt;
}

TEST_P(NewBitmap, IsAWritableRgb32ImageWhoseCopiesOutliveIt) {
  const QSize size = GetParam();
  std::optional<QImage> original(NewBitmapImage(size.width(), size.height()));
  ASSERT_FALSE(original->isNull());
  EXPECT_EQ(original->size(), size);
  EXPECT_EQ(original->format(), QImage::Format_RGB32);
  EXPECT_EQ(original->bytesPerLine(), qsizetype{size.width()} * 4);
  Paint(*original);
  EXPECT_EQ(Mismatch(*original), std::nullopt);

  // A copy shares the pixels until one side writes; then they part.
  QImage copy = *original;
  original->setPixel(0, 0, 0xff123456u);
  EXPECT_EQ(copy.pixel(0, 0), Pattern(0, 0));
  EXPECT_EQ(original->pixel(0, 0), 0xff123456u);

  // A shared copy keeps the memory after the original is gone.
  original->setPixel(0, 0, Pattern(0, 0));
  const QImage shared = *original;
  original.reset();
  EXPECT_EQ(Mismatch(shared), std::nullopt);
  EXPECT_EQ(Mismatch(copy), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Sizes, NewBitmap,
                         ::testing::Values(QSize(1, 1), QSize(391, 307), QSize(913, 645), QSize(1024, 1024),
                                           QSize(1, 300000)),
                         [](const ::testing::TestParamInfo<QSize>& size_info) {
                           return std::to_string(size_info.param.width()) + "x" +
                                  std::to_string(size_info.param.height());
                         });

}  // namespace
}  // namespace qkt
