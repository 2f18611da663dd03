// Redraw and live view in the real windows: the "实时" button, F5 and
// Shift+F5 in both windows whatever control has the focus, live updates
// when the picture's files change (through the real watcher, waited for as
// events, and through live view's own expiry called directly), and live
// view switched off at start and by clearing the picture; live view's part
// of the status line, with the counting rate on a clock the test moves.
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include "platform/plot_surface.h"
#include "platform/widgets/bit_button.h"
#include "platform/widgets/labeled_edit.h"
#include "platform/widgets/picture_control.h"
#include "plot/axes/axis_mapping.h"
#include "plot/axes/view_fit.h"
#include "plot/render/plot_rendering.h"
#include "plot/render/drawing_context.h"
#include "tests/support/canvas.h"
#include "tests/support/fake_desktop.h"
#include "tests/support/qtest_main.h"
#include "tests/windows/window_fixture.h"
#include "windows/file_list/file_list_window.h"
#include "windows/plot/plot_window.h"

namespace qkt {

namespace {

// What plot-all over `paths` draws on a picture of the plot window's size
// with the view parameters in force: a fresh picture of the same files, on a
// session of its own that goes on from the windows' header line.
QImage FreshPicture(const QStringList& paths) {
  test::FakeDesktop quiet;
  PlotDocument session_document;
  DrawingContext session(session_document, quiet);
  session.HeaderLine = test::Drawing().HeaderLine;
  const TViewParameters view = test::Document().View();
  test::Canvas canvas(PlotWin()->picture->size());
  ClearSurface(session, canvas.surface);
  PlotFrame(session, canvas.surface, view);
  for (int n = 0; n < paths.size(); ++n) {
    if (FileExists(paths[n])) PlotFile(session, canvas.surface, view, paths[n], n);
  }
  return canvas.surface.Bitmap().copy();
}

void Append(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::Append));
  QCOMPARE(file.write(bytes), bytes.size());
}

// Activates `window` and gives `focus` the focus, so that its keys go where a user's would.
void FocusIn(QWidget* window, QWidget* focus) {
  window->show();
  window->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window));
  focus->setFocus();
  QTRY_COMPARE(QApplication::focusWidget(), focus);
}

}  // namespace

class TestLiveView : public test::WindowTest {
  Q_OBJECT

  // The clock of the status's counting rate, where a test sets one.
  Milliseconds now_{100000};

 private slots:

  void liveViewButtonAtTheRightEndOfThePanelAndOffAtStart() {
    BitButton* button = PlotWin()->findChild<BitButton*>(QStringLiteral("liveViewButton"));
    QVERIFY(button != nullptr);
    QCOMPARE(button->parentWidget(), static_cast<QWidget*>(test::PlotControl<QFrame>("panel")));
    QCOMPARE(button->geometry(), QRect(822, 1, 75, 22));
    QVERIFY(button->x() > test::PlotControl<QPushButton>("clearPlotButton")->geometry().right());
    QVERIFY(button->geometry().right() < PlotWin()->minimumWidth() - 2);  // whole, inside the panel's frame
    QCOMPARE(button->text(), QStringLiteral("实时"));
    QCOMPARE(button->palette().color(QPalette::ButtonText), QColor(0, 128, 0));
    QVERIFY(button->isCheckable());
    QVERIFY(button->toolTip().contains(QStringLiteral("Shift+F5")));
    QVERIFY(!button->isChecked());
    QVERIFY(!PlotWin()->live.IsOn());
  }

