// The fit window over entries with points of their own: the Fe 2p doublet
// of a real SpecsLab export (counts per second at their binding energies)
// fitted through the window as qktplot-render --fit fits it from the same
// template, components added by a click where it was made, the fit drawn with
// its residuals, its components in the region table; a smooth of a ".dat"
// file (a derived entry, values that are not counts) fitted at its own values;
// a ".dat" file fitted at its counts as before. The window's title names the
// region by the axis's binding energies.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <cmath>

#include "platform/widgets/labeled_edit.h"
#include "plot/axes/axis_mapping.h"
#include "plot/render/fit_drawing.h"
#include "plot/io/derived_entry.h"
#include "plot/io/spectrum_entry.h"
#include "tests/support/qtest_main.h"
#include "tests/tools/render/render_program_run.h"
#include "tests/windows/window_fixture.h"
#include "windows/derive/derive_dialog.h"
#include "windows/plot/fit_controller.h"
#include "windows/plot/fit_window.h"
#include "windows/plot/plot_window.h"
#include "windows/plot/region_table_window.h"

namespace qkt {

namespace {

PictureView* Picture() { return test::PlotWin()->picture; }
FitWindow* Window() { return test::PlotWin()->Fits()->Window(); }
const RegionFit& Fit() { return *test::Document().Regions().at(0).fit; }

void Drag(const QPoint& from, const QPoint& to, Qt::KeyboardModifiers modifiers) {
  QTest::mousePress(Picture(), Qt::LeftButton, modifiers, from);
  QTest::mouseMove(Picture(), (from + to) / 2);
  QTest::mouseMove(Picture(), to);
  QTest::mouseRelease(Picture(), Qt::LeftButton, modifiers, to);
}

// A region from column `a` to column `b` (a Shift drag), then the fit window opened over it with F.
void OpenOverRegion(int a, int b) {
  Drag(QPoint(a, 300), QPoint(b, 300), Qt::ShiftModifier);
  QCOMPARE(test::Document().Regions().size(), std::size_t{1});
  const QPoint middle((a + b) / 2, 300);
  QTest::mouseMove(Picture(), middle + QPoint(1, 0));
  QTest::mouseMove(Picture(), middle);
  QTest::keyClick(test::PlotControl<LabeledEdit>("xZoomEdit"), Qt::Key_F);
  QVERIFY(Window() != nullptr && Window()->isVisible());
}

// "添加峰", then a click on the picture at column x.
void AddPeakAt(int x) {
  QTest::mouseClick(Window()->addButton, Qt::LeftButton);
  QTest::mouseClick(Picture(), Qt::LeftButton, Qt::NoModifier, QPoint(x, 400));
}

// The picture's column of the energy (or channel) `x` on the axis `axis` (none: channels).
int ColumnOf(const std::optional<Calibration>& axis, double x) {
  return ColumnOfChannel(*Picture()->ShownMapping(), axis ? axis->ChannelOfShown(x) : x);
}
// The x the picture shows at the middle of column `column`.
double XOfColumn(const std::optional<Calibration>& axis, int column) {
  const double channel = ChannelAtEdge(*Picture()->ShownMapping(), column + 0.5);
  return axis ? axis->Shown(channel) : channel;
}

const analysis::FitParameterResult& Fitted(const analysis::FitResult& result, const std::string& component,
                                           const std::string& name) {
  for (const analysis::FitParameterResult& parameter : result.parameters) {
    if (parameter.component == component && parameter.name == name) return parameter;
  }
  qFatal("no fitted %s of %s", name.c_str(), component.c_str());
}

bool Near(double a, double b, double relative) { return std::abs(a - b) <= relative * std::max(1.0, std::abs(b)); }

// Two Gaussians (σ 20 channels) at channels 1150 and 1250, 12000 and 6000 counts high, on a level of 300; 3000
// channels.
QByteArray TwoPeaks() {
  QByteArray text = "100 10 -5 4\n";
  for (int k = 0; k < 3000; ++k) {
    const double a = (k - 1150) / 20.0;
    const double b = (k - 1250) / 20.0;
    const double y = 300 + 12000 * std::exp(-0.5 * a * a) + 6000 * std::exp(-0.5 * b * b) + (k * 7919) % 13 - 6;
    text += QByteArray::number(static_cast<int>(std::lround(y))) + '\n';
  }
  return text;
}

}  // namespace

class TestFitEntries : public test::WindowTest {
  Q_OBJECT

