// A spectrum's curve worked out column by column (TraceCurve into a
// CurveRaster) against the plain drawing: NextSample for every count and a
// LineTo to (MapX(k), MapY(count)). Random spectra (smooth ones of high
// amplitude, jumps, long constant stretches, extremes, signs, leading zeros,
// long counts, format errors) under random views (shifts far off, zooms tiny,
// huge, zero and negative), several curves over each other, pixel for pixel,
// with the same end and the same last pen position. The seeds are fixed.
#include "plot/render/curve_trace.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/curve_raster.h"
#include "platform/plot_surface.h"
#include "plot/axes/view_parameters.h"
#include "plot/io/memory_spectrum.h"
#include "plot/io/native_spectrum.h"
#include "tests/support/canvas.h"
#include "tests/support/random.h"
#include "tests/support/test_files.h"

namespace qkt {
namespace {

using test::Canvas;
using test::Random;
using test::ScratchDir;

std::int32_t Clamp32(double v) { return static_cast<std::int32_t>(std::clamp(v, -2147483648.0, 2147483647.0)); }

// The counts of a random spectrum.
std::vector<std::int32_t> RandomCounts(Random& random) {
  const std::int64_t length = random.OneIn(8)   ? random.Below(3)
                              : random.OneIn(6) ? random.Between(60000, 150000)
                                                : random.Between(1, 30000);
  std::vector<std::int32_t> counts;
  counts.reserve(static_cast<std::size_t>(length));
  const std::int64_t shape = random.Below(6);
  double level = static_cast<double>(random.Between(0, 60000));
  const double period = static_cast<double>(random.Between(50, 20000));
  for (std::int64_t k = 0; k < length; ++k) {
    double value = 0.0;
    switch (shape) {
      case 0: {  // high amplitude: a background, a repeating line, counting noise
        const double offset = std::fmod(static_cast<double>(k), period) - period / 2;
        const double mean = 20000.0 + 40000.0 * std::exp(-offset * offset / (period * period / 50));
        value = mean + (random.Unit() - 0.5) * 3.5 * std::sqrt(mean);
        break;
      }
      case 1:  // a random walk with jumps
        level += random.OneIn(50) ? (random.Unit() - 0.5) * 200000.0 : (random.Unit() - 0.5) * 600.0;
        value = level;
        break;
      case 2:  // long constant stretches, often zero
        if (random.OneIn(2000)) level = random.OneIn(2) ? 0.0 : static_cast<double>(random.Between(-500, 90000));
        value = level;
        break;
      case 3:  // extremes and anything
        value = random.OneIn(10) ? (random.OneIn(2) ? -2147483648.0 : 2147483647.0)
                                 : static_cast<double>(static_cast<std::int32_t>(random.Next()));
        break;
      case 4:  // a ramp, rising or falling
        value = level + static_cast<double>(k) * (random.OneIn(2) ? 3.0 : -3.0) + (random.Unit() - 0.5) * 30.0;
        break;
      default:  // small counts near zero, negative too
        value = static_cast<double>(random.Between(-30, 30));
        break;
    }
    counts.push_back(Clamp32(value));
  }
  if (!counts.empty() && random.OneIn(2)) {
    // An ending on rows of its own: a few points, some dozens, or thousands
    // (beyond one batch of the bulk reading), beyond all before them or back
    // among them.
    const auto [low, high] = std::minmax_element(counts.begin(), counts.end());
    const double ends[] = {static_cast<double>(*high) + static_cast<double>(random.Between(1, 3000)),
                           static_cast<double>(*low) - static_cast<double>(random.Between(1, 3000)), 0.0,
                           static_cast<double>(counts.back())};
    const double end = random.Pick(ends);
    // (The last dozen or so counts of a file are read one by one.)
    const std::int64_t points = random.OneIn(3)   ? random.Between(1000, 5000)
                                : random.OneIn(2) ? random.Between(14, 200)
                                                  : random.Between(1, 5);
    const std::int64_t jitter = random.OneIn(2) ? 0 : random.Between(1, 100);
    for (std::int64_t i = 0; i < points; ++i) {
      counts.push_back(Clamp32(end + static_cast<double>(jitter == 0 ? 0 : random.Between(0, jitter))));
    }
  }
  return counts;
}

// The file's text: the counts with line ends of one kind, now and then a
// sign, leading zeros or blanks; sometimes an error somewhere.
QByteArray SpectrumText(Random& random, const std::vector<std::int32_t>& counts) {
  QByteArray text = "7 1.5 -2 3";
  const char* const line_end = random.OneIn(2) ? "\r\n" : "\n";
  text += line_end;
  const bool odd = random.OneIn(3);
  const std::int64_t error_at = random.OneIn(4) ? random.Below(static_cast<std::int64_t>(counts.size()) + 1) : -1;
  const char* const errors[] = {"x", "1.5", "- 3", "99999999999", "+-4", "\x1A"};
  for (std::size_t i = 0; i < counts.size(); ++i) {
    if (static_cast<std::int64_t>(i) == error_at) text += random.Pick(errors);
    if (odd && random.OneIn(30)) {
      text += random.OneIn(2) ? " \t" : (counts[i] >= 0 ? "+" : "");
      if (random.OneIn(2) && counts[i] >= 0) text += "000";
    }
    text += QByteArray::number(counts[i]);
    text += odd && random.OneIn(50) ? " " : line_end;
  }
  if (error_at == static_cast<std::int64_t>(counts.size())) text += random.Pick(errors);
  return text;
}

// A view: often one that brings a spectrum of `length` counts wholly into a
// picture `width` pixels wide, so that the curve ends inside it, else any.
TViewParameters RandomView(Random& random, std::size_t length, int width) {
  const std::int32_t shifts[] = {0, 0, 0, 7, -13, -300, 500, -5000, 40000, -1000000, INT_MIN, INT_MAX};
  const float x_zooms[] = {1.0F,  0.0007F,  0.02F, 0.3F,  2.5F,   11.5F,   40.0F,    0.0F,
                           -1.0F, -0.0007F, -6.0F, 1e-6F, 1e-30F, 3.4e38F, -3.4e38F, 1.7F};
  const float y_zooms[] = {1.0F, 1.0F, 0.3F, 5.0F, -1.0F, 0.0F, 100.0F, 3.4e38F, -0.01F};
  TViewParameters view;
  view.XShift = random.OneIn(3) ? random.Pick(shifts) : static_cast<std::int32_t>(random.Between(-2000, 2000));
  view.XZoom = random.OneIn(4) ? static_cast<float>(random.Unit() * 3.0) : random.Pick(x_zooms);
  if (random.OneIn(2)) {  // the whole spectrum in view, rising or falling
    const double fit = (width - 10) * 11.5 / static_cast<double>(std::max<std::size_t>(length, 1));
    view.XZoom = static_cast<float>(fit * (0.2 + 0.8 * random.Unit()) * (random.OneIn(3) ? -1.0 : 1.0));
    view.XShift = view.XZoom < 0 ? width - 12 : 0;
    view.YShift = static_cast<std::int32_t>(random.Between(-700, 700));
    return view;
  }
  view.YShift = random.OneIn(3) ? random.Pick(shifts) : static_cast<std::int32_t>(random.Between(-700, 700));
  view.YZoom = random.Pick(y_zooms);
  return view;
}

// The plain drawing of one file: every count read with NextSample and drawn
// with LineTo, at its row on the view's count axis (the logarithm of each
// count, written out here), and as a step to the next channel's column when
// the view draws steps.
CurveTrace DrawPlainly(PlotSurface& surface, const PlotMapping& mapping, const QString& path, std::size_t buffer) {
  SpectrumReader reader(buffer);
  reader.Open(path);
  QByteArray header;
  reader.TakeHeaderLine(header);
  const QPoint start = mapping.CurveStart();
  surface.MoveTo(start.x(), start.y());
  const TViewParameters& view = mapping.Parameters();
  const double y0 = static_cast<double>(std::int64_t{mapping.Height()} - 20 - view.YShift);
  const auto row = [&](std::int32_t count) {
    if (!view.YLog) return mapping.MapY(count);
    const double decades = count > 1 ? std::log10(static_cast<double>(count)) : 0.0;
    return Clamp32(std::trunc(y0 - (decades * 100.0) * static_cast<double>(view.YZoom)));
  };
  const bool steps = view.Steps && view.XZoom > 34.5F;
  SampleResult sample;
  for (std::int64_t k = 0; (sample = reader.NextSample(k + 1)).kind == SampleResult::Kind::Sample; ++k) {
    surface.LineTo(mapping.MapX(k), row(sample.value));
    if (steps) surface.LineTo(mapping.MapX(k + 1), row(sample.value));
  }
  return {sample, surface.PenPosition()};
}

CurveTrace DrawTraced(PlotSurface& surface, const PlotMapping& mapping, const QString& path, std::size_t buffer) {
  NativeSpectrum reader(buffer);
  reader.Open(path);
  QByteArray header;
  reader.TakeHeaderLine(header);
  const QSize bitmap = surface.BitmapSize();
  CurveRaster raster(bitmap.width(), bitmap.height(),
                     [&surface](int x, int top, int bottom) { surface.PaintColumn(x, top, bottom); });
  return TraceCurve(reader, mapping, raster);
}

std::string Describe(const TViewParameters& view, QSize picture) {
  return "view " + std::to_string(view.XShift) + " " + std::to_string(view.XZoom) + " " + std::to_string(view.YShift) +
         " " + std::to_string(view.YZoom) + ", picture " + std::to_string(picture.width()) + "x" +
         std::to_string(picture.height());
}

// The file drawn plainly onto `plain` and traced onto `traced`: the same end,
// the same last pen position, the same pixels.
void ExpectTracedAsPlain(Canvas& plain, Canvas& traced, const PlotMapping& mapping, const QString& path,
                         std::size_t buffer, const std::string& where) {
  const CurveTrace expected = DrawPlainly(plain.surface, mapping, path, buffer);
  const CurveTrace actual = DrawTraced(traced.surface, mapping, path, buffer);
  ASSERT_EQ(actual.end.kind, expected.end.kind) << where;
  ASSERT_EQ(actual.end.ordinal, expected.end.ordinal) << where;
  ASSERT_EQ(actual.pen, expected.pen) << where;
  ASSERT_EQ(test::FirstDifference(plain.surface.Bitmap(), traced.surface.Bitmap()), "") << where;
}

// The counts given in memory (MemorySpectrum, as reals) traced onto `traced`,
// and the plain drawing of a ".dat" file of the same counts onto `plain`: the
// same pixels and the same last pen position.
void ExpectMemoryAsPlain(Canvas& plain, Canvas& traced, const PlotMapping& mapping,
                         const std::vector<std::int32_t>& counts, const ScratchDir& dir, const std::string& where) {
  QByteArray text = "7 1.5 -2 3\n";
  auto block = std::make_shared<SpectrumBlock>();
  for (const std::int32_t count : counts) {
    text += QByteArray::number(count) + '\n';
    block->values.push_back(count);
  }
  const CurveTrace expected = DrawPlainly(plain.surface, mapping, dir.Write("plain.dat", text), kReadBufferSize);
  MemorySpectrum spectrum(block);
  spectrum.Open(QString());
  const QSize bitmap = traced.surface.BitmapSize();
  CurveRaster raster(bitmap.width(), bitmap.height(),
                     [&traced](int x, int top, int bottom) { traced.surface.PaintColumn(x, top, bottom); });
  const CurveTrace actual = TraceCurve(spectrum, mapping, raster);
  ASSERT_EQ(actual.end.kind, SampleResult::Kind::End) << where;
  ASSERT_EQ(actual.channels, static_cast<std::int64_t>(counts.size())) << where;
  ASSERT_EQ(actual.pen, expected.pen) << where;
  ASSERT_EQ(test::FirstDifference(plain.surface.Bitmap(), traced.surface.Bitmap()), "") << where;
}

class CurveTraceRandom : public testing::TestWithParam<std::uint64_t> {};

TEST_P(CurveTraceRandom, PaintsWhatPlainDrawingPaints) {
  Random random(GetParam());
  ScratchDir dir;
  const QSize pictures[] = {{913, 645}, {913, 645}, {300, 200}, {40, 30}, {1, 1}, {3, 200}};
  const Colour colours[] = {colours::kGreen, colours::kOlive, colours::kRed};
  for (int trial = 0; trial < 24; ++trial) {
    const QSize picture = random.Pick(pictures);
    const std::int64_t curves = random.Between(1, 3);
    std::vector<std::vector<std::int32_t>> spectra;
    for (std::int64_t c = 0; c < curves; ++c) spectra.push_back(RandomCounts(random));
    const TViewParameters view = RandomView(random, spectra[0].size(), picture.width());
    Canvas plain(picture);
    Canvas traced(picture);
    const PlotMapping mapping(view, picture.width(), picture.height());
    for (std::int64_t c = 0; c < curves; ++c) {
      const std::vector<std::int32_t>& counts = spectra[static_cast<std::size_t>(c)];
      const QString path = dir.Write(QStringLiteral("t%1_%2.dat").arg(trial).arg(c), SpectrumText(random, counts));
      const std::size_t buffer = random.OneIn(3) ? 100 + static_cast<std::size_t>(random.Below(3000)) : kReadBufferSize;
      const std::string where = Describe(view, picture) + ", curve " + std::to_string(c) + " of " +
                                std::to_string(counts.size()) + " counts, buffer " + std::to_string(buffer);
      plain.surface.SetPenColour(colours[c]);
      traced.surface.SetPenColour(colours[c]);
      ASSERT_NO_FATAL_FAILURE(ExpectTracedAsPlain(plain, traced, mapping, path, buffer, where));
    }
    if (trial % 3 == 0) {  // the first curve's counts held in memory
      Canvas plain_alone(picture);
      Canvas memory(picture);
      ASSERT_NO_FATAL_FAILURE(
          ExpectMemoryAsPlain(plain_alone, memory, mapping, spectra[0], dir, Describe(view, picture) + ", in memory"));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, CurveTraceRandom, testing::Values(1u, 2u, 3u, 4u, 5u, 6u, 0xC0FFEEu, 20261215u));

// The same with the view's drawing switches: the logarithmic count axis
// (whose rows the trace takes for a column's extremes only) and the channel
// steps, at the views above and at zooms where a channel is wider than 3
// pixels (and at 34.5, where it is not).
class CurveTraceSwitches : public testing::TestWithParam<std::uint64_t> {};

TEST_P(CurveTraceSwitches, PaintWhatPlainDrawingPaints) {
  Random random(GetParam());
  ScratchDir dir;
  const QSize pictures[] = {{913, 645}, {913, 645}, {300, 200}, {40, 30}, {1, 1}};
  const float step_zooms[] = {34.5F, 34.51F, 40.0F, 46.0F, 100.0F, 1000.0F, 3e5F, 3.4e38F};
  const float log_zooms[] = {1.0F, 0.5F, 2.0F, 0.05F, 7.5F, 1e5F, -1.0F, 0.0F};
  for (int trial = 0; trial < 24; ++trial) {
    const QSize picture = random.Pick(pictures);
    const std::vector<std::int32_t> counts = RandomCounts(random);
    TViewParameters view = RandomView(random, counts.size(), picture.width());
    view.YLog = !random.OneIn(3);
    view.Steps = !random.OneIn(3);
    if (view.Steps && !random.OneIn(4)) {
      view.XZoom = random.Pick(step_zooms);
      if (random.OneIn(2)) view.XShift = -static_cast<std::int32_t>(random.Below(20000));
    }
    if (view.YLog && random.OneIn(2)) view.YZoom = random.Pick(log_zooms);
    Canvas plain(picture);
    Canvas traced(picture);
    const PlotMapping mapping(view, picture.width(), picture.height());
    const QString path = dir.Write(QStringLiteral("s%1.dat").arg(trial), SpectrumText(random, counts));
    const std::size_t buffer = random.OneIn(3) ? 100 + static_cast<std::size_t>(random.Below(3000)) : kReadBufferSize;
    const std::string where = Describe(view, picture) + (view.YLog ? ", log" : "") + (view.Steps ? ", steps" : "") +
                              ", " + std::to_string(counts.size()) + " counts";
    ASSERT_NO_FATAL_FAILURE(ExpectTracedAsPlain(plain, traced, mapping, path, buffer, where));
    if (trial % 3 == 0) {
      Canvas plain_alone(picture);
      Canvas memory(picture);
      ASSERT_NO_FATAL_FAILURE(ExpectMemoryAsPlain(plain_alone, memory, mapping, counts, dir, where + ", in memory"));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, CurveTraceSwitches, testing::Values(1u, 2u, 3u, 4u, 0xBEEFu, 20261216u));

// Steps go on from the last point of a curve that grew: tracing the counts in
// two parts draws the picture of tracing them at once, and leaves the pen at
// the far end of the last step.
TEST(CurveTrace, StepsGoOnFromTheLastPoint) {
  ScratchDir dir;
  const std::vector<int> counts = {1400, 2800, 700, 0, 90000, 5, 5, 300};
  QByteArray whole = "1 2 3 4\n";
  QByteArray first = whole;
  QByteArray rest = whole;
  for (std::size_t i = 0; i < counts.size(); ++i) {
    whole += QByteArray::number(counts[i]) + '\n';
    (i < 5 ? first : rest) += QByteArray::number(counts[i]) + '\n';
  }
  for (const bool log : {false, true}) {
    const TViewParameters view{0, 46.0F, 0, 1.0F, log, false, true};  // MapX(k) = 10 + 4k
    Canvas at_once;
    Canvas in_parts;
    const PlotMapping mapping(view, at_once.size.width(), at_once.size.height());
    const CurveTrace expected = DrawTraced(at_once.surface, mapping, dir.Write("whole.dat", whole), kReadBufferSize);
    EXPECT_EQ(expected.pen.x(), 10 + 4 * 8);
    const CurveTrace part = DrawTraced(in_parts.surface, mapping, dir.Write("first.dat", first), kReadBufferSize);
    EXPECT_EQ(part.pen.x(), 10 + 4 * 5);
    NativeSpectrum reader;
    reader.Open(dir.Write("rest.dat", rest));
    QByteArray header;
    reader.TakeHeaderLine(header);
    CurveRaster raster(at_once.size.width(), at_once.size.height(),
                       [&in_parts](int x, int top, int bottom) { in_parts.surface.PaintColumn(x, top, bottom); });
    const CurveTrace end = TraceCurve(reader, mapping, raster, {part.channels, part.pen});
    EXPECT_EQ(end.pen, expected.pen) << log;
    EXPECT_EQ(end.channels, 8);
    EXPECT_EQ(test::FirstDifference(at_once.surface.Bitmap(), in_parts.surface.Bitmap()), "") << log;
  }
}

// The curves of the whole-spectrum view: a column holds thousands of counts.
TEST(CurveTrace, WholeSpectrumInViewAsPlainDrawing) {
  ScratchDir dir;
  Random random(99);
  QByteArray text = "100 10 -5 4\n";
  for (int k = 0; k < 400000; ++k) {
    const double narrow = std::fmod(k, 8192.0) - 3000.0;
    const double mean = 30000.0 + 25000.0 * std::exp(-narrow * narrow / (2 * 150.0 * 150.0));
    text += QByteArray::number(static_cast<int>(mean + (random.Unit() - 0.5) * 3.5 * std::sqrt(mean))) + '\n';
  }
  const QString path = dir.Write("whole.dat", text);
  for (const float zoom : {0.0007F * 35, -0.0007F * 35, 0.0F}) {
    const TViewParameters view{zoom < 0 ? 900 : 0, zoom, 0, 1.0F};
    Canvas plain;
    Canvas traced;
    const PlotMapping mapping(view, plain.size.width(), plain.size.height());
    const CurveTrace expected = DrawPlainly(plain.surface, mapping, path, kReadBufferSize);
    const CurveTrace actual = DrawTraced(traced.surface, mapping, path, kReadBufferSize);
    EXPECT_EQ(actual.pen, expected.pen) << zoom;
    EXPECT_EQ(actual.end.kind, SampleResult::Kind::End);
    EXPECT_EQ(test::FirstDifference(plain.surface.Bitmap(), traced.surface.Bitmap()), "") << zoom;
    EXPECT_GT(plain.CountOf(colours::kBlack), 300) << zoom;  // a single column at zoom 0
  }
}

// A curve whose last points lie on a row of their own, in a column of
// thousands of points: LineTo leaves the last point unpainted unless an
// earlier segment covers it, however many points share that row (a few, read
// one by one at the end of the file, or more than a batch of the bulk
// reading), and whether they start a column or follow others in it.
TEST(CurveTrace, LastPointsOnARowOfTheirOwn) {
  ScratchDir dir;
  const TViewParameters view{0, static_cast<float>(11.5 / 3000), 0, 1.0F};  // 3000 channels a column
  for (const int before : {9000, 9500}) {
    for (const int ending : {60000, 40000, 50000, 50100}) {
      for (const int points : {1, 2, 3, 20, 700, 1500, 2500, 3000, 4000}) {
        Random random(static_cast<std::uint64_t>(ending + points));
        QByteArray text = "1 2 3 4\n";
        for (int k = 0; k < before; ++k) text += QByteArray::number(50000 + random.Between(-400, 400)) + '\n';
        for (int k = 0; k < points; ++k) text += QByteArray::number(ending + (k % 2) * 7) + '\n';
        const QString path = dir.Write("ending.dat", text);
        Canvas plain;
        Canvas traced;
        const PlotMapping mapping(view, plain.size.width(), plain.size.height());
        const CurveTrace expected = DrawPlainly(plain.surface, mapping, path, kReadBufferSize);
        const CurveTrace actual = DrawTraced(traced.surface, mapping, path, kReadBufferSize);
        EXPECT_EQ(actual.pen, expected.pen);
        EXPECT_EQ(test::FirstDifference(plain.surface.Bitmap(), traced.surface.Bitmap()), "")
            << points << " points of " << ending << " after " << before;
      }
    }
  }
}

}  // namespace
}  // namespace qkt
