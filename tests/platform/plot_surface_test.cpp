// The plot surface: its bitmap, rectangles, lines, ellipses and text, pixel by pixel.
#include "platform/plot_surface.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

#include "tests/support/canvas.h"
#include "tests/support/printers.h"

namespace qkt {
namespace {

using test::Canvas;

// The bitmap comes into being with the first drawing call and takes the control's size at that
// moment, so the change from 50 x 40 to 60 x 45 before MoveTo decides its size. Later changes of
// the control leave both its size and its pixels alone.
TEST(PlotSurfaceBitmap, MadeAtTheFirstDrawingWithTheControlSizeThen) {
  Canvas canvas({50, 40});
  EXPECT_FALSE(canvas.surface.HasBitmap());
  EXPECT_TRUE(canvas.surface.Bitmap().isNull());
  EXPECT_EQ(canvas.surface.PenColour(), colours::kBlack);
  EXPECT_EQ(canvas.surface.BrushColour(), colours::kWhite);
  EXPECT_EQ(canvas.surface.FontColour(), colours::kBlack);
  EXPECT_EQ(canvas.surface.FontSize(), 8);

  canvas.size = {60, 45};  // the control changes before anything is drawn
  // MoveTo paints no pixel but counts as drawing: it makes the bitmap, which starts white all
  // over.
  canvas.surface.MoveTo(3, 4);
  ASSERT_TRUE(canvas.surface.HasBitmap());
  EXPECT_EQ(canvas.surface.Bitmap().size(), QSize(60, 45));
  EXPECT_EQ(canvas.CountOf(colours::kWhite), 60 * 45);
  EXPECT_EQ(canvas.surface.PenPosition(), QPoint(3, 4));

  canvas.size = {100, 100};  // grows: the bitmap keeps its size
  EXPECT_EQ(canvas.surface.ControlWidth(), 100);
  canvas.surface.SetBrushColour(colours::kRed);
  // The rectangle reaches beyond the 60 x 45 bitmap and is clipped to it, so 2700 pixels turn red,
  // not 10000.
  canvas.surface.FillRect(0, 0, 100, 100);
  EXPECT_EQ(canvas.surface.Bitmap().size(), QSize(60, 45));
  EXPECT_EQ(canvas.CountOf(colours::kRed), 60 * 45);

  canvas.size = {20, 10};  // shrinks: drawing within W x H leaves the rest as it was
  canvas.surface.SetBrushColour(colours::kBlue);
  // ControlWidth and ControlHeight follow the control, now 20 x 10, while the bitmap is still 60 x
  // 45. Blue covers 200 pixels and 2700 - 200 = 2500 stay red.
  canvas.surface.FillRect(0, 0, canvas.surface.ControlWidth(), canvas.surface.ControlHeight());
  EXPECT_EQ(canvas.surface.Bitmap().size(), QSize(60, 45));
  EXPECT_EQ(canvas.CountOf(colours::kBlue), 20 * 10);
  EXPECT_EQ(canvas.CountOf(colours::kRed), 60 * 45 - 20 * 10);
}

TEST(PlotSurfaceBitmap, EmptyControlsNeverCrash) {
  for (const QSize size : {QSize(0, 0), QSize(0, 50), QSize(50, 0), QSize(-5, -7)}) {
    Canvas canvas(size);
    PlotSurface& s = canvas.surface;
    // From INT_MIN to INT_MAX a side is 2^32 - 1 long, which does not fit an int. The calls here
    // must cope with such coordinates even when there are no pixels to paint.
    s.FillRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    s.MoveTo(INT_MIN, 0);
    s.LineTo(INT_MAX, 5);
    s.LineTo(0, 0);
    s.TextOut(0, 0, QStringLiteral("text"));
    s.Ellipse(0, 0, 40, 40);
    s.Ellipse(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    // HasBitmap tells that the bitmap has been made, isNull that it holds no pixels. For an empty
    // control both are true, so HasBitmap alone does not mean that there is something to show.
    EXPECT_TRUE(s.HasBitmap());
    EXPECT_TRUE(s.Bitmap().isNull());
    // The bitmap was made empty; a control that grows later does not change that.
    canvas.size = {30, 30};
    s.FillRect(0, 0, 30, 30);
    EXPECT_TRUE(s.Bitmap().isNull());
  }
}

// The callback runs at the first change and then stays silent until AcknowledgeChanges, however
// much is drawn between. A receiver that does not acknowledge hears of no further drawing.
TEST(PlotSurfaceBitmap, ReportsChangesOncePerAcknowledgement) {
  Canvas canvas({20, 20});
  int reports = 0;
  canvas.surface.SetChangedCallback([&reports] { ++reports; });
  canvas.surface.MoveTo(1, 1);
  // MoveTo has made the bitmap by now, yet that alone is not reported as a change.
  EXPECT_EQ(reports, 0);
  canvas.surface.FillRect(0, 0, 5, 5);
  canvas.surface.LineTo(10, 10);
  EXPECT_EQ(reports, 1);
  canvas.surface.AcknowledgeChanges();
  canvas.surface.MoveTo(-10, 10);
  canvas.surface.LineTo(-5, 12);  // wholly beside the bitmap: nothing changes
  canvas.surface.FillRect(30, 30, 40, 40);
  // The earlier change was acknowledged, so a report was possible again. The count stays at 1
  // because the line and the rectangle both miss the 20 x 20 bitmap.
  EXPECT_EQ(reports, 1);
  canvas.surface.Ellipse(0, 0, 4, 4);
  EXPECT_EQ(reports, 2);
}

// A new picture takes the control's size of the moment, whatever the bitmap
// had, and starts white; pen, brush, font and pen position carry on.
TEST(PlotSurfaceBitmap, NewPictureTakesTheControlSizeOfTheMoment) {
  Canvas canvas({50, 40});
  EXPECT_EQ(canvas.surface.PictureSize(), QSize(50, 40));  // before the bitmap: what it will be
  canvas.surface.StartPicture();
  ASSERT_TRUE(canvas.surface.HasBitmap());
  EXPECT_EQ(canvas.surface.Bitmap().size(), QSize(50, 40));
  EXPECT_EQ(canvas.CountOf(colours::kWhite), 50 * 40);

  canvas.surface.SetPenColour(colours::kRed);
  canvas.surface.SetBrushColour(colours::kNavy);
  canvas.surface.SetFontColour(colours::kBlue);
  canvas.surface.SetFontSize(10);
  canvas.surface.FillRect(0, 0, 50, 40);
  canvas.surface.MoveTo(7, 8);
  struct Step {
    QSize control;
    const char* what;
  };
  // The second 30 x 20 step asks for the size the bitmap already has: StartPicture must still
  // clear it to white. The last step grows in one direction and shrinks in the other.
  const Step steps[] = {
      {{80, 60}, "grown"}, {{30, 20}, "shrunk"}, {{30, 20}, "the same size"}, {{30, 90}, "taller, narrower"}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    // A control size that no step uses shows that PictureSize comes from the existing picture and
    // does not follow the control.
    canvas.size = {999, 999};
    EXPECT_NE(canvas.surface.PictureSize(), canvas.size);  // between pictures the size stays
    canvas.size = step.control;
    // Without this fill the bitmap would still be white from the previous StartPicture, and the
    // count of white pixels below would prove nothing.
    canvas.surface.FillRect(0, 0, 999, 999);  // navy all over, then a new picture
    canvas.surface.StartPicture();
    EXPECT_EQ(canvas.surface.Bitmap().size(), step.control);
    EXPECT_EQ(canvas.surface.PictureSize(), step.control);
    EXPECT_EQ(canvas.CountOf(colours::kWhite), step.control.width() * step.control.height());
    EXPECT_EQ(canvas.surface.PenColour(), colours::kRed);
    EXPECT_EQ(canvas.surface.BrushColour(), colours::kNavy);
    EXPECT_EQ(canvas.surface.FontColour(), colours::kBlue);
    EXPECT_EQ(canvas.surface.FontSize(), 10);
    EXPECT_EQ(canvas.surface.PenPosition(), QPoint(7, 8));
  }

  // A new picture is a change to show, even on a bitmap that was white already.
  int reports = 0;
  // The bitmap is white and already has the control's size, so StartPicture alters no pixel here.
  // The drawing before this point was not acknowledged either, and that does not hold the report
  // back.
  canvas.surface.SetChangedCallback([&reports] { ++reports; });
  canvas.surface.StartPicture();
  EXPECT_EQ(reports, 1);
}

TEST(PlotSurfaceBitmap, NewPictureOfAnEmptyControl) {
  struct Case {
    QSize control;
    QSize picture;  // the size drawing maps with
    bool bitmap;    // whether there are pixels
  };
  // A negative side counts as 0, each side for itself, so -5 x -7 gives 0 x 0 while 0 x 50 keeps
  // its 50. One empty side is enough to leave the picture without pixels.
  const Case cases[] = {
      {{0, 0}, {0, 0}, false},   {{-5, -7}, {0, 0}, false},  {{0, 50}, {0, 50}, false},
      {{50, 0}, {50, 0}, false}, {{40, 20}, {40, 20}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.control.width() << "x" << c.control.height());
    Canvas canvas({30, 30});
    canvas.surface.FillRect(0, 0, 30, 30);
    canvas.size = c.control;
    EXPECT_EQ(canvas.surface.PictureSize(), QSize(30, 30));
    canvas.surface.StartPicture();
    EXPECT_EQ(canvas.surface.PictureSize(), c.picture);
    EXPECT_EQ(!canvas.surface.Bitmap().isNull(), c.bitmap);
    // A null QImage has the size 0 x 0, which differs from a picture size such as 0 x 50, so the
    // two sizes are compared only where pixels exist.
    if (c.bitmap) {
      EXPECT_EQ(canvas.surface.Bitmap().size(), c.picture);
    }
    canvas.surface.FillRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    canvas.surface.MoveTo(INT_MIN, 0);
    canvas.surface.LineTo(INT_MAX, 5);
  }
}

// The picture is shown scaled to the control: a point of the control maps to
// the picture pixel under it, each coordinate times picture over control size,
// truncated.
TEST(PlotSurfaceBitmap, PointOfTheControlOnThePicture) {
  struct Case {
    QSize picture;  // the control's size when the picture was made
    QSize control;  // its size now
    QPoint at;
    QPoint expected;
  };
  // For the doubled control, 195 * 913 / 1826 = 97.5 gives 97 and 1231 * 645 / 1290 = 615.5 gives
  // 615. Truncation differs from flooring below zero: -3 * 645 / 400 = -4.84 gives -4, not -5. In
  // the last case the product INT_MAX * 913 needs more than 32 bits, though the quotient fits an
  // int again.
  const Case cases[] = {
      {{913, 645}, {913, 645}, {97, 615}, {97, 615}},      // drawn 1:1
      {{913, 645}, {1826, 1290}, {195, 1231}, {97, 615}},  // twice as large: halved
      {{913, 645}, {1826, 1290}, {194, 1230}, {97, 615}},
      {{913, 645}, {1213, 845}, {1212, 844}, {912, 644}},  // the last pixel stays the last
      {{913, 645}, {900, 400}, {899, 399}, {911, 643}},    // smaller: stretched
      {{913, 645}, {900, 400}, {0, 0}, {0, 0}},
      {{913, 645}, {900, 400}, {-3, -3}, {-3, -4}},                  // truncated toward zero
      {{913, 645}, {0, 0}, {5, 6}, {5, 6}},                          // an empty control: as it is
      {{913, 645}, {1, 1}, {INT_MAX, INT_MIN}, {INT_MAX, INT_MIN}},  // saturates
      {{913, 645}, {2000, 2000}, {INT_MAX, INT_MIN}, {980326284, -692563476}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.control.width() << "x" << c.control.height() << " at " << c.at.x() << ","
                                    << c.at.y());
    Canvas canvas(c.picture);
    // The point is returned unchanged before StartPicture, even for coordinates at the ends of the
    // int range.
    EXPECT_EQ(canvas.surface.PicturePointAt(c.at), c.at);  // no picture yet: taken as it is
    canvas.surface.StartPicture();
    canvas.size = c.control;
    EXPECT_EQ(canvas.surface.PicturePointAt(c.at), c.expected);
  }
}

// The right and bottom edges are exclusive, while QRect takes x, y, width and height. The edges 2,
// 3, 5, 7 therefore paint QRect(2, 3, 3, 4): columns 2 to 4 and rows 3 to 6.
struct RectCase {
  int left, top, right, bottom;
  QRect painted;  // empty for none
};

class FillRectCases : public testing::TestWithParam<RectCase> {};

TEST_P(FillRectCases, CoversLeftToRightMinusOne) {
  const RectCase& c = GetParam();
  Canvas canvas({20, 10});
  canvas.surface.SetBrushColour(colours::kNavy);
  canvas.surface.FillRect(c.left, c.top, c.right, c.bottom);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 20; ++x) {
      // A default QRect contains no point, so the cases without a painted area expect white all
      // over the canvas.
      EXPECT_EQ(canvas.At(x, y), c.painted.contains(x, y) ? colours::kNavy : colours::kWhite) << x << "," << y;
    }
  }
}

// Equal or reversed edges paint nothing, also when only one direction is reversed; FillRect does
// not swap them as Ellipse does. The last two cases touch the bitmap from outside: a left edge of
// 20 is one past the last column, and an exclusive right edge of 0 leaves column 0 white.
INSTANTIATE_TEST_SUITE_P(Rects, FillRectCases,
                         testing::Values(RectCase{2, 3, 5, 7, QRect(2, 3, 3, 4)},
                                         RectCase{0, 0, 20, 10, QRect(0, 0, 20, 10)},
                                         RectCase{4, 4, 5, 5, QRect(4, 4, 1, 1)}, RectCase{4, 4, 4, 9, QRect()},
                                         RectCase{5, 5, 2, 8, QRect()}, RectCase{2, 8, 5, 5, QRect()},
                                         RectCase{-5, -5, 3, 2, QRect(0, 0, 3, 2)},
                                         RectCase{18, 8, 25, 15, QRect(18, 8, 2, 2)},
                                         RectCase{INT_MIN, INT_MIN, INT_MAX, INT_MAX, QRect(0, 0, 20, 10)},
                                         RectCase{INT_MAX, INT_MAX, INT_MIN, INT_MIN, QRect()},
                                         RectCase{20, 0, 30, 10, QRect()}, RectCase{-10, 0, 0, 10, QRect()}));

// The pixels are listed row by row from the top and left to right within a row, not in drawing
// order. A leftward line from (6,5) to (1,5) therefore starts its list with (2,5).
struct LineCase {
  const char* name;
  QPoint from, to;
  std::vector<std::string> pixels;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class LineToCases : public testing::TestWithParam<LineCase> {};

TEST_P(LineToCases, ExactPixelsWithoutTheEndPoint) {
  const LineCase& c = GetParam();
  Canvas canvas({12, 12});
  canvas.surface.SetPenColour(colours::kRed);
  canvas.surface.MoveTo(c.from.x(), c.from.y());
  canvas.surface.LineTo(c.to.x(), c.to.y());
  EXPECT_EQ(canvas.PixelsOf(colours::kRed), c.pixels);
  // The pen moves to the end point although that pixel is not painted, and also when the point
  // lies far outside the bitmap or the line has no length.
  EXPECT_EQ(canvas.surface.PenPosition(), c.to);
}

// The steep line from (0,0) to (2,6) goes one row per step, with x = floor((4i + 6) / 12): 0, 0,
// 1, 1, 1, 2 for i = 0 to 5. The shallow line is the same with the axes exchanged. The lines
// across the number range have 2^32 - 1 steps, of which only 12 fall on the canvas.
INSTANTIATE_TEST_SUITE_P(
    Lines, LineToCases,
    testing::Values(LineCase{"horizontal", {1, 5}, {6, 5}, {"(1,5)", "(2,5)", "(3,5)", "(4,5)", "(5,5)"}},
                    LineCase{"horizontal leftward", {6, 5}, {1, 5}, {"(2,5)", "(3,5)", "(4,5)", "(5,5)", "(6,5)"}},
                    LineCase{"vertical", {3, 1}, {3, 4}, {"(3,1)", "(3,2)", "(3,3)"}},
                    LineCase{"vertical upward", {3, 4}, {3, 1}, {"(3,2)", "(3,3)", "(3,4)"}},
                    LineCase{"diagonal", {0, 0}, {5, 5}, {"(0,0)", "(1,1)", "(2,2)", "(3,3)", "(4,4)"}},
                    LineCase{"anti-diagonal", {5, 0}, {0, 5}, {"(5,0)", "(4,1)", "(3,2)", "(2,3)", "(1,4)"}},
                    LineCase{"steep", {0, 0}, {2, 6}, {"(0,0)", "(0,1)", "(1,2)", "(1,3)", "(1,4)", "(2,5)"}},
                    LineCase{"shallow", {0, 0}, {6, 2}, {"(0,0)", "(1,0)", "(2,1)", "(3,1)", "(4,1)", "(5,2)"}},
                    LineCase{"zero length", {4, 4}, {4, 4}, {}}, LineCase{"one step", {4, 4}, {5, 4}, {"(4,4)"}},
                    LineCase{"entering", {-3, 2}, {3, 2}, {"(0,2)", "(1,2)", "(2,2)"}},
                    LineCase{"leaving", {10, 3}, {15, 3}, {"(10,3)", "(11,3)"}},
                    LineCase{"beside", {-3, -1}, {20, -1}, {}},
                    LineCase{"across from far away",
                             {INT_MIN, 7},
                             {INT_MAX, 7},
                             {"(0,7)", "(1,7)", "(2,7)", "(3,7)", "(4,7)", "(5,7)", "(6,7)", "(7,7)", "(8,7)", "(9,7)",
                              "(10,7)", "(11,7)"}},
                    LineCase{"corner to corner of the number range",
                             {INT_MIN, INT_MIN},
                             {INT_MAX, INT_MAX},
                             {"(0,0)", "(1,1)", "(2,2)", "(3,3)", "(4,4)", "(5,5)", "(6,6)", "(7,7)", "(8,8)", "(9,9)",
                              "(10,10)", "(11,11)"}}),
    [](const testing::TestParamInfo<LineCase>& param_info) {
      std::string name;
      // GoogleTest accepts only letters, digits and underscores in these names, so "zero length"
      // becomes "zero_length". Two case names that differ only in other characters would collide.
      for (const char* p = param_info.param.name; *p != '\0'; ++p) name += std::isalnum(*p) != 0 ? *p : '_';
      return name;
    });

// Each segment leaves out its end point and the next one paints it as its start, so (5,0) comes
// from the second LineTo. The last point, (5,3), stays unpainted: 5 + 3 = 8 pixels.
TEST(PlotSurfaceLines, PolylineJoinsWithoutGapsOrDoubleEnds) {
  Canvas canvas({12, 12});
  canvas.surface.SetPenColour(colours::kBlue);
  canvas.surface.MoveTo(0, 0);
  canvas.surface.LineTo(5, 0);
  canvas.surface.LineTo(5, 3);
  EXPECT_EQ(canvas.PixelsOf(colours::kBlue),
            (std::vector<std::string>{"(0,0)", "(1,0)", "(2,0)", "(3,0)", "(4,0)", "(5,0)", "(5,1)", "(5,2)"}));
}

// Whether the line rule paints pixel (px, py) for the line from (x0, y0) to
// (x1, y1): for each step i = 0 .. n-1 along the longer axis the pixel
// start + i on that axis and start + floor((2ia + b) / 2b) on the other, with
// a and b the shorter and longer lengths; worked out for the one pixel alone.
bool RulePaints(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, std::int64_t px, std::int64_t py) {
  // With both lengths up to 2^32 - 1, the product 2ia can come near 2^65, too large for 64 bits.
  __extension__ using Wide = __int128;
  const std::int64_t dx = x1 - x0;
  const std::int64_t dy = y1 - y0;
  // It does not matter which axis a perfect diagonal takes as the longer one: with a = b the
  // formula gives m = i either way.
  const bool x_major = std::llabs(dx) >= std::llabs(dy);
  const std::int64_t b = x_major ? std::llabs(dx) : std::llabs(dy);
  const std::int64_t a = x_major ? std::llabs(dy) : std::llabs(dx);
  // A line without length paints nothing, and the division by 2b below needs b above 0.
  if (b == 0) return false;
  const std::int64_t major_delta = x_major ? dx : dy;
  const std::int64_t minor_delta = x_major ? dy : dx;
  // Steps are counted from the start in the direction of travel: for a line leftward from x = 6,
  // the pixel at x = 5 has i = 1.
  const std::int64_t i = ((x_major ? px - x0 : py - y0)) * (major_delta > 0 ? 1 : -1);
  // A pixel before the start has a negative i, and the end point has i = b, so both are left out.
  if (i < 0 || i >= b) return false;
  const Wide m = (Wide{2} * i * a + b) / (Wide{2} * b);  // non-negative: floor
  // Because m is rounded before the sign is applied, an exact half moves away from the start in
  // both directions. With a = 1, b = 2, i = 1, m is (2 + 2) / 4 = 1, so the pixel is one up or one
  // down alike.
  const Wide minor = Wide{x_major ? y0 : x0} + (minor_delta >= 0 ? m : -m);
  return minor == (x_major ? py : px);
}

TEST(PlotSurfaceLines, ClippedLinesPaintWhatTheUnclippedRulePaints) {
  constexpr int kWidth = 40;
  constexpr int kHeight = 30;
  // The fixed seed gives the same 4000 lines in each run, so a failure can be repeated.
  std::mt19937 random(20240611);
  // The ends of the int range, and the values at and next to the bitmap's edges: 29 and 30 for its
  // height, 39 and 40 for its width.
  const std::int32_t special[] = {INT_MIN, INT_MIN + 1, INT_MAX, INT_MAX - 1, -1, 0, 1, 29, 30, 39, 40, -40};
  const auto coordinate = [&](int limit) -> std::int32_t {
    switch (random() % 4) {
      case 0:
        // The remainder is made signed before the limit is taken off; an unsigned subtraction
        // would wrap around. For the width the result runs from -40 to 79, one bitmap width beyond
        // either side.
        return static_cast<std::int32_t>(random() % static_cast<unsigned>(3 * limit)) - limit;  // near the bitmap
      case 1:
        return static_cast<std::int32_t>(random() % 2000001) - 1000000;
      case 2:
        return static_cast<std::int32_t>(random());  // anywhere
      default:
        return special[random() % std::size(special)];
    }
  };
  for (int line = 0; line < 4000; ++line) {
    // Separate statements fix the order in which the four numbers are drawn. As arguments of one
    // call they could be evaluated in any order, and the lines would depend on the compiler.
    const std::int32_t x0 = coordinate(kWidth);
    const std::int32_t y0 = coordinate(kHeight);
    const std::int32_t x1 = coordinate(kWidth);
    const std::int32_t y1 = coordinate(kHeight);
    Canvas canvas({kWidth, kHeight});
    canvas.surface.SetPenColour(colours::kBlack);
    canvas.surface.MoveTo(x0, y0);
    canvas.surface.LineTo(x1, y1);
    int mismatches = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const bool painted = canvas.At(x, y) == colours::kBlack;
        // The coordinates widen to 64 bits at the call, so the differences taken in RulePaints
        // cannot overflow. The test walks over all 1200 pixels, which finds both missing and
        // surplus ones.
        if (painted != RulePaints(x0, y0, x1, y1, x, y)) ++mismatches;
      }
    }
    ASSERT_EQ(mismatches, 0) << "line (" << x0 << "," << y0 << ") to (" << x1 << "," << y1 << ")";
  }
}

