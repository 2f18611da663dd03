// The fit window over a region of the plot window: F over the region opens
// it; "添加峰" and a click add a component guessed from the data; a position
// linked to another's by an offset; "拟合" and the table's values against
// the result; undo and redo through the picture menu; a template saved and
// loaded; a refused model's message with the values kept; what is typed
// that is no number; a Ctrl drag on a component's top moving its position
// while a plain drag (and a Ctrl drag elsewhere) still zooms; the title naming
// the region by channels, or by energies on a calibrated axis.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <cmath>

#include "platform/widgets/labeled_edit.h"
#include "plot/analysis/fit_template.h"
#include "plot/render/value_text.h"
#include "tests/support/qtest_main.h"
#include "tests/windows/window_fixture.h"
#include "windows/plot/fit_controller.h"
#include "windows/plot/fit_parameter_editor.h"
#include "windows/plot/fit_window.h"
#include "windows/plot/plot_window.h"

namespace qkt {

namespace {

PictureView* Picture() { return PlotWin()->picture; }
FitWindow* Window() { return PlotWin()->Fits()->Window(); }

// Two Gaussians (σ 20 channels) at channels 1150 and 1250, 12000 and 6000
// counts high, on a level of 300, with a small fixed ripple; 3000 channels.
QByteArray SpectrumText() {
  QByteArray text = "100 10 -5 4\n";
  for (int k = 0; k < 3000; ++k) {
    const double a = (k - 1150) / 20.0;
    const double b = (k - 1250) / 20.0;
    const double y = 300 + 12000 * std::exp(-0.5 * a * a) + 6000 * std::exp(-0.5 * b * b) + (k * 7919) % 13 - 6;
    text += QByteArray::number(static_cast<int>(std::lround(y))) + '\n';
  }
  return text;
}

// The channel drawn at the middle of column x at zoom 1.
double ChannelOfColumn(int x) { return (x + 0.5 - 10) * 11.5; }

void ShiftDrag(const QPoint& from, const QPoint& to) {
  QTest::mousePress(Picture(), Qt::LeftButton, Qt::ShiftModifier, from);
  QTest::mouseMove(Picture(), to);
  QTest::mouseRelease(Picture(), Qt::LeftButton, Qt::ShiftModifier, to);
}

void Drag(const QPoint& from, const QPoint& to, Qt::KeyboardModifiers modifiers) {
  QTest::mousePress(Picture(), Qt::LeftButton, modifiers, from);
  QTest::mouseMove(Picture(), (from + to) / 2);
  QTest::mouseMove(Picture(), to);
  QTest::mouseRelease(Picture(), Qt::LeftButton, modifiers, to);
}

void KeyOverPicture(Qt::Key key, const QPoint& at) {
  QTest::mouseMove(Picture(), at + QPoint(1, 0));
  QTest::mouseMove(Picture(), at);
  QTest::keyClick(test::PlotControl<LabeledEdit>("xZoomEdit"), key);
}

const RegionFit& Fit() { return *test::Document().Regions().at(0).fit; }

// "添加峰", then a click on the picture at `at`.
void AddPeakAt(const QPoint& at) {
  QTest::mouseClick(Window()->addButton, Qt::LeftButton);
  QTest::mouseClick(Picture(), Qt::LeftButton, Qt::NoModifier, at);
}

// The parameter of `kind` of row `row` set as the editor makes it.
void EditParameter(int row, FitParameterKind kind, int mode, const QString& value, const QString& low = {},
                   const QString& high = {}) {
  const int column = FitWindow::kParameterColumn + static_cast<int>(kind);
  Window()->table->setCurrentCell(row, column);
  FitParameterEditor* editor = Window()->parameterEditor;
  editor->modeBox->setCurrentIndex(mode);
  editor->valueEdit->setText(value);
  editor->minEdit->setText(low);
  editor->maxEdit->setText(high);
  QTest::mouseClick(editor->applyButton, Qt::LeftButton);
}

const analysis::FitParameterResult& Fitted(const analysis::FitResult& result, const std::string& component,
                                           const std::string& name) {
  for (const analysis::FitParameterResult& parameter : result.parameters) {
    if (parameter.component == component && parameter.name == name) return parameter;
  }
  qFatal("no fitted %s of %s", name.c_str(), component.c_str());
}

}  // namespace

class TestFitWindow : public test::WindowTest {
  Q_OBJECT

