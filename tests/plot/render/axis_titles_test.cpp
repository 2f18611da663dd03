// The axes' titles (AxisTitles): what they say with and without a
// calibration, and where the frame writes them: whole inside the picture,
// with no tick label within kAxisTitleGap columns of either, on the fixed
// labels and on the axes that follow the view.
#include <gtest/gtest.h>

#include <QRect>
#include <QString>
#include <optional>

#include "platform/plot_surface.h"
#include "plot/axes/calibration.h"
#include "plot/render/axis_titles.h"
#include "plot/render/drawing_context.h"
#include "plot/render/plot_rendering.h"
#include "tests/support/canvas.h"
#include "tests/support/fake_desktop.h"

namespace qkt {
namespace {

using test::Canvas;

Calibration Calibrated(bool binding, const char* unit) {
  Calibration calibration;
  calibration.A = 0.0;
  calibration.B = 0.19;
  calibration.unit = QString::fromUtf8(unit);
  calibration.binding = binding;
  calibration.photon_energy = 1486.6;
  return calibration;
}

TEST(AxisTitles, TheyNameTheAxesAndTheCalibrationsUnit) {
  struct Case {
    std::optional<Calibration> calibration;
    bool rates;
    const char* energy;
    const char* count;
  };
  const Case cases[] = {
      {std::nullopt, false, "道", "电子数"},
      {Calibrated(false, "eV"), false, "动能 (eV)", "电子数"},
      {Calibrated(true, "eV"), false, "结合能 (eV)", "电子数"},
      {Calibrated(true, "keV"), false, "结合能 (keV)", "电子数"},
      {std::nullopt, true, "道", "计数率 (s⁻¹)"},
  };
  for (const Case& c : cases) {
    const AxisTitleTexts titles = AxisTitlesFor(c.calibration, c.rates);
    EXPECT_EQ(titles.energy, QString::fromUtf8(c.energy));
    EXPECT_EQ(titles.count, QString::fromUtf8(c.count));
  }
}

// A title that does not fit whole is left out; the count title never
// reaches the legend's first column.
TEST(AxisTitles, ATitleThatDoesNotFitIsLeftOut) {
  const AxisTitleBoxes fits = PlaceAxisTitles({913, 645}, 627, {60, 14}, {40, 14});
  ASSERT_TRUE(fits.energy && fits.count);
  EXPECT_EQ(*fits.energy, QRect(913 - 1 - 60, 627, 60, 14));
  EXPECT_EQ(*fits.count, QRect(kCountTitleLeft, kCountTitleTop, 40, 14));
  const AxisTitleBoxes narrow = PlaceAxisTitles({50, 645}, 627, {60, 14}, {40, 14});
  EXPECT_FALSE(narrow.energy);
  EXPECT_TRUE(narrow.count);
  EXPECT_FALSE(PlaceAxisTitles({913, 645}, 627, {60, 14}, {kCountTitleRightLimit, 14}).count);
  const AxisTitleBoxes low = PlaceAxisTitles({913, 20}, 6, {60, 14}, {40, 14});
  EXPECT_TRUE(low.energy);
  EXPECT_FALSE(low.count);  // it would stand below the picture's bottom
  EXPECT_TRUE(fits.Crowd(QRect(913 - 1 - 60 - kAxisTitleGap - 5, 627, 6, 14)));
  EXPECT_FALSE(fits.Crowd(QRect(913 - 1 - 60 - kAxisTitleGap - 6, 627, 6, 14)));
}

class AxisTitlesInTheFrame : public testing::Test {
 protected:
  test::FakeDesktop desktop_;
  PlotDocument document_;
  DrawingContext drawing_{document_, desktop_};
};

// In each view the frame with titles holds, over each title's box widened
// by the gap, exactly the title written alone on white: no label, tick or
// baseline pixel comes near it, and the title's text is there.
TEST_F(AxisTitlesInTheFrame, EachTitleStandsClearOfEveryLabel) {
  struct View {
    const char* name;
    bool nice;
    bool log;
    std::int32_t y_shift;
    float x_zoom;
    bool calibrated;
  };
  const View views[] = {
      {"fixed labels", false, false, 0, 1.0F, false},
      {"fixed labels zoomed in", false, false, 0, 7.3F, false},
      {"view axes", true, false, 0, 1.0F, false},
      {"log axis", false, true, 0, 1.0F, false},
      {"calibrated", false, false, 0, 1.0F, true},
      {"labels at the bottom edge", true, false, -200, 3.0F, true},
      {"counts reaching the top", true, false, 0, 1.0F, false},
  };
  for (const View& v : views) {
    SCOPED_TRACE(v.name);
    document_.SetCalibration(v.calibrated ? std::optional<Calibration>(Calibrated(true, "eV")) : std::nullopt);
    TViewParameters view;
    view.NiceAxes = v.nice;
    view.YLog = v.log;
    view.YShift = v.y_shift;
    view.XZoom = v.x_zoom;
    if (std::string(v.name) == "counts reaching the top") view.YZoom = 0.05F;
    view.AxisTitles = true;
    Canvas titled;
    ClearSurface(drawing_, titled.surface);
    PlotFrame(drawing_, titled.surface, view);
    const PlotMapping mapping(view, 913, 645);
    const AxisTitleBoxes boxes = AxisTitlePlaces(drawing_, titled.surface, mapping);
    ASSERT_TRUE(boxes.energy && boxes.count);
    EXPECT_EQ(boxes.energy->right(), 911);
    EXPECT_EQ(boxes.count->topLeft(), QPoint(kCountTitleLeft, kCountTitleTop));

    const AxisTitleTexts texts = AxisTitlesFor(document_.Calibration());
    Canvas alone;
    ClearSurface(drawing_, alone.surface);
    alone.surface.SetFontColour(colours::kBlack);
    alone.surface.TextOverPicture(boxes.energy->x(), boxes.energy->y(), texts.energy);
    alone.surface.TextOverPicture(boxes.count->x(), boxes.count->y(), texts.count);
    for (const QRect& box : {*boxes.energy, *boxes.count}) {
      const QRect around = box.adjusted(-kAxisTitleGap, 0, kAxisTitleGap, 0).intersected(QRect(0, 0, 913, 645));
      EXPECT_FALSE(alone.InkBox(box).isEmpty());
      EXPECT_EQ(test::FirstDifference(alone.surface.Bitmap().copy(around), titled.surface.Bitmap().copy(around)), "");
    }

    // Off, the frame has none of it.
    view.AxisTitles = false;
    Canvas plain;
    ClearSurface(drawing_, plain.surface);
    PlotFrame(drawing_, plain.surface, view);
    EXPECT_NE(
        test::FirstDifference(plain.surface.Bitmap().copy(*boxes.energy), titled.surface.Bitmap().copy(*boxes.energy)),
        "");
  }
}

}  // namespace
}  // namespace qkt
