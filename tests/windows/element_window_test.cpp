// The elements' lines in the real plot window: "元素谱线…"'s periodic table
// (its places, a click marking and unmarking an element's lines on the
// picture at their columns, undo), its note on a picture without energies,
// and "识别峰" (the key I and the menu row): the lines near a fitted
// component, a region's centroid or the pointer, nearest first with their
// distances, a click marking the element, and the note without energies.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>
#include <cmath>

#include "plot/analysis/element_lines.h"
#include "plot/axes/calibration.h"
#include "plot/render/drawing_context.h"
#include "plot/render/element_marks.h"
#include "tests/support/qtest_main.h"
#include "tests/windows/window_fixture.h"
#include "windows/plot/element_controller.h"
#include "windows/plot/periodic_table_window.h"
#include "windows/plot/plot_window.h"

namespace qkt {

using test::Document;
using test::PlotAction;

namespace {

constexpr int kGold = 79;
constexpr int kCarbon = 6;
constexpr Colour kBrown{139, 69, 19};  // gold's colour in the element palette

QString Note() { return test::PlotControl<QLabel>("statusRight")->text(); }

constexpr double kSurveyPhotonEnergy = 1486.61;  // the reference survey's Al Kα, eV

// A binding energy as the picture's axis shows it: itself on a binding axis;
// on a kinetic one the electrons' kinetic energy less the axis's work function.
double ShownOfBinding(double energy) {
  const Calibration* axis = Document().Axis();
  if (axis == nullptr) return std::nan("");
  return axis->binding ? energy : kSurveyPhotonEnergy - energy - axis->work_function;
}

// The picture's column of a binding energy, through the picture's own axis.
int ColumnOfBindingEnergy(double energy) {
  const Calibration* axis = Document().Axis();
  const PlotMapping* mapping = PlotWin()->picture->ShownMapping();
  if (axis == nullptr || mapping == nullptr) return -1;
  return mapping->MapPosition(axis->ChannelOfShown(ShownOfBinding(energy)));
}

// A region over binding energies `low` to `high`.
RegionOfInterest RegionOver(double low, double high) {
  const Calibration& axis = *Document().Axis();
  const double a = axis.ChannelOfShown(ShownOfBinding(low));
  const double b = axis.ChannelOfShown(ShownOfBinding(high));
  return RegionOfInterest{{static_cast<std::int64_t>(std::min(a, b)), static_cast<std::int64_t>(std::max(a, b))}};
}

// How many pixels of gold's colour column x holds from the label rows down to the curves' baseline.
int BrownInColumn(const QImage& picture, int x) { return test::CountColour(picture, kBrown, QRect(x, 60, 1, 500)); }

}  // namespace

class TestElementWindow : public test::WindowTest {
  Q_OBJECT

  // The reference survey (MgFe2O4, Al Kα), drawn on its kinetic-energy axis.
  void PlotSurvey() {
    const QByteArray bytes = test::ReadAll(QStringLiteral(QKT_REFERENCE_DIR "/vamas_regular_survey.vms"));
    QVERIFY2(!bytes.isEmpty(), "vamas_regular_survey.vms is missing from " QKT_REFERENCE_DIR);
    fixture_->Add({fixture_->dir.Write(QStringLiteral("v.vms"), bytes)});
    fixture_->Trigger(QStringLiteral("plotAllButton"));
    QVERIFY(PlotWin()->picture->ShownMapping() != nullptr);
    QVERIFY(Document().Axis() != nullptr && !Document().Axis()->binding);
  }

  PeriodicTableWindow* OpenTable() {
    PlotAction(QStringLiteral("elementLinesAction"))->trigger();
    PeriodicTableWindow* table = PlotWin()->Elements()->Table();
    if (table == nullptr || !table->isVisible()) qFatal("the periodic table did not show");
    return table;
  }

