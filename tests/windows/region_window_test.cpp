// Regions of interest in the plot window: Shift + a left drag over the
// picture makes a region, on its end widens it, inside it moves it;
// "删除区域" removes the one under the menu's point; the band lies behind the
// curves through redraws; the region table lists each region over each curve
// with the numbers of the whole file, copies them tab-separated, saves them
// as the renderer prints them and chooses each region's background.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QUndoStack>

#include "platform/widgets/labeled_edit.h"
#include "platform/widgets/picture_control.h"
#include "plot/analysis/region_table.h"
#include "plot/render/plot_rendering.h"
#include "plot/render/drawing_context.h"
#include "plot/render/region_counts.h"
#include "plot/render/region_display.h"
#include "tests/support/qtest_main.h"
#include "tests/windows/window_fixture.h"
#include "windows/plot/plot_window.h"
#include "windows/plot/region_table_window.h"

namespace qkt {

namespace {

using analysis::BackgroundKind;

PictureControl* Picture() { return PlotWin()->picture; }

// A Shift drag with the left button from `from` to `to` over the picture.
void ShiftDrag(const QPoint& from, const QPoint& to) {
  QTest::mousePress(Picture(), Qt::LeftButton, Qt::ShiftModifier, from);
  QTest::mouseMove(Picture(), (from + to) / 2);
  QTest::mouseMove(Picture(), to);
  QTest::mouseRelease(Picture(), Qt::LeftButton, Qt::ShiftModifier, to);
}

// Counts of a peak at channel 1200 on a sloping background, 3000 channels.
std::vector<std::int32_t> PeakCounts() {
  std::vector<std::int32_t> counts;
  for (int k = 0; k < 3000; ++k) {
    const int d = k - 1200;
    counts.push_back(200 + k / 10 + 30000 * 100 / (100 + d * d) + (k * 7919) % 53);
  }
  return counts;
}

QByteArray SpectrumText(const std::vector<std::int32_t>& counts) {
  QByteArray text = "100 10 -5 4\n";
  for (const std::int32_t count : counts) text += QByteArray::number(count) + '\n';
  return text;
}

// The first channel drawn in column x at zoom 1 (trunc(10 + k / 11.5) >= x), and the last.
std::int64_t FirstChannelOf(int x) { return (static_cast<std::int64_t>(x - 10) * 23 + 1) / 2; }
std::int64_t LastChannelOf(int x) { return FirstChannelOf(x + 1) - 1; }

QRgb PixelAt(int x, int y) { return Picture()->Surface().Bitmap().pixel(x, y); }

// Tab-separated text read as a spreadsheet pastes it: a field that starts
// with a double quote runs to the next quote not doubled ("" inside it stands
// for one), tabs and line ends included; every line ends with a line feed.
QList<QStringList> ReadTabSeparated(const QString& text) {
  QList<QStringList> rows;
  QStringList row;
  QString field;
  qsizetype i = 0;
  while (i < text.size()) {
    if (field.isEmpty() && text[i] == u'"') {
      for (++i; i < text.size(); ++i) {
        if (text[i] != u'"') {
          field += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == u'"') {
          field += u'"';
          ++i;
        } else {
          ++i;
          break;
        }
      }
      continue;
    }
    if (text[i] == u'\t' || text[i] == u'\n') {
      row << field;
      field.clear();
      if (text[i] == u'\n') {
        rows << row;
        row.clear();
      }
    } else {
      field += text[i];
    }
    ++i;
  }
  return rows;
}

}  // namespace

class TestRegionWindow : public test::WindowTest {
  Q_OBJECT

 private slots:
  void init() {
    WindowTest::init();
    counts_ = PeakCounts();
    path_ = fixture_->dir.Write("a_peak.dat", SpectrumText(counts_));
    flat_ = fixture_->Spectrum("flat.dat");
    fixture_->Add({path_, flat_});
    fixture_->Trigger("plotAllButton");
  }

  void columnsAndChannels() {
    // Channel 1150 is the first of column 110, 1253 the last of column 118.
    QCOMPARE(FirstChannelOf(110), 1150);
    QCOMPARE(LastChannelOf(118), 1253);
  }

