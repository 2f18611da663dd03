// Pictures of spectra with energies of their own: one energy axis for all,
// binding energy increasing to the left, peaks of the same energy in the same
// column whatever the files' starts and steps, charge shifts, regions over
// reals without Poisson errors, list entries per block and refusals that name
// the file and the line. Drawn by the plot commands themselves, on the real
// files of the shared reference data where they exist.
#include <gtest/gtest.h>

#include <QStandardItem>
#include <cmath>
#include <optional>
#include <vector>

#include "plot/axes/energy_axis.h"
#include "plot/commands/plot_commands.h"
#include "plot/io/imported_blocks.h"
#include "plot/io/spectrum_entry.h"
#include "plot/io/spectrum_formats.h"
#include "plot/io/spectrum_summary.h"
#include "plot/model/plot_document.h"
#include "plot/render/drawing_context.h"
#include "plot/render/energy_entries.h"
#include "plot/render/picture_pixels.h"
#include "plot/render/region_counts.h"
#include "tests/plot/io/reference_files.h"
#include "tests/support/fake_desktop.h"
#include "tests/support/fake_plot_host.h"
#include "tests/support/test_files.h"

namespace qkt {
namespace {

using test::ReferenceFile;

// Two-column text of binding energies from `first` in steps of `step` (either
// way), counts of a background of 100 and Gaussians of sigma 0.4 eV.
QByteArray Spectrum(double first, double step, int points, const std::vector<std::pair<double, double>>& peaks) {
  QByteArray text = "Binding Energy,Counts\n";
  for (int i = 0; i < points; ++i) {
    const double energy = first + step * i;
    double count = 100.0;
    for (const auto& [centre, height] : peaks) count += height * std::exp(-0.5 * std::pow((energy - centre) / 0.4, 2));
    text += QByteArray::number(energy, 'f', 4) + ',' + QByteArray::number(std::round(count), 'f', 0) + '\n';
  }
  return text;
}

class EnergyPicture : public testing::Test {
 protected:
  // Lists `keys` and draws them all with the plot commands, at X zoom `zoom`.
  void PlotAll(const std::vector<QString>& keys, const QString& zoom = QStringLiteral("1.0"),
               const QString& y_zoom = QStringLiteral("1.0"), int x_shift = 0) {
    host_.model.clear();
    for (const QString& key : keys) {
      auto* item = new QStandardItem(CaptionOfEntry(key));
      if (key != item->text()) item->setData(key, kEntryKeyRole);
      host_.model.appendRow(item);
    }
    host_.texts[0] = QString::number(x_shift);
    host_.texts[1] = zoom;
    host_.texts[3] = y_zoom;
    qkt::PlotAll(drawing_, host_);
  }
  // The column of the n-th curve's top within columns [from, to): the middle
  // of the columns that reach its highest row (a peak magnified has a flat top).
  int PeakColumn(std::size_t n, int from = 0, int to = 913) const {
    const CurvePixels& curve = drawing_.Pixels.Curves().at(n);
    int first = -1;
    int last = -1;
    int best_top = 1 << 30;
    for (int x = std::max(from, 0); x < std::min(to, 913); ++x) {
      const RowSpan span = curve.Column(x);
      if (span.Empty()) continue;
      if (span.top < best_top) {
        best_top = span.top;
        first = last = x;
      } else if (span.top == best_top && last == x - 1) {
        last = x;
      }
    }
    return first < 0 ? -1 : (first + last) / 2;
  }
  // The same within a window of `half` eV either side of `energy`.
  int PeakNear(std::size_t n, double energy, double half) const {
    const int a = ColumnOf(energy + half);
    const int b = ColumnOf(energy - half);
    return PeakColumn(n, std::min(a, b), std::max(a, b) + 1);
  }
  // The picture's energy axis (a default one where it has none: the test then fails on its checks).
  Calibration Axis() const { return document_.AxisCalibration().value_or(Calibration{}); }
  // The column where the axis has `energy`.
  int ColumnOf(double energy) const { return drawing_.Pixels.Frame()->MapPosition(Axis().ChannelOfShown(energy)); }
  // What the axis shows at column x.
  double EnergyAt(int x) const {
    const PlotMapping& frame = *drawing_.Pixels.Frame();
    return Axis().Shown(static_cast<double>(frame.ChannelAt(x)));
  }

