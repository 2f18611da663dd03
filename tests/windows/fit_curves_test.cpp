// The fit window's curve: two ".dat" files with their peaks at different
// channels on one picture; "曲线" chooses the second, its fit finds the
// second's peak and is drawn over it, undo takes the choice back; "逐条拟合"
// fits the model to both in turn, each from the model's start values, with
// the numbers of qktplot-render --fit of the same template over the same files.
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <cmath>

#include "platform/widgets/labeled_edit.h"
#include "plot/axes/axis_mapping.h"
#include "plot/render/fit_drawing.h"
#include "plot/render/fit_table.h"
#include "plot/render/value_text.h"
#include "tests/support/qtest_main.h"
#include "tests/tools/render/render_program_run.h"
#include "tests/windows/window_fixture.h"
#include "windows/plot/fit_controller.h"
#include "windows/plot/fit_window.h"
#include "windows/plot/plot_window.h"

namespace qkt {

namespace {

PictureView* Picture() { return test::PlotWin()->picture; }
FitWindow* Window() { return test::PlotWin()->Fits()->Window(); }
const RegionFit& Fit() { return *test::Document().Regions().at(0).fit; }

// One Gaussian (σ 25 channels) at channel `centre`, `height` counts high, on a level of 200 with a small fixed
// ripple; 3000 channels.
QByteArray OnePeak(double centre, double height) {
  QByteArray text = "100 10 -5 4\n";
  for (int k = 0; k < 3000; ++k) {
    const double a = (k - centre) / 25.0;
    const double y = 200 + height * std::exp(-0.5 * a * a) + (k * 7919) % 13 - 6;
    text += QByteArray::number(static_cast<int>(std::lround(y))) + '\n';
  }
  return text;
}

constexpr double kFirstPeak = 1200.0;
constexpr double kSecondPeak = 1260.0;
constexpr double kFwhm = 25.0 * 2.3548200450309493;  // 2√(2 ln 2) σ

const analysis::FitParameterResult& Fitted(const analysis::FitResult& result, const std::string& name) {
  for (const analysis::FitParameterResult& parameter : result.parameters) {
    if (parameter.component == "峰1" && parameter.name == name) return parameter;
  }
  qFatal("no fitted %s", name.c_str());
}

bool Near(double a, double b, double relative) { return std::abs(a - b) <= relative * std::max(1.0, std::abs(b)); }

}  // namespace

class TestFitCurves : public test::WindowTest {
  Q_OBJECT