// Outline, inside and untouched ground get three different colours, so the tests can tell them
// apart by colour alone.
void DrawEllipse(Canvas& canvas, int left, int top, int right, int bottom) {
  canvas.surface.SetPenColour(colours::kGreen);
  canvas.surface.SetBrushColour(colours::kBlue);
  canvas.surface.Ellipse(left, top, right, bottom);
}

TEST(PlotSurfaceEllipse, InscribedInItsBox) {
  Canvas canvas({391, 307});
  DrawEllipse(canvas, 225, 108, 265, 148);
  EXPECT_EQ(canvas.InkBox({}, colours::kWhite), QRect(QPoint(225, 108), QPoint(264, 147)));
  // The box is 40 pixels high, so its middle falls between rows 127 and 128; likewise the middle
  // column falls between 244 and 245. The outline must touch all four sides there.
  EXPECT_EQ(canvas.At(225, 127), colours::kGreen);
  EXPECT_EQ(canvas.At(264, 128), colours::kGreen);
  EXPECT_EQ(canvas.At(245, 108), colours::kGreen);
  EXPECT_EQ(canvas.At(244, 147), colours::kGreen);
  EXPECT_EQ(canvas.At(245, 128), colours::kBlue);
  EXPECT_EQ(canvas.At(225, 108), colours::kWhite);  // the box's corners stay outside
  for (int y = 108; y < 148; ++y) {
    for (int x = 225; x < 265; ++x) {
      const Colour c = canvas.At(x, y);
      // Symmetric about the box's centre lines.
      EXPECT_EQ(c, canvas.At(489 - x, y));
      // Columns 225 and 264 add up to 489, rows 108 and 147 to 255, so these differences give the
      // mirrored pixel.
      EXPECT_EQ(c, canvas.At(x, 255 - y));
      // A one-pixel outline in the pen colour closes the filled inside.
      if (c == colours::kBlue) {
        for (const QPoint n : {QPoint(x - 1, y), QPoint(x + 1, y), QPoint(x, y - 1), QPoint(x, y + 1)}) {
          // The check also looks one pixel outside the box, which is white there: a blue pixel on
          // the box's own edge would fail as well.
          EXPECT_NE(canvas.At(n.x(), n.y()), colours::kWhite) << x << "," << y;
        }
      }
    }
  }
}

