// The quantification window over the plot window's regions: the documented
// example of Cu 2p, O 1s and C 1s reproduced from a spectrum's net areas, its
// lines found by identification; the table the window saves against the
// renderer's --quantify over the same file and template (net areas, and a
// fitted component), and on the reference VAMAS survey at its own energies;
// the choices surviving a session; what is typed that the
// window refuses, with its message naming the row or the field.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <cmath>

#include "plot/analysis/fit_template.h"
#include "plot/axes/calibration.h"
#include "plot/io/block_transmission.h"
#include "plot/io/imported_spectrum.h"
#include "plot/render/drawing_context.h"
#include "plot/render/entry_fit_points.h"
#include "plot/render/region_fit.h"
#include "tests/support/qtest_main.h"
#include "tests/tools/render/render_program_run.h"
#include "tests/windows/window_fixture.h"
#include "windows/plot/fit_controller.h"
#include "windows/plot/fit_window.h"
#include "windows/plot/plot_window.h"
#include "windows/plot/quantify_controller.h"
#include "windows/plot/quantify_window.h"

namespace qkt {

using test::Document;

namespace {

// E = 500 + 0.1·channel, on a binding axis with Al Kα: channel c stands at BE 986.6 − 0.1·c. The lines'
// channels: Cu 2p3/2 (932.7 eV) 539, O 1s (543.1) 4435, C 1s (284.2) 7024.
constexpr double kPhotonEnergy = 1486.6;
constexpr std::int64_t kCopper = 539, kOxygen = 4435, kCarbon = 7024;

// Seven channels of counts around each line's channel, every other channel empty: a region of c ± 6 has three
// empty channels at each end, so its straight background is 0 and its net area the sum, with the error √sum.
// The sums are 6000, 900 and 200: the documented example's areas (60000, 9000, 2000) over 10.
QByteArray SurveyText() {
  std::vector<int> counts(7100, 0);
  const auto peak = [&](std::int64_t centre, int scale) {
    const int shape[] = {1, 2, 4, 6, 4, 2, 1};
    for (int k = 0; k < 7; ++k) counts[static_cast<std::size_t>(centre - 3 + k)] = shape[k] * scale;
  };
  peak(kCopper, 300);
  peak(kOxygen, 45);
  peak(kCarbon, 10);
  QByteArray text = "100 10 -5 4\n";
  for (const int count : counts) text += QByteArray::number(count) + '\n';
  return text;
}

RegionOfInterest RegionAround(std::int64_t centre) { return RegionOfInterest{{centre - 6, centre + 6}}; }

Calibration SurveyAxis() {
  Calibration axis;
  axis.A = 500.0;
  axis.B = 0.1;
  axis.binding = true;
  axis.photon_energy = kPhotonEnergy;
  return axis;
}

// A region's range as the renderer's template gives it, in binding energies, a little wider than its channels.
QByteArray TemplateRange(std::int64_t centre) {
  const double low = kPhotonEnergy - 500.0 - 0.1 * static_cast<double>(centre + 6) - 0.04;
  const double high = kPhotonEnergy - 500.0 - 0.1 * static_cast<double>(centre - 6) + 0.04;
  return QStringLiteral(R"("from": %1, "to": %2, "background": {"kind": "linear"})")
      .arg(low, 0, 'f', 2)
      .arg(high, 0, 'f', 2)
      .toUtf8();
}

QuantifyController* Controller() { return PlotWin()->Quantification(); }
QuantifyWindow* Window() { return Controller()->Window(); }
QString Cell(int row, int column) {
  const QTableWidgetItem* item = Window()->table->item(row, column);
  return item != nullptr ? item->text() : QString();
}
QComboBox* Box(int row, int column) { return qobject_cast<QComboBox*>(Window()->table->cellWidget(row, column)); }
QString Message() { return Window()->messageLabel->text(); }

// A choice made in a row's box as the user makes it.
void Choose(int row, int column, const QString& text) {
  QComboBox* box = Box(row, column);
  QVERIFY(box != nullptr);
  const int index = box->findText(text);
  QVERIFY2(index >= 0, qPrintable(text));
  box->setCurrentIndex(index);
  emit box->activated(index);  // as a choice in the list emits both
  emit box->textActivated(box->itemText(index));
}

void TypeRsf(int row, const QString& text) { Window()->table->item(row, QuantifyWindow::kRsfColumn)->setText(text); }

void TypeExponent(QLineEdit* edit, const QString& text) {
  edit->setText(text);
  emit edit->editingFinished();
}

}  // namespace

class TestQuantifyWindow : public test::WindowTest {
  Q_OBJECT