  // The popup's rows after its title and separator.
  static QStringList PopupRows() {
    QStringList rows;
    const QMenu* popup = PlotWin()->Elements()->Popup();
    if (popup == nullptr) return rows;
    for (const QAction* action : popup->actions()) {
      if (!action->isSeparator() && action->data().isValid()) rows.push_back(action->text());
    }
    return rows;
  }

 private slots:
  void theTableStandsAsTheUsualDrawing() {
    fixture_->Trigger(QStringLiteral("plotAllButton"));
    PeriodicTableWindow* table = OpenTable();
    QCOMPARE(table->windowTitle(), QStringLiteral("元素谱线"));
    // One button for each element of the line table, H to U.
    QCOMPARE(table->findChildren<QToolButton*>().size(), qsizetype{92});
    const auto at = [table](int z) { return table->ElementButton(z)->geometry(); };
    QCOMPARE(table->ElementButton(kGold)->text(), QStringLiteral("Au"));
    QVERIFY(table->ElementButton(93) == nullptr);
    // H over Li, He at the far right of period 1 over Ne; Au between Pt and Hg.
    QCOMPARE(at(1).x(), at(3).x());
    QVERIFY(at(1).y() < at(3).y());
    QCOMPARE(at(2).x(), at(10).x());
    QVERIFY(at(2).x() > at(9).x());
    QCOMPARE(at(kGold).y(), at(78).y());
    QVERIFY(at(78).x() < at(kGold).x() && at(kGold).x() < at(80).x());
    // The lanthanides on a row below Fr, La under Sc's column, Lu at its end; the actinides below them.
    QVERIFY(at(57).y() > at(87).y());
    QCOMPARE(at(57).x(), at(21).x());
    QCOMPARE(at(71).y(), at(57).y());
    QCOMPARE(at(89).x(), at(57).x());
    QVERIFY(at(89).y() > at(57).y());
    QCOMPARE(at(92).y(), at(89).y());
  }

  void clickingGoldMarksItsLinesAndUndoBringsThemBack() {
    PlotSurvey();
    PeriodicTableWindow* table = OpenTable();
    QVERIFY(table->noteLabel->text().contains(QStringLiteral("点击元素")));
    // Au 4f7/2 at 84.0 eV, 4d5/2 at 335.1 eV: nothing of gold's colour there before.
    const int f72 = ColumnOfBindingEnergy(84.0);
    const int d52 = ColumnOfBindingEnergy(335.1);
    QVERIFY(f72 > 0 && d52 > 0 && f72 != d52);
    QCOMPARE(BrownInColumn(fixture_->Picture(), f72), 0);
    QCOMPARE(BrownInColumn(fixture_->Picture(), d52), 0);

    QToolButton* gold = table->ElementButton(kGold);
    QTest::mouseClick(gold, Qt::LeftButton);
    QCOMPARE(Document().MarkedElements(), std::vector<int>{kGold});
    QVERIFY(gold->isChecked());
    QVERIFY(gold->styleSheet().contains(QStringLiteral("rgb(139, 69, 19)")));
    QImage marked = fixture_->Picture();
    // A one-pixel line from its label down to the baseline, in gold's colour, where the curve does not cross it.
    QVERIFY2(BrownInColumn(marked, f72) > 250, qPrintable(QString::number(BrownInColumn(marked, f72))));
    QVERIFY(BrownInColumn(marked, d52) > 250);
    // None where gold has no line (between Au 4d3/2 at 353.2 eV and 4p3/2 at 546.3 eV).
    QCOMPARE(BrownInColumn(marked, ColumnOfBindingEnergy(450.0)), 0);

    QTest::mouseClick(gold, Qt::LeftButton);
    QVERIFY(Document().MarkedElements().empty());
    QVERIFY(!gold->isChecked());
    QVERIFY(gold->styleSheet().isEmpty());
    QCOMPARE(BrownInColumn(fixture_->Picture(), f72), 0);

    PlotAction(QStringLiteral("undoAction"))->trigger();
    QCOMPARE(Document().MarkedElements(), std::vector<int>{kGold});
    QVERIFY(gold->isChecked());
    QCOMPARE(fixture_->Picture(), marked);
    PlotAction(QStringLiteral("undoAction"))->trigger();
    QVERIFY(Document().MarkedElements().empty());
    QCOMPARE(BrownInColumn(fixture_->Picture(), f72), 0);
  }