  // A Shift drag away from every region makes one over the columns dragged
  // across, drawn as a band behind the curves, and opens the table.
  void shiftDragMakesARegion() {
    QVERIFY(test::RegionTable() == nullptr);
    ShiftDrag(QPoint(110, 300), QPoint(118, 320));
    QCOMPARE(test::Document().Regions().size(), std::size_t{1});
    QCOMPARE(test::Document().Regions()[0].channels.from, 1150);
    QCOMPARE(test::Document().Regions()[0].channels.to, 1253);
    QCOMPARE(test::Document().Regions(), (std::vector<RegionOfInterest>{{{1150, 1253}, BackgroundKind::Linear}}));
    // Neither a zoom nor a readout.
    QCOMPARE(test::ViewEdit(2)->text(), QStringLiteral("1.0"));
    QVERIFY(PlotWin()->picture->toolTip().isEmpty());
    QCOMPARE(PixelAt(110, 300), kRegionBandColour.Argb());
    QCOMPARE(PixelAt(118, 300), kRegionBandColour.Argb());
    QCOMPARE(PixelAt(109, 300), colours::kWhite.Argb());
    QCOMPARE(PixelAt(119, 300), colours::kWhite.Argb());
    QVERIFY(test::RegionTable() != nullptr);
    QVERIFY(test::RegionTable()->isVisible());
    QCOMPARE(test::RegionTable()->table->rowCount(), 2);  // one region over two curves
    // A Shift click makes nothing.
    QTest::mouseClick(Picture(), Qt::LeftButton, Qt::ShiftModifier, QPoint(400, 300));
    QCOMPARE(test::Document().Regions().size(), std::size_t{1});
    // Leftward works the same.
    ShiftDrag(QPoint(300, 300), QPoint(290, 300));
    QCOMPARE(test::Document().Regions().back().channels, (analysis::Region{FirstChannelOf(290), LastChannelOf(300)}));
  }

  // On a region's end the drag moves that end; inside it the whole region.
  void shiftDragOnAnEndOrInside_data() {
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<qint64>("first");
    QTest::addColumn<qint64>("last");
    QTest::newRow("right end out") << QPoint(119, 200) << QPoint(140, 200) << qint64{1150}
                                   << qint64{LastChannelOf(140)};
    QTest::newRow("left end out") << QPoint(108, 200) << QPoint(90, 200) << qint64{FirstChannelOf(90)} << qint64{1253};
    QTest::newRow("left end in") << QPoint(110, 200) << QPoint(115, 200) << qint64{FirstChannelOf(115)} << qint64{1253};
    QTest::newRow("past the other end") << QPoint(110, 200) << QPoint(130, 200) << qint64{1253}
                                        << qint64{LastChannelOf(130)};
    // Moved by the channels between the columns: 20 columns are 230 channels.
    QTest::newRow("inside") << QPoint(114, 200) << QPoint(134, 200) << qint64{1150 + 230} << qint64{1253 + 230};
    QTest::newRow("inside, not below channel 0")
        << QPoint(114, 200) << QPoint(0, 200) << qint64{0} << qint64{1253 - 1150};
  }
  void shiftDragOnAnEndOrInside() {
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(qint64, first);
    QFETCH(qint64, last);
    test::Document().SetRegions({{{1150, 1253}, BackgroundKind::Shirley}});
    ShiftDrag(from, to);
    QCOMPARE(test::Document().Regions(), (std::vector<RegionOfInterest>{{{first, last}, BackgroundKind::Shirley}}));
  }