  test::FakeDesktop desktop_;
  PlotDocument document_;
  DrawingContext drawing_{document_, desktop_};
  test::FakeHost host_;
  test::ScratchDir dir_;
};

// A peak at the same binding energy in files of different starts, steps and
// directions lands in the same column (±1), at the zoom that draws points as
// channels and magnified; binding energy grows to the left.
TEST_F(EnergyPicture, PeaksOfOneEnergyShareAColumnAndBindingEnergyGrowsLeft) {
  // Both peaks fall on points of both files.
  const QString fine = dir_.Write("fine.txt", Spectrum(300.0, -0.1, 301, {{290.0, 9000}, {284.8, 5000}}));
  const QString coarse = dir_.Write("coarse.csv", Spectrum(270.0, 0.2, 150, {{290.0, 4000}, {284.8, 2500}}));
  for (const double zoom : {1.0, 3.0, 20.0, 115.0}) {
    // 290 eV, 100 of the fine file's steps from its start, about column 300.
    const int shift = static_cast<int>(290.0 - 100.0 * zoom / 11.5);
    PlotAll({fine, coarse}, QString::number(zoom), QStringLiteral("1.0"), shift);
    ASSERT_TRUE(document_.AxisCalibration().has_value()) << zoom;
    EXPECT_TRUE(Axis().binding);
    ASSERT_EQ(drawing_.Pixels.Curves().size(), 2u);
    const int fine_290 = PeakNear(0, 290.0, 1.0);
    const int coarse_290 = PeakNear(1, 290.0, 1.0);
    EXPECT_GT(fine_290, 100) << zoom;
    EXPECT_LE(std::abs(fine_290 - coarse_290), 1) << zoom << ": " << fine_290 << " " << coarse_290;
    // The smaller peak, right of the larger: a lower binding energy.
    const int fine_284 = PeakNear(0, 284.8, 1.0);
    const int coarse_284 = PeakNear(1, 284.8, 1.0);
    EXPECT_GT(fine_284, fine_290) << zoom;
    EXPECT_LE(std::abs(fine_284 - coarse_284), 1) << zoom << ": " << fine_284 << " " << coarse_284;
    if (zoom == 20.0) {
      // The axis reads the peaks' energies under them, within a column's width.
      const double per_column = 0.1 * 11.5 / 20.0;
      EXPECT_NEAR(EnergyAt(fine_290), 290.0, 1.5 * per_column);
      EXPECT_NEAR(EnergyAt(fine_284), 284.8, 1.5 * per_column);
      EXPECT_GT(EnergyAt(100), EnergyAt(600));
    }
  }
}

// A kinetic-energy VAMAS survey and the same measurement as SPECS binding
// energies: on one binding-energy axis (BE = hν − KE with the file's hν) their
// largest peaks (306 eV) share a column; a charge shift moves one by its eV.
TEST_F(EnergyPicture, AVamasKineticSurveyLinesUpWithTheSpecsBindingOne) {
  const QString vamas = ReferenceFile("vamas_regular_survey.vms");
  const QString specs = ReferenceFile("specs_MgFe2O4_small.xy");
  const std::vector<ListedEntry> blocks = EntriesOfFile(specs);
  ASSERT_EQ(blocks.size(), 2u);
  // Y zoom 0.1: the largest count per second (108366) stays inside the picture.
  PlotAll({vamas, blocks[0].key}, QStringLiteral("20.0"), QStringLiteral("0.1"), -1500);
  ASSERT_EQ(drawing_.Pixels.Curves().size(), 2u);
  ASSERT_TRUE(document_.AxisCalibration().has_value());
  EXPECT_TRUE(Axis().binding);
  // Both peaks, looked for 10 eV either side of 306 eV.
  const int from = ColumnOf(316.0);
  const int to = ColumnOf(296.0);
  const int vamas_peak = PeakColumn(0, from, to);
  const int specs_peak = PeakColumn(1, from, to);
  EXPECT_LE(std::abs(vamas_peak - specs_peak), 1) << vamas_peak << " " << specs_peak;
  EXPECT_NEAR(EnergyAt(vamas_peak), 306.0, 1.0);
  // A shift of −10 eV on the VAMAS survey moves its peak 10 eV to the right.
  document_.SetEnergyShifts({{vamas, -10.0}});
  PlotAll({vamas, blocks[0].key}, QStringLiteral("20.0"), QStringLiteral("0.1"), -1500);
  EXPECT_NEAR(EnergyAt(PeakColumn(0, ColumnOf(306.0), ColumnOf(286.0))), 296.0, 1.0);
  EXPECT_LE(std::abs(PeakColumn(1, from, to) - specs_peak), 1);
  // The status line over each curve: the binding energy, the file (and block), the shift.
  const auto status = [&](std::size_t n, int x) {
    return PointerStatusText(drawing_.Pixels, x, drawing_.Pixels.Curves().at(n).Column(x).top, document_.Axis(),
                             &document_.EnergyShifts());
  };
  const QString over_vamas = status(0, PeakColumn(0, ColumnOf(306.0), ColumnOf(286.0)));
  EXPECT_TRUE(over_vamas.startsWith(QStringLiteral("结合能："))) << over_vamas.toStdString();
  EXPECT_TRUE(over_vamas.contains(QStringLiteral("文件：vamas_regular_survey.vms  荷电校正：-10.00 eV")))
      << over_vamas.toStdString();
  const QString over_specs = status(1, specs_peak);
  EXPECT_TRUE(over_specs.contains(QStringLiteral("文件：specs_MgFe2O4_small.xy ▸ Survey"))) << over_specs.toStdString();
  EXPECT_FALSE(over_specs.contains(QStringLiteral("荷电校正")));
}

// Regions over both: the counts have Poisson errors, the counts per second
// none; the centroids agree in energy.
TEST_F(EnergyPicture, RegionsOverRealsClaimNoPoissonErrors) {
  const QString vamas = ReferenceFile("vamas_regular_survey.vms");
  const QString specs = ReferenceFile("specs_MgFe2O4_small.xy");
  const QString survey = EntriesOfFile(specs).at(0).key;
  PlotAll({vamas, survey});
  const Calibration axis = Axis();
  const double a = axis.ChannelOfShown(312.0);
  const double b = axis.ChannelOfShown(300.0);
  document_.SetRegions(
      {RegionOfInterest{{static_cast<std::int64_t>(std::min(a, b)), static_cast<std::int64_t>(std::max(a, b))}}});
  PlotAll({vamas, survey});
  const std::vector<RegionRow> rows = drawing_.RegionCounts.Rows(document_.Regions());
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_TRUE(rows[0].counts);
  EXPECT_TRUE(rows[0].analysis.net_error.has_value());
  EXPECT_TRUE(rows[0].analysis.centroid_error.has_value());
  EXPECT_FALSE(rows[1].counts);
  ASSERT_TRUE(rows[1].analysis.net.has_value());
  EXPECT_FALSE(rows[1].analysis.net_error.has_value());
  EXPECT_FALSE(rows[1].analysis.centroid_error.has_value());
  EXPECT_FALSE(rows[1].analysis.fit.area_error.has_value());
  ASSERT_TRUE(rows[0].analysis.centroid && rows[1].analysis.centroid);
  EXPECT_NEAR(axis.Shown(*rows[0].analysis.centroid), axis.Shown(*rows[1].analysis.centroid), 0.05);
  EXPECT_NEAR(axis.Shown(*rows[0].analysis.centroid), 306.0, 0.5);
  // The CSV names the block by its caption, and leaves the errors empty.
  const QByteArray csv = RegionCsvText(rows, std::nullopt);
  EXPECT_TRUE(csv.contains(BlockCaption(specs, QStringLiteral("Survey")).toUtf8())) << csv.toStdString();
}

// Normalised values (0 to 1): the regions' sums are the values' own, to nine
// digits, not those of their nearest whole numbers; the centroid stands at the peak.
TEST_F(EnergyPicture, RegionsOverNormalisedValuesSumTheValues) {
  QByteArray text = "Binding Energy,Intensity\n";
  double sum = 0.0;
  for (int i = 0; i <= 200; ++i) {
    const double energy = 295.0 - 0.05 * i;
    const double value = 0.01 + 0.9 * std::exp(-0.5 * std::pow((energy - 290.0) / 0.6, 2));
    text += QByteArray::number(energy, 'f', 2) + ',' + QByteArray::number(value, 'g', 17) + '\n';
    if (energy <= 292.0 + 1e-9 && energy >= 288.0 - 1e-9) sum += value;
  }
  const QString path = dir_.Write("normalised.csv", text);
  PlotAll({path});
  const Calibration axis = Axis();
  // The region's channel positions: 292 to 288 eV, a point a position (0.05 eV, the finest step).
  const auto from = static_cast<std::int64_t>(std::lround(axis.ChannelOfShown(292.0)));
  const auto to = static_cast<std::int64_t>(std::lround(axis.ChannelOfShown(288.0)));
  document_.SetRegions({RegionOfInterest{{from, to}}});
  PlotAll({path});
  const std::vector<RegionRow> rows = drawing_.RegionCounts.Rows(document_.Regions());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_FALSE(rows[0].counts);
  ASSERT_TRUE(rows[0].analysis.gross.has_value());
  EXPECT_NEAR(*rows[0].analysis.gross, sum, sum * 1e-8);
  ASSERT_TRUE(rows[0].analysis.net.has_value());
  EXPECT_GT(*rows[0].analysis.net, 0.5 * sum);
  ASSERT_TRUE(rows[0].analysis.centroid.has_value());
  EXPECT_NEAR(axis.Shown(*rows[0].analysis.centroid), 290.0, 0.01);
  EXPECT_FALSE(rows[0].analysis.net_error.has_value());
}

// ".dat" files draw as always beside nothing with energies: no axis of energies.
TEST_F(EnergyPicture, DatFilesAloneGetNoEnergyAxis) {
  const QString dat = dir_.Write("a.dat", "1 2 3 4\n10\n20\n30\n");
  PlotAll({dat});
  EXPECT_EQ(document_.Axis(), nullptr);
  EXPECT_FALSE(document_.Picture().energy_axis.has_value());
}

// A file of other programs that its reader refuses: the format error names
// the file and the line the reader named.
TEST_F(EnergyPicture, ARefusedFileNamesItsFileAndLine) {
  const QString bad = dir_.Write("bad.txt", "Binding Energy,Counts\n290,10\n289,abc\n288,12\n");
  const ImportOutcome outcome = ReadImportedFile(bad, ImportedFormat::TwoColumnText);
  ASSERT_FALSE(outcome.error.isEmpty());
  ASSERT_GT(outcome.error_line, 0);
  PlotAll({bad});
  ASSERT_EQ(desktop_.messages.size(), 1u);
  const QString text = desktop_.messages[0].text;
  EXPECT_TRUE(text.contains(bad)) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("第%1行").arg(outcome.error_line))) << text.toStdString();
}

