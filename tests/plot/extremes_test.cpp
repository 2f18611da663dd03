// Every extreme value the four edits accept, every picture size and every
// header the geometry view may read, driven through the frame, the curve, the
// readout and the geometry picture: the only outcomes are a picture or the
// platform's error named in the table, and the work stays bounded (tick
// labels per column, ellipse rows per bitmap row, bitmap within its cap).
#include <gtest/gtest.h>

#include <QSize>
#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/number_format.h"
#include "platform/plot_surface.h"
#include "plot/axes/view_parameters.h"
#include "plot/render/geometry_view.h"
#include "plot/render/plot_rendering.h"
#include "plot/render/drawing_context.h"
#include "tests/support/fake_desktop.h"
#include "tests/support/platform_error.h"
#include "tests/support/test_files.h"

namespace qkt {
namespace {

using test::ErrorOf;

constexpr float kDenormal = std::numeric_limits<float>::denorm_min();
// The same, widened for the table of edit texts.
constexpr double kLargestSingle = static_cast<double>(FLT_MAX);
constexpr double kSmallestSingle = static_cast<double>(kDenormal);
const std::string kDivision = messages::kDivisionByZero;
const std::string kFloatDivision = messages::kFloatDivisionByZero;
const std::string kOverflow = messages::kFloatOverflow;

// Edit texts at the ends of what the conversions take, and just beyond.
struct EditCase {
  const char* text;
  bool as_zoom;       // the X zoom edit, else the X shift edit
  double value;       // what the field becomes when no error is named
  const char* error;  // nullptr: converts
};

TEST(Extremes, EditTexts) {
  const EditCase cases[] = {
      {"-2147483648", false, INT_MIN, nullptr},
      {"2147483647", false, INT_MAX, nullptr},
      {"2147483648", false, 0, "'2147483648' is not a valid integer value"},
      {"-2147483649", false, 0, "'-2147483649' is not a valid integer value"},
      {"-0", false, 0, nullptr},
      {"+", false, 0, "'+' is not a valid integer value"},
      {" ", false, 0, "' ' is not a valid integer value"},
      {"99999999999999999999999", false, 0, "'99999999999999999999999' is not a valid integer value"},
      {"3.4028235e38", true, kLargestSingle, nullptr},
      {"-3.4028235e38", true, -kLargestSingle, nullptr},
      {"3.40282356e38", true, kLargestSingle, nullptr},      // below the halfway point to 2^128
      {"3.40282357e38", true, 0, messages::kFloatOverflow},  // above it
      {"3.4028236e38", true, 0, messages::kFloatOverflow},
      {"1e39", true, 0, messages::kFloatOverflow},
      {"1e99999", true, 0, messages::kFloatOverflow},
      {"1e-45", true, kSmallestSingle, nullptr},
      {"1e-46", true, 0, nullptr},
      {"1e-99999", true, 0, nullptr},
      {"-0", true, -0.0, nullptr},
      {"0", true, 0, nullptr},
      {"-1", true, -1, nullptr},
      {"+", true, 0, "'+' is not a valid floating point value"},
      {".", true, 0, "'.' is not a valid floating point value"},
      {"1e", true, 0, "'1e' is not a valid floating point value"},
      {"nan", true, 0, "'nan' is not a valid floating point value"},
      {"inf", true, 0, "'inf' is not a valid floating point value"},
      {"0x10", true, 0, "'0x10' is not a valid floating point value"},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.text);
    TViewParameters p{5, 2.0F, 6, 3.0F};
    const QString text = QString::fromLatin1(c.text);
    const auto error =
        ErrorOf([&] { TakeViewParameters(p, c.as_zoom ? QString() : text, c.as_zoom ? text : QString(), {}, {}); });
    if (c.error != nullptr) {
      EXPECT_EQ(error, std::optional<std::string>(c.error));
      EXPECT_EQ(p, (TViewParameters{5, 2.0F, 6, 3.0F}));
    } else {
      ASSERT_EQ(error, std::nullopt);
      const double got = c.as_zoom ? static_cast<double>(p.XZoom) : p.XShift;
      EXPECT_EQ(got, c.value);
      EXPECT_EQ(std::signbit(got), std::signbit(c.value));
    }
  }
}

struct Size {
  int width;
  int height;
};

// The picture sizes tried (a widget reports no negative size; the surface takes it as empty).
const Size kSizes[] = {{0, 0}, {1, 1}, {913, 99}, {913, 100}, {913, 101}, {100000, 10}, {10, 100000}, {-5, -5}};

const TViewParameters kParameters[] = {
    {0, 1.0F, 0, 1.0F},
    {INT_MIN, 1.0F, INT_MIN, 1.0F},
    {INT_MAX, 1.0F, INT_MAX, 1.0F},
    {0, FLT_MAX, 0, FLT_MAX},
    {0, -FLT_MAX, 0, -FLT_MAX},
    {INT_MAX, -FLT_MAX, INT_MIN, FLT_MAX},
    {0, kDenormal, 0, kDenormal},
    {INT_MIN, -kDenormal, INT_MAX, -kDenormal},
    {0, 0.0F, 0, 0.0F},
    {0, -0.0F, 0, -0.0F},
    {0, -1.0F, 0, -1.0F},
    {0, 0.5F, 0, 1e-7F},
};

// What the frame must throw: the tick-label bound divides by a zero zoom
// unless the span is zero too.
std::optional<std::string> FrameError(const TViewParameters& p, int width) {
  if (p.XZoom.value == 0.0F && std::int64_t{width} != p.XShift) return kFloatDivision;
  return std::nullopt;
}

TEST(Extremes, PlotAndReadoutOverSizesAndParameters) {
  test::ScratchDir dir;
  test::FakeDesktop desktop;
  PlotDocument session_document;
  DrawingContext session(session_document, desktop);
  // Counts at both ends of the 32-bit range, and a data-format error after them.
  const QString file = dir.Write("extreme.dat", "100 10 -5 4\n2147483647\n-2147483648\n0\n1400\n-1\n7x\n");
  const std::int32_t ordinals[] = {0, 1, INT_MAX, INT_MIN};
  const int positions[] = {INT_MIN, -1, 0, 1, 500, INT_MAX};
  for (const Size& size : kSizes) {
    QSize control(size.width, size.height);
    PlotSurface surface([&control] { return control; });
    for (const TViewParameters& p : kParameters) {
      SCOPED_TRACE(testing::Message() << size.width << "x" << size.height << " shift " << p.XShift << "," << p.YShift
                                      << " zoom " << p.XZoom << "," << p.YZoom);
      const PlotMapping mapping(p, size.width, size.height);
      if (!FrameError(p, size.width)) {
        const TickLabelWidths widths =
            MeasureTickLabelWidths([&surface](const QString& text) { return surface.TextWidth(text); });
        EXPECT_LE(static_cast<std::int64_t>(mapping.TickLabels(widths, size.width).size()), TickLabelLimit(size.width));
      }
      EXPECT_EQ(ErrorOf([&] { ClearSurface(session, surface); }), std::nullopt);
      // The frame maps with the picture's width: a negative control side makes an empty picture.
      EXPECT_EQ(ErrorOf([&] { PlotFrame(session, surface, p); }), FrameError(p, surface.PictureWidth()));
      for (const std::int32_t n : ordinals) {
        const std::optional<std::string> want =
            size.height == 100 ? std::optional<std::string>(kDivision) : std::nullopt;
        EXPECT_EQ(ErrorOf([&] { PlotFile(session, surface, p, file, n); }), want);
      }
      const TReadoutScale scale = ReadoutScaleOf(p);
      for (const int x : positions) {
        for (const int y : positions) {
          std::optional<std::string> want;
          if (scale.YZoomWhole == 0) {
            want = kDivision;
          } else if (scale.XZoomWhole == 0) {
            want = kFloatDivision;
          }
          EXPECT_EQ(ErrorOf([&] { ReadoutText(ReadoutAt(scale, size.height, x, y)); }), want);
        }
      }
    }
    // The bitmap is made once, at the first size, and never beyond the cap.
    EXPECT_LE(std::int64_t{surface.Bitmap().width()} * surface.Bitmap().height(), kMaxBitmapPixels);
  }
}

TEST(Extremes, BitmapOfAHugeControlIsCappedAndClipped) {
  struct Case {
    QSize control;
    QSize bitmap;
  };
  const Case cases[] = {
      {{100000, 10}, {100000, 10}},          {{10, 100000}, {10, 100000}},
      {{10000, 10000}, {10000, 6710}},        // full width, as many rows as the cap allows
      {{16777215, 16777215}, {16777215, 4}},  // the largest widget
      {{1, 16777215}, {1, 16777215}},        {{0, 16777215}, {0, 0}},
  };
  test::FakeDesktop desktop;
  PlotDocument session_document;
  DrawingContext session(session_document, desktop);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.control.width() << "x" << c.control.height());
    PlotSurface surface([&c] { return c.control; });
    ClearSurface(session, surface);
    PlotFrame(session, surface, TViewParameters{});
    EXPECT_EQ(surface.HasBitmap(), true);
    EXPECT_EQ(surface.Bitmap().size(), c.bitmap.isEmpty() ? QSize(0, 0) : c.bitmap);
  }
}

