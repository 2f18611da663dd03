// The renderer's --lines on the reference VAMAS survey (MgFe2O4, Al Kα,
// hν 1486.61 eV, kinetic energies from 136.61 eV in 1 eV steps): each line
// at the column its energy takes in every picture format, Auger lines dashed,
// and the refusals.
//
// The column, worked by hand: the picture's axis is kinetic, one channel
// position per eV from 136.61 eV, so a line of binding energy BE stands at
// position (1486.61 − BE) − 136.61 and, at X zoom 1 and X shift 0, at column
// trunc(10 + position / 11.5). Fe 2p3/2 (BE 706.8): position 643.2, column
// trunc(65.93) = 65. Fe LMM (KE 703.0, fixed in kinetic energy): position
// 566.39, column trunc(59.25) = 59.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <cstdlib>

#include "plot/render/element_marks.h"
#include "tests/plot/io/reference_files.h"
#include "tests/support/test_files.h"
#include "tests/tools/render/render_program_run.h"

namespace qkt::render {
namespace {

constexpr int kFe2p32Column = 65;
constexpr int kFeLmmColumn = 59;
// Rows well between the names and the baseline, above the survey's curve.
constexpr int kFirstRow = 150;
constexpr int kLastRow = 400;

bool Near(QRgb pixel, Colour colour, int tolerance) {
  return std::abs(qRed(pixel) - colour.r) <= tolerance && std::abs(qGreen(pixel) - colour.g) <= tolerance &&
         std::abs(qBlue(pixel) - colour.b) <= tolerance;
}

// How many of the rows kFirstRow..kLastRow of `column` show `colour`.
int RowsOf(const QImage& image, int column, Colour colour, int tolerance = 0) {
  int rows = 0;
  for (int y = kFirstRow; y <= kLastRow; ++y) rows += Near(image.pixel(column, y), colour, tolerance) ? 1 : 0;
  return rows;
}

::testing::AssertionResult RunTool(const QString& program, const QStringList& arguments) {
  if (QStandardPaths::findExecutable(program).isEmpty()) {
    return ::testing::AssertionFailure() << program.toStdString() << " is not installed (scripts/deps.sh test)";
  }
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(120000) || process.exitCode() != 0) {
    return ::testing::AssertionFailure() << program.toStdString() << " failed";
  }
  return ::testing::AssertionSuccess();
}

class RenderLines : public ::testing::Test {
 protected:
  // The survey drawn to `name` with `extra` options; its picture read back as pixels.
  QImage Draw(const QString& name, const QStringList& extra) {
    const QString out = dir_.Path(name);
    const test::RenderProgramRun run = test::RunRenderProgram(
        QStringList{QStringLiteral("-o"), out} + extra + QStringList{test::ReferenceFile("vamas_regular_survey.vms")});
    EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    QImage image(out);
    if (name.endsWith(QLatin1String(".svg"))) {
      const QString png = dir_.Path(name + QStringLiteral(".png"));
      EXPECT_TRUE(RunTool(QStringLiteral("rsvg-convert"),
                          {QStringLiteral("-b"), QStringLiteral("white"), QStringLiteral("-o"), png, out}));
      image = QImage(png);
    } else if (name.endsWith(QLatin1String(".pdf"))) {
      const QString prefix = dir_.Path(name + QStringLiteral(".back"));
      EXPECT_TRUE(
          RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-aa"), QStringLiteral("no"), QStringLiteral("-aaVector"),
                                               QStringLiteral("no"), QStringLiteral("-r"), QStringLiteral("72"),
                                               QStringLiteral("-singlefile"), QStringLiteral("-png"), out, prefix}));
      image = QImage(prefix + QStringLiteral(".png"));
    }
    return image.convertToFormat(QImage::Format_RGB32);
  }

  test::ScratchDir dir_;
};

TEST_F(RenderLines, PhotoelectronLineSolidAugerLineDashedAtTheirColumns) {
  const Colour iron = ElementColour(26);
  const QImage plain = Draw(QStringLiteral("plain.png"), {});
  const QImage marked = Draw(QStringLiteral("fe.png"), {QStringLiteral("--lines"), QStringLiteral("Fe")});
  ASSERT_FALSE(marked.isNull());
  const int rows = kLastRow - kFirstRow + 1;
  EXPECT_EQ(RowsOf(plain, kFe2p32Column, colours::kWhite), rows);
  EXPECT_EQ(RowsOf(marked, kFe2p32Column, iron), rows);
  EXPECT_EQ(RowsOf(marked, kFe2p32Column + 1, colours::kWhite), rows);
  // Dashed: 4 rows drawn of every 7.
  const int dashed = RowsOf(marked, kFeLmmColumn, iron);
  EXPECT_GE(dashed, rows * 4 / 7 - 4);
  EXPECT_LE(dashed, rows * 4 / 7 + 4);
  EXPECT_EQ(RowsOf(marked, kFeLmmColumn, colours::kWhite), rows - dashed);
}

// The vector pictures draw the same lines: rasterised back, the line's
// column (or its neighbour, where the rasteriser rounds) shows the colour.
TEST_F(RenderLines, VectorPicturesShowTheSameLines) {
  const Colour iron = ElementColour(26);
  const int rows = kLastRow - kFirstRow + 1;
  for (const char* name : {"fe.svg", "fe.pdf"}) {
    SCOPED_TRACE(name);
    const QImage back = Draw(QString::fromLatin1(name), {QStringLiteral("--lines"), QStringLiteral("Fe")});
    ASSERT_FALSE(back.isNull());
    int best = 0;
    for (int column = kFe2p32Column - 1; column <= kFe2p32Column + 1; ++column)
      best = std::max(best, RowsOf(back, column, iron, 60));
    EXPECT_GE(best, rows * 9 / 10);
  }
}

TEST(RenderLinesRefusals, UnknownSymbolAndPicturesWithoutEnergies) {
  const test::ScratchDir dir;
  const test::RenderProgramRun unknown =
      test::RunRenderProgram({QStringLiteral("-o"), dir.Path(QStringLiteral("x.png")), QStringLiteral("--lines"),
                              QStringLiteral("Au,Xx"), test::ReferenceFile("vamas_regular_survey.vms")});
  EXPECT_EQ(unknown.exit_code, 2);
  EXPECT_TRUE(unknown.err.contains(QStringLiteral("'Xx' is not an element's symbol"))) << unknown.err.toStdString();
  const QString dat = dir.Write(QStringLiteral("a.dat"), "1 2 3 4\n5\n6\n7\n");
  const test::RenderProgramRun channels = test::RunRenderProgram(
      {QStringLiteral("-o"), dir.Path(QStringLiteral("y.png")), QStringLiteral("--lines"), QStringLiteral("Au"), dat});
  EXPECT_EQ(channels.exit_code, 0);
  EXPECT_TRUE(channels.err.contains(QStringLiteral("--lines needs energies"))) << channels.err.toStdString();
}

}  // namespace
}  // namespace qkt::render