  void redrawKeyInEitherWindow_data() {
    QTest::addColumn<bool>("in_plot_window");
    QTest::newRow("plot window, focus in X右移") << true;
    QTest::newRow("file list window, focus in the list") << false;
  }
  void redrawKeyInEitherWindow() {
    QFETCH(bool, in_plot_window);
    const QStringList paths = {fixture_->Spectrum("a.dat", 1400), fixture_->Spectrum("b.dat", 4200)};
    fixture_->Add(paths);
    fixture_->Trigger("plotAllButton");
    const QImage plotted = fixture_->Picture();
    test::ViewEdit(1)->setText(QStringLiteral("50"));
    test::ViewEdit(3)->setText(QStringLiteral("-30"));
    const int plot_count = ListWindow()->PlotCount;
    if (in_plot_window) {
      FocusIn(PlotWin(), test::ViewEdit(1));
    } else {
      FocusIn(ListWindow(), ListWindow()->fileList);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    QCOMPARE(test::ViewEdit(1)->text(), QStringLiteral("50"));  // nothing typed
    QVERIFY(fixture_->Picture() != plotted);
    QCOMPARE(fixture_->Picture(), FreshPicture(paths));
    QCOMPARE(PlotWin()->ReadoutScale().XShift, 50);
    QCOMPARE(ListWindow()->PlotCount, plot_count);
    QVERIFY(fixture_->fakes.desktop.messages.empty());
  }

  void redrawReportsAnEditThatDoesNotConvert() {
    fixture_->Add({fixture_->Spectrum("a.dat")});
    fixture_->Trigger("plotAllButton");
    const QImage plotted = fixture_->Picture();
    test::ViewEdit(2)->setText(QStringLiteral("1..5"));
    FocusIn(PlotWin(), test::ViewEdit(2));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    QCOMPARE(fixture_->fakes.desktop.messages.size(), std::size_t{1});
    QCOMPARE(fixture_->fakes.desktop.messages[0].text, QStringLiteral("'1..5' is not a valid floating point value."));
    QCOMPARE(fixture_->Picture(), plotted);
  }

  void liveViewKeysAndButton() {
    fixture_->Add({fixture_->Spectrum("a.dat")});
    fixture_->Trigger("plotAllButton");
    QPushButton* button = test::PlotControl<QPushButton>("liveViewButton");
    FocusIn(PlotWin(), test::ViewEdit(3));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5, Qt::ShiftModifier);
    QVERIFY(PlotWin()->live.IsOn());
    QVERIFY(button->isChecked());
    FocusIn(ListWindow(), ListWindow()->fileList);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5, Qt::ShiftModifier);
    QVERIFY(!PlotWin()->live.IsOn());
    QVERIFY(!button->isChecked());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5, Qt::ShiftModifier);
    QVERIFY(PlotWin()->live.IsOn());
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!PlotWin()->live.IsOn());
    QVERIFY(!button->isChecked());
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(PlotWin()->live.IsOn());
    QVERIFY(button->isChecked());
    QCOMPARE(PlotWin()->live.WatchedFiles(), QStringList{fixture_->dir.Path("a.dat")});
  }

  void switchingOnFailsOnAnEditThatDoesNotConvert() {
    fixture_->Add({fixture_->Spectrum("a.dat")});
    fixture_->Trigger("plotAllButton");
    test::ViewEdit(1)->setText(QStringLiteral("+"));
    QTest::mouseClick(test::PlotControl<QPushButton>("liveViewButton"), Qt::LeftButton);
    QCOMPARE(fixture_->fakes.desktop.messages.size(), std::size_t{1});
    QVERIFY(!PlotWin()->live.IsOn());
    QVERIFY(!test::PlotControl<QPushButton>("liveViewButton")->isChecked());
  }

  void theLastFileGrowsAndThePictureFollows() {
    const QString a = fixture_->Spectrum("a.dat", 1400);
    const QString b = fixture_->Spectrum("b.dat", 4200);
    fixture_->Add({a, b});
    fixture_->Trigger("plotAllButton");
    QTest::mouseClick(test::PlotControl<QPushButton>("liveViewButton"), Qt::LeftButton);
    QVERIFY(PlotWin()->live.IsOn());
    QByteArray more;
    for (int i = 0; i < 200; ++i) more += QByteArray::number(2800 + i * 20) + "\n";
    Append(b, more);
    const QImage expected = FreshPicture({a, b});
    // The watcher reports the write as an event; the update follows it.
    QTRY_COMPARE_WITH_TIMEOUT(fixture_->Picture(), expected, 20000);
    QVERIFY(fixture_->fakes.desktop.messages.empty());
  }

  void aVanishedFileKeepsItsCurveWithANoteUntilItComesBack() {
    const QString a = fixture_->Spectrum("a.dat", 1400);
    const QString b = fixture_->Spectrum("b.dat", 4200);
    const QString folder = QFileInfo(b).absolutePath();
    fixture_->Add({a, b});
    fixture_->Trigger("plotAllButton");
    QTest::mouseClick(test::PlotControl<QPushButton>("liveViewButton"), Qt::LeftButton);
    LiveView& live = PlotWin()->live;
    const QImage plotted = fixture_->Picture();
    QVERIFY(QFile::remove(b));
    live.FolderChanged(folder);
    live.UpdateNow();
    QCOMPARE(fixture_->Picture(), plotted);
    QVERIFY(test::LegendColourAt(PlotWin()->picture->Surface(), 1) != std::nullopt);
    QCOMPARE(test::PlotControl<QLabel>("statusRight")->text(),
             QStringLiteral("b.dat 已不存在：图上保留它最后的曲线，直到它再出现"));
    QCOMPARE(live.Missing(), QSet<QString>{b});
    // a changes meanwhile: a redraw would leave b's curve out, so it waits.
    Append(a, "700\n");
    live.FileChanged(a);
    live.UpdateNow();
    QCOMPARE(fixture_->Picture(), plotted);

    // b comes back with other counts: everything is drawn as it is now.
    fixture_->Spectrum("b.dat", 2800);
    live.FolderChanged(folder);
    live.UpdateNow();
    QVERIFY(live.Missing().isEmpty());
    QCOMPARE(fixture_->Picture(), FreshPicture({a, b}));

    // F5 draws what exists, as it always did.
    QVERIFY(QFile::remove(b));
    live.FolderChanged(folder);
    live.UpdateNow();
    QVERIFY(fixture_->Picture() != FreshPicture({a, b}));
    test::PlotAction("redrawAction")->trigger();
    QCOMPARE(fixture_->Picture(), FreshPicture({a, b}));
    QVERIFY(test::LegendColourAt(PlotWin()->picture->Surface(), 1) == std::nullopt);
    QVERIFY(live.Missing().isEmpty());
    QVERIFY(fixture_->fakes.desktop.messages.empty());
  }

  void aPartialLastLineIsDrawnOnlyOnceItEnds() {
    const QString a = fixture_->Spectrum("a.dat", 1400);
    fixture_->Add({a});
    fixture_->Trigger("plotAllButton");
    QTest::mouseClick(test::PlotControl<QPushButton>("liveViewButton"), Qt::LeftButton);
    LiveView& live = PlotWin()->live;
    const QImage before = fixture_->Picture();
    Append(a, "9800");  // no line end yet
    live.FileChanged(a);
    live.UpdateNow();
    QCOMPARE(fixture_->Picture(), before);
    Append(a, "\n");
    live.FileChanged(a);
    live.UpdateNow();
    QVERIFY(fixture_->Picture() != before);
    QCOMPARE(fixture_->Picture(), FreshPicture({a}));
  }

  void aFormatErrorShowsOnceAcrossLiveUpdates() {
    const QString bad = fixture_->dir.Write("bad.dat", "1 2 3 4\n5\nx\n");
    fixture_->Add({bad});
    fixture_->Trigger("plotAllButton");
    QCOMPARE(fixture_->fakes.desktop.messages.size(), std::size_t{1});
    QTest::mouseClick(test::PlotControl<QPushButton>("liveViewButton"), Qt::LeftButton);
    LiveView& live = PlotWin()->live;
    for (int i = 0; i < 3; ++i) {
      Append(bad, "7\n");
      live.FileChanged(bad);
      live.UpdateNow();
    }
    QCOMPARE(fixture_->fakes.desktop.messages.size(), std::size_t{1});
    QVERIFY(live.IsOn());
  }

  void anEditThatDoesNotConvertSwitchesLiveViewOffAtItsUpdate() {
    const QString a = fixture_->Spectrum("a.dat");
    fixture_->Add({a});
    fixture_->Trigger("plotAllButton");
    QTest::mouseClick(test::PlotControl<QPushButton>("liveViewButton"), Qt::LeftButton);
    test::ViewEdit(3)->setText(QStringLiteral("1-"));
    Append(a, "700\n");
    PlotWin()->live.FileChanged(a);
    PlotWin()->live.UpdateNow();
    QCOMPARE(fixture_->fakes.desktop.messages.size(), std::size_t{1});
    QVERIFY(!PlotWin()->live.IsOn());
    QVERIFY(!test::PlotControl<QPushButton>("liveViewButton")->isChecked());
  }

  void theStatusLinesRightPartIsLiveViewsWhileItIsOn() {
    const QString a = fixture_->dir.Write("a.dat", "100 10 -5 4\n100\n200\n");
    fixture_->Add({a});
    fixture_->Trigger("plotAllButton");
    QLabel* right = test::PlotControl<QLabel>("statusRight");
    QVERIFY(right->text().isEmpty());
    QVERIFY(right->isHidden());
    PlotWin()->liveStatus = LiveStatusKeeper([this] { return now_; });
    QTest::mouseClick(test::PlotControl<QPushButton>("liveViewButton"), Qt::LeftButton);
    QVERIFY(!right->isHidden());
    QString text = right->text();
    QVERIFY2(text.startsWith(QStringLiteral("实时  ")), qPrintable(text));
    QVERIFY(QTime::fromString(text.mid(4, 8), QStringLiteral("HH:mm:ss")).isValid());
    QCOMPARE(text.mid(12), QStringLiteral("  计数 300  道数 2  计数率 —"));
    // Right-aligned before "工具", the pointer's part on the left.
    QCOMPARE(right->geometry().right(), test::PlotControl<QPushButton>("toolsButton")->x() - 1 -
                                            test::PlotControl<QLabel>("statusLine")->indent());

    now_ += Milliseconds{2000};
    Append(a, "400\n");
    PlotWin()->live.FileChanged(a);
    PlotWin()->live.UpdateNow();
    QCOMPARE(right->text().mid(12), QStringLiteral("  计数 700  道数 3  计数率 200.0/s"));

    // A note takes the right part's place for its time.
    test::Drawing().Note(QStringLiteral("一条提示"));
    QCOMPARE(right->text(), QStringLiteral("一条提示"));
  }

  // While live view is on, the window works the rate out again every second
  // on the status's clock, the file unchanged: a minute after the writer
  // stopped it reads 0; right after the file is replaced it reads "—".
  void theRateFallsWhenNothingArrives() {
    const QString a = fixture_->dir.Write("a.dat", "100 10 -5 4\n100\n200\n");
    fixture_->Add({a});
    fixture_->Trigger("plotAllButton");
    QTimer* timer = test::PlotControl<QTimer>("liveRateTimer");
    QVERIFY(!timer->isActive());
    PlotWin()->liveStatus = LiveStatusKeeper([this] { return now_; });
    QTest::mouseClick(test::PlotControl<QPushButton>("liveViewButton"), Qt::LeftButton);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 1000);
    QLabel* right = test::PlotControl<QLabel>("statusRight");
    now_ += Milliseconds{1000};
    Append(a, "922134\n");
    PlotWin()->live.FileChanged(a);
    PlotWin()->live.UpdateNow();
    QCOMPARE(right->text().mid(12), QStringLiteral("  计数 922434  道数 3  计数率 922134/s"));
    const auto tick = [&] { QVERIFY(QMetaObject::invokeMethod(timer, "timeout")); };
    now_ += Milliseconds{1000};
    tick();
    QCOMPARE(right->text().mid(12), QStringLiteral("  计数 922434  道数 3  计数率 461067/s"));  // over 2 s
    now_ += Milliseconds{60000};
    tick();
    QCOMPARE(right->text().mid(12), QStringLiteral("  计数 922434  道数 3  计数率 0.00/s"));

    // Replaced: no rate right after, nor at the next seconds without growth.
    const QString fresh = fixture_->dir.Write("fresh.tmp", "100 10 -5 4\n5\n");
    QVERIFY(QFile::remove(a));
    QVERIFY(QFile::rename(fresh, a));
    PlotWin()->live.FileChanged(a);
    PlotWin()->live.UpdateNow();
    QCOMPARE(right->text().mid(12), QStringLiteral("  计数 5  道数 1  计数率 —"));
    now_ += Milliseconds{1000};
    tick();
    QCOMPARE(right->text().mid(12), QStringLiteral("  计数 5  道数 1  计数率 —"));

    QTest::mouseClick(test::PlotControl<QPushButton>("liveViewButton"), Qt::LeftButton);  // off
    QVERIFY(!timer->isActive());
    tick();  // a last tick after live view went off shows nothing
    QVERIFY(right->text().isEmpty());
  }

  void liveViewsPartGoesWithLiveView() {
    const QString a = fixture_->Spectrum("a.dat", 10);
    fixture_->Add({a});
    fixture_->Trigger("plotAllButton");
    QTest::mouseClick(test::PlotControl<QPushButton>("liveViewButton"), Qt::LeftButton);
    QVERIFY(test::PlotControl<QLabel>("statusRight")->text().contains(QStringLiteral("计数 3000  道数 300")));
    fixture_->Trigger("plot.clearPlotButton");  // switches live view off
    QVERIFY(test::PlotControl<QLabel>("statusRight")->text().isEmpty());
    QVERIFY(test::PlotControl<QLabel>("statusRight")->isHidden());
  }

  void followIsAMenuOfThreeChoicesAfterLiveView() {
    const QList<QAction*> items = test::PlotControl<QMenu>("pictureMenu")->actions();
    const qsizetype live = items.indexOf(test::PlotAction("liveViewAction"));
    QVERIFY(live >= 0);
    QCOMPARE(items.value(live + 1), test::PlotControl<QMenu>("followMenu")->menuAction());
    QCOMPARE(test::PlotControl<QMenu>("followMenu")->title(), QStringLiteral("跟随"));
    QCOMPARE(test::PlotControl<QMenu>("followMenu")->actions(),
             (QList<QAction*>{test::PlotAction("keepViewAction"), test::PlotAction("followEndAction"),
                              test::PlotAction("fitCountsAction")}));
    QVERIFY(test::PlotAction("keepViewAction")->isChecked());
    QCOMPARE(PlotWin()->Following(), FollowMode::KeepView);
    test::PlotAction("fitCountsAction")->trigger();
    QCOMPARE(PlotWin()->Following(), FollowMode::FitCounts);
    QVERIFY(!test::PlotAction("keepViewAction")->isChecked());
    test::PlotAction("fitCountsAction")->trigger();  // checked stays checked
    QVERIFY(test::PlotAction("fitCountsAction")->isChecked());
    test::PlotAction("keepViewAction")->trigger();
    QCOMPARE(PlotWin()->Following(), FollowMode::KeepView);
    QVERIFY(!test::PlotAction("fitCountsAction")->isChecked());
  }

  void followingTheEndMovesXShiftAndTheEditShowsIt() {
    const QString a = fixture_->Spectrum("a.dat", 1400);  // 300 counts
    fixture_->Add({a});
    test::ViewEdit(2)->setText(QStringLiteral("50"));
    fixture_->Trigger("plotAllButton");
    QTest::mouseClick(test::PlotControl<QPushButton>("liveViewButton"), Qt::LeftButton);
    LiveView& live = PlotWin()->live;
    // Keeping the view: the end passes the right edge (channel 300 at column 1314).
    Append(a, "1400\n");
    live.FileChanged(a);
    live.UpdateNow();
    QCOMPARE(test::ViewEdit(1)->text(), QStringLiteral("0"));

    test::PlotAction("followEndAction")->trigger();
    Append(a, "1400\n");  // channel 301
    live.FileChanged(a);
    live.UpdateNow();
    // Column trunc(XShift + 10 + 301 x 50 / 11.5) = trunc(XShift + 1318.7) stands at the last column.
    const int width = PlotWin()->picture->Surface().ControlWidth();
    const int shift = width - 1 - 1318;
    QCOMPARE(test::ViewEdit(1)->text(), QString::number(shift));
    QCOMPARE(test::Document().View().XShift, shift);
    QCOMPARE(PlotWin()->ReadoutScale().XShift, shift);
    QCOMPARE(PlotMapping(test::Document().View(), width, 1).MapX(301), width - 1);
    QCOMPARE(fixture_->Picture(), FreshPicture({a}));
  }

  void fittingTheCountsChangesYZoomAndTheEditShowsIt() {
    const QString a = fixture_->Spectrum("a.dat", 1400);
    fixture_->Add({a});
    test::ViewEdit(4)->setText(QStringLiteral("50"));  // 1400 counts at row trunc(625 - 500): inside
    fixture_->Trigger("plotAllButton");
    QTest::mouseClick(test::PlotControl<QPushButton>("liveViewButton"), Qt::LeftButton);
    test::PlotAction("fitCountsAction")->trigger();
    LiveView& live = PlotWin()->live;
    Append(a, "2000\n");  // row trunc(625 - 714.3): above the top
    live.FileChanged(a);
    live.UpdateNow();
    const QSize size = PlotWin()->picture->size();
    const std::array<CurveExtent, 1> curve = {CurveExtent{301, 2000}};
    const FittedView fitted = FitView(curve, size.width(), size.height(), CountAxis::Linear, LegendLines{});
    QCOMPARE(test::ViewEdit(4)->text(), fitted.texts[3]);
    QCOMPARE(test::Document().View().YZoom, fitted.view.YZoom);
    const int row = PlotMapping(test::Document().View(), size.width(), size.height()).MapY(2000);
    QVERIFY(row >= 0 && row < size.height() / 10);
    QCOMPARE(fixture_->Picture(), FreshPicture({a}));
  }

  void clearingThePictureSwitchesLiveViewOff_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("清图") << "clearPlotButton";
    QTest::newRow("清除图像") << "plot.clearPlotButton";
    QTest::newRow("menu over the picture") << "plot.clearPlotAction";
  }
  void clearingThePictureSwitchesLiveViewOff() {
    QFETCH(QString, how);
    fixture_->Add({fixture_->Spectrum("a.dat")});
    fixture_->Trigger("plotAllButton");
    QTest::mouseClick(test::PlotControl<QPushButton>("liveViewButton"), Qt::LeftButton);
    QVERIFY(PlotWin()->live.IsOn());
    fixture_->Trigger("plotAllButton");  // a fresh picture keeps it on
    QVERIFY(PlotWin()->live.IsOn());
    fixture_->Trigger(how);
    QVERIFY(!PlotWin()->live.IsOn());
    QVERIFY(!test::PlotControl<QPushButton>("liveViewButton")->isChecked());
    QVERIFY(PlotWin()->live.WatchedFiles().isEmpty());
  }
};

QKT_QTEST_SUITE(TestLiveView);

}  // namespace qkt

#include "live_view_window_test.moc"
