// Vector pictures (SVG, PDF) against the raster picture they are drawn
// beside: rasterised back at the picture's size by other programs
// (rsvg-convert, pdftoppm), every pixel a curve paints in the PNG has a pixel
// of that curve's hue within 1 pixel, and the other way round; and a
// spectrum with many channels in view gives a file that grows with the
// picture's width, not with the channels.
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

#include "platform/desktop.h"
#include "platform/plot_surface.h"
#include "platform/vector_picture.h"
#include "plot/axes/axis_ticks.h"
#include "plot/axes/calibration.h"
#include "plot/commands/picture_export.h"
#include "plot/commands/picture_redraw.h"
#include "plot/render/axis_titles.h"
#include "plot/render/drawing_context.h"
#include "plot/render/fit_drawing.h"
#include "plot/render/region_fit.h"
#include "plot/render/plot_rendering.h"
#include "tests/support/random.h"
#include "tests/support/test_files.h"

namespace qkt {
namespace {

// An empty header line: no legend text, whose glyphs other programs shape
// differently, shares the curves' colours.
QByteArray Spectrum(const std::vector<int>& counts) {
  QByteArray text = "\n";
  for (const int count : counts) text += QByteArray::number(count) + '\n';
  return text;
}

// Peaks on a falling background with noise: many channels per column, steep
// flanks, and with `overshoot` a peak above the picture's top.
std::vector<int> Counts(test::Random& random, int channels, double centre, bool overshoot) {
  std::vector<int> counts;
  for (int k = 0; k < channels; ++k) {
    const double x = static_cast<double>(k);
    double value = 20000.0 * std::exp(-x / 3000.0) + 30000.0 * std::exp(-std::pow((x - centre) / 40.0, 2));
    if (overshoot) value += 150000.0 * std::exp(-std::pow((x - centre - 2500.0) / 15.0, 2));
    counts.push_back(static_cast<int>(value + static_cast<double>(random.Between(0, 3000))));
  }
  return counts;
}

// The hue in degrees of a clearly coloured pixel, or none for white, black,
// greys and the faint edges of smoothing.
std::optional<int> HueOf(QRgb pixel) {
  const QColor colour = QColor::fromRgb(pixel);
  if (colour.hsvSaturation() < 64 || colour.value() < 48) return std::nullopt;
  return colour.hsvHue();
}

bool SameHue(int a, int b) {
  const int difference = std::abs(a - b) % 360;
  return std::min(difference, 360 - difference) <= 20;
}

// Whether `picture` has a pixel of hue `hue` within 1 pixel of (x, y).
bool HueNear(const QImage& picture, int x, int y, int hue) {
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const int px = x + dx;
      const int py = y + dy;
      if (px < 0 || py < 0 || px >= picture.width() || py >= picture.height()) continue;
      const std::optional<int> near = HueOf(picture.pixel(px, py));
      if (near && SameHue(*near, hue)) return true;
    }
  }
  return false;
}

struct Mismatch {
  int coloured = 0;  // the pixels of a curve's hue in `from`
  int missing = 0;   // those without one of their hue near them in `to`
  QString first;
};

Mismatch Compare(const QImage& from, const QImage& to) {
  Mismatch result;
  for (int y = 0; y < from.height(); ++y) {
    for (int x = 0; x < from.width(); ++x) {
      const std::optional<int> hue = HueOf(from.pixel(x, y));
      if (!hue) continue;
      ++result.coloured;
      if (HueNear(to, x, y, *hue)) continue;
      if (result.missing++ == 0) result.first = QStringLiteral("(%1, %2) hue %3").arg(x).arg(y).arg(*hue);
    }
  }
  return result;
}

// Runs `program` with `arguments`; false (with its messages) when it fails.
::testing::AssertionResult RunTool(const QString& program, const QStringList& arguments) {
  if (QStandardPaths::findExecutable(program).isEmpty()) {
    return ::testing::AssertionFailure() << program.toStdString() << " is not installed (scripts/deps.sh test)";
  }
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    return ::testing::AssertionFailure() << program.toStdString()
                                         << " failed: " << process.readAllStandardError().toStdString();
  }
  return ::testing::AssertionSuccess();
}