  // "删除区域" removes the region under the point the menu opened at, and the band goes.
  void deleteRegionFromThePictureMenu() {
    const QImage plain = fixture_->Picture().copy();
    test::Document().SetRegions({{{1150, 1253}, BackgroundKind::Linear}, {{2000, 2100}, BackgroundKind::Linear}});
    QCOMPARE(PixelAt(114, 300), kRegionBandColour.Argb());
    PlotWin()->ShowPictureMenu(Picture()->mapToGlobal(QPoint(400, 300)));
    QVERIFY(!test::PlotAction("deleteRegionAction")->isEnabled());  // no region there
    test::PlotControl<QMenu>("pictureMenu")->hide();
    PlotWin()->ShowPictureMenu(Picture()->mapToGlobal(QPoint(114, 300)));
    QVERIFY(test::PlotAction("deleteRegionAction")->isEnabled());
    test::PlotControl<QMenu>("pictureMenu")->hide();
    test::PlotAction("deleteRegionAction")->trigger();
    QCOMPARE(test::Document().Regions(), (std::vector<RegionOfInterest>{{{2000, 2100}, BackgroundKind::Linear}}));
    QCOMPARE(PixelAt(114, 300), colours::kWhite.Argb());
    test::Document().SetRegions({});
    QCOMPARE(fixture_->Picture(), plain);  // no region: the picture as it was
  }

  // Redraws (F5, a view gesture) draw the band again.
  void theBandSurvivesRedraws() {
    ShiftDrag(QPoint(110, 300), QPoint(118, 300));
    test::PlotAction("redrawAction")->trigger();
    QCOMPARE(PixelAt(114, 300), kRegionBandColour.Argb());
    test::ViewEdit(2)->setText(QStringLiteral("2"));
    test::PlotAction("redrawAction")->trigger();
    // At zoom 2 channel 1150 lies in column 210.
    QCOMPARE(PixelAt(210, 300), kRegionBandColour.Argb());
    QCOMPARE(PixelAt(114, 300), colours::kWhite.Argb());
  }

  // The table: region order, then plot order; the numbers of the whole file;
  // Ctrl+C copies it tab-separated, energies too when the axis is calibrated.
  void tableCopiesTabSeparatedText() {
    test::Document().SetRegions({{{1150, 1253}, BackgroundKind::Linear}, {{2000, 2100}, BackgroundKind::Linear}});
    test::PlotAction("regionTableAction")->trigger();
    RegionTableWindow* window = test::RegionTable();
    QVERIFY(window != nullptr && window->isVisible());
    QCOMPARE(window->parentWidget(), static_cast<QWidget*>(PlotWin()));
    QVERIFY(window->windowFlags().testFlag(Qt::Tool));
    QApplication::clipboard()->clear();
    window->table->setFocus();
    QTest::keyClick(window->table, Qt::Key_C, Qt::ControlModifier);
    const QStringList lines = QApplication::clipboard()->text().split(u'\n');
    QCOMPARE(lines.size(), 6);  // the columns, four rows and the last line's end
    QCOMPARE(lines[0], QString::fromStdString(analysis::RegionTableHeader()).replace(u',', u'\t'));
    const std::vector<std::int32_t> flat(300, 1400);
    const auto row = [](const QString& file, const std::vector<std::int32_t>& counts, analysis::Region region) {
      QStringList fields;
      for (const std::string& field : analysis::RegionTableFields(
               file.toStdString(), analysis::AnalyseRegion({counts, 0}, region, BackgroundKind::Linear))) {
        fields << QString::fromStdString(field);
      }
      return fields.join(u'\t');
    };
    QCOMPARE(lines[1], row(path_, counts_, {1150, 1253}));
    QCOMPARE(lines[2], row(flat_, flat, {1150, 1253}));
    QCOMPARE(lines[3], row(path_, counts_, {2000, 2100}));
    QCOMPARE(lines[4], row(flat_, flat, {2000, 2100}));
    QVERIFY(lines[1].endsWith(QStringLiteral("\tlinear\tok")));
    QVERIFY(lines[2].contains(QStringLiteral("\t\t")));  // the flat file ends before the region: empty fields
    // The table shows the file's name, its path in the tooltip; the copied text keeps the path.
    QCOMPARE(window->table->item(0, 0)->text(), QStringLiteral("a_peak.dat"));
    QCOMPARE(window->table->item(0, 0)->toolTip(), QDir::toNativeSeparators(path_));
    QCOMPARE(window->table->item(0, 3)->text(), lines[1].split(u'\t')[3]);

    Calibration calibration;
    calibration.A = 100.0;
    calibration.B = 0.5;
    test::Document().SetCalibration(calibration);
    const QStringList calibrated = window->CopyText().split(u'\n');
    QVERIFY(calibrated[0].startsWith(QStringLiteral("file\tfrom\tto\tfrom_energy\tto_energy\tgross\t")));
    QVERIFY(calibrated[1].startsWith(path_ + QStringLiteral("\t1150\t1253\t675\t726.5\t")));
    QCOMPARE(window->table->columnCount(), static_cast<int>(RegionDisplayColumns(true).size()));
  }

