// --size-mm and --dpi: the pixels worked out from the millimetres, the
// refusals, and the physical size each format carries, read back from the
// files the built program writes (the PNG's pHYs chunk, the SVG's width and
// height, the PDF's page).
#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <QRegularExpression>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "platform/print_size.h"
#include "tests/support/test_files.h"
#include "tests/tools/render/render_program_run.h"
#include "tools/render/render_options.h"

namespace qkt::render {
namespace {

RenderOptions Parse(const QStringList& arguments) { return ParseRenderArguments(arguments); }

TEST(PrintSizes, ThePixelsAreTheMillimetresAtTheResolution) {
  const RenderOptions options = Parse({"--size-mm", "85x60", "--dpi", "600", "-o", "f.png", "a.dat"});
  ASSERT_TRUE(options.print_size);
  EXPECT_EQ(*options.print_size, (PrintSize{85.0, 60.0, 600.0}));
  EXPECT_EQ(options.size, QSize(2008, 1417));  // 85 / 25.4 × 600 = 2007.87, 60 / 25.4 × 600 = 1417.32
  EXPECT_EQ(Parse({"--size-mm", "85x60", "-o", "f.svg", "a.dat"}).size, QSize(321, 227));  // at 96 dpi
  EXPECT_EQ(Parse({"--size-mm=25.4x12.7", "--dpi=300", "-o", "f.pdf"}).size, QSize(300, 150));
  EXPECT_FALSE(Parse({"-o", "f.png", "a.dat"}).print_size);
  // The CSV of the counts in view takes the pixels too.
  EXPECT_EQ(Parse({"--size-mm", "25.4x25.4", "--dpi", "100", "-o", "f.csv", "a.dat"}).size, QSize(100, 100));
}

TEST(PrintSizes, AreRefusedWithAReason) {
  const struct {
    QStringList arguments;
    const char* reason;
  } cases[] = {
      {{"--size-mm", "85x60", "--size", "100x100", "-o", "f.png"}, "--size-mm and --size cannot be used together"},
      {{"--dpi", "600", "-o", "f.png"}, "--dpi goes with --size-mm"},
      {{"--dpi", "600", "--size", "100x100", "-o", "f.png"}, "--dpi goes with --size-mm"},
      {{"--size-mm", "85", "-o", "f.png"}, "--size-mm '85' is not a size"},
      {{"--size-mm", "0x60", "-o", "f.png"}, "--size-mm '0x60' is not a size"},
      {{"--size-mm", "-5x60", "-o", "f.png"}, "is not a size"},
      {{"--size-mm", "85x60", "--dpi", "0", "-o", "f.png"}, "--dpi '0' is not a resolution"},
      {{"--size-mm", "85x60", "--dpi", "abc", "-o", "f.png"}, "--dpi 'abc' is not a resolution"},
      {{"--size-mm", "0.01x60", "--dpi", "600", "-o", "f.png"}, "at least 1 pixel wide"},
      {{"--size-mm", "2000x60", "--dpi", "600", "-o", "f.png"}, "a picture side may be at most 32767 pixels"},
      {{"--size-mm", "800x800", "--dpi", "600", "-o", "f.png"}, "pixels are too many"},
      {{"--size-mm", "85x60", "-o", "f.jpg"}, "a JPEG picture carries no physical size"},
      {{"--size-mm", "85x60", "--each", "d", "a.dat"}, "a JPEG picture carries no physical size"},
      {{"--size-mm", "85x60", "--size-mm", "85x60", "-o", "f.png"}, "--size-mm is given more than once"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    try {
      Parse(c.arguments);
      ADD_FAILURE() << "accepted";
    } catch (const UsageError& error) {
      EXPECT_TRUE(error.Message().contains(QString::fromUtf8(c.reason))) << error.Message().toStdString();
    }
  }
}

// The pHYs chunk of a PNG file: pixels a unit across and down, and the unit
// (1: the metre); none when the file has no such chunk.
struct Phys {
  std::uint32_t x = 0;
  std::uint32_t y = 0;
  int unit = -1;
};
std::optional<Phys> PhysOf(const QByteArray& png) {
  const qsizetype at = png.indexOf("pHYs");
  if (at < 0 || at + 13 > png.size()) return std::nullopt;
  const auto word = [&png](qsizetype i) {
    return (std::uint32_t{static_cast<unsigned char>(png[i])} << 24) |
           (std::uint32_t{static_cast<unsigned char>(png[i + 1])} << 16) |
           (std::uint32_t{static_cast<unsigned char>(png[i + 2])} << 8) | static_cast<unsigned char>(png[i + 3]);
  };
  return Phys{word(at + 4), word(at + 8), static_cast<unsigned char>(png[at + 12])};
}

TEST(PrintSizes, EachFormatCarriesItsPhysicalSize) {
  test::ScratchDir dir;
  const QString data = dir.Write(QStringLiteral("a.dat"), "100 10 -5 4\n5\n600\n7\n");
  const QString png = dir.Path(QStringLiteral("f.png"));
  const test::RenderProgramRun run =
      test::RunRenderProgram({"--size-mm", "85x60", "--dpi", "600", "--axis-titles", "-o", png, data});
  ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
  const QByteArray png_bytes = test::ReadAll(png);
  EXPECT_EQ(QImage::fromData(png_bytes).size(), QSize(2008, 1417));
  const std::optional<Phys> phys = PhysOf(png_bytes);
  ASSERT_TRUE(phys);
  EXPECT_EQ(phys->x, 23622U);  // 600 / 0.0254 = 23622.05
  EXPECT_EQ(phys->y, 23622U);
  EXPECT_EQ(phys->unit, 1);
  const QImage read = QImage::fromData(png_bytes);
  EXPECT_NEAR(read.dotsPerMeterX() * 0.0254, 600.0, 0.01);

  // Without --size-mm a PNG has no pHYs chunk, as before.
  const QString plain = dir.Path(QStringLiteral("plain.png"));
  ASSERT_EQ(test::RunRenderProgram({"-o", plain, data}).exit_code, 0);
  EXPECT_FALSE(PhysOf(test::ReadAll(plain)));

  const QString svg = dir.Path(QStringLiteral("f.svg"));
  ASSERT_EQ(test::RunRenderProgram({"--size-mm", "85x60", "--dpi", "300", "-o", svg, data}).exit_code, 0);
  const QByteArray svg_text = test::ReadAll(svg);
  EXPECT_TRUE(svg_text.contains("width=\"85mm\" height=\"60mm\"")) << svg_text.left(300).toStdString();
  EXPECT_TRUE(svg_text.contains("viewBox=\"0 0 1004 709\""));  // the pixels at 300 dpi

  const QString pdf = dir.Path(QStringLiteral("f.pdf"));
  ASSERT_EQ(test::RunRenderProgram({"--size-mm", "85x60", "-o", pdf, data}).exit_code, 0);
  const QString pdf_text = QString::fromLatin1(test::ReadAll(pdf));
  // 85 / 25.4 × 72 = 240.94 points, 60 / 25.4 × 72 = 170.08: Qt's PDF writer
  // makes a page whole points.
  const QRegularExpressionMatch box =
      QRegularExpression(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]")).match(pdf_text);
  ASSERT_TRUE(box.hasMatch());
  EXPECT_NEAR(box.captured(1).toDouble(), 85.0 / 25.4 * 72.0, 0.5);
  EXPECT_NEAR(box.captured(2).toDouble(), 60.0 / 25.4 * 72.0, 0.5);
}

}  // namespace
}  // namespace qkt::render