 private slots:
  void init() {
    WindowTest::init();
    fixture_->Add({fixture_->dir.Write("c1s.dat", SpectrumText())});
    fixture_->Trigger("plotAllButton");
    ShiftDrag(QPoint(100, 300), QPoint(130, 300));
    QCOMPARE(test::Document().Regions().size(), std::size_t{1});
  }

  void fOutsideARegionNotesIt() {
    KeyOverPicture(Qt::Key_F, QPoint(300, 300));
    QVERIFY(Window() == nullptr || !Window()->isVisible());
    QVERIFY(test::PlotControl<QLabel>("statusRight")->text().contains(QStringLiteral("没有区域")));
  }

  // The title names the region by its channels on a plain ".dat" file; by the axis's energies, left end first,
  // once a calibration gives the axis energies (and at once, the window open); by its channels again without.
  void titleNamesTheRegion() {
    KeyOverPicture(Qt::Key_F, QPoint(115, 300));
    const analysis::Region channels = test::Document().Regions().at(0).channels;
    const QString plain = QStringLiteral("区域 1：道 %1–%2").arg(channels.from).arg(channels.to);
    QCOMPARE(Window()->regionLabel->text(), plain);

    Calibration kinetic;  // E = 200 + 0.5·ch
    kinetic.A = 200.0;
    kinetic.B = 0.5;
    Calibration kev = kinetic;
    kev.unit = QStringLiteral("keV");
    Calibration binding = kinetic;  // 1486.6 − E − 4.6 = 1282 − 0.5·ch
    binding.binding = true;
    binding.photon_energy = 1486.6;
    binding.work_function = 4.6;
    const auto ends = [&](double at_zero, double slope) {
      return QString::number(at_zero + slope * static_cast<double>(channels.from)) + u'–' +
             QString::number(at_zero + slope * static_cast<double>(channels.to));
    };
    const std::pair<Calibration, QString> cases[] = {
        {kinetic, QStringLiteral("区域 1：动能 ") + ends(200.0, 0.5) + QStringLiteral(" eV")},
        {kev, QStringLiteral("区域 1：动能 ") + ends(200.0, 0.5) + QStringLiteral(" keV")},
        {binding, QStringLiteral("区域 1：结合能 ") + ends(1282.0, -0.5) + QStringLiteral(" eV")},
    };
    for (const auto& [axis, title] : cases) {
      test::Document().SetCalibration(axis);
      QCOMPARE(Window()->regionLabel->text(), title);
    }
    // Opened anew over the calibrated picture, the same title.
    Window()->close();
    KeyOverPicture(Qt::Key_F, QPoint(115, 300));
    QCOMPARE(Window()->regionLabel->text(), cases[2].second);

    test::Document().SetCalibration(std::nullopt);
    QCOMPARE(Window()->regionLabel->text(), plain);
  }

