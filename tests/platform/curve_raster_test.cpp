// CurveRaster against plain LineTo drawing: random polylines (x rising,
// falling or anywhere, vertical stretches, repeated points, far-off points up
// to the ends of the 32-bit range, pictures down to 1 x 1), several curves of
// different colours over each other, drawn both ways pixel for pixel. The
// seeds are fixed, so every run draws the same polylines.
#include "platform/curve_raster.h"

#include <gtest/gtest.h>

#include <QPoint>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "platform/plot_surface.h"
#include "tests/support/canvas.h"
#include "tests/support/random.h"

namespace qkt {
namespace {

using test::Canvas;
using test::Random;

int Clamp32(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX)); }

enum class XOrder { Rising, Falling, Any };

// A coordinate near a picture side of `size` pixels, or far off.
int Coordinate(Random& random, int size) {
  switch (random.Below(8)) {
    case 0:
      return random.OneIn(2) ? INT_MIN : INT_MAX;
    case 1:
      return Clamp32(random.Between(-2'000'000'000LL, 2'000'000'000LL));
    case 2:
      return Clamp32(random.Between(-3 * std::int64_t{size} - 5, 3 * std::int64_t{size} + 5));
    default:
      return Clamp32(random.Between(-3, std::int64_t{size} + 2));
  }
}

// The next x after `x`: mostly the same column (vertical stretches), else a
// step of one or a few columns, now and then a long jump; `order` says which way.
int NextX(Random& random, int x, int width, XOrder order) {
  if (order == XOrder::Any) return random.OneIn(3) ? x : Coordinate(random, width);
  std::int64_t step = 0;
  switch (random.Below(10)) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
      step = 0;
      break;
    case 5:
    case 6:
      step = 1;
      break;
    case 7:
      step = random.Between(2, 6);
      break;
    case 8:
      step = random.Between(7, 3 * std::int64_t{width} + 10);
      break;
    default:
      step = random.OneIn(2) ? random.Between(1, 4'000'000'000LL) : 0;
      break;
  }
  return Clamp32(order == XOrder::Rising ? std::int64_t{x} + step : std::int64_t{x} - step);
}

// The next y: a random walk near the picture, repeats, jumps and far-off rows.
int NextY(Random& random, int y, int height) {
  switch (random.Below(10)) {
    case 0:
    case 1:
      return y;  // a repeated point: a segment of no pixels
    case 2:
    case 3:
    case 4:
      return Clamp32(std::int64_t{y} + random.Between(-3, 3));
    case 5:
    case 6:
      return Clamp32(std::int64_t{y} + random.Between(-2 * std::int64_t{height} - 2, 2 * std::int64_t{height} + 2));
    default:
      return Coordinate(random, height);
  }
}

struct Curve {
  Colour colour;
  std::vector<QPoint> points;  // the first is where the pen starts
};

Curve RandomCurve(Random& random, QSize picture, XOrder order, Colour colour) {
  Curve curve{colour, {}};
  const std::int64_t length = random.OneIn(6) ? random.Below(3) : random.Between(3, 120);
  int x = random.OneIn(4) ? Coordinate(random, picture.width()) : Clamp32(random.Between(-4, picture.width() + 3));
  int y = Coordinate(random, picture.height());
  curve.points.emplace_back(x, y);
  for (std::int64_t i = 0; i < length; ++i) {
    x = NextX(random, x, picture.width(), order);
    y = NextY(random, y, picture.height());
    curve.points.emplace_back(x, y);
  }
  return curve;
}

// The plain drawing: MoveTo the first point, LineTo each of the others.
QImage DrawPlainly(QSize picture, const std::vector<Curve>& curves) {
  Canvas canvas(picture);
  for (const Curve& curve : curves) {
    canvas.surface.SetPenColour(curve.colour);
    canvas.surface.MoveTo(curve.points[0].x(), curve.points[0].y());
    for (std::size_t i = 1; i < curve.points.size(); ++i)
      canvas.surface.LineTo(curve.points[i].x(), curve.points[i].y());
  }
  return canvas.surface.Bitmap();
}

// The runs each curve hands over, by column.
using RunsPerColumn = std::vector<std::map<int, int>>;

// The merged drawing: each curve through a CurveRaster, its runs painted.
// With `summaries`, stretches of points in the pen's column go in as
// ContinueInColumn summaries, cut at random places.
QImage DrawMerged(QSize picture, const std::vector<Curve>& curves, bool summaries, Random& random,
                  RunsPerColumn& runs) {
  Canvas canvas(picture);
  const QSize bitmap = canvas.surface.BitmapSize();
  runs.clear();
  for (const Curve& curve : curves) {
    canvas.surface.SetPenColour(curve.colour);
    std::map<int, int>& counted = runs.emplace_back();
    CurveRaster raster(bitmap.width(), bitmap.height(), [&](int x, int top, int bottom) {
      EXPECT_LE(top, bottom);
      EXPECT_TRUE(x >= 0 && x < bitmap.width() && top >= 0 && bottom < bitmap.height());
      ++counted[x];
      canvas.surface.PaintColumn(x, top, bottom);
    });
    raster.MoveTo(curve.points[0].x(), curve.points[0].y());
    std::size_t i = 1;
    while (i < curve.points.size()) {
      const QPoint p = curve.points[i];
      if (!summaries || p.x() != raster.PenX() || random.OneIn(4)) {
        raster.LineTo(p.x(), p.y());
        ++i;
        continue;
      }
      // A stretch of points in the pen's column, as the curve tracer summarises it.
      std::size_t end = i;
      while (end < curve.points.size() && curve.points[end].x() == p.x() && (end == i || !random.OneIn(5))) ++end;
      const int last = curve.points[end - 1].y();
      std::size_t trailing = end - 1;
      while (trailing > i && curve.points[trailing - 1].y() == last) --trailing;
      std::int64_t lo = 1;
      std::int64_t hi = 0;
      if (trailing > i) {
        lo = hi = curve.points[i].y();
        for (std::size_t j = i; j < trailing; ++j) {
          lo = std::min<std::int64_t>(lo, curve.points[j].y());
          hi = std::max<std::int64_t>(hi, curve.points[j].y());
        }
      }
      raster.ContinueInColumn(lo, hi, last);
      i = end;
    }
    raster.Finish();
    EXPECT_EQ(raster.PenX(), curve.points.back().x());
    EXPECT_EQ(raster.PenY(), curve.points.back().y());
  }
  return canvas.surface.Bitmap();
}

