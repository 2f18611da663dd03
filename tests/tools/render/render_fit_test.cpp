// The renderer's --fit: the table of each component over each file, in the
// x the axis shows, its refusals naming the place with status 2, and its
// usage errors.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QImage>
#include <algorithm>
#include <cmath>

#include "plot/io/spectrum_entry.h"
#include "plot/render/fit_drawing.h"

#include "tests/plot/io/reference_files.h"

#include "tests/support/test_files.h"
#include "tests/tools/render/render_program_run.h"
#include "tools/render/render_options.h"

namespace qkt::render {
namespace {

// A Gaussian of area 10⁵ at channel 100, σ 5, on 100 counts a channel, without noise.
QByteArray PeakFile() {
  QByteArray text = " 1 2 3 4\n";
  for (int i = 0; i < 200; ++i) {
    const double count = 100.0 + 1e5 / (5.0 * std::sqrt(2.0 * M_PI)) * std::exp(-0.5 * std::pow((i - 100) / 5.0, 2));
    text += QByteArray::number(std::lround(count)) + "\n";
  }
  return text;
}

const char kHeader[] =
    "file,region_from,region_to,component,shape,position,position_error,fwhm,fwhm_error,area,area_error,height,"
    "height_error,area_share,background_kind,weights,chi2_ndf,dof,fit_status";

class RenderFit : public testing::Test {
 protected:
  void SetUp() override {
    peak_ = dir_.Write("peak.dat", PeakFile());
    out_ = dir_.Path("out.png");
  }
  QString Model(const QByteArray& json) { return dir_.Write("model.json", json); }
  static QStringList Fields(const QString& line) { return line.split(QLatin1Char(',')); }

  test::ScratchDir dir_;
  QString peak_, out_;
};

TEST_F(RenderFit, OneRowPerComponentAndFileInTheAxissX) {
  const QString model = Model(R"({"from": 60, "to": 140, "background": {"kind": "linear"},
      "components": [{"name": "A", "shape": "gaussian"}]})");
  const test::RenderProgramRun run = test::RunRenderProgram({"--fit", model, "-o", out_, peak_});
  ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
  const QStringList lines = run.out.split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.size(), 3) << run.out.toStdString();  // header, one row, the empty rest after the last CR LF
  EXPECT_EQ(lines[0], QLatin1String(kHeader));
  const QStringList row = Fields(lines[1]);
  ASSERT_EQ(row.size(), 19);
  EXPECT_EQ(row[1], "60");
  EXPECT_EQ(row[2], "140");
  EXPECT_EQ(row[3], "A");
  EXPECT_EQ(row[4], "gaussian");
  EXPECT_NEAR(row[5].toDouble(), 100.0, 1e-2);
  EXPECT_NEAR(row[7].toDouble(), 5.0 * 2.0 * std::sqrt(2.0 * std::log(2.0)), 2e-2);
  // The area of counts rounded to integers, over the region only: the Gaussian's within its tails.
  EXPECT_NEAR(row[9].toDouble(), 1e5, 1e2);
  EXPECT_EQ(row[13], "1");
  EXPECT_EQ(row[14], "linear");
  EXPECT_EQ(row[15], "poisson");
  EXPECT_EQ(row[18], "ok");

  // With a calibration the range and the positions are energies: E = 200 + 0.5·ch.
  const QString energies = Model(R"({"from": 230, "to": 270, "background": {"kind": "linear"},
      "components": [{"name": "A", "shape": "gaussian"}]})");
  const test::RenderProgramRun calibrated =
      test::RunRenderProgram({"--calibration", "200,0.5", "--fit", energies, "-o", out_, peak_});
  ASSERT_EQ(calibrated.exit_code, 0) << calibrated.err.toStdString();
  const QStringList energy_row = Fields(calibrated.out.split(QStringLiteral("\r\n"))[1]);
  EXPECT_EQ(energy_row[1], "60");
  EXPECT_EQ(energy_row[2], "140");
  EXPECT_NEAR(energy_row[5].toDouble(), 200.0 + 0.5 * row[5].toDouble(), 1e-6);
  EXPECT_NEAR(energy_row[7].toDouble(), 0.5 * row[7].toDouble(), 1e-6);
}