  // A path holding a tab, a line break or a double quote stays one field of
  // one row: quoted, its quotes doubled, as spreadsheets read tab-separated text.
  void copiedPathsWithTabsLineBreaksAndQuotes() {
    const QStringList odd = {fixture_->Spectrum(QStringLiteral("tab\there.dat")),
                             fixture_->Spectrum(QStringLiteral("two\nlines.dat")),
                             fixture_->Spectrum(QStringLiteral("say \"cheese\".dat"))};
    fixture_->Add(odd);
    fixture_->Trigger("plotAllButton");
    test::Document().SetRegions({{{10, 20}, BackgroundKind::Linear}});
    test::PlotAction("regionTableAction")->trigger();
    RegionTableWindow* window = test::RegionTable();
    QApplication::clipboard()->clear();
    window->table->setFocus();
    QTest::keyClick(window->table, Qt::Key_C, Qt::ControlModifier);
    const QString text = QApplication::clipboard()->text();
    const QString folder = fixture_->dir.Root() + u'/';
    QVERIFY(text.contains(QStringLiteral("\n\"") + folder + QStringLiteral("tab\there.dat\"\t")));
    QVERIFY(text.contains(QStringLiteral("\n\"") + folder + QStringLiteral("say \"\"cheese\"\".dat\"\t")));

    // Read back as a spreadsheet reads it: the heading and five rows of equal width, the paths whole.
    const QList<QStringList> rows = ReadTabSeparated(text);
    QCOMPARE(rows.size(), 6);
    for (const QStringList& row : rows) QCOMPARE(row.size(), rows[0].size());
    QCOMPARE(rows[0][0], QStringLiteral("file"));
    QStringList files;
    for (qsizetype r = 1; r < rows.size(); ++r) files << rows[r][0];
    QStringList expected = QStringList{path_, flat_} + odd;
    files.sort();  // as the list orders them
    expected.sort();
    QCOMPARE(files, expected);
    // The four flat curves give the same numbers, whatever their names.
    QStringList flat_fields;
    for (qsizetype r = 1; r < rows.size(); ++r) {
      if (rows[r][0] == path_) continue;
      if (flat_fields.isEmpty()) flat_fields = rows[r].mid(1);
      QCOMPARE(rows[r].mid(1), flat_fields);
    }
  }

  // The buttons choose the background of the selected rows' regions; the table names it.
  void backgroundChosenPerRegion() {
    test::Document().SetRegions({{{1150, 1253}, BackgroundKind::Linear}, {{2000, 2100}, BackgroundKind::Linear}});
    test::PlotAction("regionTableAction")->trigger();
    RegionTableWindow* window = test::RegionTable();
    const std::int64_t analysed = test::Drawing().RegionCounts.CurvesAnalysed();
    window->table->selectRow(1);  // the first region over the second curve
    QTest::mouseClick(window->shirleyButton, Qt::LeftButton);
    QCOMPARE(test::Document().Regions()[0].background, BackgroundKind::Shirley);
    QCOMPARE(test::Document().Regions()[1].background, BackgroundKind::Linear);
    const int kind = window->table->columnCount() - 2;
    QCOMPARE(window->table->item(0, kind)->text(), QStringLiteral("shirley"));
    QCOMPARE(window->table->item(1, kind)->text(), QStringLiteral("shirley"));
    QCOMPARE(window->table->item(2, kind)->text(), QStringLiteral("linear"));
    QVERIFY(test::Drawing().RegionCounts.CurvesAnalysed() > analysed);  // analysed again, without a redraw
    window->table->selectRow(0);
    QTest::mouseClick(window->linearButton, Qt::LeftButton);
    QCOMPARE(test::Document().Regions()[0].background, BackgroundKind::Linear);
  }