 private slots:
  // The Fe 2p block alone on the picture: its binding energies on the axis, its counts per second.
  void theFe2pDoubletAsTheRendererFitsIt() {
    const QString specs = fixture_->dir.Write(
        QStringLiteral("s.xy"), test::ReadAll(QStringLiteral(QKT_REFERENCE_DIR "/specs_MgFe2O4_small.xy")));
    fixture_->Add({specs});
    QCOMPARE(fixture_->Listed().value(0), QStringLiteral("s.xy ▸ Fe2p"));
    fixture_->Select({0});
    fixture_->Trigger(QStringLiteral("plotSelectedButton"));
    const std::optional<Calibration> axis = test::Document().AxisCalibration();
    QVERIFY(axis && axis->binding);
    test::PlotAction(QStringLiteral("fitViewAction"))->trigger();  // the block across the picture

    OpenOverRegion(ColumnOf(axis, 736.0), ColumnOf(axis, 702.0));
    // The title names the region by its binding energies, left end first, as the axis shows them.
    const QRegularExpressionMatch title =
        QRegularExpression(QStringLiteral("^区域 1：结合能 (\\S+)–(\\S+) eV$")).match(Window()->regionLabel->text());
    QVERIFY2(title.hasMatch(), qPrintable(Window()->regionLabel->text()));
    const double column_eV = std::abs(XOfColumn(axis, 101) - XOfColumn(axis, 100));
    QVERIFY(std::abs(title.captured(1).toDouble() - 736.0) <= column_eV);
    QVERIFY(std::abs(title.captured(2).toDouble() - 702.0) <= column_eV);
    Window()->backgroundBox->setCurrentIndex(2);  // Shirley
    QCOMPARE(Fit().model.background.kind, analysis::FitBackgroundKind::Shirley);
    // The model's range: the energies of the first and last point the region holds, whole eV here.
    QCOMPARE(Fit().model.from, std::round(Fit().model.from));
    QVERIFY(Fit().model.from >= 735.0 && Fit().model.from <= 737.0);
    QVERIFY(Fit().model.to >= 701.0 && Fit().model.to <= 703.0);

    // 2p3/2 and 2p1/2, each placed at the energy clicked, its height and width guessed from the values.
    const int first = ColumnOf(axis, 711.0);
    const int second = ColumnOf(axis, 724.5);
    AddPeakAt(first);
    AddPeakAt(second);
    QCOMPARE(Fit().model.components.size(), std::size_t{2});
    QCOMPARE(Fit().model.components[0].position.value, XOfColumn(axis, first));
    QCOMPARE(Fit().model.components[1].position.value, XOfColumn(axis, second));
    const double eV_per_column = std::abs(XOfColumn(axis, first + 1) - XOfColumn(axis, first));
    QVERIFY(std::abs(Fit().model.components[0].position.value - 711.0) <= eV_per_column);
    QVERIFY(std::abs(Fit().model.components[1].position.value - 724.5) <= eV_per_column);
    QVERIFY(Fit().model.components[0].area.value > 0 && Fit().model.components[0].fwhm.value > 0);

    // The model as it stands, before the fit: the renderer's template.
    const QString model = fixture_->dir.Path(QStringLiteral("fe2p.json"));
    fixture_->fakes.dialogs.save_answers.push_back(model);
    QTest::mouseClick(Window()->saveButton, Qt::LeftButton);
    QVERIFY2(!test::ReadAll(model).isEmpty(), qPrintable(Window()->messageLabel->text()));

    const QImage unfitted = fixture_->Picture();
    QTest::mouseClick(Window()->fitButton, Qt::LeftButton);
    QVERIFY2(Fit().result && Fit().result->ok, qPrintable(Window()->messageLabel->text()));
    // Counts per second are no counts: fitted with equal weights, as the window says.
    QCOMPARE(Fit().result->model.weights, analysis::FitWeights::None);
    QCOMPARE(Window()->weightsBox->currentIndex(), 1);
    QVERIFY(Window()->messageLabel->text().startsWith(QStringLiteral("数值不是计数")));
    const analysis::FitResult result = *Fit().result;
    QVERIFY(std::abs(Fitted(result, "峰1", "position").fitted.value - 711.0) < 1.5);
    QVERIFY(std::abs(Fitted(result, "峰2", "position").fitted.value - 724.5) < 1.5);

    // The renderer's --fit of the same template over the same file: the same numbers.
    const test::RenderProgramRun run =
        test::RunRenderProgram({"--fit", model, "-o", fixture_->dir.Path(QStringLiteral("fe2p.png")), specs});
    QVERIFY2(run.exit_code == 0, qPrintable(run.err));
    QVERIFY2(run.err.contains(QStringLiteral("weights none")), qPrintable(run.err));
    int compared = 0;
    for (const QString& line : run.out.split(QStringLiteral("\r\n"))) {
      const QStringList row = line.split(u',');
      if (row.size() != 19 || row[0] != BlockCaption(specs, QStringLiteral("Fe2p"))) continue;
      const std::string name = row[3].toStdString();
      const std::size_t k = name == "峰1" ? 0 : 1;
      QCOMPARE(row[18], QStringLiteral("ok"));
      const std::pair<int, double> values[] = {{5, Fitted(result, name, "position").fitted.value},
                                               {7, Fitted(result, name, "fwhm").fitted.value},
                                               {9, result.components.at(k).total_area.value}};
      for (const auto& [column, ours] : values) {
        QVERIFY2(Near(ours, row[column].toDouble(), 1e-8),
                 qPrintable(QStringLiteral("%1 against %2").arg(QString::number(ours, 'g', 17), line)));
      }
      ++compared;
    }
    QCOMPARE(compared, 2);

    // The fit drawn over the block, and with the residual switch its residuals too.
    const QImage fitted = fixture_->Picture();
    QVERIFY(fitted != unfitted);
    // The first component's line (on the background, which rises to the left) peaks within 1 eV of its fitted
    // energy.
    const QRgb colour = kFitComponentColours[0].Argb();
    std::optional<QPoint> top;
    for (int y = 0; y < fitted.height() && !top; ++y) {
      for (int x = 0; x < fitted.width() && !top; ++x) {
        if (fitted.pixel(x, y) == colour) top = QPoint(x, y);
      }
    }
    QVERIFY(top.has_value());
    const double peak = Fitted(result, "峰1", "position").fitted.value;
    QVERIFY2(std::abs(top->x() - ColumnOf(axis, peak)) <= std::abs(ColumnOf(axis, peak + 1.0) - ColumnOf(axis, peak)),
             qPrintable(QStringLiteral("column %1 against %2").arg(top->x()).arg(ColumnOf(axis, peak))));

    test::PlotAction(QStringLiteral("residualsAction"))->trigger();
    QVERIFY(test::Document().View().Residuals);
    QVERIFY(fixture_->Picture() != fitted);

    // The region table: the fitted components' rows after the curve's.
    test::PlotAction("regionTableAction")->trigger();
    QTableWidget* table = test::RegionTable()->table;
    QCOMPARE(table->rowCount(), 3);
    // The title's energies are the table's.
    const auto cell = [table](const QString& column) {
      for (int c = 0; c < table->columnCount(); ++c) {
        if (table->horizontalHeaderItem(c)->text() == column) return table->item(0, c)->text();
      }
      return QString();
    };
    QCOMPARE(title.captured(1), cell(QStringLiteral("from_energy")));
    QCOMPARE(title.captured(2), cell(QStringLiteral("to_energy")));
    QVERIFY(table->item(1, 0)->text().endsWith(QStringLiteral("峰1")));
    QVERIFY(table->item(2, 0)->text().endsWith(QStringLiteral("峰2")));

    // A Ctrl drag on the first component's top moves it by the energies between the columns.
    const int column = ColumnOf(axis, peak);
    std::optional<QPoint> grip;
    for (int y = 0; y < Picture()->height() && !grip; ++y) {
      if (test::PlotWin()->Fits()->ComponentTopAt(QPoint(column, y))) grip = QPoint(column, y + 6);
    }
    QVERIFY(grip.has_value());
    const TViewParameters view = test::Document().View();
    Drag(*grip, *grip + QPoint(10, 0), Qt::ControlModifier);
    QCOMPARE(test::Document().View(), view);
    QVERIFY(!Fit().result);
    QVERIFY(std::abs(Fit().model.components[0].position.value -
                     (peak + XOfColumn(axis, grip->x() + 10) - XOfColumn(axis, grip->x()))) < 1e-9);
  }

