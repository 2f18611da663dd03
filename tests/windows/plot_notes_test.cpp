// What the windows say without a message box: a note in the plot window's
// status line for a file that is not there when plotted or drawn again, and
// for one the desktop has no program to open ("查数"); the file list's grey
// rows for files that no longer exist; and the status line read again, with
// the pointer still, once a plot command or a live update has drawn.
#include <QFile>
#include <QLabel>
#include <QTimer>
#include <QTreeWidget>

#include "platform/widgets/bit_button.h"
#include "platform/widgets/labeled_edit.h"
#include "platform/widgets/picture_control.h"
#include "plot/live/live_view.h"
#include "tests/support/qtest_main.h"
#include "tests/windows/window_fixture.h"
#include "windows/plot/plot_window.h"

namespace qkt {

using test::CountColour;

namespace {

QString Note() { return test::PlotControl<QLabel>("statusRight")->text(); }

// The listed file's colour as the list paints it: its own (none set) or grey.
bool ListedGrey(int row) {
  const QVariant colour = test::Fixture().Item(row)->data(0, Qt::ForegroundRole);
  if (!colour.isValid()) return false;
  return colour.value<QBrush>().color() == QColor(128, 128, 128);
}

// The darkest grey level (the smallest of the three channels) of the text
// painted in a row of the list, as the screen shows it.
int DarkestInk(int row) {
  QTreeWidget* list = ListWindow()->fileList;
  const QRect rect = list->visualItemRect(test::Fixture().Item(row));
  const QImage shown = list->viewport()->grab(rect).toImage().convertToFormat(QImage::Format_RGB32);
  int darkest = 255;
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x) {
      const QColor c = shown.pixelColor(x, y);
      darkest = std::min({darkest, c.red(), c.green(), c.blue()});
    }
  }
  return darkest;
}

// The list window made active again after another window was.
void ActivateListWindow() {
  PlotWin()->show();
  PlotWin()->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(PlotWin()));
  ListWindow()->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(ListWindow()));
}

}  // namespace

class TestPlotNotes : public test::WindowTest {
  Q_OBJECT

 private slots:
  // Every way of plotting a file that is not there leaves the same note,
  // with no message box, and the files that are there are drawn as before.
  void aMissingFileLeavesANote_data() {
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<bool>("select_missing");
    QTest::newRow("全绘") << "plotAllButton" << false;
    QTest::newRow("全体绘图") << "plot.plotAllButton" << false;
    QTest::newRow("Enter") << "Return" << false;
    QTest::newRow("分绘") << "plotSelectedButton" << true;
    QTest::newRow("部分绘图") << "plot.plotSelectedButton" << true;
    QTest::newRow("加绘") << "addToPlotButton" << true;
  }
  void aMissingFileLeavesANote() {
    QFETCH(QString, trigger);
    QFETCH(bool, select_missing);
    const QString gone = fixture_->Missing("b.dat");
    fixture_->Add({fixture_->Spectrum("a.dat"), gone});
    fixture_->Select(select_missing ? QList<int>{0, 1} : QList<int>{});
    QCOMPARE(Note(), QString());
    fixture_->Trigger(trigger);
    QCOMPARE(Note(), QStringLiteral("文件不存在：") + gone);
    QVERIFY(test::PlotControl<QTimer>("noteTimer")->isActive());
    QVERIFY(fixture_->fakes.desktop.messages.empty());
    QCOMPARE(ListWindow()->PlotCount, 2);
    QCOMPARE(CountColour(fixture_->Picture(), colours::kGreen, QRect(11, 615, 25, 1)), 25);
  }

  // F5 draws the picture's files again: one deleted since it was plotted says so.
  void aFileGoneBeforeARedrawLeavesANote_data() {
    QTest::addColumn<QString>("trigger");
    QTest::newRow("F5 in the list") << "F5";
    QTest::newRow("重绘 in the picture menu") << "menu";
  }
  void aFileGoneBeforeARedrawLeavesANote() {
    QFETCH(QString, trigger);
    const QString b = fixture_->Spectrum("b.dat", 2800);
    fixture_->Add({fixture_->Spectrum("a.dat"), b});
    fixture_->Trigger("plotAllButton");
    QCOMPARE(Note(), QString());
    QVERIFY(QFile::remove(b));
    if (trigger == "menu") {
      test::PlotAction("redrawAction")->trigger();
    } else {
      fixture_->Trigger(trigger);
    }
    QCOMPARE(Note(), QStringLiteral("文件不存在：") + b);
    QVERIFY(fixture_->fakes.desktop.messages.empty());
    QCOMPARE(CountColour(fixture_->Picture(), colours::kGreen, QRect(11, 615, 25, 1)), 25);
    QCOMPARE(CountColour(fixture_->Picture(), colours::kOlive, QRect(0, 0, 913, 645)), 0);
  }

