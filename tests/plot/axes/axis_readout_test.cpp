// The readouts on the logarithmic count axis and with an energy calibration
// (the click's tooltip, the status line and the renderer's --readout share
// them; the status line's own test is beside the others in
// picture_pixels_test.cpp), and the measuring of a picture's files that the fit to the data and
// the calibration's check read. Expected texts are worked out by hand from
// the mappings: at 913 x 645 and zoom 1, X0 = 10, Y0 = 625, and column x
// opens channel ceil((x - 10) x 11.5).
#include <gtest/gtest.h>

#include <QByteArray>
#include <optional>
#include <vector>

#include "plot/axes/calibration.h"
#include "plot/axes/view_fit.h"
#include "tests/plot/printers.h"
#include "tests/support/test_files.h"

namespace qkt {
namespace {

TViewParameters LogView(float x_zoom = 1.0F, float y_zoom = 1.0F, std::int32_t y_shift = 0) {
  TViewParameters view{0, x_zoom, y_shift, y_zoom};
  view.YLog = true;
  return view;
}

Calibration Linear(double a, double b, const char* unit = "eV") {
  Calibration calibration{a, b, 0.0};
  calibration.unit = QString::fromUtf8(unit);
  return calibration;
}

// With neither the log axis nor a calibration the readouts keep their own texts.
TEST(AxisReadoutTextAt, NothingWhenTheAxesReadAsAlways) {
  EXPECT_EQ(AxisReadoutTextAt(PlotMapping({}, 913, 645), nullptr, 20, 615), std::nullopt);
  EXPECT_EQ(AxisReadoutTextAt(PlotMapping({0, 0.5F, 0, 0.25F}, 913, 645), nullptr, 20, 615), std::nullopt);
}

// count = trunc(10^((Y0 - y) / (100 x YZoom))), 0 below the baseline; the
// channel at the real zoom, also below 1, where the old readout stops with an error.
TEST(AxisReadoutTextAt, LogCounts) {
  const struct {
    TViewParameters view;
    int x, y;
    const char* text;
  } cases[] = {
      {LogView(), 20, 625, "能量：115  电子数：1"},                       // 10^0 on the baseline
      {LogView(), 20, 575, "能量：115  电子数：3"},                       // 10^0.5 = 3.16
      {LogView(), 20, 425, "能量：115  电子数：100"},                     // two decades up
      {LogView(), 20, 25, "能量：115  电子数：1000000"},                  // the initial picture shows 1 to 10^6
      {LogView(), 20, 0, "能量：115  电子数：1778279"},                   // 10^6.25
      {LogView(), 20, 626, "能量：115  电子数：0"},                       // below the baseline
      {LogView(), 20, 644, "能量：115  电子数：0"},                       //
      {LogView(0.5F, 0.5F), 110, 525, "能量：2300  电子数：100"},         // 50 rows a decade; 23 channels a column
      {LogView(1.0F, 1.0F, 100), 20, 325, "能量：115  电子数：100"},      // the baseline 100 rows up
      {LogView(1.0F, 0.0F), 20, 300, "能量：115  电子数：0"},             // a zoom of 0: no decade at all
      {LogView(1.0F, 2.0F), 20, -1175, "能量：115  电子数：1000000000"},  // 10^9, 200 rows a decade
      {LogView(1.0F, 2.0F), 20, -1375, "能量：115  电子数：2147483647"},  // 10^10 saturates
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AxisReadoutTextAt(PlotMapping(c.view, 913, 645), nullptr, c.x, c.y), QString::fromUtf8(c.text))
        << c.x << "," << c.y;
  }
}

// "能量：<energy> <unit>  道：<channel>  电子数：<count>" with
// min(3, max(0, ceil(-log10|B + 2C·ch|))) decimals; "结合能：" for h·ν − E − φ.
TEST(AxisReadoutTextAt, CalibratedLines) {
  Calibration quadratic{0.0, 2.0, 0.001};
  Calibration fine = Linear(280.0, 0.0123, "keV");
  Calibration binding = Linear(0.0, 1.0);
  binding.binding = true;
  binding.photon_energy = 1486.6;
  binding.work_function = 4.5;
  const struct {
    Calibration calibration;
    TViewParameters view;
    int x, y;
    const char* text;
  } cases[] = {
      // Channel 230 at column 30, 1400 counts at row 615.
      {Linear(100.0, 0.5), {}, 30, 615, "能量：215.0 eV  道：230  电子数：1400"},
      // 460 + 52.9 = 512.9, slope 2.46: no decimals.
      {quadratic, {}, 30, 615, "能量：513 eV  道：230  电子数：1400"},
      // 280 + 2.829, slope 0.0123: two decimals.
      {fine, {}, 30, 615, "能量：282.83 keV  道：230  电子数：1400"},
      // 1486.6 - 230 - 4.5 = 1252.1.
      {binding, {}, 30, 615, "结合能：1252 eV  道：230  电子数：1400"},
      {Linear(100.0, 0.5, ""), {}, 30, 615, "能量：215.0  道：230  电子数：1400"},
      // With the log axis the count is the log axis's.
      {Linear(100.0, 0.5), LogView(), 30, 425, "能量：215.0 eV  道：230  电子数：100"},
      // A zoom below 1: the channel and the count at the real zooms, no error.
      {Linear(100.0, 0.5), {0, 0.5F, 0, 0.5F}, 110, 615, "能量：1250.0 eV  道：2300  电子数：2800"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AxisReadoutTextAt(PlotMapping(c.view, 913, 645), &c.calibration, c.x, c.y), QString::fromUtf8(c.text))
        << c.text;
  }
}

// Each path once, in the order first met; a missing file, a header alone and
// the counts before a data error; the last channel of the longest.
TEST(MeasureFiles, LengthsHighestCountsAndTheLastChannel) {
  test::ScratchDir dir;
  QByteArray long_text = "h\n";
  for (int i = 0; i < 300; ++i) long_text += QByteArray::number(i == 150 ? 98765 : 7) + "\n";
  const QString long_path = dir.Write("long.dat", long_text);
  const QString short_path = dir.Write("short.dat", "h\n1\n2\n3\n");
  const QString broken_path = dir.Write("broken.dat", "h\n10\n30\n40,648\n5\n");
  const QString header_path = dir.Write("header.dat", "h\n");
  const std::vector<QString> paths = {long_path, short_path,  dir.Path("missing.dat"),
                                      long_path, broken_path, header_path};
  const std::vector<CurveExtent> extents = MeasureFiles(paths);
  ASSERT_EQ(extents.size(), 5U);
  EXPECT_EQ(extents[0].channels, 300);
  EXPECT_EQ(extents[0].highest, 98765);
  EXPECT_EQ(extents[1].channels, 3);
  EXPECT_EQ(extents[1].highest, 3);
  EXPECT_EQ(extents[2].channels, 0);
  EXPECT_EQ(extents[3].channels, 3);  // "40" of "40,648", then the error
  EXPECT_EQ(extents[3].highest, 40);
  EXPECT_EQ(extents[4].channels, 0);
  EXPECT_EQ(LastChannel(extents), 299);
  EXPECT_EQ(LastChannel(std::vector<CurveExtent>{}), 0);
  EXPECT_EQ(LastChannel(std::vector<CurveExtent>{{1, 5}}), 0);
  EXPECT_EQ(LastChannel(std::vector<CurveExtent>{{2, 5}}), 1);
}

}  // namespace
}  // namespace qkt