  QString survey_;

  static void OpenWindow() {
    test::PlotAction(QStringLiteral("quantifyAction"))->trigger();
    QVERIFY(Window() != nullptr && Window()->isVisible());
  }

 private slots:
  void init() {
    WindowTest::init();
    survey_ = fixture_->dir.Write(QStringLiteral("survey.dat"), SurveyText());
    fixture_->Add({survey_});
    Document().SetCalibration(SurveyAxis());
    Document().SetRegions({RegionAround(kCopper), RegionAround(kOxygen), RegionAround(kCarbon)});
    fixture_->Trigger(QStringLiteral("plotAllButton"));
    QVERIFY(PlotWin()->picture->ShownMapping() != nullptr);
  }

  void theDocumentedExampleThroughTheWindow() {
    OpenWindow();
    QCOMPARE(Window()->table->rowCount(), 3);
    // The lines nearest the centroids, as counted: Cu 2p takes both lines' RSFs, 8.66 + 16.73.
    const QString lines[] = {"Cu 2p", "O 1s", "C 1s"};
    const QString rsfs[] = {"25.39", "2.93", "1"};
    for (int r = 0; r < 3; ++r) {
      QCOMPARE(Box(r, QuantifyWindow::kLineColumn)->currentText(), lines[r]);
      QCOMPARE(Cell(r, QuantifyWindow::kRsfColumn), rsfs[r]);
      QCOMPARE(Box(r, QuantifyWindow::kAreaChoiceColumn)->currentText(), QStringLiteral("净面积"));
    }
    QCOMPARE(Window()->transmissionEdit->text(), QStringLiteral("0"));
    QCOMPARE(Window()->attenuationEdit->text(), QStringLiteral("0.6"));
    QCOMPARE(Message(), QString());
    // The documented example's areas over 10: its percentages (docs/composition.md) stand, the ratios being
    // the same. The errors are those of the areas √6000, √900, √200, worked outside the program (Python, the
    // header's formulas): with u = √I/(S·λ) = 0.0689214, 0.1680384, 0.2006715 and C = 13.21770,
    // σ(Cu) = (100/C)·√((1 − 0.40390)²·u_Cu² + 0.40390²·(u_O² + u_C²)) = 0.8580757986, O 0.9966544112,
    // C 1.22819546.
    const std::vector<analysis::QuantifiedRow>& rows = Controller()->Quantified();
    QCOMPARE(rows.size(), std::size_t{3});
    const double percents[] = {40.38998844, 38.13939018, 21.47062138};
    const double errors[] = {0.8580757986, 0.9966544112, 1.22819546};
    const double attenuations[] = {44.26483188, 60.93195921, 70.47407439};
    const double areas[] = {6000, 900, 200};
    for (std::size_t i = 0; i < 3; ++i) {
      QCOMPARE(rows[i].row.area, areas[i]);
      QVERIFY(std::abs(*rows[i].row.area_error - std::sqrt(areas[i])) < 1e-9);
      QVERIFY2(std::abs(rows[i].atomic_percent - percents[i]) < 1e-7, qPrintable(QString::number(i)));
      QVERIFY2(std::abs(*rows[i].atomic_percent_error - errors[i]) < 1e-8, qPrintable(QString::number(i)));
      QVERIFY(std::abs(rows[i].attenuation - attenuations[i]) < 1e-7);
      QCOMPARE(rows[i].transmission, 1.0);
    }
    QCOMPARE(Cell(0, QuantifyWindow::kPercentColumn), QStringLiteral("40.39 ± 0.86"));
    QCOMPARE(Cell(2, QuantifyWindow::kPercentColumn), QStringLiteral("21.5 ± 1.2"));
    // Opening the window changed nothing of the document.
    QVERIFY(!Document().Quantification().has_value());

    // "复制": the same table tab-separated.
    QTest::mouseClick(Window()->copyButton, Qt::LeftButton);
    const QStringList copied = QApplication::clipboard()->text().split(u'\n');
    QCOMPARE(copied[0], QStringLiteral("line\tenergy\tarea\tarea_error\trsf\ttransmission\tattenuation\tatomic_"
                                       "percent\tatomic_percent_error"));
    QVERIFY2(
        copied[1].startsWith(QStringLiteral("Cu 2p\t932.7\t6000\t77.45966692\t25.39\t1\t44.26483188\t40.38998844")),
        qPrintable(copied[1]));

    // x = 0 and m = 0 typed: T = λ = 1, the c's are I/S: 236.313, 307.167, 200 (C = 743.480).
    TypeExponent(Window()->attenuationEdit, QStringLiteral("0"));
    QCOMPARE(Document().Quantification()->attenuation_exponent, 0.0);
    QVERIFY(std::abs(Controller()->Quantified()[2].atomic_percent -
                     100.0 * 200.0 / (6000.0 / 25.39 + 900.0 / 2.93 + 200.0)) < 1e-9);
    // One undo step takes it back.
    test::PlotAction(QStringLiteral("undoAction"))->trigger();
    QVERIFY(!Document().Quantification().has_value());
    QCOMPARE(Window()->attenuationEdit->text(), QStringLiteral("0.6"));
    QVERIFY(std::abs(Controller()->Quantified()[0].atomic_percent - percents[0]) < 1e-7);
  }