class VectorPictures : public ::testing::Test {
 protected:
  // Draws the recorded picture as the redraw draws it and returns its pixels.
  QImage DrawRaster(QSize size) {
    PlotSurface surface([size] { return size; });
    DrawRecordedPicture(session_, surface, session_.Document().Picture().parameters);
    return surface.Bitmap().copy();
  }
  void Record(const std::vector<QString>& paths, const TViewParameters& view) {
    session_.Document().StartPicture();
    session_.Document().FramePicture(view);
    for (std::size_t i = 0; i < paths.size(); ++i) session_.Document().AddEntry(paths[i], static_cast<std::int32_t>(i));
  }
  QImage RasteriseSvg(const QString& svg, QSize size) {
    const QString png = dir_.Path(QStringLiteral("svg.png"));
    EXPECT_TRUE(RunTool(
        QStringLiteral("rsvg-convert"),
        {QStringLiteral("-w"), QString::number(size.width()), QStringLiteral("-h"), QString::number(size.height()),
         QStringLiteral("-b"), QStringLiteral("white"), QStringLiteral("-o"), png, svg}));
    return QImage(png).convertToFormat(QImage::Format_RGB32);
  }
  QImage RasterisePdf(const QString& pdf, QSize size) {
    const QString prefix = dir_.Path(QStringLiteral("pdf"));
    EXPECT_TRUE(
        RunTool(QStringLiteral("pdftoppm"),
                {QStringLiteral("-aa"), QStringLiteral("no"), QStringLiteral("-aaVector"), QStringLiteral("no"),
                 QStringLiteral("-scale-to-x"), QString::number(size.width()), QStringLiteral("-scale-to-y"),
                 QString::number(size.height()), QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf, prefix}));
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
  }

  test::ScratchDir dir_;
  SilentDesktop desktop_;
  PlotDocument session_document_;
  DrawingContext session_{session_document_, desktop_};
};

TEST_F(VectorPictures, EveryCurvePixelHasOneOfItsHueWithinAPixelBothWays) {
  test::Random random(23);
  const std::vector<QString> paths = {
      dir_.Write(QStringLiteral("a.dat"), Spectrum(Counts(random, 12000, 2000.0, false))),
      dir_.Write(QStringLiteral("b.dat"), Spectrum(Counts(random, 9000, 5000.0, true))),
      dir_.Write(QStringLiteral("c.dat"), Spectrum(Counts(random, 400, 150.0, false))),  // a few channels a column
  };
  const struct {
    const char* name;
    TViewParameters view;
    QSize size;
  } cases[] = {
      {"the first view", TViewParameters{}, QSize(913, 645)},
      {"zoomed in and shifted", TViewParameters{-300, 9.0F, -40, 3.0F}, QSize(700, 500)},
      {"zoomed out", TViewParameters{25, 0.3F, 0, 0.6F}, QSize(913, 645)},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    Record(paths, row.view);
    const QImage raster = DrawRaster(row.size);
    ASSERT_EQ(raster.size(), row.size);
    for (const auto format : {PictureFileFormat::Svg, PictureFileFormat::Pdf}) {
      const bool svg = format == PictureFileFormat::Svg;
      SCOPED_TRACE(svg ? "SVG" : "PDF");
      const QString path = dir_.Path(svg ? QStringLiteral("p.svg") : QStringLiteral("p.pdf"));
      SavePictureFile(session_, raster, path, format);
      const QImage back = svg ? RasteriseSvg(path, row.size) : RasterisePdf(path, row.size);
      ASSERT_EQ(back.size(), row.size);
      const Mismatch forth = Compare(raster, back);
      const Mismatch again = Compare(back, raster);
      EXPECT_GT(forth.coloured, 2000);  // the curves are there to compare
      EXPECT_EQ(forth.missing, 0) << "first PNG pixel without its hue near: " << forth.first.toStdString();
      EXPECT_EQ(again.missing, 0) << "first vector pixel without its hue near: " << again.first.toStdString();
    }
  }
}

