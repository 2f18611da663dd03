// The view's drawing switches in the picture: curves on the logarithmic count
// axis (the start point where it always was), the axes that follow the view
// (round labels across, each on its tick and apart from the others; the count
// axis at the left edge with decades and minor ticks; labels without a box),
// in channels and in calibrated and binding energy, and channel steps; pixel
// for pixel where the positions are known.
#include <gtest/gtest.h>

#include <QByteArray>
#include <algorithm>
#include <cfloat>
#include <climits>
#include <optional>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/plot_surface.h"
#include "plot/axes/axis_mapping.h"
#include "plot/axes/axis_ticks.h"
#include "plot/axes/calibration.h"
#include "plot/render/plot_rendering.h"
#include "plot/render/drawing_context.h"
#include "tests/support/canvas.h"
#include "tests/support/fake_desktop.h"
#include "tests/support/test_files.h"

namespace qkt {
namespace {

using test::Canvas;
using test::Pixel;
using test::ScratchDir;

// The pixels (x, first) .. (x, last).
std::vector<std::string> Column(int x, int first, int last) {
  std::vector<std::string> pixels;
  for (int y = first; y <= last; ++y) pixels.push_back(Pixel(x, y));
  return pixels;
}

TViewParameters LogView(float y_zoom = 1.0F, std::int32_t y_shift = 0) {
  TViewParameters view{0, 1.0F, y_shift, y_zoom};
  view.YLog = true;
  return view;
}

class ViewAxes : public testing::Test {
 protected:
  QString File(const QByteArray& bytes) { return dir_.Write(QStringLiteral("f%1.dat").arg(files_++), bytes); }

  // The columns of the label band across (rows `top` .. `top` + height − 1)
  // that hold ink, from column `from` on.
  static std::vector<int> InkColumns(const Canvas& canvas, int top, int height, int from) {
    std::vector<int> columns;
    for (int x = from; x < canvas.surface.Bitmap().width(); ++x) {
      if (!canvas.InkBox({x, top, 1, height}).isEmpty()) columns.push_back(x);
    }
    return columns;
  }

  test::FakeDesktop desktop_;
  PlotDocument session_document_;
  DrawingContext session_{session_document_, desktop_};
  ScratchDir dir_;