  void theWindowAndTheRendererAgree() {
    // The three regions as net areas: the CSV saved is the renderer's, byte for byte.
    OpenWindow();
    const QByteArray nets = "[{" + TemplateRange(kCopper) + R"(, "line": "Cu 2p"}, {)" + TemplateRange(kOxygen) +
                            R"(, "line": "O 1s"}, {)" + TemplateRange(kCarbon) + R"(, "line": "C 1s"}])";
    const QStringList axis = {"--calibration", "500,0.1", "--binding-energy", "1486.6"};
    const test::RenderProgramRun net_run = test::RunRenderProgram(
        axis + QStringList{"--quantify", fixture_->dir.Write(QStringLiteral("nets.json"), nets), survey_});
    QVERIFY2(net_run.exit_code == 0, qPrintable(net_run.err));
    const QString saved = fixture_->dir.Path(QStringLiteral("table.csv"));
    fixture_->fakes.dialogs.save_answers.push_back(saved);
    QTest::mouseClick(Window()->saveButton, Qt::LeftButton);
    QCOMPARE(QString::fromUtf8(test::ReadAll(saved)), net_run.out);
    QVERIFY(net_run.out.contains(QStringLiteral("\r\n")));

    // O 1s fitted with a Gaussian through the fit window, its component counted; x and m typed.
    const QByteArray fitted_region =
        "{" + TemplateRange(kOxygen) + R"(, "components": [{"name": "O", "shape": "gaussian", "line": "O 1s"}]})";
    const analysis::FitTemplatesReading reading = analysis::ReadFitTemplates(
        std::string_view(fitted_region.constData(), static_cast<std::size_t>(fitted_region.size())), "t.json");
    QVERIFY2(reading.models.size() == 1, reading.error.c_str());
    const std::optional<Calibration> calibration = SurveyAxis();
    Document().EditRegionFit(
        1,
        RegionFit{ModelOverRegion(reading.models[0], Document().Regions()[1].channels, PictureAbscissa(calibration)),
                  std::nullopt},
        QStringLiteral("模型"));
    const PlotMapping* mapping = PlotWin()->picture->ShownMapping();
    const QPoint over(mapping->MapPosition(static_cast<double>(kOxygen)), 300);
    PlotWin()->Fits()->OpenAt(over);
    QVERIFY(PlotWin()->Fits()->Window() != nullptr);
    QTest::mouseClick(PlotWin()->Fits()->Window()->fitButton, Qt::LeftButton);
    QVERIFY(Document().Regions()[1].fit->result && Document().Regions()[1].fit->result->ok);
    Choose(1, QuantifyWindow::kAreaChoiceColumn, QStringLiteral("O"));
    QCOMPARE(Box(1, QuantifyWindow::kLineColumn)->currentText(), QStringLiteral("O 1s"));  // the component's own
    TypeExponent(Window()->transmissionEdit, QStringLiteral("0.5"));
    TypeExponent(Window()->attenuationEdit, QStringLiteral("0.75"));
    const QByteArray mixed = "[{" + TemplateRange(kCopper) + R"(, "line": "Cu 2p"}, )" + fitted_region + ", {" +
                             TemplateRange(kCarbon) + R"(, "line": "C 1s"}])";
    const test::RenderProgramRun mixed_run = test::RunRenderProgram(
        axis + QStringList{"--transmission-exponent", "0.5", "--attenuation-exponent", "0.75", "--quantify",
                           fixture_->dir.Write(QStringLiteral("mixed.json"), mixed), survey_});
    QVERIFY2(mixed_run.exit_code == 0, qPrintable(mixed_run.err));
    const QStringList window_lines = QString::fromUtf8(Controller()->CsvText()).split(QStringLiteral("\r\n"));
    const QStringList renderer_lines = mixed_run.out.split(QStringLiteral("\r\n"));
    QCOMPARE(window_lines.size(), renderer_lines.size());
    QCOMPARE(window_lines[0], renderer_lines[0]);
    for (qsizetype i = 1; i < window_lines.size(); ++i) {
      const QStringList ours = window_lines[i].split(u',');
      const QStringList theirs = renderer_lines[i].split(u',');
      QCOMPARE(ours.size(), theirs.size());
      if (ours.size() < 2) continue;
      QCOMPARE(ours[0], theirs[0]);
      for (qsizetype k = 1; k < ours.size(); ++k) {
        const double a = ours[k].toDouble();
        const double b = theirs[k].toDouble();
        QVERIFY2(std::abs(a - b) <= 1e-8 * std::max(1.0, std::abs(b)),
                 qPrintable(QStringLiteral("%1 against %2").arg(window_lines[i], renderer_lines[i])));
      }
    }
    QVERIFY(std::abs(Controller()->Quantified()[1].transmission - std::pow(943.5, -0.5)) < 1e-12);
  }

