// A region's fitted model on the picture: the sum, the components and the
// background at the rows their values map to at known columns, through the
// count axis's mapping (linear and logarithmic, channels and energies); a
// model without a result draws nothing; the residual strip with its switch.
#include <gtest/gtest.h>

#include <QString>
#include <cmath>
#include <optional>
#include <vector>

#include "plot/analysis/fit_model.h"
#include "plot/axes/axis_mapping.h"
#include "plot/commands/picture_redraw.h"
#include "plot/render/drawing_context.h"
#include "plot/render/fit_drawing.h"
#include "plot/render/plot_rendering.h"
#include "plot/render/region_fit.h"
#include "tests/support/canvas.h"
#include "tests/support/fake_desktop.h"
#include "tests/support/test_files.h"

namespace qkt {
namespace {

using test::Canvas;

Colour At(const QImage& image, int x, int y) {
  const QRgb pixel = image.pixel(x, y);
  return {static_cast<std::uint8_t>(qRed(pixel)), static_cast<std::uint8_t>(qGreen(pixel)),
          static_cast<std::uint8_t>(qBlue(pixel))};
}

// How many pixels of `area` have colour `c`.
int CountIn(const QImage& image, Colour c, QRect area) {
  int n = 0;
  area = area.intersected(image.rect());
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) n += At(image, x, y) == c ? 1 : 0;
  }
  return n;
}

// Two Gaussian lines of 40000 and 30000 counts at channels 180 and 225
// (σ 15) on a level of 2000, without noise; an empty header.
std::vector<std::int32_t> TwoLines() {
  std::vector<std::int32_t> counts;
  for (int k = 0; k < 400; ++k) {
    const double x = k;
    counts.push_back(
        static_cast<std::int32_t>(std::lround(2000.0 + 40000.0 * std::exp(-0.5 * std::pow((x - 180) / 15, 2)) +
                                              30000.0 * std::exp(-0.5 * std::pow((x - 225) / 15, 2)))));
  }
  return counts;
}

QByteArray Text(const std::vector<std::int32_t>& counts) {
  QByteArray text = "\n";
  for (const std::int32_t count : counts) text += QByteArray::number(count) + '\n';
  return text;
}

analysis::FitModel TwoGaussians(const EntryAbscissa& abscissa) {
  analysis::FitModel model;
  model.background.kind = analysis::FitBackgroundKind::Linear;
  for (const double channel : {178.0, 228.0}) {
    analysis::FitComponent line;
    line.name = channel < 200 ? "A" : "B";
    line.shape = analysis::LineShape::Gaussian;
    line.position = analysis::FreeParameter(abscissa.XOfChannel(channel));
    line.fwhm = analysis::GuessedParameter();
    line.area = analysis::GuessedParameter();
    model.components.push_back(line);
  }
  return model;
}

class FitDrawing : public testing::Test {
 protected:
  // Draws the file with one region over channels 100..300 holding `fit`, in `view`.
  QImage Draw(const TViewParameters& view, const std::optional<RegionFit>& fit) {
    session_document_.SetRegions({RegionOfInterest{{100, 300}, analysis::BackgroundKind::Linear, fit}});
    session_document_.StartPicture();
    session_document_.FramePicture(view);
    session_document_.AddEntry(path_, 0);
    Canvas canvas;
    DrawRecordedPicture(session_, canvas.surface, view);
    return canvas.surface.Bitmap().copy();
  }
  // The fit of the two lines over the region, as the window keeps it.
  RegionFit Fitted(const EntryAbscissa& abscissa) {
    const analysis::ChannelCounts counts{counts_, 0};
    const analysis::FitModel model = ModelOverRegion(TwoGaussians(abscissa), {100, 300}, abscissa);
    const analysis::FitResult result = FitRegion(model, counts, {100, 300}, abscissa);
    EXPECT_TRUE(result.ok) << result.message;
    return RegionFit{model, result};
  }

  test::FakeDesktop desktop_;
  PlotDocument session_document_;
  DrawingContext session_{session_document_, desktop_};
  test::ScratchDir dir_;
  std::vector<std::int32_t> counts_ = TwoLines();
  QString path_ = dir_.Write("lines.dat", Text(counts_));
};