  void withoutEnergiesTheTableSaysSo() {
    fixture_->Add({fixture_->Spectrum(QStringLiteral("a.dat"))});
    fixture_->Trigger(QStringLiteral("plotAllButton"));
    const QImage before = fixture_->Picture();
    PeriodicTableWindow* table = OpenTable();
    QVERIFY2(table->noteLabel->text().startsWith(LinesNeedEnergiesText()), qPrintable(table->noteLabel->text()));
    // The mark is kept for a picture of energies, and this picture stays as it was.
    QTest::mouseClick(table->ElementButton(kGold), Qt::LeftButton);
    QCOMPARE(Document().MarkedElements(), std::vector<int>{kGold});
    QCOMPARE(fixture_->Picture(), before);
  }

  void identifyListsTheLinesNearAFittedComponent() {
    PlotSurvey();
    // A region over 280–290 eV (binding) whose fit put its component at 285.0 eV.
    RegionOfInterest region = RegionOver(280.0, 290.0);
    analysis::FitComponent component;
    component.name = "C";
    component.position = analysis::FreeParameter(ShownOfBinding(285.0));
    analysis::FitResult result;
    result.ok = true;
    result.model.components = {component};
    region.fit = RegionFit{result.model, result};
    Document().SetRegions({region});
    fixture_->Trigger(QStringLiteral("plot.plotAllButton"));

    // The key I with the pointer over the region: the lines within 1.5 eV of
    // 285.0, nearest first, each the peak less the line on the picture's
    // kinetic axis (C 1s at 284.2 eV binding lies 0.8 eV above in kinetic energy).
    const QPoint over(ColumnOfBindingEnergy(287.0), 300);
    QTest::mouseMove(PlotWin()->picture, over);
    QTest::keyClick(PlotWin()->picture, Qt::Key_I);
    QMenu* popup = PlotWin()->Elements()->Popup();
    QVERIFY(popup != nullptr && popup->isVisible());
    QCOMPARE(PopupRows(), (QStringList{"C 1s  -0.8 eV", "Ru 3d3/2  -0.8 eV", "Tb 4p3/2  -0.9 eV", "Eu 4p1/2  -1.0 eV",
                                       "Gd 4p1/2  +1.0 eV"}));
    // Clicking C 1s marks carbon, one undo step.
    for (QAction* action : popup->actions()) {
      if (action->text().startsWith(QStringLiteral("C 1s"))) action->trigger();
    }
    QCOMPARE(Document().MarkedElements(), std::vector<int>{kCarbon});
    QVERIFY(test::CountColour(fixture_->Picture(), ElementColour(kCarbon),
                              QRect(ColumnOfBindingEnergy(284.2), 60, 1, 500)) > 0);
    PlotAction(QStringLiteral("undoAction"))->trigger();
    QVERIFY(Document().MarkedElements().empty());
  }