  // "查数" hands the file over and returns; the desktop's later answer that it
  // has no program for the file (or that the file was gone) becomes a note.
  void viewDataWithoutAProgramLeavesANote_data() {
    QTest::addColumn<int>("failure");  // an OpenFailure, or -1 for none
    QTest::addColumn<QString>("note");
    QTest::newRow("opened") << -1 << QString();
    QTest::newRow("no program") << int(OpenFailure::NoProgram) << QStringLiteral("没有打开此文件的程序：");
    QTest::newRow("gone meanwhile") << int(OpenFailure::Missing) << QStringLiteral("文件不存在：");
  }
  void viewDataWithoutAProgramLeavesANote() {
    QFETCH(int, failure);
    QFETCH(QString, note);
    const QString a = fixture_->Spectrum("a.dat");
    fixture_->Add({a});
    fixture_->Select({0});
    if (failure >= 0) fixture_->fakes.desktop.open_failure = OpenFailure(failure);
    PlotWin();  // the window whose status line shows the note
    fixture_->Trigger("viewDataButton");
    QCOMPARE(fixture_->fakes.desktop.opened, QStringList{a});
    QCOMPARE(Note(), QString());  // the answer comes later, through the event loop
    if (note.isEmpty()) {
      QCoreApplication::processEvents();
      QCOMPARE(Note(), QString());
    } else {
      QTRY_COMPARE(Note(), note + a);
    }
    QVERIFY(fixture_->fakes.desktop.messages.empty());
  }

  // Listed files that are not there show grey: once a plot command has
  // looked at them, and when the list window is active again (as when the
  // open-file dialog closes).
  void missingFilesAreListedGrey() {
    ListWindow()->show();
    QVERIFY(QTest::qWaitForWindowExposed(ListWindow()));
    const QString a = fixture_->Spectrum("a.dat");
    const QString b = fixture_->Missing("b.dat");
    fixture_->Add({a, b});
    ActivateListWindow();
    ListWindow()->fileList->clearSelection();
    QVERIFY(!ListedGrey(0));
    QVERIFY(ListedGrey(1));
    // As painted: the present file's text reaches black, the missing one's stays grey.
    QVERIFY(DarkestInk(0) < 64);
    QCOMPARE(DarkestInk(1), 128);

    QVERIFY(QFile::remove(a));
    fixture_->Spectrum("b.dat");
    QVERIFY(!ListedGrey(0));  // nothing looked yet
    fixture_->Trigger("plotAllButton");
    QVERIFY(ListedGrey(0));
    QVERIFY(!ListedGrey(1));

    // Plot-selected looks at the rows it plots.
    fixture_->Spectrum("a.dat");
    QVERIFY(QFile::remove(b));
    fixture_->Select({0});
    fixture_->Trigger("plotSelectedButton");
    QVERIFY(!ListedGrey(0));
    QVERIFY(!ListedGrey(1));

    // Coming back to the list window looks at every row.
    ActivateListWindow();
    QVERIFY(!ListedGrey(0));
    QVERIFY(ListedGrey(1));
  }

  // With the pointer still over the picture, the status line reads the new
  // picture once a plot command has drawn it, and once a live update has.
  void statusLineAfterAPlotCommandAndALiveUpdate() {
    const QString a = fixture_->Spectrum("a.dat");
    fixture_->Add({a});
    PlotWin()->show();
    QVERIFY(QTest::qWaitForWindowExposed(PlotWin()));
    QTest::mouseMove(PlotWin()->picture, QPoint(300, 300));
    QTest::mouseMove(PlotWin()->picture, QPoint(20, 615));
    QCOMPARE(test::PlotControl<QLabel>("statusLine")->text(), QString());  // nothing drawn yet
    const QString on_the_line = QStringLiteral("能量：115  电子数：1400  文件：a.dat  计数：1400");

    fixture_->Trigger("plot.plotAllButton");
    QTRY_COMPARE(test::PlotControl<QLabel>("statusLine")->text(), on_the_line);
    // "部分绘图" with a new Y zoom: the flat line leaves the still pointer.
    test::PlotControl<LabeledEdit>("yZoomEdit")->setText("2");
    fixture_->Select({0});
    fixture_->Trigger("plot.plotSelectedButton");
    QTRY_COMPARE(test::PlotControl<QLabel>("statusLine")->text(), QStringLiteral("能量：115  电子数：700"));
    fixture_->Trigger("plot.clearPlotButton");
    QTRY_COMPARE(test::PlotControl<QLabel>("statusLine")->text(), QString());
    test::PlotControl<LabeledEdit>("yZoomEdit")->setText("1.0");
    fixture_->Trigger("plot.plotAllButton");
    QTRY_COMPARE(test::PlotControl<QLabel>("statusLine")->text(), on_the_line);

    // Live view: the file is written anew at 700 counts, the update draws it
    // away from the pointer.
    QTest::mouseClick(test::PlotControl<QPushButton>("liveViewButton"), Qt::LeftButton);
    QVERIFY(PlotWin()->live.IsOn());
    fixture_->dir.Write("a.dat", QByteArray("100 10 -5 4\n") + QByteArray("700\n").repeated(300));
    PlotWin()->live.FileChanged(a);
    PlotWin()->live.UpdateNow();
    QCOMPARE(test::PlotControl<QLabel>("statusLine")->text(), QStringLiteral("能量：115  电子数：1400"));
  }
};

QKT_QTEST_SUITE(TestPlotNotes);

}  // namespace qkt

#include "plot_notes_test.moc"