  void theChoicesComeBackWithTheSession() {
    OpenWindow();
    Choose(2, QuantifyWindow::kLineColumn, QuantifyWindow::NotCountedText());  // C 1s left out
    TypeRsf(1, QStringLiteral("3.1"));
    TypeExponent(Window()->transmissionEdit, QStringLiteral("0.25"));
    // A line typed by hand, whatever its capitals.
    QComboBox* line = Box(0, QuantifyWindow::kLineColumn);
    line->lineEdit()->setText(QStringLiteral("cu 3p"));
    QTest::keyClick(line->lineEdit(), Qt::Key_Return);
    QCOMPARE(Controller()->Quantified().size(), std::size_t{2});
    const QuantificationSetup expected{
        {{0, std::nullopt, "Cu 3p", std::nullopt}, {1, std::nullopt, "O 1s", 3.1}, {2, std::nullopt, "", std::nullopt}},
        0.25,
        0.6};
    QCOMPARE(Document().Quantification(), std::optional<QuantificationSetup>(expected));

    const QString session = fixture_->dir.Path(QStringLiteral("s.qktsession"));
    fixture_->fakes.dialogs.save_answers.push_back(session);
    test::PlotAction(QStringLiteral("saveSessionAction"))->trigger();
    QVERIFY(QFile::exists(session));
    QVERIFY(test::ReadAll(session).contains("\"quantification\""));
    Document().SetQuantification(std::nullopt);
    QCOMPARE(Controller()->Quantified().size(), std::size_t{3});

    fixture_->fakes.dialogs.answers.push_back(QStringList{session});
    test::PlotAction(QStringLiteral("openSessionAction"))->trigger();
    QCOMPARE(Document().Quantification(), std::optional<QuantificationSetup>(expected));
    OpenWindow();
    QCOMPARE(Box(2, QuantifyWindow::kLineColumn)->currentText(), QuantifyWindow::NotCountedText());
    QCOMPARE(Cell(1, QuantifyWindow::kRsfColumn), QStringLiteral("3.1"));
    QCOMPARE(Cell(2, QuantifyWindow::kPercentColumn), QStringLiteral("—"));
    QCOMPARE(Window()->transmissionEdit->text(), QStringLiteral("0.25"));
    QCOMPARE(Controller()->Quantified().size(), std::size_t{2});
  }

