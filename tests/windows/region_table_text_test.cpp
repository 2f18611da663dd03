// The region table's texts as the window shows them: file names with the
// full path in the tooltip, values with their errors, energies on an axis of
// energies, errors left empty (with the note) for values that are not
// counts, and a fitted region's components under its curves, in the table
// and in the copied text.
#include <QApplication>
#include <QLabel>
#include <QTableWidget>
#include <QTest>
#include <cmath>

#include "plot/analysis/fit_model.h"
#include "plot/io/spectrum_entry.h"
#include "plot/render/drawing_context.h"
#include "plot/render/region_display.h"
#include "plot/render/region_fit.h"
#include "plot/render/value_text.h"
#include "tests/support/qtest_main.h"
#include "tests/support/test_files.h"
#include "tests/windows/window_fixture.h"
#include "windows/plot/plot_window.h"
#include "windows/plot/region_table_window.h"

namespace qkt {
namespace {

// A Gaussian of area 10⁵ at channel 100, σ 5, on 100 counts a channel.
std::vector<std::int32_t> PeakCounts() {
  std::vector<std::int32_t> counts;
  for (int i = 0; i < 200; ++i) {
    counts.push_back(static_cast<std::int32_t>(
        std::lround(100.0 + 1e5 / (5.0 * std::sqrt(2.0 * M_PI)) * std::exp(-0.5 * std::pow((i - 100) / 5.0, 2)))));
  }
  return counts;
}

QByteArray SpectrumText(const std::vector<std::int32_t>& counts) {
  QByteArray text = " 1 2 3 4\n";
  for (const std::int32_t count : counts) text += QByteArray::number(count) + '\n';
  return text;
}

int Column(const QTableWidget* table, const QString& name) {
  for (int c = 0; c < table->columnCount(); ++c) {
    if (table->horizontalHeaderItem(c)->text() == name) return c;
  }
  return -1;
}

// The value of a "v ± e" text (the text itself when it has no error).
double ValueOf(const QString& text) { return text.section(QStringLiteral(" ± "), 0, 0).toDouble(); }

}  // namespace

class TestRegionTableText : public test::WindowTest {
  Q_OBJECT

  QString Shown(int row, const QString& column) {
    QTableWidget* table = test::RegionTable()->table;
    const int c = Column(table, column);
    return c >= 0 && table->item(row, c) != nullptr ? table->item(row, c)->text() : QStringLiteral("<none>");
  }
  void OpenTable(const QStringList& files, analysis::Region region) {
    fixture_->Add(files);
    fixture_->Trigger("plotAllButton");
    test::Document().SetRegions({RegionOfInterest{region, analysis::BackgroundKind::Linear}});
    test::PlotAction("regionTableAction")->trigger();
    QVERIFY(test::RegionTable() != nullptr);
  }

 private slots:
  // A region over counts: the file's name, its path in the tooltip, the net
  // area and the centroids with their errors as ValueWithError writes them.
  void countsRegion() {
    const QString path = fixture_->dir.Write("peak.dat", SpectrumText(PeakCounts()));
    OpenTable({path}, {60, 140});
    const std::vector<RegionRow> rows = test::Drawing().RegionCounts.Rows(test::Document().Regions());
    QCOMPARE(rows.size(), std::size_t{1});
    const analysis::RegionAnalysis& a = rows[0].analysis;
    QTableWidget* table = test::RegionTable()->table;
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("peak.dat"));
    QVERIFY(table->item(0, 0)->toolTip().contains(QStringLiteral("peak.dat")));
    QVERIFY(table->item(0, 0)->toolTip().size() > QStringLiteral("peak.dat").size());
    QCOMPARE(Shown(0, "net"), ValueWithError(*a.net, *a.net_error));
    QVERIFY(Shown(0, "net").contains(QStringLiteral(" ± ")));
    QCOMPARE(Shown(0, "centroid"), ValueWithError(*a.centroid, *a.centroid_error));
    QCOMPARE(Shown(0, "fit_area"), ValueWithError(*a.fit.area, *a.fit.area_error));
    QVERIFY(std::abs(ValueOf(Shown(0, "centroid")) - 100.0) < 0.05);
    QVERIFY(std::abs(ValueOf(Shown(0, "fit_area")) - 1e5) < 200.0);
    QVERIFY(test::RegionTable()->noteLabel->text().isEmpty());
    // The copied text keeps the CSV's columns and numbers, the path whole.
    const QStringList copied = test::RegionTable()->CopyText().split(u'\n');
    QVERIFY(copied[0].startsWith(QStringLiteral("file\tfrom\tto\tgross\tbackground\tnet\tnet_error\t")));
    QVERIFY(copied[1].startsWith(path + u'\t'));
  }

  // A calibrated axis: the centroid and the widths in energy (E = 200 + 0.5·ch), the channels' energies.
  void calibratedRegion() {
    const QString path = fixture_->dir.Write("peak.dat", SpectrumText(PeakCounts()));
    OpenTable({path}, {60, 140});
    Calibration calibration;
    calibration.A = 200.0;
    calibration.B = 0.5;
    test::Document().SetCalibration(calibration);
    const analysis::RegionAnalysis a = test::Drawing().RegionCounts.Rows(test::Document().Regions()).at(0).analysis;
    QCOMPARE(Shown(0, "from_energy"), QStringLiteral("230"));
    QCOMPARE(Shown(0, "to_energy"), QStringLiteral("270"));
    QCOMPARE(Shown(0, "centroid (eV)"), ValueWithError(200.0 + 0.5 * *a.centroid, 0.5 * *a.centroid_error));
    QVERIFY(std::abs(ValueOf(Shown(0, "centroid (eV)")) - 250.0) < 0.05);
    QVERIFY(std::abs(Shown(0, "fwhm (eV)").toDouble() - 0.5 * *a.fwhm) < 1e-6 * *a.fwhm);
    QVERIFY(std::abs(ValueOf(Shown(0, "fit_sigma (eV)")) - 2.5) < 0.01);
    QCOMPARE(Shown(0, "centroid"), QStringLiteral("<none>"));
  }