// The picture shows the fit as the window draws it: the region's band with
// the background, the component and the sum over it; the picture of the
// same region without a model is the same outside the region's columns.
TEST_F(RenderFit, ThePictureShowsTheFit) {
  const QString model = Model(R"({"from": 60, "to": 140, "background": {"kind": "linear"},
      "components": [{"name": "A", "shape": "gaussian"}]})");
  const QString plain = dir_.Path("plain.png");
  ASSERT_EQ(
      test::RunRenderProgram({"--x-zoom", "30", "--x-shift", "-200", "--fit", model, "-o", out_, peak_}).exit_code, 0);
  ASSERT_EQ(
      test::RunRenderProgram({"--x-zoom", "30", "--x-shift", "-200", "--roi", "60:140", "-o", plain, peak_}).exit_code,
      0);
  const QImage fitted = QImage(out_).convertToFormat(QImage::Format_RGB32);
  const QImage band = QImage(plain).convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(fitted.size(), band.size());
  const auto count = [](const QImage& image, Colour c, int left, int right) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = std::max(left, 0); x <= std::min(right, image.width() - 1); ++x) {
        n += image.pixel(x, y) == qRgb(c.r, c.g, c.b) ? 1 : 0;
      }
    }
    return n;
  };
  const int left = -200 + 10 + static_cast<int>(60 * 30 / 11.5);
  const int right = -200 + 10 + static_cast<int>(140 * 30 / 11.5);
  // A single line is the sum: black over the component's own line.
  EXPECT_GT(count(fitted, kFitSumColour, left, right), count(band, kFitSumColour, left, right) + 100);
  EXPECT_GT(count(fitted, kFitBackgroundColour, left, right), count(band, kFitBackgroundColour, left, right) + 20);
  EXPECT_EQ(fitted.copy(0, 0, left, fitted.height()), band.copy(0, 0, left, band.height()));
  EXPECT_EQ(fitted.copy(right + 1, 0, fitted.width() - right - 1, fitted.height()),
            band.copy(right + 1, 0, band.width() - right - 1, band.height()));
}

// A refusal names the file and the place and ends with status 2; a missing
// file is the drawing's (status 1), its rows empty.
TEST_F(RenderFit, RefusalsNameThePlace) {
  const QString unknown = Model(R"({"from": 60, "to": 140, "colour": 3})");
  test::RenderProgramRun run = test::RunRenderProgram({"--fit", unknown, "-o", out_, peak_});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_TRUE(run.err.contains(QStringLiteral("colour"))) << run.err.toStdString();
  EXPECT_EQ(run.out, "");

  const QString link = Model(R"({"from": 60, "to": 140,
      "components": [{"name": "A", "shape": "gaussian", "fwhm": {"link": "B"}}]})");
  run = test::RunRenderProgram({"--fit", link, "-o", out_, peak_});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_TRUE(run.err.contains(QStringLiteral("\"B\""))) << run.err.toStdString();
  EXPECT_TRUE(run.out.endsWith(QStringLiteral(",none,poisson,,,refused\r\n"))) << run.out.toStdString();

  // Four channels for a Gaussian's three parameters and more.
  const QString narrow = Model(R"({"from": 98, "to": 101, "components": [{"name": "A", "shape": "voigt"}]})");
  run = test::RunRenderProgram({"--fit", narrow, "-o", out_, peak_});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_TRUE(run.out.contains(QStringLiteral(",refused\r\n"))) << run.out.toStdString();

  const QString beyond = Model(R"({"from": 500, "to": 600, "components": [{"name": "A", "shape": "gaussian"}]})");
  run = test::RunRenderProgram({"--fit", beyond, "-o", out_, peak_});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_TRUE(run.out.contains(QStringLiteral(",,,A,gaussian,"))) << run.out.toStdString();

  const QString good = Model(R"({"from": 60, "to": 140, "components": [{"name": "A", "shape": "gaussian"}]})");
  run = test::RunRenderProgram({"--fit", good, "-o", out_, dir_.Path("missing.dat")});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(run.out.endsWith(QStringLiteral(",,,A,gaussian,,,,,,,,,,none,poisson,,,refused\r\n")))
      << run.out.toStdString();

  run = test::RunRenderProgram({"--fit", dir_.Path("none.json"), "-o", out_, peak_});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_TRUE(run.err.startsWith(QStringLiteral("qktplot-render: --fit: "))) << run.err.toStdString();
}