  void refusedInputNamesTheRowOrTheField_data() {
    QTest::addColumn<QString>("rsf");
    QTest::addColumn<QString>("message");
    QTest::newRow("not a number") << "abc"
                                  << "区域 2（O 1s）的 RSF：“abc”不是数";
    QTest::newRow("zero") << "0"
                          << "区域 2（O 1s）的 RSF 应为正数（现为 0）";
    QTest::newRow("negative") << "-2.93"
                              << "区域 2（O 1s）的 RSF 应为正数（现为 -2.93）";
    QTest::newRow("infinite") << "inf"
                              << "区域 2（O 1s）的 RSF：“inf”不是数";
  }
  void refusedInputNamesTheRowOrTheField() {
    QFETCH(QString, rsf);
    QFETCH(QString, message);
    OpenWindow();
    TypeRsf(1, rsf);
    QCOMPARE(Message(), message);
    QVERIFY(!Document().Quantification().has_value());  // nothing changed
    QCOMPARE(Cell(1, QuantifyWindow::kRsfColumn), QStringLiteral("2.93"));
    QCOMPARE(Controller()->Quantified().size(), std::size_t{3});
  }

  void refusalsOfTheExponentsAndLines() {
    OpenWindow();
    TypeExponent(Window()->transmissionEdit, QStringLiteral("x"));
    QCOMPARE(Message(), QStringLiteral("透射函数指数 x：“x”不是数"));
    Window()->transmissionEdit->setText(QStringLiteral("0"));
    TypeExponent(Window()->attenuationEdit, QStringLiteral("nan"));
    QCOMPARE(Message(), QStringLiteral("衰减长度指数 m：“nan”不是数"));
    QVERIFY(!Document().Quantification().has_value());
    Window()->attenuationEdit->setText(QStringLiteral("0.6"));

    QComboBox* line = Box(1, QuantifyWindow::kLineColumn);
    line->lineEdit()->setText(QStringLiteral("O 9s"));
    QTest::keyClick(line->lineEdit(), Qt::Key_Return);
    QCOMPARE(Message(), QStringLiteral("区域 2：“O 9s”不是谱线表中的谱线（应如 C 1s、Cu 2p）"));
    QVERIFY(!Document().Quantification().has_value());

    // An exponent so large that λ leaves the numbers' range: the core's refusal, named by the table's row.
    TypeExponent(Window()->attenuationEdit, QStringLiteral("300"));
    QVERIFY2(Message().startsWith(QStringLiteral("区域 1（Cu 2p）：")), qPrintable(Message()));
    QVERIFY(Controller()->Quantified().empty());
    QVERIFY(!Window()->copyButton->isEnabled());
    for (int r = 0; r < 3; ++r) {
      for (int c :
           {QuantifyWindow::kTransmissionColumn, QuantifyWindow::kAttenuationColumn, QuantifyWindow::kPercentColumn}) {
        QCOMPARE(Cell(r, c), QStringLiteral("—"));
      }
    }

    // An RSF typed, and the cell emptied: the table's again.
    TypeExponent(Window()->attenuationEdit, QStringLiteral("0.6"));
    TypeRsf(2, QStringLiteral("5"));
    QCOMPARE(Message(), QString());
    QCOMPARE(Document().Quantification()->peaks[2].rsf, std::optional<double>(5.0));
    TypeRsf(2, QString());
    QCOMPARE(Cell(2, QuantifyWindow::kRsfColumn), QStringLiteral("1"));
    QCOMPARE(Document().Quantification()->peaks[2].rsf, std::nullopt);
    QCOMPARE(Controller()->Quantified().size(), std::size_t{3});
  }

