// Zoom and pan gestures as view parameters: a dragged rectangle shown across
// the picture, zooms about the pointer, the clamp on zooms, and the edit texts
// that hold the result.
#include "plot/interaction/view_gestures.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>

#include "platform/number_conversion.h"
#include "plot/axes/axis_mapping.h"
#include "tests/plot/printers.h"

namespace qkt {
namespace {

constexpr int kWidth = 913;
constexpr int kHeight = 645;

// The channel at position x across (a column's left edge, or its centre at
// x + 0.5), which the cases choose to be a whole one.
std::int64_t WholeChannelAt(const TViewParameters& view, double x) {
  const double channel = (x - (static_cast<double>(view.XShift) + 10.0)) * 11.5 / static_cast<double>(view.XZoom);
  EXPECT_NEAR(channel, std::round(channel), 1e-6) << "column " << x;
  return std::llround(channel);
}

// The count at position y up and down (a row's top edge, or its centre at y +
// 0.5) of a picture `height` high, a whole one in the cases.
std::int32_t WholeCountAt(const TViewParameters& view, int height, double y) {
  const double count = (static_cast<double>(height) - 20.0 - view.YShift - y) * 140.0 / static_cast<double>(view.YZoom);
  EXPECT_NEAR(count, std::round(count), 1e-6) << "row " << y;
  return static_cast<std::int32_t>(std::lround(count));
}

// A test name from a case's description.
template <class Case>
std::string CaseName(const testing::TestParamInfo<Case>& param_info) {
  std::string name;
  for (const char* p = param_info.param.name; *p != '\0'; ++p) name += std::isalnum(*p) != 0 ? *p : '_';
  return name;
}

struct RectangleCase {
  const char* name;
  TViewParameters view;
  QPoint from, to;
  QSize target;
};

void PrintTo(const RectangleCase& c, std::ostream* os) { *os << c.name; }

class RectangleCases : public testing::TestWithParam<RectangleCase> {};

// The rectangle's left and top edges land on the picture's first column and
// row, its right and bottom edges on its far edges, within the truncation of
// the shifts.
TEST_P(RectangleCases, CornersLandOnThePictureEdges) {
  const RectangleCase& c = GetParam();
  const PlotMapping shown(c.view, kWidth, kHeight);
  const std::optional<TViewParameters> result = ViewForRectangle(shown, c.from, c.to, c.target);
  ASSERT_TRUE(result.has_value());
  const int left = std::min(c.from.x(), c.to.x());
  const int right = std::max(c.from.x(), c.to.x());
  const int top = std::min(c.from.y(), c.to.y());
  const int bottom = std::max(c.from.y(), c.to.y());
  const PlotMapping after(*result, c.target.width(), c.target.height());
  EXPECT_EQ(after.MapX(WholeChannelAt(c.view, left)), 0) << testing::PrintToString(*result);
  const int right_column = after.MapX(WholeChannelAt(c.view, right));
  EXPECT_TRUE(right_column == c.target.width() || right_column == c.target.width() - 1) << right_column;
  EXPECT_EQ(after.MapY(WholeCountAt(c.view, kHeight, top)), 0) << testing::PrintToString(*result);
  const int bottom_row = after.MapY(WholeCountAt(c.view, kHeight, bottom));
  EXPECT_TRUE(bottom_row == c.target.height() || bottom_row == c.target.height() - 1) << bottom_row;
  // The zooms grow by the picture's size over the rectangle's.
  EXPECT_FLOAT_EQ(result->XZoom,
                  c.view.XZoom * static_cast<float>(c.target.width()) / static_cast<float>(right - left));
  EXPECT_FLOAT_EQ(result->YZoom,
                  c.view.YZoom * static_cast<float>(c.target.height()) / static_cast<float>(bottom - top));
}

INSTANTIATE_TEST_SUITE_P(
    Rectangles, RectangleCases,
    testing::Values(
        RectangleCase{"defaults", {}, {30, 100}, {130, 400}, {kWidth, kHeight}},
        RectangleCase{"dragged up and left", {}, {130, 400}, {30, 100}, {kWidth, kHeight}},
        RectangleCase{"around a flat line", {}, {20, 600}, {40, 630}, {kWidth, kHeight}},
        RectangleCase{"shifted and zoomed", {37, 2.5F, -12, 3.0F}, {52, 100}, {147, 400}, {kWidth, kHeight}},
        RectangleCase{"curve running leftward", {600, -1.0F, 0, 1.0F}, {200, 50}, {400, 300}, {kWidth, kHeight}},
        RectangleCase{"counts growing downward", {0, 1.0F, 0, -2.0F}, {20, 10}, {80, 90}, {kWidth, kHeight}},
        RectangleCase{"beyond the picture: zooms out", {}, {-200, -100}, {1100, 800}, {kWidth, kHeight}},
        RectangleCase{"onto a picture of another size", {}, {30, 100}, {130, 400}, {800, 500}},
        RectangleCase{"two pixels square", {}, {30, 100}, {32, 102}, {kWidth, kHeight}}),
    CaseName<RectangleCase>);

TEST(ViewForRectangle, WithoutWidthOrHeightIsAClick) {
  const PlotMapping shown({}, kWidth, kHeight);
  EXPECT_FALSE(ViewForRectangle(shown, {30, 100}, {30, 100}, {kWidth, kHeight}));
  EXPECT_FALSE(ViewForRectangle(shown, {30, 100}, {130, 100}, {kWidth, kHeight}));
  EXPECT_FALSE(ViewForRectangle(shown, {30, 100}, {30, 400}, {kWidth, kHeight}));
  EXPECT_FALSE(ViewForRectangle(shown, {30, 100}, {130, 400}, {0, kHeight}));
  EXPECT_FALSE(ViewForRectangle(shown, {30, 100}, {130, 400}, {kWidth, 0}));
}

TEST(ViewForRectangle, AnAxisOfZoomZeroKeepsItsView) {
  const TViewParameters view{5, 0.0F, 7, 1.0F};
  const std::optional<TViewParameters> result =
      ViewForRectangle(PlotMapping(view, kWidth, kHeight), {30, 100}, {130, 400}, {kWidth, kHeight});
  ASSERT_TRUE(result);
  EXPECT_EQ(result->XShift, 5);
  EXPECT_EQ(result->XZoom.value, 0.0F);
  EXPECT_NE(result->YZoom.value, 1.0F);
}

// Repeated gestures stay finite: the zooms stop at the gesture range's ends,
// and the result converts back from its texts.
TEST(ViewForRectangle, RepeatedGesturesStayInRange) {
  TViewParameters view;
  for (int i = 0; i < 10; ++i) {  // a pixel square, far from the origin, again and again
    view = *ViewForRectangle(PlotMapping(view, kWidth, kHeight), {900, 10}, {901, 11}, {kWidth, kHeight});
    ASSERT_TRUE(std::isfinite(view.XZoom) && std::isfinite(view.YZoom));
  }
  EXPECT_EQ(view.XZoom.value, static_cast<float>(kLargestGestureZoom));
  EXPECT_EQ(view.YZoom.value, static_cast<float>(kLargestGestureZoom));
  // A shift beyond the 32-bit range saturates.
  EXPECT_EQ(ViewForRectangle(PlotMapping({}, kWidth, kHeight), {-2000000000, 10}, {-1999999999, 11}, {kWidth, kHeight})
                ->XShift,
            INT_MAX);
  for (int i = 0; i < 10; ++i) {  // and a rectangle far wider than the picture
    view = *ViewForRectangle(PlotMapping(view, kWidth, kHeight), {-2000000000, -2000000000}, {2000000000, 2000000000},
                             {kWidth, kHeight});
  }
  EXPECT_EQ(view.XZoom.value, static_cast<float>(kSmallestGestureZoom));
  EXPECT_EQ(view.YZoom.value, static_cast<float>(kSmallestGestureZoom));
  TViewParameters back;
  const std::array<QString, 4> texts = ViewTexts(view);
  TakeViewParameters(back, texts[0], texts[1], texts[2], texts[3]);
  EXPECT_EQ(back, view);
}

TEST(ViewForRectangle, ZoomsBeyondTheRangeAreNotPulledIn) {
  // A zoom typed beyond the gesture range stays where it is rather than jump to the range.
  const TViewParameters view{0, 1e8F, 0, -FLT_TRUE_MIN};
  const std::optional<TViewParameters> result =
      ViewForRectangle(PlotMapping(view, kWidth, kHeight), {30, 100}, {130, 400}, {kWidth, kHeight});
  ASSERT_TRUE(result);
  EXPECT_EQ(result->XZoom.value, 1e8F);
  EXPECT_EQ(result->YZoom.value, -FLT_TRUE_MIN * 2.15F);  // grows as asked: the range only bounds
}

struct ZoomCase {
  const char* name;
  TViewParameters view;
  int at;  // column (ZoomXAbout) or row (ZoomYAbout)
  double factor;
};

void PrintTo(const ZoomCase& c, std::ostream* os) { *os << c.name; }

class ZoomXCases : public testing::TestWithParam<ZoomCase> {};

// The channel at the centre of the pointer's column stays in that column.
TEST_P(ZoomXCases, TheChannelUnderThePointerStays) {
  const ZoomCase& c = GetParam();
  const TViewParameters result = ZoomXAbout(c.view, c.at, c.factor);
  EXPECT_FLOAT_EQ(result.XZoom, static_cast<float>(static_cast<double>(c.view.XZoom) * c.factor));
  EXPECT_EQ(PlotMapping(result, kWidth, kHeight).MapX(WholeChannelAt(c.view, c.at + 0.5)), c.at);
  EXPECT_EQ(result.YShift, c.view.YShift);
  EXPECT_EQ(result.YZoom, c.view.YZoom);
}

// Zooms of 11.5 / 2^n put a whole channel at every column's centre.
INSTANTIATE_TEST_SUITE_P(Zooms, ZoomXCases,
                         testing::Values(ZoomCase{"in", {0, 2.875F, 0, 1.0F}, 200, 2.0},
                                         ZoomCase{"out", {0, 2.875F, 0, 1.0F}, 200, 0.5},
                                         ZoomCase{"a notch in", {0, 2.875F, 0, 1.0F}, 200, 1.25},
                                         ZoomCase{"a notch out", {0, 2.875F, 0, 1.0F}, 200, 0.8},
                                         ZoomCase{"far in", {0, 1.4375F, 0, 1.0F}, 700, 1000.0},
                                         ZoomCase{"shifted", {37, 5.75F, -12, 3.0F}, 147, 1.25},
                                         ZoomCase{"leftward", {600, -5.75F, 0, 1.0F}, 400, 2.0}),
                         CaseName<ZoomCase>);

class ZoomYCases : public testing::TestWithParam<ZoomCase> {};

// The count at the centre of the pointer's row stays in that row.
TEST_P(ZoomYCases, TheCountUnderThePointerStays) {
  const ZoomCase& c = GetParam();
  const std::int32_t count = WholeCountAt(c.view, kHeight, c.at + 0.5);
  for (const int target_height : {kHeight, 500}) {
    const TViewParameters result = ZoomYAbout(PlotMapping(c.view, kWidth, kHeight), c.at, c.factor, target_height);
    EXPECT_FLOAT_EQ(result.YZoom, static_cast<float>(static_cast<double>(c.view.YZoom) * c.factor));
    EXPECT_EQ(PlotMapping(result, kWidth, target_height).MapY(count), c.at) << target_height;
    EXPECT_EQ(result.XShift, c.view.XShift);
    EXPECT_EQ(result.XZoom, c.view.XZoom);
  }
}

INSTANTIATE_TEST_SUITE_P(Zooms, ZoomYCases,
                         testing::Values(ZoomCase{"in", {}, 615, 2.0}, ZoomCase{"out", {}, 300, 0.5},
                                         ZoomCase{"a notch in", {}, 615, 1.25},
                                         ZoomCase{"shifted and zoomed", {37, 2.5F, -12, 2.0F}, 100, 1.25},
                                         ZoomCase{"downward", {0, 1.0F, 0, -1.0F}, 400, 3.0}),
                         CaseName<ZoomCase>);

// On the log axis a count stands log10(v) x 100 x YZoom rows above the
// baseline, as on the linear one v / 140 x YZoom: the gestures scale the
// distance from the baseline, which serves both. The rectangle between the
// rows of 1000 and 10 (325 and 525 at the defaults) puts 1000 on the top row
// and 10 on the bottom edge, and the view stays logarithmic.
TEST(LogGestures, RectangleBetweenTwoDecades) {
  TViewParameters view;
  view.YLog = true;
  for (const QSize target : {QSize(kWidth, kHeight), QSize(800, 500)}) {
    const std::optional<TViewParameters> result =
        ViewForRectangle(PlotMapping(view, kWidth, kHeight), {30, 325}, {130, 525}, target);
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->YLog);
    const CountScale after(PlotMapping(*result, target.width(), target.height()), CountAxis::Log);
    EXPECT_EQ(after.Row(1000), 0) << testing::PrintToString(*result);
    const int bottom = after.Row(10);
    EXPECT_TRUE(bottom == target.height() || bottom == target.height() - 1) << bottom;
    EXPECT_FLOAT_EQ(result->YZoom, static_cast<float>(target.height()) / 200.0F);
  }
}

// The wheel with Ctrl on the log axis: the count at the centre of the
// pointer's row stays in that row.
TEST(LogGestures, TheCountUnderThePointerStays) {
  struct Case {
    TViewParameters view;
    int at;
    double factor;
  };
  const Case cases[] = {{{0, 1.0F, 0, 1.0F}, 400, 2.0},
                        {{0, 1.0F, 0, 1.0F}, 100, 0.5},
                        {{0, 1.0F, 0, 1.0F}, 620, 1.25},
                        {{37, 2.5F, -12, 0.3F}, 250, 1.25},
                        {{0, 1.0F, 200, 4.0F}, 30, 0.8}};
  for (Case c : cases) {
    c.view.YLog = true;
    const CountScale before(PlotMapping(c.view, kWidth, kHeight), CountAxis::Log);
    const double y0 = static_cast<double>(kHeight) - 20.0 - c.view.YShift;
    const double count = std::pow(10.0, (y0 - (c.at + 0.5)) / (100.0 * static_cast<double>(c.view.YZoom)));
    EXPECT_EQ(before.RowOfValue(count), c.at);
    for (const int target_height : {kHeight, 500}) {
      const TViewParameters result = ZoomYAbout(PlotMapping(c.view, kWidth, kHeight), c.at, c.factor, target_height);
      EXPECT_TRUE(result.YLog);
      const CountScale after(PlotMapping(result, kWidth, target_height), CountAxis::Log);
      EXPECT_EQ(after.RowOfValue(count), c.at) << c.at << " by " << c.factor << " onto " << target_height;
    }
  }
}

TEST(ZoomAbout, FactorsBeyondReasonStayInRange) {
  const TViewParameters view{};
  EXPECT_EQ(ZoomXAbout(view, 200, HUGE_VAL).XZoom.value, static_cast<float>(kLargestGestureZoom));
  EXPECT_EQ(ZoomXAbout(view, 200, 0.0).XZoom.value, static_cast<float>(kSmallestGestureZoom));
  EXPECT_EQ(ZoomXAbout(view, 200, std::nan("")).XZoom.value, 1.0F);
  EXPECT_EQ(ZoomXAbout(view, 200, std::pow(1.25, -1e6)).XZoom.value, static_cast<float>(kSmallestGestureZoom));
  const PlotMapping shown(view, kWidth, kHeight);
  EXPECT_EQ(ZoomYAbout(shown, 300, HUGE_VAL, kHeight).YZoom.value, static_cast<float>(kLargestGestureZoom));
  EXPECT_EQ(ZoomYAbout(shown, 300, 0.0, kHeight).YZoom.value, static_cast<float>(kSmallestGestureZoom));
  // A zoom of 0 has nothing to zoom.
  EXPECT_EQ(ZoomXAbout({4, 0.0F, 0, 1.0F}, 200, 2.0), (TViewParameters{4, 0.0F, 0, 1.0F}));
  EXPECT_EQ(ZoomYAbout(PlotMapping({0, 1.0F, 4, 0.0F}, kWidth, kHeight), 200, 2.0, kHeight),
            (TViewParameters{0, 1.0F, 4, 0.0F}));
}

TEST(ZoomText, ShortestTextThatConvertsBack) {
  EXPECT_EQ(ZoomText(1.0F), "1");
  EXPECT_EQ(ZoomText(2.5F), "2.5");
  EXPECT_EQ(ZoomText(0.1F), "0.1");
  EXPECT_EQ(ZoomText(-1.25F), "-1.25");
  EXPECT_EQ(ZoomText(45.65F), "45.65");
  EXPECT_EQ(ZoomText(1.0F / 3.0F), "0.33333334");
  EXPECT_EQ(ZoomText(1e-6F), "1e-06");
  EXPECT_EQ(ZoomText(1e6F), "1e+06");
  EXPECT_EQ(ZoomText(-0.0F), "-0");
}

// Every view goes through the edits' texts and comes back the same, the sign of zero included.
TEST(ViewTexts, ConvertBackExactly) {
  const TViewParameters views[] = {
      {},
      {-47, 1.25F, -2, 0.8F},
      {INT_MIN, FLT_MAX, INT_MAX, -FLT_MAX},
      {0, FLT_TRUE_MIN, 0, -FLT_TRUE_MIN},
      {0, FLT_MIN, 0, 1e-40F},
      {0, -0.0F, 0, 0.0F},
      {3, 1.0F / 3.0F, -3, 16777217.0F},
      {0, static_cast<float>(kLargestGestureZoom), 0, static_cast<float>(kSmallestGestureZoom)},
      {0, 9.13F, 0, 21.5F}};
  for (const QChar separator : {QChar(u'.'), QChar(u',')}) {
    for (const TViewParameters& view : views) {
      const std::array<QString, 4> texts = ViewTexts(view, separator);
      TViewParameters back{1, 2.0F, 3, 4.0F};
      TakeViewParameters(back, texts[0], texts[1], texts[2], texts[3], separator);
      EXPECT_EQ(back.XShift, view.XShift);
      EXPECT_EQ(back.YShift, view.YShift);
      EXPECT_EQ(std::memcmp(&back.XZoom, &view.XZoom, sizeof(float)), 0) << texts[1].toStdString();
      EXPECT_EQ(std::memcmp(&back.YZoom, &view.YZoom, sizeof(float)), 0) << texts[3].toStdString();
    }
  }
  EXPECT_EQ(ZoomText(2.5F, u','), "2,5");
}

}  // namespace
}  // namespace qkt