  void addLinkFitUndoRedo() {
    KeyOverPicture(Qt::Key_F, QPoint(115, 300));
    QVERIFY(Window() != nullptr && Window()->isVisible());
    QCOMPARE(PlotWin()->Fits()->RegionShown(), std::optional<std::size_t>(0));

    AddPeakAt(QPoint(110, 500));
    AddPeakAt(QPoint(118, 560));
    QCOMPARE(Fit().model.components.size(), std::size_t{2});
    QVERIFY(!Window()->addButton->isChecked());
    // Placed at the clicked channel, its height and width guessed from the data.
    QVERIFY(std::abs(Fit().model.components[0].position.value - ChannelOfColumn(110)) < 12);
    QVERIFY(std::abs(Fit().model.components[1].position.value - ChannelOfColumn(118)) < 12);
    QVERIFY(Fit().model.components[0].area.value > 0);

    // The second's position follows the first's, 100 channels above it.
    Window()->table->setCurrentCell(1, FitWindow::kParameterColumn);
    FitParameterEditor* editor = Window()->parameterEditor;
    editor->modeBox->setCurrentIndex(FitParameterEditor::Linked);
    editor->linkBox->setCurrentText(QStringLiteral("峰1"));
    editor->tieEdit->setText(QStringLiteral("100"));
    QTest::mouseClick(editor->applyButton, Qt::LeftButton);
    QCOMPARE(Fit().model.components[1].position.link, std::string("峰1"));
    QCOMPARE(Fit().model.components[1].position.offset, std::optional<double>(100.0));
    QVERIFY(Window()->table->item(1, FitWindow::kParameterColumn)->text().contains(QStringLiteral("峰1")));

    Window()->backgroundBox->setCurrentIndex(1);  // linear
    QCOMPARE(Fit().model.background.kind, analysis::FitBackgroundKind::Linear);
    const QImage unfitted = fixture_->Picture();
    QTest::mouseClick(Window()->fitButton, Qt::LeftButton);
    QVERIFY2(Fit().result && Fit().result->ok, qPrintable(Window()->messageLabel->text()));
    const analysis::FitResult result = *Fit().result;
    const analysis::FitParameterResult& first = Fitted(result, "峰1", "position");
    const analysis::FitParameterResult& second = Fitted(result, "峰2", "position");
    QVERIFY(std::abs(first.fitted.value - 1150) < 0.5);
    QCOMPARE(second.fitted.value, first.fitted.value + 100);
    QCOMPARE(second.role, analysis::FitParameterResult::Role::Linked);
    // The table shows the result's values with their errors.
    QTableWidget* table = Window()->table;
    const auto cell = [&](int row, int column) { return table->item(row, column)->text(); };
    QCOMPARE(cell(0, FitWindow::kParameterColumn), ValueWithError(first.fitted.value, first.fitted.error));
    QVERIFY(cell(1, FitWindow::kParameterColumn).startsWith(ValueWithError(second.fitted.value, second.fitted.error)));
    const analysis::FitParameterResult& width = Fitted(result, "峰2", "fwhm");
    QCOMPARE(cell(1, FitWindow::kParameterColumn + 1), ValueWithError(width.fitted.value, width.fitted.error));
    QCOMPARE(cell(0, FitWindow::kHeightColumn),
             ValueWithError(result.components[0].height.value, result.components[0].height.error));
    // Against the curve drawn: areas 12000·20·√(2π) and half of it.
    QVERIFY2(std::abs(result.components[0].share.value - 2.0 / 3.0) < 0.005, qPrintable(Window()->ReportText()));
    QVERIFY(std::abs(Fitted(result, "峰1", "area").fitted.value / (12000 * 20 * std::sqrt(2 * M_PI)) - 1) < 0.01);
    // The report: converged, the statistics and the correlation matrix.
    const QString report = Window()->ReportText();
    QVERIFY(report.startsWith(QStringLiteral("拟合收敛")));
    QVERIFY(report.contains(QStringLiteral("χ²/ndf")) && report.contains(QStringLiteral("相关矩阵")));
    QVERIFY(!report.contains(QStringLiteral("nan")) && !report.contains(QStringLiteral("inf")));
    QTest::keyClick(Window()->table, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), report);
    // The picture is drawn again with the fit over the region.
    QVERIFY(fixture_->Picture() != unfitted);

    // The picture menu's undo takes the fit back, then the link; redo brings them again.
    test::PlotAction("undoAction")->trigger();
    QVERIFY(!Fit().result);
    QVERIFY(!table->item(0, FitWindow::kParameterColumn)->text().contains(QStringLiteral("±")));
    QCOMPARE(fixture_->Picture(), unfitted);
    test::PlotAction("undoAction")->trigger();  // the background
    QCOMPARE(Fit().model.background.kind, analysis::FitBackgroundKind::None);
    test::PlotAction("undoAction")->trigger();
    QVERIFY(Fit().model.components[1].position.link.empty());
    for (int i = 0; i < 3; ++i) test::PlotAction("redoAction")->trigger();
    QCOMPARE(*Fit().result, result);
    QCOMPARE(cell(0, FitWindow::kParameterColumn), ValueWithError(first.fitted.value, first.fitted.error));
  }