  // A smooth of a ".dat" file: its own values (not counts, not scaled), at its channels.
  void aDerivedEntryFits() {
    fixture_->Add({fixture_->dir.Write(QStringLiteral("peaks.dat"), TwoPeaks())});
    fixture_->Select({0});
    test::PlotAction("deriveAction")->trigger();
    DeriveDialog* dialog = fixture_->Windows().Derive();
    QVERIFY(dialog != nullptr);
    dialog->okButton->click();
    QCOMPARE(test::Document().Picture().files.size(), std::size_t{1});
    QVERIFY(IsDerivedEntry(test::Document().Picture().files[0].path));
    const std::optional<Calibration> channels = test::Document().AxisCalibration();
    QVERIFY(!channels);

    OpenOverRegion(ColumnOf(channels, 1050.0), ColumnOf(channels, 1350.0));
    Window()->backgroundBox->setCurrentIndex(1);  // linear
    AddPeakAt(ColumnOf(channels, 1150.0));
    AddPeakAt(ColumnOf(channels, 1250.0));
    QCOMPARE(Fit().model.components.size(), std::size_t{2});
    QTest::mouseClick(Window()->fitButton, Qt::LeftButton);
    QVERIFY2(Fit().result && Fit().result->ok, qPrintable(Window()->messageLabel->text()));
    QCOMPARE(Fit().result->model.weights, analysis::FitWeights::None);
    const analysis::FitResult& result = *Fit().result;
    // A Savitzky–Golay smooth keeps a peak's place and area: those of the file's Gaussians.
    QVERIFY(std::abs(Fitted(result, "峰1", "position").fitted.value - 1150.0) < 0.5);
    QVERIFY(std::abs(Fitted(result, "峰2", "position").fitted.value - 1250.0) < 0.5);
    const double area = 12000 * 20 * std::sqrt(2 * M_PI);
    QVERIFY2(std::abs(result.components.at(0).total_area.value / area - 1) < 0.01,
             qPrintable(QString::number(result.components.at(0).total_area.value)));
    QVERIFY(std::abs(result.components.at(1).total_area.value / (area / 2) - 1) < 0.01);
  }

