#include "plot/render/geometry_view.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <QSize>

#include "platform/colour.h"
#include "platform/plot_surface.h"
#include "tests/support/test_files.h"

namespace qkt {
namespace {

constexpr QSize kInitialSize(391, 307);

HeaderNumbers Numbers(float x, float z, float r, int numbers_read = 4) {
  HeaderNumbers n;
  n.f = 100;
  n.x = x;
  n.z = z;
  n.r = r;
  n.numbers_read = numbers_read;
  return n;
}

// A surface whose control size a test can change between views.
struct Picture {
  QSize size = kInitialSize;
  PlotSurface surface{[this] { return size; }};
  Colour At(int x, int y) const {
    const QRgb p = surface.Bitmap().pixel(x, y);
    return {static_cast<std::uint8_t>(qRed(p)), static_cast<std::uint8_t>(qGreen(p)),
            static_cast<std::uint8_t>(qBlue(p))};
  }
};

// The smallest rectangle holding every pixel of one of `colours` inside `area`.
QRect BoundsOf(const Picture& picture, QRect area, std::initializer_list<Colour> colours) {
  QRect bounds;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const Colour c = picture.At(x, y);
      for (const Colour wanted : colours) {
        if (c == wanted) bounds |= QRect(x, y, 1, 1);
      }
    }
  }
  return bounds;
}

// The three value lines as they should appear, drawn on a blank picture of
// the same size with the same font, colours and places.
QImage ExpectedTexts(const char* x, const char* z, const char* r) {
  Picture reference;
  reference.surface.FillRect(0, 0, kInitialSize.width(), kInitialSize.height());
  reference.surface.SetFontColour(colours::kRed);
  reference.surface.SetFontSize(10);
  reference.surface.TextOut(20, 20, QString::fromUtf8(x));
  reference.surface.TextOut(20, 35, QString::fromUtf8(z));
  reference.surface.TextOut(20, 50, QString::fromUtf8(r));
  return reference.surface.Bitmap();
}

// The band the value lines occupy; nothing else is drawn there.
const QRect kTextBand(0, 0, 180, 90);

void ExpectTexts(const Picture& picture, const char* x, const char* z, const char* r) {
  const QImage expected = ExpectedTexts(x, z, r).copy(kTextBand);
  const QImage actual = picture.surface.Bitmap().copy(kTextBand);
  EXPECT_EQ(actual, expected) << "expected the lines " << x << " / " << z << " / " << r;
  // A check that the band holds red text at all, so two blank bands cannot pass.
  EXPECT_TRUE(BoundsOf(picture, kTextBand, {colours::kRed}).isValid());
}

TEST(DrawGeometry, DrawsDiscAxesBackgroundAndValues) {
  Picture picture;
  DrawGeometry(picture.surface, Numbers(10.0F, -5.0F, 4.0F));
  ASSERT_EQ(picture.surface.Bitmap().size(), kInitialSize);

  // The disc fills the box (225, 108) to (265, 148): columns 225..264, rows 108..147.
  EXPECT_EQ(BoundsOf(picture, QRect(200, 90, 90, 60), {colours::kBlue, colours::kBlack}),
            QRect(QPoint(225, 108), QPoint(264, 147)));
  EXPECT_EQ(picture.At(245, 128), colours::kBlue);
  EXPECT_EQ(picture.At(225, 127), colours::kBlack);  // the outline in the first view's black pen
  EXPECT_EQ(picture.At(264, 128), colours::kBlack);

  // Axes at row 153 and column 195, across the whole picture.
  for (int x : {0, 100, 194, 196, 390}) EXPECT_EQ(picture.At(x, 153), colours::kGreen) << x;
  for (int y : {0, 100, 152, 154, 306}) EXPECT_EQ(picture.At(195, y), colours::kGreen) << y;
  EXPECT_EQ(picture.At(194, 152), colours::kWhite);
  EXPECT_EQ(picture.At(300, 152), colours::kWhite);
  EXPECT_EQ(picture.At(300, 154), colours::kCream);
  EXPECT_EQ(picture.At(390, 306), colours::kCream);
  EXPECT_EQ(picture.At(0, 306), colours::kCream);

  ExpectTexts(picture, "X: 10.00", "Z: -5.00", "R: 4.00");
  // The surface keeps what the view left: green pen, white brush, red 10-point font.
  EXPECT_EQ(picture.surface.PenColour(), colours::kGreen);
  EXPECT_EQ(picture.surface.BrushColour(), colours::kWhite);
  EXPECT_EQ(picture.surface.FontColour(), colours::kRed);
  EXPECT_EQ(picture.surface.FontSize(), 10);
}