  void templateSavedAndLoaded() {
    KeyOverPicture(Qt::Key_F, QPoint(115, 300));
    AddPeakAt(QPoint(110, 500));
    Window()->table->setCurrentCell(0, 0);
    QTest::mouseClick(Window()->doubletBox, Qt::LeftButton);
    QVERIFY2(Fit().model.components[0].doublet.has_value(),
             qPrintable(Window()->messageLabel->text() + QString::number(Window()->SelectedComponent()) +
                        QString::number(Window()->doubletBox->isEnabled()) +
                        QString::number(Window()->doubletBox->isChecked())));
    const analysis::FitModel saved = Fit().model;

    const QString path = fixture_->dir.Path("MODEL.json");
    fixture_->fakes.dialogs.save_answers.push_back(path);
    QTest::mouseClick(Window()->saveButton, Qt::LeftButton);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    const analysis::FitTemplateReading reading = analysis::ReadFitTemplate(text.toStdString(), "MODEL.json");
    QVERIFY2(reading.model, reading.error.c_str());
    QCOMPARE(*reading.model, saved);

    QTest::mouseClick(Window()->removeButton, Qt::LeftButton);
    QVERIFY(Fit().model.components.empty());
    fixture_->fakes.dialogs.answers.push_back(QStringList{path});
    QTest::mouseClick(Window()->loadButton, Qt::LeftButton);
    QCOMPARE(Fit().model, saved);

    // A file that is no template says why, naming it, and changes nothing.
    const QString bad = fixture_->dir.Write("bad.json", "{\"from\": 1, \"colour\": 2}");
    fixture_->fakes.dialogs.answers.push_back(QStringList{bad});
    QTest::mouseClick(Window()->loadButton, Qt::LeftButton);
    QVERIFY(Window()->messageLabel->text().contains(QStringLiteral("bad.json")));
    QCOMPARE(Fit().model, saved);
  }

  void refusedModelKeepsItsValues() {
    KeyOverPicture(Qt::Key_F, QPoint(115, 300));
    AddPeakAt(QPoint(110, 500));
    QTest::mouseClick(Window()->fitButton, Qt::LeftButton);
    QVERIFY(Fit().result && Fit().result->ok);
    const RegionFit fitted = Fit();

    // Nothing typed that is no number becomes one.
    for (const char* typed : {"nan", "inf", "-inf", "1e400", "abc", ""}) {
      EditParameter(0, FitParameterKind::Fwhm, FitParameterEditor::Fixed, QString::fromLatin1(typed));
      QCOMPARE(Fit(), fitted);
      QVERIFY(!Window()->messageLabel->text().isEmpty());
      for (int column = 0; column < Window()->table->columnCount(); ++column) {
        const QString text = Window()->table->item(0, column)->text();
        QVERIFY2(!text.contains(QStringLiteral("nan")) && !text.contains(QStringLiteral("inf")), qPrintable(text));
      }
    }

    // A start outside its bounds: the window says so, and a fit keeps the values.
    EditParameter(0, FitParameterKind::Position, FitParameterEditor::Bounded, QStringLiteral("1150"),
                  QStringLiteral("2000"), QStringLiteral("2100"));
    QVERIFY(Window()->messageLabel->text().startsWith(QStringLiteral("这个模型不能拟合")));
    const RegionFit refused = Fit();
    QTest::mouseClick(Window()->fitButton, Qt::LeftButton);
    QVERIFY(Window()->messageLabel->text().startsWith(QStringLiteral("拟合失败，数值保持不变：")));
    QCOMPARE(Fit(), refused);
  }

  void controlDragMovesAPosition() {
    KeyOverPicture(Qt::Key_F, QPoint(115, 300));
    AddPeakAt(QPoint(110, 500));
    QTest::mouseClick(Window()->fitButton, Qt::LeftButton);
    QVERIFY(Fit().result && Fit().result->ok);
    const double before = Fit().model.components[0].position.value;
    // The component's top: the first row in its column that the controller takes.
    const int column = static_cast<int>(10 + before / 11.5);
    std::optional<QPoint> top;
    for (int y = 0; y < Picture()->height() && !top; ++y) {
      if (PlotWin()->Fits()->ComponentTopAt(QPoint(column, y))) top = QPoint(column, y + 6);
    }
    QVERIFY(top.has_value());
    const TViewParameters view = test::Document().View();
    Drag(*top, *top + QPoint(4, 0), Qt::ControlModifier);
    QCOMPARE(test::Document().View(), view);  // no zoom
    const double moved = Fit().model.components[0].position.value;
    QVERIFY2(std::abs(moved - before - 4 * 11.5) < 1, qPrintable(QString::number(moved - before)));
    QVERIFY(!Fit().result);
    // A Ctrl drag away from every top, and a plain one, zoom as they always did.
    Drag(QPoint(300, 100), QPoint(400, 200), Qt::ControlModifier);
    QVERIFY(!(test::Document().View() == view));
    const TViewParameters zoomed = test::Document().View();
    Drag(QPoint(200, 100), QPoint(300, 200), Qt::NoModifier);
    QVERIFY(!(test::Document().View() == zoomed));
    QCOMPARE(Fit().model.components[0].position.value, moved);
  }
};

QKT_QTEST_SUITE(TestFitWindow);

}  // namespace qkt
#include "fit_window_test.moc"