// The entries of a file of several blocks: one each, captioned by the block's
// name; keys stay unambiguous whatever the path holds.
TEST(SpectrumEntries, OnePerBlockWithUnambiguousKeys) {
  const QString specs = ReferenceFile("specs_MgFe2O4_small.xy");
  const std::vector<ListedEntry> entries = EntriesOfFile(specs);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].caption, specs + QStringLiteral(" ▸ Survey"));
  EXPECT_EQ(entries[1].caption, specs + QStringLiteral(" ▸ Fe2p"));
  EXPECT_EQ(FileOfEntry(entries[1].key), specs);
  EXPECT_EQ(BlockOfEntry(entries[1].key), 1);
  EXPECT_EQ(CaptionOfEntry(entries[1].key), entries[1].caption);
  // A single-block file and a ".dat" file are their paths.
  const QString vamas = ReferenceFile("vamas_regular_survey.vms");
  EXPECT_EQ(EntriesOfFile(vamas), (std::vector<ListedEntry>{{vamas, vamas}}));
  EXPECT_EQ(EntriesOfFile(QStringLiteral("/d/x.dat")), (std::vector<ListedEntry>{{"/d/x.dat", "/d/x.dat"}}));
  // A path holding the caption's mark: the key still tells file and block apart.
  const QString odd = QStringLiteral("/d/a ▸ b ▸ 3.vms");
  const QString key = BlockEntryKey(odd, 4);
  EXPECT_EQ(FileOfEntry(key), odd);
  EXPECT_EQ(BlockOfEntry(key), 4);
  EXPECT_FALSE(BlockOfEntry(odd).has_value());
  EXPECT_FALSE(IsBlockEntry(odd));
  // A key is never a dropped path.
  EXPECT_FALSE(ListedDropPath(key).has_value());
}