TEST_F(VectorPictures, AWideSpectrumGivesASmallFileThatGrowsWithTheWidthNotTheChannels) {
  test::Random random(7);
  const auto counts_of = [&random](int channels) {
    std::vector<int> counts;
    for (int k = 0; k < channels; ++k) counts.push_back(static_cast<int>(random.Between(0, 60000)));
    return counts;
  };
  const QString small = dir_.Write(QStringLiteral("small.dat"), Spectrum(counts_of(250'000)));
  const QString wide = dir_.Write(QStringLiteral("wide.dat"), Spectrum(counts_of(1'000'000)));
  const QSize size(913, 645);
  qint64 sizes[2][2] = {};     // [spectrum][SVG, PDF]
  qint64 curve_bytes[2] = {};  // the SVG's path data
  int index = 0;
  for (const QString& path : {small, wide}) {
    // Every channel in view: the zoom puts the last one near the right edge.
    const int channels = index == 0 ? 250'000 : 1'000'000;
    TViewParameters view;
    view.XZoom = static_cast<float>(890.0 * 11.5 / channels);
    view.YZoom = 0.9F;
    Record({path}, view);
    const QImage raster = DrawRaster(size);
    for (const int svg : {1, 0}) {
      const QString out = dir_.Path(svg ? QStringLiteral("w.svg") : QStringLiteral("w.pdf"));
      SavePictureFile(session_, raster, out, svg ? PictureFileFormat::Svg : PictureFileFormat::Pdf);
      sizes[index][svg ? 0 : 1] = QFile(out).size();
      if (svg) {
        const QString text = QString::fromUtf8(test::ReadAll(out));
        QRegularExpressionMatchIterator paths = QRegularExpression(QStringLiteral(" d=\"([^\"]*)\"")).globalMatch(text);
        while (paths.hasNext()) curve_bytes[index] += paths.next().capturedLength(1);
      }
    }
    ++index;
  }
  // The spectrum's file is 6 MB. Most of the SVG is tick labels (a white box
  // and a text each), which come closer together as more channels fill the
  // view, up to about one a column, as in the raster picture; the curve is a
  // line a column, however many channels it has.
  EXPECT_LT(sizes[1][0], 1'000'000);
  EXPECT_GT(curve_bytes[0], 10'000);
  EXPECT_LT(curve_bytes[1], curve_bytes[0] * 5 / 4) << "four times the channels";
  EXPECT_LT(sizes[1][1], 100'000);              // the PDF, compressed
  EXPECT_LT(sizes[1][1], sizes[0][1] * 3 / 2);  // the labels grow it a little
}

TEST_F(VectorPictures, TextStaysTextAndTheCanvasIsThePicturesSize) {
  const QString path = dir_.Write(QStringLiteral("t.dat"), QByteArray("100 10 -5 4\n5\n6000\n7\n"));
  Record({path}, TViewParameters{});
  const QImage raster = DrawRaster(QSize(640, 480));
  const QString svg = dir_.Path(QStringLiteral("t.svg"));
  SavePictureFile(session_, raster, svg, PictureFileFormat::Svg);
  const QByteArray text = test::ReadAll(svg);
  EXPECT_TRUE(text.contains("viewBox=\"0 0 640 480\"")) << text.left(600).toStdString();
  EXPECT_TRUE(text.contains("100 10 -5 4"));                                            // the legend
  EXPECT_TRUE(text.contains(" F    X       Z       R") || text.contains(" F &#160;"));  // the caption, however spaced
  const QString pdf = dir_.Path(QStringLiteral("t.pdf"));
  SavePictureFile(session_, raster, pdf, PictureFileFormat::Pdf);
  const QByteArray document = test::ReadAll(pdf);
  EXPECT_TRUE(document.startsWith("%PDF-"));
  EXPECT_TRUE(QString::fromLatin1(document).contains(
      QRegularExpression(QStringLiteral("/MediaBox \\[0 0 640(\\.0+)? 480(\\.0+)?\\]"))))
      << "the page is the picture's size in points";
  EXPECT_TRUE(document.contains("/FontFile2")) << "fonts embedded";
}

// With the axes that follow the view and a binding-energy calibration, a
// view whose baseline lies at the bottom edge or below it keeps the labels
// across whole at the bottom edge in every format: in the PNG each pixel a
// label paints alone is painted; in the SVG and PDF, rasterised back, each
// label's box at the bottom edge holds dark ink over at least half a
// label's height (a label cut at the edge has a few rows, a lost one none),
// where the baseline and its ticks lie below the label's rows. The file has
// no counts: no curve adds ink.
TEST_F(VectorPictures, LabelsAcrossStayInsideAtTheBottomEdge) {
  const QString path = dir_.Write(QStringLiteral("none.dat"), Spectrum({}));
  Calibration binding;
  binding.B = 0.19;
  binding.binding = true;
  binding.photon_energy = 1486.6;
  session_document_.SetCalibration(binding);
  const QSize size(913, 645);
  for (const std::int32_t y_shift : {-15, -23, -30}) {
    SCOPED_TRACE(y_shift);
    TViewParameters view{0, 1.0F, y_shift, 1.0F};
    view.NiceAxes = true;
    Record({path}, view);
    const QImage raster = DrawRaster(size);
    PlotSurface alone([size] { return size; });
    const int height = alone.TextHeight();
    const int top = size.height() - height;
    const std::vector<AxisTick> ticks =
        ChannelAxisTicks(PlotMapping(view, size.width(), size.height()), &binding, size.width(),
                         [&alone](const QString& text) { return alone.TextWidth(text); });
    std::vector<QRect> boxes;
    for (const AxisTick& tick : ticks) {
      const int width = alone.TextWidth(tick.text);
      if (tick.text_left < 0 || tick.text_left + width > size.width()) continue;
      boxes.emplace_back(tick.text_left, top, width, height);
      alone.TextOverPicture(tick.text_left, top, tick.text);
    }
    ASSERT_GE(boxes.size(), 5U);
    int painted = 0;
    for (int y = 0; y < size.height(); ++y) {
      for (int x = 0; x < size.width(); ++x) {
        if (alone.Bitmap().pixel(x, y) == qRgb(255, 255, 255)) continue;
        ++painted;
        EXPECT_NE(raster.pixel(x, y), qRgb(255, 255, 255)) << "PNG (" << x << ", " << y << ")";
      }
    }
    EXPECT_GT(painted, 100);
    // At −15 the baseline runs through the labels' rows, at −23 the ticks' tops reach the last row.
    if (y_shift == -15) continue;
    for (const auto format : {PictureFileFormat::Svg, PictureFileFormat::Pdf}) {
      const bool svg = format == PictureFileFormat::Svg;
      SCOPED_TRACE(svg ? "SVG" : "PDF");
      const QString out = dir_.Path(svg ? QStringLiteral("axes.svg") : QStringLiteral("axes.pdf"));
      SavePictureFile(session_, raster, out, format);
      const QImage back = svg ? RasteriseSvg(out, size) : RasterisePdf(out, size);
      ASSERT_EQ(back.size(), size);
      for (const QRect& box : boxes) {
        int first = -1;
        int last = -1;
        for (int y = box.top() - 2; y < size.height() - 1; ++y) {
          for (int x = box.left() - 2; x <= box.right() + 2; ++x) {
            if (qGray(back.pixel(x, y)) < 128) {
              if (first < 0) first = y;
              last = y;
            }
          }
        }
        EXPECT_GE(first, 0) << "no label at column " << box.left();
        EXPECT_GE(last - first + 1, height / 2) << "a label cut at column " << box.left();
      }
    }
  }
  session_document_.SetCalibration(std::nullopt);
}

// The axes' titles in every format: the SVG holds their texts as text, and
// rasterised back (SVG, PDF) each title's box holds dark ink where the PNG's
// does, and the gap beside it none, as in the PNG (the file has no counts).
TEST_F(VectorPictures, TheAxisTitlesAreWrittenInEveryFormat) {
  const QString path = dir_.Write(QStringLiteral("none.dat"), Spectrum({}));
  Calibration binding;
  binding.B = 0.19;
  binding.binding = true;
  binding.photon_energy = 1486.6;
  session_document_.SetCalibration(binding);
  const QSize size(913, 645);
  TViewParameters view;
  view.AxisTitles = true;
  view.NiceAxes = true;
  Record({path}, view);
  const QImage raster = DrawRaster(size);
  PlotSurface measure([size] { return size; });
  const AxisTitleBoxes boxes = AxisTitlePlaces(session_, measure, PlotMapping(view, size.width(), size.height()));
  ASSERT_TRUE(boxes.energy && boxes.count);
  const auto dark_in = [](const QImage& picture, const QRect& area) {
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
      for (int x = area.left(); x <= area.right(); ++x) dark += qGray(picture.pixel(x, y)) < 128 ? 1 : 0;
    }
    return dark;
  };
  for (const auto format : {PictureFileFormat::Png, PictureFileFormat::Svg, PictureFileFormat::Pdf}) {
    SCOPED_TRACE(PictureExtension(format).toStdString());
    QImage back = raster;
    if (IsVectorFormat(format)) {
      const bool svg = format == PictureFileFormat::Svg;
      const QString out = dir_.Path(svg ? QStringLiteral("titles.svg") : QStringLiteral("titles.pdf"));
      SavePictureFile(session_, raster, out, format);
      // As text, in runs of one script each: "结合能", " (", "eV)".
      if (svg) {
        EXPECT_TRUE(test::ReadAll(out).contains(">结合能</text>")) << "the title as text";
        EXPECT_TRUE(test::ReadAll(out).contains(">电子数</text>"));
      }
      back = svg ? RasteriseSvg(out, size) : RasterisePdf(out, size);
    }
    ASSERT_EQ(back.size(), size);
    for (const QRect& box : {*boxes.energy, *boxes.count}) {
      EXPECT_GT(dark_in(back, box), 20) << "no title at column " << box.left();
      // The gap beside the title's box, a pixel in from it for smoothing: no label there.
      const QRect left(box.left() - kAxisTitleGap, box.top(), kAxisTitleGap - 1, box.height());
      const QRect right(box.right() + 2, box.top(), kAxisTitleGap - 1, box.height());
      EXPECT_EQ(dark_in(back, left.intersected(QRect(QPoint(0, 0), size))), 0);
      EXPECT_EQ(dark_in(back, right.intersected(QRect(QPoint(0, 0), size))), 0);
    }
  }
  session_document_.SetCalibration(std::nullopt);
}

TEST_F(VectorPictures, ACurveOfOnePixelAndALineAreDrawnToo) {
  // Recorded straight, without a surface: the calls a surface would make.
  const QByteArray svg = VectorPictureBytes(VectorFormat::Svg, QSize(20, 10), [](SurfaceRecorder& recorder) {
    recorder.PictureStarted(QSize(20, 10));
    recorder.ColumnRun(3, 4, 4, colours::kGreen);    // alone
    recorder.ColumnRun(10, 2, 6, colours::kPurple);  // a column, then its neighbour
    recorder.ColumnRun(11, 7, 7, colours::kPurple);
    recorder.Line({0, 9}, {20, 9}, colours::kBlack);
  });
  const QString path = dir_.Write(QStringLiteral("tiny.svg"), svg);
  const QImage back = RasteriseSvg(path, QSize(20, 10));
  ASSERT_EQ(back.size(), QSize(20, 10));
  EXPECT_EQ(back.pixel(3, 4), qRgb(0, 128, 0));
  for (int y = 2; y <= 6; ++y) EXPECT_EQ(back.pixel(10, y), qRgb(128, 0, 128)) << y;
  EXPECT_TRUE(HueNear(back, 11, 7, 300));
  EXPECT_EQ(back.pixel(5, 9), qRgb(0, 0, 0));
  EXPECT_EQ(back.pixel(15, 2), qRgb(255, 255, 255));
}

// A region's fit (its components in their hues, the sum in black, the
// residual strip) is drawn in the vector pictures as in the PNG.
TEST_F(VectorPictures, ARegionsFitIsDrawnInEveryFormat) {
  std::vector<int> counts;
  for (int k = 0; k < 400; ++k) {
    const double x = k;
    counts.push_back(static_cast<int>(std::lround(2000.0 + 40000.0 * std::exp(-0.5 * std::pow((x - 180) / 15, 2)) +
                                                  30000.0 * std::exp(-0.5 * std::pow((x - 225) / 15, 2)))));
  }
  const QString path = dir_.Write(QStringLiteral("lines.dat"), Spectrum(counts));
  const std::vector<std::int32_t> values(counts.begin(), counts.end());
  const EntryAbscissa channels = PictureAbscissa(std::nullopt);
  analysis::FitModel model;
  model.background.kind = analysis::FitBackgroundKind::Linear;
  for (const char* name : {"A", "B"}) {
    analysis::FitComponent line;
    line.name = name;
    line.position = analysis::FreeParameter(name[0] == 'A' ? 178.0 : 228.0);
    line.fwhm = analysis::GuessedParameter();
    line.area = analysis::GuessedParameter();
    model.components.push_back(line);
  }
  model = ModelOverRegion(model, {100, 300}, channels);
  const analysis::FitResult result = FitRegion(model, {values, 0}, {100, 300}, channels);
  ASSERT_TRUE(result.ok) << result.message;
  session_document_.SetRegions(
      {RegionOfInterest{{100, 300}, analysis::BackgroundKind::Linear, RegionFit{model, result}}});
  TViewParameters view{-100, 30.0F, 0, 1.0F};
  view.Residuals = true;
  Record({path}, view);
  const QSize size(913, 645);
  const QImage raster = DrawRaster(size);
  const auto dark_near = [](const QImage& picture, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const QPoint at(x + dx, y + dy);
        if (picture.rect().contains(at) && QColor::fromRgb(picture.pixel(at)).value() < 48) return true;
      }
    }
    return false;
  };
  for (const auto format : {PictureFileFormat::Svg, PictureFileFormat::Pdf}) {
    const bool svg = format == PictureFileFormat::Svg;
    SCOPED_TRACE(svg ? "SVG" : "PDF");
    const QString out = dir_.Path(svg ? QStringLiteral("fit.svg") : QStringLiteral("fit.pdf"));
    SavePictureFile(session_, raster, out, format);
    const QImage back = svg ? RasteriseSvg(out, size) : RasterisePdf(out, size);
    ASSERT_EQ(back.size(), size);
    const Mismatch forth = Compare(raster, back);
    EXPECT_GT(forth.coloured, 1000);
    EXPECT_EQ(forth.missing, 0) << forth.first.toStdString();
    EXPECT_EQ(Compare(back, raster).missing, 0);
    int sum_pixels = 0;
    int missing = 0;
    for (int y = 40; y < 600; ++y) {  // below the legend, above the labels across
      for (int x = 0; x < size.width(); ++x) {
        if (raster.pixel(x, y) != qRgb(kFitSumColour.r, kFitSumColour.g, kFitSumColour.b)) continue;
        ++sum_pixels;
        if (!dark_near(back, x, y)) ++missing;
      }
    }
    EXPECT_GT(sum_pixels, 400);
    EXPECT_EQ(missing, 0);
  }
}

}  // namespace
}  // namespace qkt