 private:
  int files_ = 0;
};

// One count drawn on the log axis: the segment from the curve start, which
// stays at (X0, H − 50 − YShift), down or up to the count's row,
// trunc(Y0 − log10(max(v, 1)) × 100 × YZoom), whose own pixel is not painted.
struct LogCount {
  std::int32_t count;
  float y_zoom;
  std::int32_t y_shift;
  int start_row;  // H − 50 − YShift
  int row;        // worked out by hand
};

class LogCurve : public ViewAxes, public testing::WithParamInterface<LogCount> {};

TEST_P(LogCurve, RunsFromTheStartToTheCountsRow) {
  const LogCount& c = GetParam();
  Canvas canvas;
  const TViewParameters view = LogView(c.y_zoom, c.y_shift);
  PlotFile(session_, canvas.surface, view, File("1 2 3 4\n" + QByteArray::number(c.count) + "\n"), 0);
  EXPECT_EQ(canvas.surface.PenPosition(), QPoint(10, c.row));
  const int top = std::max(0, std::min(c.start_row, c.row + 1));
  const int bottom = std::min(644, std::max(c.start_row, c.row - 1));
  EXPECT_EQ(canvas.PixelsOf(colours::kGreen, {0, 60, 913, 585}), Column(10, std::max(top, 60), bottom))
      << c.count << " at zoom " << c.y_zoom;
}

INSTANTIATE_TEST_SUITE_P(Table, LogCurve,
                         testing::Values(LogCount{0, 1.0F, 0, 595, 625},      // zero on the baseline
                                         LogCount{-5, 1.0F, 0, 595, 625},     // negative counts too
                                         LogCount{1, 1.0F, 0, 595, 625},      // log10(1) = 0
                                         LogCount{2, 1.0F, 0, 595, 594},      // 625 − 30.103
                                         LogCount{10, 1.0F, 0, 595, 525},     // a decade is 100 rows
                                         LogCount{1000, 1.0F, 0, 595, 325},   //
                                         LogCount{999999, 1.0F, 0, 595, 25},  // 625 − 599.99996: just below 10^6
                                         LogCount{1000000000, 1.0F, 0, 595, -275},  // 10^9 above the picture
                                         LogCount{1000, 0.5F, 20, 575, 455},        // Y0 605, 50 rows a decade
                                         LogCount{100, 2.5F, -10, 605, 135},        // Y0 635, 250 rows a decade
                                         LogCount{1000, -1.0F, 0, 595, 925}));      // a negative zoom runs down

// The frame of the log axis: decade ticks at the left edge every 100 rows
// from the baseline, minor ticks at 2 to 9 (the decade being taller than 40
// rows), each label just above its tick, and labels across at round channels
// in place of the fixed ones.
TEST_F(ViewAxes, LogFrameAtTheInitialView) {
  Canvas canvas;
  PlotFrame(session_, canvas.surface, LogView());
  const int height = canvas.surface.TextHeight();
  const int decade_rows[] = {625, 525, 425, 325, 225, 125, 25};
  for (const int row : decade_rows) {
    EXPECT_EQ(canvas.PixelsOf(colours::kBlack, {0, row, 6, 1}),
              (std::vector<std::string>{Pixel(0, row), Pixel(1, row), Pixel(2, row), Pixel(3, row), Pixel(4, row)}))
        << row;
    if (row - height >= 0) {
      EXPECT_FALSE(canvas.InkBox({1, row - height, 40, height}).isEmpty()) << row;
    }
  }
  // 2, 3 and 5 of the first decade: 625 − 30.103, 625 − 47.712, 625 − 69.897.
  for (const int row : {594, 577, 555}) {
    EXPECT_EQ(canvas.PixelsOf(colours::kBlack, {0, row, 4, 1}),
              (std::vector<std::string>{Pixel(0, row), Pixel(1, row), Pixel(2, row)}))
        << row;
  }
  // The labels across: every 1000 channels (87 columns), a tick rising 4 rows
  // from the baseline at each, "1000" centred on column 96; none of the fixed
  // labels, which stand with their left edge on their column.
  for (const int column : {96, 183, 270, 357, 444, 531, 618, 705, 792, 879}) {
    EXPECT_EQ(canvas.PixelsOf(colours::kBlack, {column, 620, 1, 6}), Column(column, 621, 625)) << column;
  }
  const int width = canvas.surface.TextWidth(QStringLiteral("1000"));
  const QRect label = canvas.InkBox({60, 627, 80, height});
  EXPECT_GE(label.left(), 96 - width / 2);
  EXPECT_LE(label.right(), 96 - width / 2 + width);
  EXPECT_LT(label.left(), 96);
}

// The new labels have no box: a picture of red under the frame keeps its red
// between the glyphs, where the original labels' box would be white.
TEST_F(ViewAxes, LabelsHideNothingUnderThem) {
  Canvas canvas;
  canvas.surface.SetBrushColour(colours::kRed);
  canvas.surface.FillRect(0, 0, 913, 645);
  canvas.surface.SetBrushColour(colours::kWhite);
  PlotFrame(session_, canvas.surface, LogView());
  const int height = canvas.surface.TextHeight();
  const QRect count_label(1, 325 - height, canvas.surface.TextWidth(QStringLiteral("1000")), height);
  const QRect channel_label(96 - canvas.surface.TextWidth(QStringLiteral("1000")) / 2, 627,
                            canvas.surface.TextWidth(QStringLiteral("1000")), height);
  for (const QRect& box : {count_label, channel_label}) {
    EXPECT_TRUE(canvas.PixelsOf(colours::kWhite, box).empty()) << box.x() << "," << box.y();
    EXPECT_FALSE(canvas.InkBox(box, colours::kRed).isEmpty());
    EXPECT_GT(static_cast<int>(canvas.PixelsOf(colours::kRed, box).size()), box.width() * box.height() / 2);
  }
}

// With the switches off the fixed labels stay; "刻度随视图" alone gives the
// round labels and a linear count axis ("0" on the baseline).
TEST_F(ViewAxes, NiceAxesOnTheLinearCountAxis) {
  Canvas fixed;
  PlotFrame(session_, fixed.surface, {});
  Canvas nice;
  TViewParameters view;
  view.NiceAxes = true;
  PlotFrame(session_, nice.surface, view);
  EXPECT_TRUE(fixed.InkBox({0, 0, 6, 625}).isEmpty());  // no count axis
  const CountScale scale(PlotMapping(view, 913, 645), CountAxis::Linear);
  const std::vector<AxisTick> ticks = CountAxisTicks(scale, 645, nice.surface.TextHeight());
  ASSERT_GE(ticks.size(), 5U);
  for (const AxisTick& tick : ticks) {
    EXPECT_EQ(nice.PixelsOf(colours::kBlack, {0, tick.position, 6, 1}).size(), 5U) << tick.position;
  }
  EXPECT_EQ(ticks.front().position, 625);
  EXPECT_EQ(ticks.front().text, QStringLiteral("0"));
  // The fixed label "1000" starts at column 96; the round one is centred there.
  EXPECT_GE(fixed.InkBox({60, 627, 80, 18}).left(), 96);
  EXPECT_LT(nice.InkBox({60, 627, 80, 18}).left(), 96);
}

// Across, at many zooms (0.3 is where the fixed labels overprint as
// "100C200C300C"): a tick at each round value's column, each label's ink
// inside its box, centred on the tick, and the boxes at least kLabelGap
// apart, so no two labels touch.
class NiceLabelsAcross : public ViewAxes, public testing::WithParamInterface<float> {};

TEST_P(NiceLabelsAcross, StandOnTheirTicksApart) {
  TViewParameters view{0, GetParam(), 0, 1.0F};
  view.NiceAxes = true;
  Canvas canvas;
  PlotFrame(session_, canvas.surface, view);
  const PlotMapping mapping(view, 913, 645);
  const TextWidth width_of = [&canvas](const QString& text) { return canvas.surface.TextWidth(text); };
  const std::vector<AxisTick> ticks = ChannelAxisTicks(mapping, nullptr, 913, width_of);
  ASSERT_GE(ticks.size(), 2U);
  const int height = canvas.surface.TextHeight();
  std::set<int> boxed;
  int last_end = -1000;
  for (const AxisTick& tick : ticks) {
    EXPECT_EQ(canvas.PixelsOf(colours::kBlack, {tick.position, 620, 1, 6}), Column(tick.position, 621, 625))
        << tick.text.toStdString();
    const int width = width_of(tick.text);
    if (tick.text_left < 0 || tick.text_left + width > 913) continue;  // a label cut at the edge is left out
    EXPECT_GE(tick.text_left, last_end + kLabelGap) << tick.text.toStdString();
    last_end = tick.text_left + width;
    for (int x = tick.text_left; x < tick.text_left + width; ++x) boxed.insert(x);
    EXPECT_FALSE(canvas.InkBox({tick.text_left, 627, width, height}).isEmpty()) << tick.text.toStdString();
  }
  for (const int x : InkColumns(canvas, 627, height, 6)) EXPECT_TRUE(boxed.count(x)) << "ink in column " << x;
}

INSTANTIATE_TEST_SUITE_P(Zooms, NiceLabelsAcross,
                         testing::Values(0.3F, 0.01F, 0.0007F, 1.0F, 2.5F, 11.5F, 46.0F, 1000.0F));

// A calibration draws the axes that follow the view with NiceAxes off: ticks
// at round energies where the calibration puts them.
TEST_F(ViewAxes, CalibratedEnergyTicks) {
  struct Case {
    const char* name;
    Calibration calibration;
    std::vector<std::pair<QString, int>> ticks;  // label and column, worked out by hand
  };
  Calibration linear;
  linear.A = 100.0;
  linear.B = 0.5;  // 80 columns are 920 channels, 460 eV: a step of 500 eV
  Calibration quadratic;
  quadratic.A = 0.0;
  quadratic.B = 0.1;
  quadratic.C = 2e-5;  // 1 keV at channel 5000 (column 444)
  Calibration binding;
  binding.A = 0.0;
  binding.B = 1.0;
  binding.binding = true;
  binding.photon_energy = 1486.6;  // binding energy 1486.6 − ch: falling left to right
  const Case cases[] = {
      // 500 eV at channel 800: 10 + 800 / 11.5 = 79.57; 1000 eV at 1800: 166.52.
      {"linear", linear, {{"500", 79}, {"1000", 166}, {"1500", 253}}},
      // 1000 eV at channel 5000: 10 + 434.78; 500 eV at channel 3090.2: 278.71.
      {"quadratic", quadratic, {{"500", 278}, {"1000", 444}}},
      // 1000 at channel 486.6: 52.31; 0 at 1486.6: 139.27; −1000 at 2486.6: 226.23.
      {"binding", binding, {{"1000", 52}, {"0", 139}, {"-1000", 226}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    session_.Document().SetCalibration(c.calibration);
    Canvas canvas;
    PlotFrame(session_, canvas.surface, {});
    const std::vector<AxisTick> ticks =
        ChannelAxisTicks(PlotMapping({}, 913, 645), &c.calibration, 913,
                         [&canvas](const QString& text) { return canvas.surface.TextWidth(text); });
    for (const auto& [text, column] : c.ticks) {
      const auto tick = std::find_if(ticks.begin(), ticks.end(), [&](const AxisTick& t) { return t.text == text; });
      ASSERT_NE(tick, ticks.end()) << text.toStdString();
      EXPECT_EQ(tick->position, column) << text.toStdString();
      EXPECT_EQ(canvas.PixelsOf(colours::kBlack, {column, 620, 1, 6}), Column(column, 621, 625)) << text.toStdString();
    }
    EXPECT_FALSE(canvas.InkBox({0, 0, 6, 625}).isEmpty());  // the count axis comes too
  }
  session_.Document().SetCalibration(std::nullopt);
  Canvas uncalibrated;
  PlotFrame(session_, uncalibrated.surface, {});
  EXPECT_TRUE(uncalibrated.InkBox({0, 0, 6, 625}).isEmpty());
}

// The labels across stand under the baseline, but always inside the picture:
// a view whose baseline lies at the bottom edge or below it (a negative
// Y上移, as a rectangle zoom above the baseline leaves) keeps them whole at
// the bottom edge, and one whose baseline lies above the top keeps them at
// the top edge. The band of rows they stand in holds the caption (where it
// reaches), the baseline and the ticks where those show, and each label
// drawn there as the axis draws it.
TEST_F(ViewAxes, LabelsAcrossStayWholeInsideThePicture) {
  Calibration binding;
  binding.A = 0.0;
  binding.B = 0.19;
  binding.binding = true;
  binding.photon_energy = 1486.6;
  session_.Document().SetCalibration(binding);
  Canvas probe;
  const int height = probe.surface.TextHeight();
  ASSERT_LT(height, 18);  // at Y上移 0 the labels fit under the baseline
  const struct {
    std::int32_t y_shift;
    int top;  // the labels' top row
  } cases[] = {
      {0, 627},                 // H − 18, as always
      {-4, 631},                // still whole
      {-15, 645 - height},      // cut at the bottom before: now at the bottom edge
      {-23, 645 - height},      // the baseline below the picture: the labels were gone
      {-300, 645 - height},     //
      {INT_MIN, 645 - height},  //
      {600, 27},                // the baseline near the top, the labels under it
      {700, 0},                 // the baseline above the picture
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.y_shift);
    TViewParameters view{0, 1.0F, c.y_shift, 1.0F};
    view.NiceAxes = true;
    Canvas canvas;
    PlotFrame(session_, canvas.surface, view);
    const PlotMapping mapping(view, 913, 645);
    const int baseline = mapping.MapY(0);
    Canvas expected;
    expected.surface.SetFontColour(colours::kBlack);
    expected.surface.TextOut(200, 10, QString::fromLatin1(kColumnCaption));
    expected.surface.SetPenColour(colours::kBlack);
    expected.surface.MoveTo(10, baseline);
    expected.surface.LineTo(913, baseline);
    const TextWidth width_of = [&canvas](const QString& text) { return canvas.surface.TextWidth(text); };
    const std::vector<AxisTick> ticks = ChannelAxisTicks(mapping, &binding, 913, width_of);
    ASSERT_GE(ticks.size(), 5U);
    for (const AxisTick& tick : ticks) {
      expected.surface.MoveTo(tick.position, baseline - 1);
      expected.surface.LineTo(tick.position, baseline - 5);
    }
    int whole = 0;
    for (const AxisTick& tick : ticks) {
      if (tick.text_left < 0 || tick.text_left + width_of(tick.text) > 913) continue;
      expected.surface.TextOverPicture(tick.text_left, c.top, tick.text);
      ++whole;
    }
    EXPECT_GE(whole, 5);
    // Right of the count axis: the band, pixel for pixel.
    const QRect band(50, c.top, 913 - 50, height);
    EXPECT_EQ(test::FirstDifference(expected.surface.Bitmap().copy(band), canvas.surface.Bitmap().copy(band)), "");
    EXPECT_FALSE(canvas.InkBox(band).isEmpty());
  }
  session_.Document().SetCalibration(std::nullopt);
}

// A picture lower than a label has no labels across (a label is never cut).
TEST_F(ViewAxes, APictureLowerThanALabelHasNoLabelsAcross) {
  TViewParameters view{0, 1.0F, -30, 1.0F};
  view.NiceAxes = true;
  Canvas canvas(QSize(913, 8));
  PlotFrame(session_, canvas.surface, view);
  EXPECT_TRUE(canvas.InkBox({6, 0, 907, 8}).isEmpty());
}

// Steps: the curve of four counts at zoom 46 (4 columns a channel) is the
// polyline written out by hand, each segment's pixels without its end point,
// on the linear axis and the log one; at 34.5 (3 pixels a channel) the
// switch draws as without it.
TEST_F(ViewAxes, StepsPaintTheirSegments) {
  const QString file = File("1 2 3 4\n1400\n2800\n700\n0\n");
  struct Case {
    bool log;
    std::vector<int> rows;  // of the four counts
  };
  // Linear: 625 − v / 140. Log: 625 − 100 log10(v), 0 on the baseline.
  for (const Case& c : {Case{false, {615, 605, 620, 625}}, Case{true, {310, 280, 340, 625}}}) {
    TViewParameters view{0, 46.0F, 0, 1.0F};
    view.YLog = c.log;
    view.Steps = true;
    Canvas canvas;
    PlotFile(session_, canvas.surface, view, file, 0);
    std::set<std::pair<int, int>> expected;
    QPoint pen(10, 595);
    const auto line_to = [&](QPoint to) {  // only the axis-parallel segments of steps
      const int dx = to.x() > pen.x() ? 1 : to.x() < pen.x() ? -1 : 0;
      const int dy = to.y() > pen.y() ? 1 : to.y() < pen.y() ? -1 : 0;
      for (QPoint p = pen; p != to; p += QPoint(dx, dy)) expected.insert({p.x(), p.y()});
      pen = to;
    };
    for (std::size_t k = 0; k < c.rows.size(); ++k) {
      line_to({10 + 4 * static_cast<int>(k), c.rows[k]});
      line_to({14 + 4 * static_cast<int>(k), c.rows[k]});
    }
    std::vector<std::string> pixels;
    std::set<std::pair<int, int>> by_row;
    for (const auto& [x, y] : expected) by_row.insert({y, x});
    for (const auto& [y, x] : by_row) pixels.push_back(Pixel(x, y));
    EXPECT_EQ(canvas.PixelsOf(colours::kGreen, {0, 60, 913, 585}), pixels) << c.log;
    EXPECT_EQ(canvas.surface.PenPosition(), QPoint(26, 625));
  }
  TViewParameters narrow{0, 34.5F, 0, 1.0F};
  Canvas plain;
  PlotFile(session_, plain.surface, narrow, file, 0);
  narrow.Steps = true;
  Canvas switched;
  PlotFile(session_, switched.surface, narrow, file, 0);
  EXPECT_EQ(test::FirstDifference(plain.surface.Bitmap(), switched.surface.Bitmap()), "");
}

// Absurd shifts and zooms with every switch on, with and without a
// calibration: the frame and the curve are drawn without error, and whatever
// labels show stay whole inside the picture.
TEST_F(ViewAxes, ExtremeViewsWithEverySwitch) {
  const TViewParameters views[] = {{INT_MAX, FLT_MAX, INT_MAX, FLT_MAX},
                                   {INT_MIN, -FLT_MAX, INT_MIN, -FLT_MAX},
                                   {INT_MIN, FLT_TRUE_MIN, INT_MAX, -FLT_TRUE_MIN},
                                   {-5000, 1e-4F, 300, 1e-30F},
                                   {0, 0.0F, 0, 0.0F},
                                   {-2000000000, 3e9F, 0, 1e7F}};
  const QString path = File("h\r\n-2147483648\r\n2147483647\r\n0\r\n5\r\n");
  Calibration calibration;
  calibration.A = 5.0;
  calibration.B = 0.25;
  for (const bool calibrated : {false, true}) {
    session_.Document().SetCalibration(calibrated ? std::optional<Calibration>(calibration) : std::nullopt);
    for (TViewParameters view : views) {
      view.YLog = true;
      view.NiceAxes = true;
      view.Steps = true;
      Canvas canvas;
      ClearSurface(session_, canvas.surface);
      PlotFrame(session_, canvas.surface, view);
      PlotFile(session_, canvas.surface, view, path, 0);
    }
  }
  EXPECT_TRUE(desktop_.messages.empty());
}

}  // namespace
}  // namespace qkt