 private slots:
  void init() {
    WindowTest::init();
    first_ = fixture_->dir.Write("a.dat", OnePeak(kFirstPeak, 10000));
    second_ = fixture_->dir.Write("b.dat", OnePeak(kSecondPeak, 8000));
    fixture_->Add({first_, second_});
    fixture_->Trigger("plotAllButton");
    // Columns 100 to 130: channels 1040 to 1386 at zoom 1.
    QTest::mousePress(Picture(), Qt::LeftButton, Qt::ShiftModifier, QPoint(100, 300));
    QTest::mouseMove(Picture(), QPoint(130, 300));
    QTest::mouseRelease(Picture(), Qt::LeftButton, Qt::ShiftModifier, QPoint(130, 300));
    QCOMPARE(test::Document().Regions().size(), std::size_t{1});
    QTest::mouseMove(Picture(), QPoint(116, 300));
    QTest::mouseMove(Picture(), QPoint(115, 300));
    QTest::keyClick(test::PlotControl<LabeledEdit>("xZoomEdit"), Qt::Key_F);
    QVERIFY(Window() != nullptr && Window()->isVisible());
    // One Gaussian, placed where the first curve's peak is.
    QTest::mouseClick(Window()->addButton, Qt::LeftButton);
    QTest::mouseClick(Picture(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(ColumnOfChannel(*Picture()->ShownMapping(), kFirstPeak), 400));
    QCOMPARE(Fit().model.components.size(), std::size_t{1});
    Window()->backgroundBox->setCurrentIndex(1);  // linear, under the level of 200
    QCOMPARE(Fit().model.background.kind, analysis::FitBackgroundKind::Linear);
  }

  void theChosenCurveIsFittedDrawnAndUndone() {
    QComboBox* curves = Window()->curveBox;
    QCOMPARE(curves->count(), 2);
    QCOMPARE(curves->itemText(0), QStringLiteral("1  a.dat"));
    QCOMPARE(curves->itemText(1), QStringLiteral("2  b.dat"));
    QCOMPARE(curves->currentIndex(), 0);
    QCOMPARE(Fit().curve, std::size_t{0});

    QTest::mouseClick(Window()->fitButton, Qt::LeftButton);
    QVERIFY2(Fit().result && Fit().result->ok, qPrintable(Window()->messageLabel->text()));
    QVERIFY(std::abs(Fitted(*Fit().result, "position").fitted.value - kFirstPeak) < 0.5);
    const QImage first_fitted = fixture_->Picture();

    // The second curve: the model stays, its result (the first curve's) goes.
    curves->setCurrentIndex(1);
    QCOMPARE(Fit().curve, std::size_t{1});
    QVERIFY(!Fit().result.has_value());
    QTest::mouseClick(Window()->fitButton, Qt::LeftButton);
    QVERIFY2(Fit().result && Fit().result->ok, qPrintable(Window()->messageLabel->text()));
    QCOMPARE(Fit().curve, std::size_t{1});
    QVERIFY(std::abs(Fitted(*Fit().result, "position").fitted.value - kSecondPeak) < 0.5);
    QVERIFY2(Near(Fitted(*Fit().result, "fwhm").fitted.value, kFwhm, 0.005),
             qPrintable(Window()->report->toPlainText()));
    QVERIFY(Near(Fit().result->components.at(0).total_area.value, 8000 * 25 * std::sqrt(2 * M_PI), 0.005));
    QVERIFY(Window()->report->toPlainText().contains(ValueWithError(Fitted(*Fit().result, "position").fitted.value,
                                                                    Fitted(*Fit().result, "position").fitted.error)));

    // Drawn over the second curve: the sum's top (over the one component) at its peak's column.
    const QImage fitted = fixture_->Picture();
    QVERIFY(fitted != first_fitted);
    const QRgb colour = kFitSumColour.Argb();
    std::optional<QPoint> top;
    for (int y = 0; y < fitted.height() && !top; ++y) {
      for (int x = 100; x <= 130 && !top; ++x) {
        if (fitted.pixel(x, y) == colour) top = QPoint(x, y);
      }
    }
    QVERIFY(top.has_value());
    QVERIFY2(std::abs(top->x() - ColumnOfChannel(*Picture()->ShownMapping(), kSecondPeak)) <= 1,
             qPrintable(QString::number(top->x())));

    // Undo: the fit, then the choice; redo brings both back.
    QUndoStack& undo = test::Document().UndoStack();
    undo.undo();
    QCOMPARE(Fit().curve, std::size_t{1});
    QVERIFY(!Fit().result.has_value());
    undo.undo();
    QCOMPARE(Fit().curve, std::size_t{0});
    QVERIFY(std::abs(Fitted(*Fit().result, "position").fitted.value - kFirstPeak) < 0.5);
    QCOMPARE(curves->currentIndex(), 0);
    QCOMPARE(fixture_->Picture(), first_fitted);
    undo.redo();
    undo.redo();
    QCOMPARE(curves->currentIndex(), 1);
    QVERIFY(std::abs(Fitted(*Fit().result, "position").fitted.value - kSecondPeak) < 0.5);
  }

  void fitEachIsTheRenderersFitOfEachFile() {
    // The model as it stands: the renderer's template.
    const QString model = fixture_->dir.Path(QStringLiteral("model.json"));
    fixture_->fakes.dialogs.save_answers.push_back(model);
    QTest::mouseClick(Window()->saveButton, Qt::LeftButton);
    QVERIFY2(!test::ReadAll(model).isEmpty(), qPrintable(Window()->messageLabel->text()));
    const RegionFit before = Fit();

    QUndoStack& undo = test::Document().UndoStack();
    const int steps = undo.count();
    QTest::mouseClick(Window()->fitEachButton, Qt::LeftButton);
    QCOMPARE(undo.count(), steps + 1);
    // The region keeps the chosen (first) curve's fit.
    QVERIFY2(Fit().result && Fit().result->ok, qPrintable(Window()->messageLabel->text()));
    QCOMPARE(Fit().curve, std::size_t{0});
    QVERIFY(std::abs(Fitted(*Fit().result, "position").fitted.value - kFirstPeak) < 0.5);

    QTableWidget* table = Window()->eachTable;
    QVERIFY(table->isVisible());
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("a.dat"));
    QCOMPARE(table->item(1, 0)->text(), QStringLiteral("b.dat"));
    QCOMPARE(table->item(1, 6)->text(), QStringLiteral("收敛"));

    // The copied text: the --fit table's columns, one row per curve.
    const QStringList lines = Window()->EachText().split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QStringList columns;
    for (const std::string& column : FitTableColumns()) columns << QString::fromStdString(column);
    QCOMPARE(lines[0], columns.join(u'\t'));

    const test::RenderProgramRun run =
        test::RunRenderProgram({"--fit", model, "-o", fixture_->dir.Path(QStringLiteral("fit.png")), first_, second_});
    QVERIFY2(run.exit_code == 0, qPrintable(run.err));
    const QStringList csv = run.out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(csv.size(), 3);
    QCOMPARE(csv[0], columns.join(u','));
    for (int r = 1; r <= 2; ++r) {
      const QStringList ours = lines[r].split(u'\t');
      const QStringList theirs = csv[r].split(u',');
      QCOMPARE(ours.size(), theirs.size());
      QCOMPARE(ours[0], r == 1 ? first_ : second_);
      for (int column : {0, 1, 2, 3, 4, 14, 15, 17, 18}) QCOMPARE(ours[column], theirs[column]);
      for (int column = 5; column <= 16; ++column) {
        if (column == 14 || column == 15) continue;
        QVERIFY2(Near(ours[column].toDouble(), theirs[column].toDouble(), 1e-8),
                 qPrintable(QStringLiteral("column %1: %2 against %3").arg(column).arg(lines[r], csv[r])));
      }
    }
    // Each curve from the model's start values: the second curve's peak found as its own fit finds it.
    const QStringList second = lines[2].split(u'\t');
    QVERIFY(std::abs(second[5].toDouble() - kSecondPeak) < 0.5);

    // One step: undo takes the region back to the model unfitted.
    undo.undo();
    QCOMPARE(Fit(), before);
  }

  void aCurveNotOnThePictureIsNamed() {
    RegionFit fit = Fit();
    fit.curve = 5;
    test::Document().EditRegionFit(0, fit, QStringLiteral("x"));
    QCOMPARE(Window()->curveBox->currentIndex(), -1);
    QTest::mouseClick(Window()->fitButton, Qt::LeftButton);
    QVERIFY(!Fit().result.has_value());
    QCOMPARE(Window()->messageLabel->text(), QStringLiteral("图上没有第 6 条曲线"));
    // Fitting each still fits both; the region keeps its values.
    QTest::mouseClick(Window()->fitEachButton, Qt::LeftButton);
    QCOMPARE(Window()->eachTable->rowCount(), 2);
    QVERIFY(!Fit().result.has_value());
    QVERIFY(Window()->messageLabel->text().contains(QStringLiteral("保持不变")));
  }

 private:
  QString first_;
  QString second_;
};

QKT_QTEST_SUITE(TestFitCurves);

}  // namespace qkt
#include "fit_curves_test.moc"