  // Each edit of the regions by the user is one step of the document's undo
  // stack: a region made (a whole drag is one step), moved, deleted, its
  // background chosen. "撤销" and "重做" (the picture menu, Ctrl+Z and
  // Ctrl+Shift+Z with the pointer over the picture) take them back and
  // again, and the band and the table follow each step.
  void regionEditsAreUndoneAndRedone() {
    const QImage plain = fixture_->Picture().copy();
    QUndoStack& undo = test::Document().UndoStack();
    QVERIFY(!test::PlotAction("undoAction")->isEnabled());
    ShiftDrag(QPoint(110, 300), QPoint(118, 320));
    const std::vector<RegionOfInterest> made{{{1150, 1253}, BackgroundKind::Linear}};
    QCOMPARE(test::Document().Regions(), made);
    QCOMPARE(undo.count(), 1);
    QVERIFY(test::PlotAction("undoAction")->isEnabled());
    // Moved by 20 columns, 230 channels, in one drag of several moves: one step.
    QTest::mousePress(Picture(), Qt::LeftButton, Qt::ShiftModifier, QPoint(114, 200));
    for (int x = 116; x <= 134; x += 2) QTest::mouseMove(Picture(), QPoint(x, 200));
    QTest::mouseRelease(Picture(), Qt::LeftButton, Qt::ShiftModifier, QPoint(134, 200));
    const std::vector<RegionOfInterest> moved{{{1380, 1483}, BackgroundKind::Linear}};
    QCOMPARE(test::Document().Regions(), moved);
    QCOMPARE(undo.count(), 2);
    QCOMPARE(PixelAt(134, 300), kRegionBandColour.Argb());
    QCOMPARE(PixelAt(114, 300), colours::kWhite.Argb());
    PlotWin()->ShowPictureMenu(Picture()->mapToGlobal(QPoint(134, 300)));
    test::PlotControl<QMenu>("pictureMenu")->hide();
    test::PlotAction("deleteRegionAction")->trigger();
    QVERIFY(test::Document().Regions().empty());
    QCOMPARE(fixture_->Picture(), plain);
    QCOMPARE(test::RegionTable()->table->rowCount(), 0);

    test::PlotAction("undoAction")->trigger();  // the delete
    QCOMPARE(test::Document().Regions(), moved);
    QCOMPARE(PixelAt(134, 300), kRegionBandColour.Argb());
    QCOMPARE(test::RegionTable()->table->rowCount(), 2);
    // The keys with the pointer over the picture, whichever control has the focus.
    PlotWin()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(PlotWin()));
    test::PlotControl<QPushButton>("plotAllButton")->setFocus();
    QTest::mouseMove(Picture(), QPoint(400, 400));
    QTest::keyClick(test::PlotControl<QPushButton>("plotAllButton"), Qt::Key_Z, Qt::ControlModifier);  // the move
    QCOMPARE(test::Document().Regions(), made);
    QCOMPARE(PixelAt(114, 300), kRegionBandColour.Argb());
    QCOMPARE(PixelAt(134, 300), colours::kWhite.Argb());
    test::PlotAction("undoAction")->trigger();  // the region made
    QVERIFY(test::Document().Regions().empty());
    QCOMPARE(fixture_->Picture(), plain);
    QVERIFY(!test::PlotAction("undoAction")->isEnabled());
    QTest::keyClick(test::PlotControl<QPushButton>("plotAllButton"), Qt::Key_Z,
                    Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(test::Document().Regions(), made);
    test::PlotAction("redoAction")->trigger();
    QCOMPARE(test::Document().Regions(), moved);
    QCOMPARE(test::RegionTable()->table->rowCount(), 2);
    QCOMPARE(PixelAt(134, 300), kRegionBandColour.Argb());

    // The background chosen in the table is a step too; it leaves the counts and the picture.
    const QImage banded = fixture_->Picture().copy();
    test::PlotAction("regionTableAction")->trigger();
    // Selected as such: selectRow would read the modifiers the keys above left.
    QTableWidget* table = test::RegionTable()->table;
    table->selectionModel()->select(table->model()->index(0, 0),
                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QTest::mouseClick(test::RegionTable()->shirleyButton, Qt::LeftButton);
    QCOMPARE(test::Document().Regions()[0].background, BackgroundKind::Shirley);
    test::PlotAction("undoAction")->trigger();
    QCOMPARE(test::Document().Regions(), moved);
    QCOMPARE(fixture_->Picture(), banded);
    QCOMPARE(test::RegionTable()->table->item(0, test::RegionTable()->table->columnCount() - 2)->text(),
             QStringLiteral("linear"));
  }

  // An edit's own Ctrl+Z stays the edit's, with the pointer over the picture
  // too: its key filter lets no control character through, so it leaves the
  // edit's text, and the document's regions stay as they are.
  void anEditKeepsItsOwnUndo() {
    ShiftDrag(QPoint(110, 300), QPoint(118, 320));
    PlotWin()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(PlotWin()));
    LabeledEdit* edit = test::ViewEdit(2);
    edit->setFocus();
    QTest::mouseMove(Picture(), QPoint(400, 400));
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("25"));
    QCOMPARE(edit->text(), QStringLiteral("25"));
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(edit->text(), QStringLiteral("25"));
    QCOMPARE(test::Document().Regions().size(), std::size_t{1});
    QCOMPARE(test::Document().UndoStack().count(), 1);
    QCOMPARE(test::Document().UndoStack().index(), 1);
  }