  // Counts per second (the SpecsLab file): no errors, the note says why; the block's name after the file's.
  void ratesRegion() {
    const QByteArray bytes = test::ReadAll(QStringLiteral(QKT_REFERENCE_DIR "/specs_MgFe2O4_small.xy"));
    QVERIFY(!bytes.isEmpty());
    const QString specs = fixture_->dir.Write("s.xy", bytes);
    fixture_->Add({specs});
    fixture_->Trigger("plotAllButton");
    const Calibration axis = *test::Document().AxisCalibration();
    const double a = axis.ChannelOfShown(720.0);
    const double b = axis.ChannelOfShown(700.0);
    test::Document().SetRegions(
        {RegionOfInterest{{static_cast<std::int64_t>(std::min(a, b)), static_cast<std::int64_t>(std::max(a, b))}}});
    test::PlotAction("regionTableAction")->trigger();
    QTableWidget* table = test::RegionTable()->table;
    QCOMPARE(table->rowCount(), 2);
    const int fe2p = table->item(0, 0)->text().endsWith(QStringLiteral("Fe2p")) ? 0 : 1;
    QCOMPARE(table->item(fe2p, 0)->text(), QStringLiteral("s.xy ▸ Fe2p"));
    QCOMPARE(table->item(1 - fe2p, 0)->text(), QStringLiteral("s.xy ▸ Survey"));
    QVERIFY(table->item(fe2p, 0)->toolTip().contains(QStringLiteral("第 2 块：Fe2p")));
    for (int row = 0; row < 2; ++row) {
      QVERIFY(!Shown(row, "net").isEmpty());
      QVERIFY(!Shown(row, "net").contains(QStringLiteral("±")));
      QVERIFY(!Shown(row, "centroid (eV)").contains(QStringLiteral("±")));
      QVERIFY(!Shown(row, "fit_area").contains(QStringLiteral("±")));
    }
    QVERIFY(std::abs(ValueOf(Shown(fe2p, "centroid (eV)")) - 711.0) < 3.0);
    QCOMPARE(test::RegionTable()->noteLabel->text(), RegionTableWindow::NotCountsNote());
  }

  // A fitted region: its components' rows after its curves', in the table
  // and the copied text; a component's row chooses its region's background.
  void fittedRegion() {
    const QString path = fixture_->dir.Write("peak.dat", SpectrumText(PeakCounts()));
    const QString flat = fixture_->Spectrum("flat.dat");
    OpenTable({path, flat}, {60, 140});
    analysis::FitModel model;
    model.background.kind = analysis::FitBackgroundKind::Linear;
    analysis::FitComponent peak;
    peak.name = "A";
    peak.position = analysis::GuessedParameter();
    peak.fwhm = analysis::GuessedParameter();
    peak.area = analysis::GuessedParameter();
    model.components.push_back(peak);
    const std::vector<std::int32_t> counts = PeakCounts();
    const EntryAbscissa channels = PictureAbscissa(std::nullopt);
    model = ModelOverRegion(model, {60, 140}, channels);
    const analysis::FitResult result = FitRegion(model, {counts, 0}, {60, 140}, channels);
    QVERIFY(result.ok);
    test::Document().EditRegionFit(0, RegionFit{model, result}, QStringLiteral("拟合"));
    QTableWidget* table = test::RegionTable()->table;
    QCOMPARE(table->rowCount(), 3);  // two curves, one component
    QCOMPARE(table->item(2, 0)->text(), QStringLiteral("└ A"));
    QCOMPARE(table->item(2, 1)->text(), QStringLiteral("gaussian"));
    const QStringList expected = FitComponentFields(RegionFit{model, result}).at(0);
    QCOMPARE(expected.size(), 7);
    for (int c = 0; c < 7; ++c) QCOMPARE(table->item(2, c)->text(), expected[c]);
    QVERIFY(expected[2].startsWith(QStringLiteral("位置 100")));
    QVERIFY(expected[2].contains(QStringLiteral(" ± ")));
    QVERIFY(expected[4].startsWith(QStringLiteral("面积 ")));
    QVERIFY(std::abs(ValueOf(expected[4].mid(3)) - 1e5) < 200.0);
    QCOMPARE(expected[6], QStringLiteral("占比 1 ± 0"));
    const QStringList copied = test::RegionTable()->CopyText().split(u'\n');
    QCOMPARE(copied.size(), 5);  // columns, two curves, the component, the last line's end
    QCOMPARE(copied[3], expected.join(u'\t'));

    table->selectRow(2);
    test::RegionTable()->ChooseBackground(true);
    QCOMPARE(test::Document().Regions()[0].background, analysis::BackgroundKind::Shirley);
  }
};

QKT_QTEST_SUITE(TestRegionTableText);

}  // namespace qkt

#include "region_table_text_test.moc"