TEST(PlotSurfaceEllipse, SmallAndEmptyBoxes) {
  {
    Canvas canvas({391, 307});
    DrawEllipse(canvas, 196, 162, 205, 171);
    EXPECT_EQ(canvas.InkBox({}, colours::kWhite), QRect(QPoint(196, 162), QPoint(204, 170)));
  }
  // A box without width, without height or without both draws nothing, not even an outline.
  const int empty_boxes[][4] = {{245, 128, 245, 128}, {245, 128, 245, 150}, {245, 128, 260, 128}};
  for (const auto& box : empty_boxes) {
    Canvas canvas({391, 307});
    DrawEllipse(canvas, box[0], box[1], box[2], box[3]);
    EXPECT_EQ(canvas.CountOf(colours::kWhite), 391 * 307);
  }
  {
    Canvas canvas({20, 20});
    // In a box of one pixel the outline takes the only place and no inside is left for the brush.
    DrawEllipse(canvas, 5, 5, 6, 6);
    EXPECT_EQ(canvas.PixelsOf(colours::kGreen), std::vector<std::string>{"(5,5)"});
  }
}

// Ellipse puts reversed corners in order first, where FillRect paints nothing. The larger
// coordinates stay the exclusive ones after the exchange, or the two bitmaps would differ by a row
// and a column.
TEST(PlotSurfaceEllipse, ReversedBoxDrawsTheSame) {
  Canvas forward({100, 100});
  Canvas reversed({100, 100});
  DrawEllipse(forward, 20, 30, 70, 55);
  DrawEllipse(reversed, 70, 55, 20, 30);
  EXPECT_EQ(forward.surface.Bitmap(), reversed.surface.Bitmap());
}