  // Where the net counts change sign and put their mean outside the region,
  // the table's centroid says so, the CSV field stays empty. Ends of 0: net
  // = counts, N = 1, Σ i·net = 306, far beyond channels 0..9.
  void aCentroidOutsideTheRegionIsANote() {
    const QString mixed =
        fixture_->dir.Write("mixed.dat", SpectrumText({0, 0, 0, -100, 0, 0, 101, 0, 0, 0, 5, 5, 5, 5}));
    fixture_->Trigger("clearListButton");
    fixture_->Add({mixed});
    fixture_->Trigger("plotAllButton");
    test::Document().SetRegions({{{0, 9}, BackgroundKind::Linear}});
    test::PlotAction("regionTableAction")->trigger();
    QTableWidget* table = test::RegionTable()->table;
    QCOMPARE(table->rowCount(), 1);
    const int centroid = static_cast<int>(RegionDisplayColumns(false).indexOf(QStringLiteral("centroid")));
    QCOMPARE(table->item(0, centroid)->text(), kCentroidOutsideNote);
    QVERIFY(!table->item(0, centroid)->toolTip().isEmpty());
    const int net = static_cast<int>(RegionDisplayColumns(false).indexOf(QStringLiteral("net")));
    QCOMPARE(table->item(0, net)->text(), QStringLiteral("1.0 ± 1.0"));  // N = 1 with its Poisson error
    const QString csv = fixture_->dir.Path("mixed.csv");
    fixture_->fakes.dialogs.save_answers.push_back(csv);
    test::RegionTable()->saveButton->click();
    QVERIFY(test::ReadAll(csv).contains(",1,0,1,1,,,"));  // gross, background, net, error, then no centroid
  }