TEST(RenderFitOptions, UsageErrors) {
  for (const auto& [arguments, message] :
       {std::pair{QStringList{"--fit", "m.json", "--roi", "1:2", "-o", "x.png", "a.dat"},
                  "--fit makes its own region: it cannot be used with --roi"},
        std::pair{QStringList{"--fit", "m.json", "--fit", "n.json", "-o", "x.png", "a.dat"},
                  "--fit is given more than once"},
        std::pair{QStringList{"--fit", "m.json", "--geometry", "-o", "x.png", "a.dat"},
                  "--fit does not apply to --geometry"},
        std::pair{QStringList{"--fit", "m.json", "--session", "s.qkt", "-o", "x.png"},
                  "--fit does not apply to --session"}}) {
    try {
      ParseRenderArguments(arguments);
      ADD_FAILURE() << arguments.join(' ').toStdString();
    } catch (const UsageError& error) {
      EXPECT_EQ(error.Message().toStdString(), message);
    }
  }
  EXPECT_EQ(ParseRenderArguments({"--fit", "m.json", "-o", "x.png", "a.dat"}).fit_model, "m.json");
}

// A file of several blocks: one set of rows per block, named as --list names
// them; the SpecsLab file's counts per second fitted without Poisson weights,
// the note on standard error.
TEST_F(RenderFit, EveryBlockOfAFileOfBlocksWithoutPoissonWeightsForRates) {
  const QString specs = test::ReferenceFile("specs_MgFe2O4_small.xy");
  const QString model = Model(R"({"from": 700, "to": 720, "background": {"kind": "linear"},
      "components": [{"name": "Fe", "shape": "gaussian"}]})");
  const test::RenderProgramRun run = test::RunRenderProgram({"--fit", model, "-o", out_, specs});
  ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
  const QStringList lines = run.out.split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.size(), 4) << run.out.toStdString();
  const test::RenderProgramRun listed = test::RunRenderProgram({"--list", specs});
  const QStringList names = listed.out.split(u'\n');
  ASSERT_GE(names.size(), 2);
  for (int block = 0; block < 2; ++block) {
    const QStringList row = Fields(lines[1 + block]);
    ASSERT_EQ(row.size(), 19) << lines[1 + block].toStdString();
    EXPECT_EQ(row[0], names[block].section(u'\t', 0, 0));
    EXPECT_EQ(row[0], BlockCaption(specs, block == 0 ? QStringLiteral("Survey") : QStringLiteral("Fe2p")));
    EXPECT_EQ(row[15], "none");
    EXPECT_EQ(row[18], "ok");
    EXPECT_NEAR(row[5].toDouble(), 711.0, 3.0);
  }
  // The Fe2p block's points 30 .. 50 (750 eV down to 695 eV in steps of 1 eV), the survey's 630 .. 650.
  EXPECT_EQ(Fields(lines[1])[1], "630");
  EXPECT_EQ(Fields(lines[2])[1], "30");
  EXPECT_EQ(Fields(lines[2])[2], "50");
  EXPECT_EQ(run.err.count(QStringLiteral("the values are not counts: fitted with weights none, not poisson")), 2)
      << run.err.toStdString();
}

}  // namespace
}  // namespace qkt::render