// The summaries --list and the tooltip give, checked against the files' facts.
TEST(SpectrumEntries, SummariesOfTheReferenceFiles) {
  const QString vamas = ReferenceFile("vamas_regular_survey.vms");
  const EntrySummary v = SummaryOfEntry({vamas, vamas}, true);
  EXPECT_TRUE(v.error.isEmpty());
  EXPECT_EQ(v.kind, QStringLiteral("VAMAS"));
  EXPECT_EQ(v.abscissa, AbscissaKind::KineticEnergy);
  EXPECT_EQ(v.points, 1351);
  EXPECT_DOUBLE_EQ(*v.first_energy, 136.61);
  EXPECT_NEAR(*v.last_energy, 1486.61, 1e-9);
  EXPECT_DOUBLE_EQ(*v.photon_energy, 1486.61);
  EXPECT_TRUE(v.counts);
  EXPECT_EQ(v.work_function, QStringLiteral("4.1082"));  // shown, not applied
  EXPECT_TRUE(EntrySummaryText(v).contains(QStringLiteral("功函数 4.1082 eV（不计入）")));
  const QString specs = ReferenceFile("specs_MgFe2O4_small.xy");
  const std::vector<ListedEntry> entries = EntriesOfFile(specs);
  const EntrySummary s = SummaryOfEntry(entries.at(1), true);
  EXPECT_EQ(s.kind, QStringLiteral("SPECS"));
  EXPECT_EQ(s.abscissa, AbscissaKind::BindingEnergy);
  EXPECT_EQ(s.points, 56);
  EXPECT_DOUBLE_EQ(*s.first_energy, 750.0);
  EXPECT_DOUBLE_EQ(*s.last_energy, 695.0);
  EXPECT_FALSE(s.counts);
}