TEST(PlotSurfaceEllipse, ClippingKeepsThePixels) {
  // Part of an ellipse beyond the bitmap's edges: the rest is as it would be on a larger bitmap.
  Canvas large({80, 80});
  Canvas clipped({30, 30});
  DrawEllipse(large, 10, 15, 60, 55);
  // This is the large canvas's box moved by -30 in both directions: 10, 15, 60, 55 becomes -20,
  // -15, 30, 25. The copy below starts at (30, 30) for that reason.
  DrawEllipse(clipped, -20, -15, 30, 25);
  EXPECT_EQ(clipped.surface.Bitmap(), large.surface.Bitmap().copy(30, 30, 30, 30));
}

TEST(PlotSurfaceEllipse, FarAwayBoxes) {
  Canvas canvas({30, 20});
  // The outline of so large an ellipse lies far beyond the bitmap, whose pixels are all near its
  // centre and so take the brush colour.
  DrawEllipse(canvas, INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  EXPECT_EQ(canvas.CountOf(colours::kBlue), 30 * 20);
  Canvas beside({30, 20});
  DrawEllipse(beside, INT_MAX - 10, 0, INT_MAX, 10);
  // This box spans the full range of rows and the next one shares the bitmap's columns. Overlap in
  // one direction alone must paint nothing.
  DrawEllipse(beside, INT_MIN, INT_MIN, INT_MIN + 5, INT_MAX);
  DrawEllipse(beside, 0, INT_MAX - 1, 30, INT_MAX);
  EXPECT_EQ(beside.CountOf(colours::kWhite), 30 * 20);
}

// How near `c` is to `target` (sum of channel differences).
int Distance(Colour c, Colour target) {
  return std::abs(c.r - target.r) + std::abs(c.g - target.g) + std::abs(c.b - target.b);
}

TEST(PlotSurfaceText, OpaqueBackgroundOfTheBrushColour) {
  Canvas canvas({120, 40});
  canvas.surface.SetBrushColour(colours::kGreen);
  canvas.surface.FillRect(0, 0, 120, 40);
  // Green is the ground from before, red the brush when the text is written and blue the font, so
  // each pixel shows where it came from.
  canvas.surface.SetBrushColour(colours::kRed);
  canvas.surface.SetFontColour(colours::kBlue);
  canvas.surface.TextOut(5, 6, QStringLiteral("HH 10"));
  const QRect box = canvas.InkBox({}, colours::kGreen);
  // The point given to TextOut is the top left corner of the text's background, not a point on the
  // baseline.
  EXPECT_EQ(box.topLeft(), QPoint(5, 6));
  EXPECT_GT(box.width(), 15);
  EXPECT_GE(box.height(), 11);
  EXPECT_LT(box.height(), 20);
  EXPECT_EQ(canvas.At(5, 6), colours::kRed);  // above the glyphs
  int glyph_pixels = 0;
  for (int y = box.top(); y <= box.bottom(); ++y) {
    for (int x = box.left(); x <= box.right(); ++x) {
      const Colour c = canvas.At(x, y);
      EXPECT_NE(c, colours::kGreen) << "a hole in the background at " << x << "," << y;
      // Smoothed glyph edges have colours between blue and red, so a pixel counts as part of a
      // glyph when it is nearer to the font colour.
      if (Distance(c, colours::kBlue) < Distance(c, colours::kRed)) ++glyph_pixels;
    }
  }
  EXPECT_GT(glyph_pixels, 20);
}

TEST(PlotSurfaceText, LargerFontIsTaller) {
  Canvas small({200, 60});
  Canvas large({200, 60});
  // With a cream brush the text's background differs from the white bitmap, so the box measures
  // the whole text area and not just the glyphs. The small canvas keeps the initial font size of
  // 8.
  for (Canvas* canvas : {&small, &large}) canvas->surface.SetBrushColour(colours::kCream);
  large.surface.SetFontSize(10);
  small.surface.TextOut(0, 0, QStringLiteral("X: 10.00"));
  large.surface.TextOut(0, 0, QStringLiteral("X: 10.00"));
  EXPECT_GT(large.InkBox({}, colours::kWhite).height(), small.InkBox({}, colours::kWhite).height());
  EXPECT_GT(large.InkBox({}, colours::kWhite).width(), small.InkBox({}, colours::kWhite).width());
}

TEST(PlotSurfaceText, DigitsShareOneWidth) {
  // Tick labels rely on it: a later label at the same column covers an earlier one of as many digits.
  QRect boxes[2];
  const QString texts[] = {QStringLiteral("1111"), QStringLiteral("8888")};
  for (int i = 0; i < 2; ++i) {
    Canvas canvas({100, 30});
    canvas.surface.SetBrushColour(colours::kCream);
    canvas.surface.TextOut(0, 0, texts[i]);
    boxes[i] = canvas.InkBox({}, colours::kWhite);
  }
  // Comparing the whole rectangles covers position and height as well as width.
  EXPECT_EQ(boxes[0], boxes[1]);
}

TEST(PlotSurfaceText, FarAwayOrEmptyTextsDrawNothing) {
  Canvas canvas({50, 30});
  // At INT_MAX - 3, adding the width or height of the text would exceed an int. (50, 0) and (0,
  // 30) lie just past the right and bottom edges, and from (-2000, 0) and (0, -100) the text ends
  // before it reaches the bitmap.
  const QPoint places[] = {{INT_MAX, INT_MAX}, {INT_MIN, INT_MIN}, {INT_MAX - 3, 5}, {5, INT_MAX - 3},
                           {-5, INT_MIN},      {INT_MIN, 5},       {50, 0},          {0, 30},
                           {-2000, 0},         {0, -100}};
  canvas.surface.SetBrushColour(colours::kRed);
  for (const QPoint p : places) canvas.surface.TextOut(p.x(), p.y(), QStringLiteral("-2147483648"));
  // An empty text has no area, so not even its background is painted.
  canvas.surface.TextOut(5, 5, QString());
  EXPECT_EQ(canvas.CountOf(colours::kWhite), 50 * 30);
  canvas.surface.TextOut(-3, -3, QStringLiteral("Hi"));  // partly inside
  // Text that starts outside the bitmap is cut off at the edge, not dropped: its background still
  // reaches the corner pixel.
  EXPECT_EQ(canvas.At(0, 0), colours::kRed);
}

}  // namespace
}  // namespace qkt