// At the columns of both lines' tops and of the valley between them, the
// sum is black at its value's row, the background grey at its own, and
// at a line's top its component's colour at that component's row on a
// linear axis (the other line adds some hundred counts to the sum there).
TEST_F(FitDrawing, EachCurveLiesAtItsValuesRowAtKnownColumns) {
  const struct {
    const char* name;
    TViewParameters view;
    std::optional<Calibration> calibration;
  } cases[] = {
      {"channels", TViewParameters{-100, 30.0F, 0, 1.0F}, std::nullopt},
      {"log axis",
       [] {
         TViewParameters v{-100, 30.0F, 0, 1.0F};
         v.YLog = true;
         return v;
       }(),
       std::nullopt},
      {"binding energy", TViewParameters{-100, 30.0F, 0, 1.2F}, Calibration{300.0, 0.25, 0.0, "eV", true, 1486.6, 4.5}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    session_document_.SetCalibration(row.calibration);
    const EntryAbscissa abscissa = PictureAbscissa(row.calibration);
    const RegionFit fit = Fitted(abscissa);
    const QImage canvas = Draw(row.view, fit);
    const PlotMapping mapping(row.view, 913, 645);
    const CountScale scale(mapping, CountAxisOf(row.view));
    const std::optional<analysis::FitCurves> curves =
        analysis::FitCurves::Make(fit.result->model, RegionPoints({counts_, 0}, {100, 300}, abscissa).Data());
    ASSERT_TRUE(curves);
    const auto row_of = [&](int column, auto values) {
      const double x = abscissa.XOfChannel(ChannelAtEdge(mapping, column));
      return scale.RowOfValue(values(std::vector<double>{x})[0]);
    };
    for (const double channel : {180.0, 203.0, 225.0}) {
      const int column = ColumnOfChannel(mapping, channel);
      ASSERT_GT(column, 0);
      ASSERT_LT(column, 913);
      SCOPED_TRACE(channel);
      EXPECT_EQ(At(canvas, column, row_of(column, [&](auto x) { return curves->Sum(x); })), kFitSumColour);
      EXPECT_EQ(At(canvas, column, row_of(column, [&](auto x) { return curves->Background(x); })),
                kFitBackgroundColour);
    }
    // On the logarithmic axis a line's top and the sum share their row.
    for (const std::size_t k : {0U, 1U}) {
      if (row.view.YLog) break;
      const int column = ColumnOfChannel(mapping, k == 0 ? 180.0 : 225.0);
      EXPECT_EQ(At(canvas, column, row_of(column, [&](auto x) { return curves->Component(k, x); })),
                FitComponentColour(k));
    }
    // Nothing of the fit left or right of the region (between the legend and the labels, away from the count axis's).
    const int left = ColumnOfChannel(mapping, 100.0);
    const int right = ColumnOfChannel(mapping, 300.0);
    EXPECT_EQ(CountIn(canvas, kFitBackgroundColour, QRect(60, 60, left - 60, 540)), 0);
    EXPECT_EQ(CountIn(canvas, kFitBackgroundColour, QRect(right + 1, 60, 913 - right - 1, 540)), 0);
  }
}

// A region without a model, or with one not fitted (or whose fit failed),
// draws the picture of a region without one; the residual switch alone changes nothing either.
TEST_F(FitDrawing, WithoutAResultThePictureIsAsBefore) {
  const TViewParameters view{-100, 30.0F, 0, 1.0F};
  const QImage plain = Draw(view, std::nullopt);
  RegionFit unfitted{ModelOverRegion(TwoGaussians({}), {100, 300}, {}), std::nullopt};
  RegionFit failed = unfitted;
  failed.result = analysis::FitResult{};
  failed.result->message = "迭代 200 次后仍未收敛";
  TViewParameters residuals = view;
  residuals.Residuals = true;
  for (const RegionFit& fit : {unfitted, failed}) {
    EXPECT_EQ(test::FirstDifference(plain, Draw(view, fit)), "");
    EXPECT_EQ(test::FirstDifference(plain, Draw(residuals, fit)), "");
  }
  EXPECT_NE(test::FirstDifference(plain, Draw(view, Fitted({}))), "");
}

// The strip: the bottom 60 rows of a 645-row picture (a fifth of a lower
// one), its zero line at the middle row across the region's columns, the
// residuals through it; a fit this close to the counts keeps them within a
// row of the line wherever it is not the largest.
TEST_F(FitDrawing, TheResidualStripLiesAtTheBottomAcrossTheRegion) {
  EXPECT_EQ(ResidualStripOf(645).top, 585);
  EXPECT_EQ(ResidualStripOf(645).rows, 60);
  EXPECT_EQ(ResidualStripOf(200).rows, 40);
  EXPECT_EQ(ResidualStripOf(0).rows, 0);
  TViewParameters view{-100, 30.0F, 0, 1.0F};
  const RegionFit fit = Fitted({});
  const QImage off = Draw(view, fit);
  view.Residuals = true;
  const QImage on = Draw(view, fit);
  const PlotMapping mapping(view, 913, 645);
  const int left = ColumnOfChannel(mapping, 100.0);
  const int right = ColumnOfChannel(mapping, 300.0);
  EXPECT_EQ(CountIn(off, kResidualColour, off.rect()), 0);
  EXPECT_EQ(CountIn(on, kResidualColour, QRect(0, 0, 913, 585)), 0);
  EXPECT_GT(CountIn(on, kResidualColour, QRect(left, 585, right - left + 1, 60)), right - left);
  EXPECT_EQ(CountIn(on, kResidualColour, QRect(0, 585, left, 60)), 0);
  EXPECT_EQ(CountIn(on, kResidualColour, QRect(right + 1, 585, 913 - right - 1, 60)), 0);
  // The zero line shows where the residuals leave it (their largest reaches 2 rows inside the edge).
  EXPECT_GT(CountIn(on, kResidualZeroColour, QRect(left, 615, right - left + 1, 1)), 0);
  EXPECT_GT(CountIn(on, kResidualColour, QRect(left, 585, right - left + 1, 3)) +
                CountIn(on, kResidualColour, QRect(left, 642, right - left + 1, 3)),
            0);
  // Above the strip the two pictures are the same.
  EXPECT_EQ(test::FirstDifference(off.copy(0, 0, 913, 585), on.copy(0, 0, 913, 585)), "");
}

}  // namespace
}  // namespace qkt