  // The reference survey (VAMAS, kinetic energies) on a binding-energy axis of its channels, charge-corrected by
  // −1 eV: four regions over Mg 1s, Fe 2p, O 1s and C 1s as net areas over Shirley backgrounds, then O 1s fitted
  // through the fit window; the table the window saves is the renderer's --quantify over the same file, axis,
  // shift and regions. Each window region is the picture's region that holds just the points whose binding
  // energies lie in the template's range (as --fit draws its region).
  void theWindowAndTheRendererAgreeOnTheSurvey() {
    fixture_->Trigger(QStringLiteral("clearListButton"));
    const QByteArray bytes = test::ReadAll(QStringLiteral(QKT_REFERENCE_DIR "/vamas_regular_survey.vms"));
    QVERIFY2(!bytes.isEmpty(), "vamas_regular_survey.vms is missing from " QKT_REFERENCE_DIR);
    const QString vamas = fixture_->dir.Write(QStringLiteral("survey.vms"), bytes);
    fixture_->Add({vamas});
    Calibration axis;
    axis.A = 136.61;
    axis.B = 1.0;
    axis.binding = true;
    axis.photon_energy = 1486.61;
    Document().SetCalibration(axis);
    Document().SetEnergyShifts({{vamas, -1.0}});
    const char* const ranges[] = {R"("from": 1295.5, "to": 1311.5)", R"("from": 702.5, "to": 738.5)",
                                  R"("from": 524.5, "to": 539.5)", R"("from": 280.5, "to": 289.5)"};
    const QString lines[] = {"Mg 1s", "Fe 2p", "O 1s", "C 1s"};
    const auto region_template = [&](int i, const QByteArray& rest) {
      return QByteArray("{") + ranges[i] + R"(, "background": {"kind": "shirley"}, )" + rest + "}";
    };
    const auto net_template = [&](int i) { return region_template(i, "\"line\": \"" + lines[i].toUtf8() + "\""); };
    const EntryFitPoints points = ReadEntryFitPoints(Document(), vamas, axis);
    QVERIFY(points.own_energies);
    std::vector<RegionOfInterest> regions;
    for (int i = 0; i < 4; ++i) {
      const QByteArray text = net_template(i);
      const analysis::FitTemplatesReading reading =
          analysis::ReadFitTemplates(std::string_view(text.constData(), static_cast<std::size_t>(text.size())), "t");
      QVERIFY2(reading.models.size() == 1, reading.error.c_str());
      const std::optional<analysis::Region> held =
          RegionOfModel(reading.models[0], points.abscissa, static_cast<std::int64_t>(points.values.size()) - 1);
      QVERIFY(held.has_value());
      regions.push_back({PictureRegionOfPoints(points, *held), analysis::BackgroundKind::Shirley});
    }
    Document().SetRegions(regions);
    fixture_->Trigger(QStringLiteral("plotAllButton"));
    OpenWindow();
    QCOMPARE(Window()->table->rowCount(), 4);
    for (int r = 0; r < 4; ++r) {
      QComboBox* line = Box(r, QuantifyWindow::kLineColumn);
      line->lineEdit()->setText(lines[r]);
      QTest::keyClick(line->lineEdit(), Qt::Key_Return);
    }
    QCOMPARE(Controller()->Quantified().size(), std::size_t{4});
    const QStringList arguments = {"--calibration", "136.61,1",       "--binding-energy",
                                   "1486.61",       "--energy-shift", "1=-1"};
    const QByteArray nets =
        "[" + net_template(0) + "," + net_template(1) + "," + net_template(2) + "," + net_template(3) + "]";
    const test::RenderProgramRun net_run = test::RunRenderProgram(
        arguments + QStringList{"--quantify", fixture_->dir.Write(QStringLiteral("nets.json"), nets), vamas});
    QVERIFY2(net_run.exit_code == 0, qPrintable(net_run.err));
    QCOMPARE(QString::fromUtf8(Controller()->CsvText()), net_run.out);

    // O 1s fitted with a Gaussian on its Shirley background in the fit window, its component counted.
    const QByteArray fitted_region =
        region_template(2, R"("components": [{"name": "O", "shape": "gaussian", "line": "O 1s"}])");
    const analysis::FitTemplatesReading reading = analysis::ReadFitTemplates(
        std::string_view(fitted_region.constData(), static_cast<std::size_t>(fitted_region.size())), "t.json");
    QVERIFY2(reading.models.size() == 1, reading.error.c_str());
    Document().EditRegionFit(2, RegionFit{reading.models[0], std::nullopt}, QStringLiteral("模型"));
    const PlotMapping* mapping = PlotWin()->picture->ShownMapping();
    QVERIFY(mapping != nullptr);
    const double centre = static_cast<double>(regions[2].channels.from + regions[2].channels.to) / 2.0;
    PlotWin()->Fits()->OpenAt(QPoint(mapping->MapPosition(centre), 300));
    QVERIFY(PlotWin()->Fits()->Window() != nullptr);
    QTest::mouseClick(PlotWin()->Fits()->Window()->fitButton, Qt::LeftButton);
    QVERIFY(Document().Regions()[2].fit->result && Document().Regions()[2].fit->result->ok);
    Choose(2, QuantifyWindow::kAreaChoiceColumn, QStringLiteral("O"));
    const QByteArray mixed =
        "[" + net_template(0) + "," + net_template(1) + "," + fitted_region + "," + net_template(3) + "]";
    const test::RenderProgramRun mixed_run = test::RunRenderProgram(
        arguments + QStringList{"--quantify", fixture_->dir.Write(QStringLiteral("mixed.json"), mixed), vamas});
    QVERIFY2(mixed_run.exit_code == 0, qPrintable(mixed_run.err));
    // The same points, the same fit: the same table to the digit.
    QCOMPARE(QString::fromUtf8(Controller()->CsvText()), mixed_run.out);
    QVERIFY(mixed_run.out != net_run.out);
  }