// In single precision 1.3 - 0.9 lies just below 0.4, so the left edge is 196, not 197.
TEST(DrawGeometry, WorksTheBoxOutFromSingleValues) {
  Picture picture;
  DrawGeometry(picture.surface, Numbers(1.3F, 2.7F, 0.9F));
  EXPECT_EQ(BoundsOf(picture, QRect(185, 155, 30, 25), {colours::kBlue, colours::kBlack}),
            QRect(QPoint(196, 162), QPoint(204, 170)));
  ExpectTexts(picture, "X: 1.30", "Z: 2.70", "R: 0.90");
}

TEST(DrawGeometry, ZeroRadiusDrawsNoDisc) {
  Picture picture;
  DrawGeometry(picture.surface, Numbers(10.0F, -5.0F, 0.0F));
  EXPECT_FALSE(BoundsOf(picture, QRect(QPoint(0, 0), kInitialSize), {colours::kBlue, colours::kBlack}).isValid());
  EXPECT_EQ(picture.At(0, 153), colours::kGreen);
  EXPECT_EQ(picture.At(195, 0), colours::kGreen);
  ExpectTexts(picture, "X: 10.00", "Z: -5.00", "R: 0.00");
}

TEST(DrawGeometry, OutlineIsBlackFirstAndGreenOnLaterViews) {
  Picture picture;
  DrawGeometry(picture.surface, Numbers(10.0F, -5.0F, 4.0F));
  EXPECT_EQ(picture.At(225, 127), colours::kBlack);
  DrawGeometry(picture.surface, Numbers(10.0F, -5.0F, 4.0F));
  EXPECT_EQ(picture.At(225, 127), colours::kGreen);
  EXPECT_EQ(picture.At(245, 128), colours::kBlue);
  EXPECT_FALSE(BoundsOf(picture, QRect(QPoint(0, 0), kInitialSize), {colours::kBlack}).isValid());
}

// Each view is a new picture at the control's size of the moment, drawn 1:1:
// after the control shrank or grew, nothing of the earlier view is left.
TEST(DrawGeometry, EachViewIsANewPictureAtTheControlSize) {
  Picture picture;
  DrawGeometry(picture.surface, Numbers(10.0F, -5.0F, 4.0F));
  picture.size = QSize(200, 150);
  DrawGeometry(picture.surface, Numbers(-2.0F, 1.0F, 2.0F));
  ASSERT_EQ(picture.surface.Bitmap().size(), QSize(200, 150));

  // Axes at row 75 and column 100 across the whole picture, cream from row
  // 75 on, and the disc in the box (80, 70) to (100, 90), outlined in green now.
  for (int x : {0, 10, 199}) EXPECT_EQ(picture.At(x, 75), colours::kGreen) << x;
  for (int y : {0, 10, 149}) EXPECT_EQ(picture.At(100, y), colours::kGreen) << y;
  EXPECT_EQ(picture.At(150, 140), colours::kCream);
  EXPECT_EQ(picture.At(199, 149), colours::kCream);
  EXPECT_EQ(picture.At(150, 74), colours::kWhite);
  EXPECT_EQ(BoundsOf(picture, QRect(0, 0, 200, 150), {colours::kBlue}), QRect(QPoint(81, 71), QPoint(98, 88)));
  EXPECT_EQ(picture.At(80, 80), colours::kGreen);
  EXPECT_EQ(picture.At(90, 80), colours::kBlue);
  EXPECT_FALSE(BoundsOf(picture, QRect(0, 0, 200, 150), {colours::kBlack}).isValid());
  EXPECT_TRUE(BoundsOf(picture, QRect(20, 20, 75, 45), {colours::kRed}).isValid());  // the values

  // Grown past the first size: the picture is 500 x 400, axes at row 200 and column 250.
  picture.size = QSize(500, 400);
  DrawGeometry(picture.surface, Numbers(10.0F, -5.0F, 4.0F));
  ASSERT_EQ(picture.surface.Bitmap().size(), QSize(500, 400));
  for (int x : {0, 250, 499}) EXPECT_EQ(picture.At(x, 200), colours::kGreen) << x;
  for (int y : {0, 200, 399}) EXPECT_EQ(picture.At(250, y), colours::kGreen) << y;
  EXPECT_EQ(picture.At(499, 399), colours::kCream);
  EXPECT_EQ(picture.At(499, 199), colours::kWhite);
  // The box (280, 155) to (320, 195).
  EXPECT_EQ(BoundsOf(picture, QRect(260, 140, 80, 58), {colours::kBlue, colours::kGreen}),
            QRect(QPoint(280, 155), QPoint(319, 194)));
}