// Geometry headers at the extremes of a single; none may draw beyond the
// bitmap or loop past its rows.
TEST(Extremes, GeometryHeaders) {
  struct Header {
    float x, z, r;
  };
  const Header headers[] = {
      {FLT_MAX, FLT_MAX, FLT_MAX},
      {-FLT_MAX, -FLT_MAX, FLT_MAX},
      {0, 0, FLT_MAX},
      {0, 0, -FLT_MAX},
      {FLT_MAX, -FLT_MAX, -FLT_MAX},
      {kDenormal, -kDenormal, kDenormal},
      {0, 0, -4},
      {10, -5, 4},
      {1e9F, 1e9F, 1e9F},
      {-0.0F, -0.0F, -0.0F},
      {4e8F, 0, 4e8F},
  };
  const Size sizes[] = {{0, 0}, {1, 1}, {391, 307}, {100000, 10}, {10, 100000}};
  for (const Size& size : sizes) {
    QSize control(size.width, size.height);
    PlotSurface surface([&control] { return control; });
    for (const Header& h : headers) {
      SCOPED_TRACE(testing::Message() << size.width << "x" << size.height << " X " << h.x << " Z " << h.z << " R "
                                      << h.r);
      HeaderNumbers numbers;
      numbers.f = INT_MIN;
      numbers.x = h.x;
      numbers.z = h.z;
      numbers.r = h.r;
      for (int read = 0; read <= 4; ++read) {
        numbers.numbers_read = read;
        EXPECT_EQ(ErrorOf([&] { DrawGeometry(surface, numbers); }), std::nullopt);
      }
    }
  }
}

TEST(Extremes, FixedTextOfExtremeHeaders) {
  struct Case {
    float value;
    const char* text;
  };
  // 0.005F is held as 0.00499999988..., so it rounds to zero.
  const Case cases[] = {
      {FLT_MAX, "3.403E38"}, {-FLT_MAX, "-3.403E38"}, {kDenormal, "0.00"},  {-kDenormal, "0.00"},
      {-0.0F, "0.00"},       {0.005F, "0.00"},        {-0.004999F, "0.00"}, {9999.49F, "9999.00"},
      {9999.5F, "1E4"},      {99999.5F, "1E5"},       {1e9F, "1E9"},        {-4.0F, "-4.00"},
  };
  for (const Case& c : cases) EXPECT_EQ(FixedText(c.value, u'.').toStdString(), c.text) << c.value;
}

}  // namespace
}  // namespace qkt