// The axis: binding when any entry is, position 0 at the highest binding
// energy, one position per finest step; kinetic energies convert with hν.
TEST(EnergyAxis, DerivedFromTheEntries) {
  const std::vector<double> be = {290.0, 289.5, 289.0};
  const std::vector<double> ke = {1190.0, 1190.1, 1190.2, 1190.3};
  const std::vector<EntryEnergies> entries = {{AbscissaKind::BindingEnergy, be, std::nullopt, 0.0},
                                              {AbscissaKind::KineticEnergy, ke, 1486.6, 0.0}};
  const std::optional<Calibration> axis = DerivedEnergyAxis(entries);
  ASSERT_TRUE(axis);
  EXPECT_TRUE(axis->binding);
  EXPECT_NEAR(axis->Shown(0.0), 296.6, 1e-9);  // 1486.6 − 1190.0
  EXPECT_NEAR(axis->Shown(1.0), 296.5, 1e-9);  // the finest step: 0.1 eV
  const std::vector<double> positions = PointPositions(entries[0], *axis);
  EXPECT_NEAR(positions[0], 66.0, 1e-6);
  EXPECT_NEAR(positions[2], 76.0, 1e-6);
  // A kinetic entry without hν on a binding axis cannot be placed: far left of every picture.
  const std::vector<double> nowhere = PointPositions({AbscissaKind::KineticEnergy, ke, std::nullopt, 0.0}, *axis);
  EXPECT_LT(nowhere.front(), -1e12);
  // Kinetic entries alone: a kinetic axis from the lowest energy up.
  const std::optional<Calibration> kinetic = DerivedEnergyAxis(std::vector<EntryEnergies>{entries[1]});
  ASSERT_TRUE(kinetic);
  EXPECT_FALSE(kinetic->binding);
  EXPECT_NEAR(kinetic->Shown(0.0), 1190.0, 1e-9);
  EXPECT_FALSE(DerivedEnergyAxis({}).has_value());
  // A shift adds to binding energies and takes from kinetic ones.
  EXPECT_DOUBLE_EQ(ShownEnergy(AbscissaKind::BindingEnergy, 286.3, std::nullopt, -1.5, true), 284.8);
  EXPECT_DOUBLE_EQ(ShownEnergy(AbscissaKind::KineticEnergy, 1200.0, 1486.6, -1.5, false), 1201.5);
}

}  // namespace
}  // namespace qkt