// A header without an integer and three reals: background and axes, no disc,
// the values read and "?" for the others.
struct IncompleteCase {
  int numbers_read;
  const char* x;
  const char* z;
  const char* r;
};

class IncompleteHeader : public ::testing::TestWithParam<IncompleteCase> {};

TEST_P(IncompleteHeader, DrawsNoDiscAndMarksMissingValues) {
  const IncompleteCase& c = GetParam();
  Picture picture;
  DrawGeometry(picture.surface, Numbers(10.0F, -5.0F, 4.0F, c.numbers_read));
  EXPECT_FALSE(BoundsOf(picture, QRect(QPoint(0, 0), kInitialSize), {colours::kBlue, colours::kBlack}).isValid());
  EXPECT_EQ(picture.At(0, 153), colours::kGreen);
  EXPECT_EQ(picture.At(195, 306), colours::kGreen);
  EXPECT_EQ(picture.At(300, 250), colours::kCream);
  ExpectTexts(picture, c.x, c.z, c.r);
}

INSTANTIATE_TEST_SUITE_P(Table, IncompleteHeader,
                         ::testing::Values(IncompleteCase{0, "X: ?", "Z: ?", "R: ?"},
                                           IncompleteCase{1, "X: ?", "Z: ?", "R: ?"},
                                           IncompleteCase{2, "X: 10.00", "Z: ?", "R: ?"},
                                           IncompleteCase{3, "X: 10.00", "Z: -5.00", "R: ?"}));

struct HeaderCase {
  const char* name;
  const char* contents;
  int numbers_read;
  float x, z, r;
};

class ReadGeometryTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(ReadGeometryTest, ReadsTheHeaderNumbers) {
  const HeaderCase& c = GetParam();
  test::ScratchDir dir;
  const HeaderNumbers n = ReadGeometry(dir.Write(QStringLiteral("a.dat"), QByteArray(c.contents)));
  EXPECT_EQ(n.numbers_read, c.numbers_read);
  if (c.numbers_read >= 2) {
    EXPECT_EQ(n.x, c.x);
  }
  if (c.numbers_read >= 3) {
    EXPECT_EQ(n.z, c.z);
  }
  if (c.numbers_read >= 4) {
    EXPECT_EQ(n.r, c.r);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReadGeometryTest,
    ::testing::Values(HeaderCase{"Complete", "100 10 -5 4\n1\n2\n", 4, 10.0F, -5.0F, 4.0F},
                      HeaderCase{"Singles", "7 1.3 2.7 0.9\r\n5\r\n", 4, 1.3F, 2.7F, 0.9F},
                      HeaderCase{"PointEndsTheInteger", "1.5 2 3", 4, 0.5F, 2.0F, 3.0F},
                      HeaderCase{"RadiusOnTheNextLine", "100 10 -5\n4\n", 4, 10.0F, -5.0F, 4.0F},
                      // Line ends are blanks: a short header takes its last numbers from the counts.
                      HeaderCase{"NumbersGoOnIntoTheCounts", "1 2.5\n10\n20\n", 4, 2.5F, 10.0F, 20.0F},
                      HeaderCase{"TextHeader", "F X Z R\n1\n", 0, 0, 0, 0},
                      HeaderCase{"ThreeNumbers", "100 10 -5", 3, 10.0F, -5.0F, 0}, HeaderCase{"Empty", "", 0, 0, 0, 0},
                      HeaderCase{"RealTooLarge", "1 1e39 2 3\n", 1, 0, 0, 0}),
    [](const ::testing::TestParamInfo<HeaderCase>& param_info) { return param_info.param.name; });

TEST(ReadGeometry, FileThatCannotBeOpenedReadsNothing) {
  test::ScratchDir dir;
  EXPECT_EQ(ReadGeometry(dir.Path(QStringLiteral("missing.dat"))).numbers_read, 0);
  EXPECT_EQ(ReadGeometry(dir.Root()).numbers_read, 0);  // a folder
}

}  // namespace
}  // namespace qkt
