#include "tools/render/picture_writer.h"

#include <gtest/gtest.h>

#include <QDir>

#include "platform/errors.h"
#include "tests/support/test_files.h"

namespace qkt::render {
namespace {

QImage Picture(int seed) {
  QImage picture(64, 48, QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(x * seed % 256, y * 5, seed));
  }
  return picture;
}

// Budgets below one picture (one at a time) and above many.
class PictureWriterBudgets : public ::testing::TestWithParam<std::int64_t> {};

TEST_P(PictureWriterBudgets, WritesEveryPictureWhole) {
  test::ScratchDir dir;
  {
    PictureWriter writer(2, GetParam());
    for (int i = 0; i < 12; ++i) {
      writer.Write(Picture(i), dir.Path(QStringLiteral("p%1.png").arg(i)), PictureFileFormat::Png);
    }
    writer.Finish();
  }
  EXPECT_EQ(QDir(dir.Root()).entryList(QDir::Files | QDir::Hidden).size(), 12);
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(QImage(dir.Path(QStringLiteral("p%1.png").arg(i))).convertToFormat(QImage::Format_RGB32), Picture(i));
  }
}

INSTANTIATE_TEST_SUITE_P(Table, PictureWriterBudgets, ::testing::Values(std::int64_t{1}, std::int64_t{1} << 30));

TEST(PictureWriter, FirstFailureEndsTheWriting) {
  test::ScratchDir dir;
  PictureWriter writer(2, std::int64_t{1} << 30);
  const QString impossible = dir.Path("missing/folder/p.png");
  writer.Write(Picture(1), impossible, PictureFileFormat::Png);
  try {
    writer.Finish();
    FAIL() << "no failure reported";
  } catch (const PlatformError& error) {
    EXPECT_EQ(error.Message(), QStringLiteral("Cannot create file %1: No such file or directory").arg(impossible));
  }
  EXPECT_THROW(writer.Write(Picture(2), dir.Path("later.png"), PictureFileFormat::Png), PlatformError);
  EXPECT_THROW(writer.Finish(), PlatformError);
  EXPECT_FALSE(QFile::exists(dir.Path("later.png")));
}

}  // namespace
}  // namespace qkt::render