  void identifyTakesARegionsCentroidOrThePointer() {
    PlotSurvey();
    // O 1s of the oxide, near 530 eV: the same energy wherever the pointer stands in its region.
    const RegionOfInterest region = RegionOver(524.0, 540.0);
    Document().SetRegions({region});
    fixture_->Trigger(QStringLiteral("plot.plotAllButton"));
    ElementController* elements = PlotWin()->Elements();
    const std::optional<double> left = elements->PeakEnergyAt(ColumnOfBindingEnergy(538.0));
    const std::optional<double> right = elements->PeakEnergyAt(ColumnOfBindingEnergy(526.0));
    QVERIFY(left && right);
    QCOMPARE(*left, *right);
    const double binding = kSurveyPhotonEnergy - *left - Document().Axis()->work_function;
    QVERIFY2(binding > 527.0 && binding < 535.0, qPrintable(QString::number(binding)));
    // Away from the region: the pointer's own energy, to the column (the
    // survey's 1351 eV stand in some hundred columns).
    const int at_710 = ColumnOfBindingEnergy(710.0);
    const double column_width = (710.0 - 84.0) / std::abs(ColumnOfBindingEnergy(84.0) - at_710);
    const std::optional<double> pointer = elements->PeakEnergyAt(at_710);
    QVERIFY(pointer && std::abs(*pointer - ShownOfBinding(710.0)) <= column_width);

    // The menu row over the region: its rows nearest first, each within
    // 1.5 eV and signed to one decimal. (The line table's O 1s is 543.1 eV,
    // the free atom's; an oxide's near 531 eV comes out as Pd 3p3/2 at 532.3 eV.)
    const QPoint over(ColumnOfBindingEnergy(530.0), 300);
    PlotWin()->ShowPictureMenu(PlotWin()->picture->mapToGlobal(over));
    PlotWin()->findChild<QMenu*>(QStringLiteral("pictureMenu"))->hide();
    PlotAction(QStringLiteral("identifyPeakAction"))->trigger();
    const QStringList rows = PopupRows();
    QVERIFY(!rows.isEmpty());
    QVERIFY2(rows.filter(QStringLiteral("Pd 3p3/2  ")).size() == 1, qPrintable(rows.join(u'|')));
    const QRegularExpression row_form(QStringLiteral("^\\S+ \\S+  ([+-][0-9]\\.[0-9]) eV$"));
    double before = 0.0;
    for (const QString& row : rows) {
      const QRegularExpressionMatch match = row_form.match(row);
      QVERIFY2(match.hasMatch(), qPrintable(row));
      const double distance = std::abs(match.captured(1).toDouble());
      QVERIFY2(distance <= 1.5 && distance >= before, qPrintable(rows.join(u'|')));
      before = distance;
    }
  }

  void identifyWithoutEnergiesLeavesANote() {
    fixture_->Add({fixture_->Spectrum(QStringLiteral("a.dat"))});
    fixture_->Trigger(QStringLiteral("plotAllButton"));
    QTest::mouseMove(PlotWin()->picture, QPoint(300, 300));
    QTest::keyClick(PlotWin()->picture, Qt::Key_I);
    QVERIFY2(Note().startsWith(QStringLiteral("识别峰需要能量坐标")), qPrintable(Note()));
    QVERIFY(PlotWin()->Elements()->Popup() == nullptr);
    // From the "工具" button the menu opens away from the picture: no point to identify.
    PlotWin()->ShowPictureMenu(PlotWin()->mapToGlobal(QPoint(0, 0)));
    PlotWin()->findChild<QMenu*>(QStringLiteral("pictureMenu"))->hide();
    PlotAction(QStringLiteral("identifyPeakAction"))->trigger();
    QVERIFY2(Note().startsWith(QStringLiteral("识别峰：")), qPrintable(Note()));
  }

  void identifiedLineTexts() {
    analysis::LineMatch match;
    match.line.name = "C 1s";
    match.position = 284.2;
    QCOMPARE(IdentifiedLineText(match, 284.8), QStringLiteral("C 1s  +0.6 eV"));
    QCOMPARE(IdentifiedLineText(match, 283.0), QStringLiteral("C 1s  -1.2 eV"));
    QCOMPARE(IdentifiedLineText(match, 284.22), QStringLiteral("C 1s  +0.0 eV"));
    QCOMPARE(IdentifiedLineText(match, 284.17), QStringLiteral("C 1s  +0.0 eV"));  // no "-0.0"
  }
};

QKT_QTEST_SUITE(TestElementWindow);

}  // namespace qkt

#include "element_window_test.moc"