  // A failed Shirley background says why in its cell: no peak above the
  // step (background, net and centroid empty), or an iteration that never
  // settled (its last background, marked). The copied text and the CSV keep
  // their fields as they are.
  void aFailedShirleyBackgroundIsANote() {
    const QString steps = fixture_->dir.Write(
        "steps.dat", SpectrumText({10, 10, 10, 2, 2, 2, 2, 10, 10, 10, 11, 9, 2, 2, 2, 5, 5, 5, 9, 5, 5, 5}));
    fixture_->Trigger("clearListButton");
    fixture_->Add({steps});
    fixture_->Trigger("plotAllButton");
    test::Document().SetRegions(
        {{{0, 6}, BackgroundKind::Shirley}, {{7, 14}, BackgroundKind::Shirley}, {{15, 21}, BackgroundKind::Shirley}});
    test::PlotAction("regionTableAction")->trigger();
    QTableWidget* table = test::RegionTable()->table;
    QCOMPARE(table->rowCount(), 3);
    const QStringList columns = RegionDisplayColumns(false);
    const int background = static_cast<int>(columns.indexOf(QStringLiteral("background")));
    const int net = static_cast<int>(columns.indexOf(QStringLiteral("net")));
    const int centroid = static_cast<int>(columns.indexOf(QStringLiteral("centroid")));
    QCOMPARE(table->item(0, background)->text(), kShirleyNoPeakNote);
    QVERIFY(!table->item(0, background)->toolTip().isEmpty());
    QCOMPARE(table->item(0, net)->text(), QString());
    QCOMPARE(table->item(0, centroid)->text(), QString());

    const std::vector<RegionRow> rows = test::Drawing().RegionCounts.Rows(test::Document().Regions());
    QCOMPARE(rows[1].analysis.shirley_failure, analysis::ShirleyFailure::NoConvergence);
    const QString last = QString::fromStdString(analysis::FormatNumber(*rows[1].analysis.background));
    QCOMPARE(table->item(1, background)->text(), QString::fromUtf8(kShirleyNoConvergenceNote).arg(last));
    QVERIFY(table->item(1, background)->toolTip().contains(QString::number(analysis::kShirleyIterations)));
    QVERIFY(!table->item(1, net)->text().isEmpty());

    // A flat level under a peak converges: its background is a plain number, without a tooltip.
    QCOMPARE(table->item(2, background)->text(), QStringLiteral("35"));
    QVERIFY(table->item(2, background)->toolTip().isEmpty());

    const QString copied = test::RegionTable()->CopyText();
    QVERIFY(!copied.contains(QString::fromUtf8(kShirleyNoPeakNote)));
    QVERIFY(copied.contains(u'\t' + last + u'\t'));
    const QString csv = fixture_->dir.Path("steps.csv");
    fixture_->fakes.dialogs.save_answers.push_back(csv);
    test::RegionTable()->saveButton->click();
    QCOMPARE(test::ReadAll(csv), RegionCsvText(rows, std::nullopt));
  }

  // "存为CSV" writes what the renderer prints, lines ended in CR LF.
  void tableSavesAsCsv() {
    test::Document().SetRegions({{{1150, 1253}, BackgroundKind::Linear}});
    test::PlotAction("regionTableAction")->trigger();
    const QString csv = fixture_->dir.Path("regions.csv");
    fixture_->fakes.dialogs.save_answers.push_back(csv);
    QTest::mouseClick(test::RegionTable()->saveButton, Qt::LeftButton);
    QCOMPARE(fixture_->fakes.dialogs.save_requests.back().remembered_folder, kExportFolder);
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const std::vector<std::int32_t> flat(300, 1400);
    const std::string expected =
        analysis::RegionTableHeader() + "\r\n" +
        analysis::RegionTableRow(path_.toStdString(),
                                 analysis::AnalyseRegion({counts_, 0}, {1150, 1253}, BackgroundKind::Linear)) +
        "\r\n" +
        analysis::RegionTableRow(flat_.toStdString(),
                                 analysis::AnalyseRegion({flat, 0}, {1150, 1253}, BackgroundKind::Linear)) +
        "\r\n";
    QCOMPARE(file.readAll().toStdString(), expected);
    file.close();

    // Calibrated, the energies of the region's ends follow its channels, as the table shows them.
    test::Document().SetCalibration(Calibration{100.0, 0.5, 0.0});
    fixture_->fakes.dialogs.save_answers.push_back(csv);
    QTest::mouseClick(test::RegionTable()->saveButton, Qt::LeftButton);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    QVERIFY(lines[0].startsWith("file,from,to,from_energy,to_energy,gross,background,"));
    QCOMPARE(lines[0].count(','), qsizetype{20});
    QVERIFY(lines[1].startsWith((path_ + QStringLiteral(",1150,1253,675,726.5,")).toUtf8()));
    QCOMPARE(lines[1].count(','), qsizetype{20});
    QCOMPARE(lines.size(), qsizetype{4});  // two rows, each line ended
  }

 private:
  std::vector<std::int32_t> counts_;
  QString path_, flat_;
};

QKT_QTEST_SUITE(TestRegionWindow);

}  // namespace qkt

#include "region_window_test.moc"