  // A ".dat" file is fitted at its counts as ever: the result is FitRegion's over the file's counts, to the bit.
  void aDatFileFitsItsCounts() {
    const QString path = fixture_->dir.Write(QStringLiteral("peaks.dat"), TwoPeaks());
    fixture_->Add({path});
    fixture_->Trigger(QStringLiteral("plotAllButton"));
    OpenOverRegion(ColumnOf(std::nullopt, 1050.0), ColumnOf(std::nullopt, 1350.0));
    AddPeakAt(ColumnOf(std::nullopt, 1150.0));
    AddPeakAt(ColumnOf(std::nullopt, 1250.0));
    const analysis::FitModel model = Fit().model;
    QTest::mouseClick(Window()->fitButton, Qt::LeftButton);
    QVERIFY2(Fit().result && Fit().result->ok, qPrintable(Window()->messageLabel->text()));
    QCOMPARE(Fit().result->model.weights, analysis::FitWeights::Poisson);
    const CurveCounts counts = ReadCurveCounts(path);
    const analysis::FitResult expected =
        FitRegion(model, {counts.counts, 0}, test::Document().Regions()[0].channels, PictureAbscissa(std::nullopt));
    QCOMPARE(*Fit().result, expected);
  }
};

QKT_QTEST_SUITE(TestFitEntries);

}  // namespace qkt
#include "fit_entries_test.moc"