std::string Describe(QSize picture, const std::vector<Curve>& curves) {
  std::string text = std::to_string(picture.width()) + "x" + std::to_string(picture.height()) + ":";
  for (const Curve& curve : curves) {
    text += " [";
    for (const QPoint& p : curve.points) text += test::Pixel(p.x(), p.y());
    text += "]";
  }
  return text;
}

constexpr Colour kCurveColours[] = {colours::kGreen, colours::kRed, colours::kNavy, colours::kBlack};

class CurveRasterRandom : public testing::TestWithParam<std::uint64_t> {};

TEST_P(CurveRasterRandom, PaintsWhatLineToPaints) {
  Random random(GetParam());
  const QSize pictures[] = {{1, 1}, {2, 3}, {9, 7}, {40, 30}, {120, 90}, {0, 10}};
  for (int trial = 0; trial < 150; ++trial) {
    const QSize picture = pictures[random.Below(std::size(pictures))];
    const auto order = static_cast<XOrder>(random.Below(3));
    std::vector<Curve> curves;
    const std::int64_t count = random.Between(1, 4);
    for (std::int64_t c = 0; c < count; ++c) curves.push_back(RandomCurve(random, picture, order, kCurveColours[c]));
    const QImage plain = DrawPlainly(picture, curves);
    for (const bool summaries : {false, true}) {
      RunsPerColumn runs;
      const QImage merged = DrawMerged(picture, curves, summaries, random, runs);
      ASSERT_EQ(test::FirstDifference(plain, merged), "")
          << "summaries " << summaries << ", " << Describe(picture, curves);
      if (order == XOrder::Any) continue;
      // Along a monotonic x, each column of a curve is painted with one run.
      for (const auto& counted : runs) {
        for (const auto& [x, n] : counted) {
          ASSERT_EQ(n, 1) << "column " << x << ", " << Describe(picture, curves);
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, CurveRasterRandom,
                         testing::Values(1u, 2u, 3u, 20240611u, 0xC0FFEEu, 77777u, 123456789u, 0xDEADBEEFu));

// Cases worth naming: the pixels each gives, drawn both ways.
struct NamedCase {
  const char* name;
  QSize picture;
  std::vector<QPoint> points;
};

void PrintTo(const NamedCase& c, std::ostream* os) { *os << c.name; }

class CurveRasterCases : public testing::TestWithParam<NamedCase> {};

TEST_P(CurveRasterCases, PaintsWhatLineToPaints) {
  const NamedCase& c = GetParam();
  const std::vector<Curve> curves{{colours::kGreen, c.points}};
  Random random(1);
  RunsPerColumn runs;
  for (const bool summaries : {false, true}) {
    EXPECT_EQ(
        test::FirstDifference(DrawPlainly(c.picture, curves), DrawMerged(c.picture, curves, summaries, random, runs)),
        "")
        << c.name << ", summaries " << summaries;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Named, CurveRasterCases,
    testing::Values(
        NamedCase{"only a start", {10, 10}, {{3, 3}}},
        NamedCase{"one vertical segment: its end stays unpainted", {10, 10}, {{3, 2}, {3, 7}}},
        NamedCase{"up and down again: the end is covered", {10, 10}, {{3, 2}, {3, 8}, {3, 5}}},
        NamedCase{"up to a new extreme at the end", {10, 10}, {{3, 5}, {3, 2}, {3, 6}, {3, 1}}},
        NamedCase{"repeated last point: still unpainted", {10, 10}, {{3, 2}, {3, 6}, {3, 6}, {3, 6}}},
        NamedCase{"back on an earlier extreme, then repeated", {10, 10}, {{3, 6}, {3, 2}, {3, 4}, {3, 6}, {3, 6}}},
        NamedCase{"a slanted entry next to a vertical stretch", {20, 20}, {{1, 1}, {4, 15}, {4, 3}, {4, 9}, {9, 9}}},
        NamedCase{"steep segment whose end column gets no pixel", {20, 20}, {{2, 0}, {3, 19}, {3, 5}}},
        NamedCase{"clipped at every edge", {6, 5}, {{-3, -4}, {-3, 9}, {2, 9}, {2, -9}, {9, 2}, {9, -1}, {-5, 3}}},
        NamedCase{"the ends of the 32-bit range",
                  {30, 20},
                  {{INT_MIN, INT_MIN},
                   {INT_MIN, INT_MAX},
                   {5, INT_MAX},
                   {5, INT_MIN},
                   {6, 4},
                   {INT_MAX, INT_MIN},
                   {INT_MAX, INT_MAX}}},
        NamedCase{
            "falling x with vertical stretches", {20, 20}, {{15, 10}, {15, 2}, {12, 12}, {12, 0}, {12, 18}, {3, 4}}}));

}  // namespace
}  // namespace qkt