  // The reference survey (VAMAS, MgFe2O4, Al Kα) gives the analyser's transmission: a row takes it at its line's
  // kinetic energy, in place of KE^−x.
  void theFileGivesTheTransmission() {
    fixture_->Trigger(QStringLiteral("clearListButton"));
    const QByteArray bytes = test::ReadAll(QStringLiteral(QKT_REFERENCE_DIR "/vamas_regular_survey.vms"));
    QVERIFY2(!bytes.isEmpty(), "vamas_regular_survey.vms is missing from " QKT_REFERENCE_DIR);
    const QString vamas = fixture_->dir.Write(QStringLiteral("v.vms"), bytes);
    fixture_->Add({vamas});
    Document().SetCalibration(std::nullopt);
    fixture_->Trigger(QStringLiteral("plotAllButton"));
    const Calibration* axis = Document().Axis();
    QVERIFY(axis != nullptr && !axis->binding);
    // O 1s of the oxide near BE 530 eV: KE 950 to 962 eV.
    const double a = axis->ChannelOfShown(950.0);
    const double b = axis->ChannelOfShown(962.0);
    Document().SetRegions(
        {RegionOfInterest{{static_cast<std::int64_t>(std::min(a, b)), static_cast<std::int64_t>(std::max(a, b))}}});
    fixture_->Trigger(QStringLiteral("plot.redrawAction"));
    OpenWindow();
    QCOMPARE(Window()->table->rowCount(), 1);
    QComboBox* line = Box(0, QuantifyWindow::kLineColumn);
    line->lineEdit()->setText(QStringLiteral("O 1s"));
    QTest::keyClick(line->lineEdit(), Qt::Key_Return);
    QCOMPARE(Controller()->Quantified().size(), std::size_t{1});
    const ImportOutcome read = ReadImportedFile(vamas);
    QVERIFY(!read.blocks.empty());
    const std::optional<double> expected = TransmissionAt(read.blocks.front(), 1486.61 - 543.1);
    QVERIFY(expected.has_value());
    QCOMPARE(Controller()->Quantified()[0].transmission, *expected);
    QVERIFY(*expected != 1.0);
    QCOMPARE(Controller()->Quantified()[0].atomic_percent, 100.0);
  }
};

QKT_QTEST_SUITE(TestQuantifyWindow);

}  // namespace qkt
#include "quantify_window_test.moc"
