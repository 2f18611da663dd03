// Sessions in the windows: "保存会话" and "打开会话" from the picture menu and
// the list window's Ctrl+S and Ctrl+O; a session opened again gives the same
// list and the same picture, and "加绘" goes on with the colour cycle; missing
// files keep their slots and are named in one message; a file that is not a
// session, or of a newer format, is refused and nothing open is lost; the
// folder of a session moves with its files; the calibration dialog reopens
// with the calibration's pairs.
#include <QDir>
#include <QFile>
#include <QUndoStack>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

#include "platform/widgets/labeled_edit.h"
#include "plot/model/curve_colours.h"
#include "plot/model/session_file.h"
#include "plot/render/plot_rendering.h"
#include "plot/render/drawing_context.h"
#include "tests/support/qtest_main.h"
#include "tests/windows/window_fixture.h"
#include "windows/plot/calibration_dialog.h"

namespace qkt {

class TestSessionWindows : public test::WindowTest {
  Q_OBJECT

 private:
  // Three spectra at three levels, listed and drawn by "全绘", with a zoom typed.
  void DrawThree() {
    fixture_->Add(
        {fixture_->Spectrum("a.dat", 1400), fixture_->Spectrum("b.dat", 2800), fixture_->Spectrum("c.dat", 4200)});
    test::ViewEdit(2)->setText(QStringLiteral("2.5"));
    fixture_->Trigger("plotAllButton");
  }
  // By the picture menu's items.
  void Save(const QString& path) {
    fixture_->fakes.dialogs.save_answers.push_back(path);
    test::PlotAction("saveSessionAction")->trigger();
  }
  // The plot window's calibration dialog, once it is made.
  static CalibrationDialog* CalibrationDialogOfTheWindow() { return PlotWin()->findChild<CalibrationDialog*>(); }
  void Open(const QString& path) {
    fixture_->fakes.dialogs.answers.push_back(QStringList{path});
    test::PlotAction("openSessionAction")->trigger();
  }
  // Starts over: an empty list and a cleared picture with other edits.
  void Forget() {
    fixture_->Trigger("clearListButton");
    fixture_->Trigger("clearPlotButton");
    test::ViewEdit(2)->setText(QStringLiteral("1.0"));
    ListWindow()->PlotCount = 0;
  }

 private slots:
  void aSessionComesBackWithTheSamePicture() {
    DrawThree();
    const QImage picture = fixture_->Picture();
    const QStringList listed = fixture_->Listed();
    const QString path = fixture_->dir.Path("morning.qkt");
    Save(path);
    QCOMPARE(fixture_->fakes.dialogs.save_requests.back().filter, QStringLiteral("QKT会话 (*.qkt)|*.qkt"));
    QCOMPARE(fixture_->fakes.dialogs.save_requests.back().remembered_folder, kSessionFolder);
    QVERIFY(QFile::exists(path));
    QVERIFY(test::ReadAll(path).contains("\"a.dat\""));  // inside its folder: stored relative
    Forget();
    QVERIFY(fixture_->Picture() != picture);
    Open(path);
    QVERIFY(fixture_->fakes.desktop.messages.empty());
    QCOMPARE(fixture_->fakes.dialogs.requests.back().filter, QStringLiteral("QKT会话 (*.qkt)|*.qkt"));
    QCOMPARE(fixture_->fakes.dialogs.requests.back().remembered_folder, kSessionFolder);
    QCOMPARE(fixture_->Listed(), listed);
    QCOMPARE(test::ViewEdit(2)->text(), QStringLiteral("2.5"));
    QVERIFY(PlotWin()->isVisible());
    QCOMPARE(fixture_->Picture(), picture);
    QCOMPARE(ListWindow()->PlotCount, 3);
    // "加绘" goes on after the last slot: the fourth colour, navy.
    fixture_->Select({0});
    fixture_->Trigger("addToPlotButton");
    QCOMPARE(ListWindow()->PlotCount, 4);
    QCOMPARE(test::Document().Picture().files.back().n, 3);
  }

  void theListWindowsKeysSaveAndOpen() {
    QCOMPARE(ListWindow()->saveSessionAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    QCOMPARE(ListWindow()->openSessionAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    QCOMPARE(ListWindow()->saveSessionAction->shortcutContext(), Qt::WindowShortcut);
    DrawThree();
    const QImage picture = fixture_->Picture();
    const QString path = fixture_->dir.Path("keys.qkt");
    fixture_->fakes.dialogs.save_answers.push_back(path);
    ListWindow()->saveSessionAction->trigger();
    QVERIFY(QFile::exists(path));
    Forget();
    fixture_->fakes.dialogs.answers.push_back(QStringList{path});
    ListWindow()->openSessionAction->trigger();
    QCOMPARE(fixture_->Picture(), picture);
    QCOMPARE(fixture_->Listed().size(), 3);
  }

  void missingFilesKeepTheirSlotsAndAreNamedOnce() {
    DrawThree();
    const QString path = fixture_->dir.Path("gone.qkt");
    Save(path);
    Forget();
    QVERIFY(QFile::remove(fixture_->dir.Path("b.dat")));
    Open(path);
    QCOMPARE(fixture_->fakes.desktop.messages.size(), std::size_t{1});
    const QString text = fixture_->fakes.desktop.messages.front().text;
    QCOMPARE(text.count(QStringLiteral("b.dat")), 1);  // listed and drawn, named once
    QVERIFY(!text.contains(QStringLiteral("a.dat")));
    // Its slot stays: c.dat is still the third curve, and "加绘" goes on after it.
    QCOMPARE(test::Document().Picture().files.size(), std::size_t{3});
    QCOMPARE(ListWindow()->PlotCount, 3);
    QCOMPARE(fixture_->Listed().size(), 3);
  }

  void refusedSessionsLoseNothing_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("problem");  // a part of the message
    QTest::newRow("not JSON") << QByteArray("not a session") << "不是 JSON 文本";
    QTest::newRow("a newer format") << QByteArray(R"({"format": "qktplot-session", "version": 99})") << "99";
    QTest::newRow("another JSON") << QByteArray(R"({"format": "something else", "version": 1})") << "format";
    QTest::newRow("an edit that does not convert")
        << QByteArray(R"({"format":"qktplot-session","version":1,"list":[],"picture":[],)"
                      R"("edits":{"X右移":"abc","X放大":"1.0","Y上移":"0","Y放大":"1.0"}})")
        << "不是有效的会话：“edits.X右移”的“abc”不是有效的整数";
    QTest::newRow("a zoom that does not convert")
        << QByteArray(R"({"format":"qktplot-session","version":1,"list":[],"picture":[],)"
                      R"("edits":{"X右移":"0","X放大":"1.0","Y上移":"0","Y放大":"abc"}})")
        << "不是有效的会话：“edits.Y放大”的“abc”不是有效的数";
    QTest::newRow("a zoom beyond single precision")
        << QByteArray(R"({"format":"qktplot-session","version":1,"list":[],"picture":[],)"
                      R"("edits":{"X右移":"0","X放大":"1e39","Y上移":"0","Y放大":"1.0"}})")
        << "不是有效的会话：“edits.X放大”的“1e39”超出单精度实数的范围";
  }
  void refusedSessionsLoseNothing() {
    QFETCH(QByteArray, text);
    QFETCH(QString, problem);
    DrawThree();
    const QImage picture = fixture_->Picture();
    const QStringList listed = fixture_->Listed();
    const QString path = fixture_->dir.Write("bad.qkt", text);
    Open(path);
    QCOMPARE(fixture_->fakes.desktop.messages.size(), std::size_t{1});
    const QString message = fixture_->fakes.desktop.messages.front().text;
    QVERIFY2(message.contains(QStringLiteral("bad.qkt")), qPrintable(message));
    QVERIFY2(message.contains(problem), qPrintable(message));
    QCOMPARE(fixture_->Listed(), listed);
    QCOMPARE(fixture_->Picture(), picture);
    QCOMPARE(ListWindow()->PlotCount, 3);
    QCOMPARE(test::ViewEdit(2)->text(), QStringLiteral("2.5"));
  }

  // The files inside the session's folder are stored relative to it: the
  // folder moved whole opens with the files at their new place.
  void aMovedFolderKeepsItsFiles() {
    const QString folder = fixture_->dir.Path("run");
    QVERIFY(QDir().mkpath(folder));
    QByteArray counts = "100 10 -5 4\n";
    for (int i = 0; i < 300; ++i) counts += "2000\n";
    const QString spectrum = fixture_->dir.Write("run/x.dat", counts);
    fixture_->Add({spectrum});
    fixture_->Trigger("plotAllButton");
    const QImage picture = fixture_->Picture();
    Save(fixture_->dir.Path("run/s.qkt"));
    Forget();
    QVERIFY(QDir(fixture_->dir.Root()).rename(QStringLiteral("run"), QStringLiteral("moved")));
    Open(fixture_->dir.Path("moved/s.qkt"));
    QVERIFY(fixture_->fakes.desktop.messages.empty());
    QCOMPARE(ListWindow()->fileList->topLevelItem(0)->text(0), fixture_->dir.Path("moved/x.dat"));
    QCOMPARE(fixture_->Picture(), picture);
  }

  // What the model holds beyond the edits is saved and comes back.
  void theViewsSwitchesCalibrationAndRegionsComeBack() {
    DrawThree();
    TViewParameters view = test::Document().View();
    view.Steps = true;
    view.LegendNames = true;
    test::Document().SetView(view);
    RegionOfInterest region;
    region.channels.from = 10;
    region.channels.to = 40;
    test::Document().SetRegions({region});
    const Session saved = fixture_->Windows().CurrentSession();
    Save(fixture_->dir.Path("switches.qkt"));
    Forget();
    test::Document().SetRegions({});
    Open(fixture_->dir.Path("switches.qkt"));
    QVERIFY(test::Document().View().Steps);
    QVERIFY(test::Document().View().LegendNames);
    QVERIFY(!test::Document().View().YLog);
    QCOMPARE(test::Document().Regions().size(), std::size_t{1});
    QCOMPARE(fixture_->Windows().CurrentSession(), saved);
  }

  // The edits before a session was opened are not its to take back: opening one empties the undo stack.
  void openingASessionClearsTheUndoStack() {
    DrawThree();
    Save(fixture_->dir.Path("plain.qkt"));
    test::Document().EditRegions({{{10, 40}, analysis::BackgroundKind::Linear}}, QStringLiteral("新建区域"));
    QVERIFY(test::PlotAction("undoAction")->isEnabled());
    Open(fixture_->dir.Path("plain.qkt"));
    QVERIFY(test::Document().Regions().empty());
    QCOMPARE(test::Document().UndoStack().count(), 0);
    QVERIFY(!test::PlotAction("undoAction")->isEnabled());
    test::PlotAction("undoAction")->trigger();  // nothing to take back
    QVERIFY(test::Document().Regions().empty());
  }

  // A slot beyond what the plot count reaches (counting from 0, with room
  // for the next) refuses the session by its field, before anything
  // changes: at 2147483647, PlotCount after it once overflowed.
  void aSlotThePlotCountCannotReachIsRefused() {
    DrawThree();
    const QStringList listed = fixture_->Listed();
    const QImage picture = fixture_->Picture();
    Session far;
    far.list = {fixture_->dir.Path("a.dat")};
    far.picture = {{fixture_->dir.Path("a.dat"), 2147483647, CurveColourFor(2147483647)}};
    const QString path = fixture_->dir.Path("slot_max.qkt");
    WriteSessionFile(far, path);
    Open(path);
    QCOMPARE(fixture_->fakes.desktop.messages.size(), std::size_t{1});
    QCOMPARE(fixture_->fakes.desktop.messages.front().text,
             QStringLiteral("会话文件 %1 不是有效的会话：“picture[0].slot”应为 0 至 2147483646 之间的整数").arg(path));
    QCOMPARE(fixture_->Listed(), listed);
    QCOMPARE(fixture_->Picture(), picture);
    QCOMPARE(ListWindow()->PlotCount, 3);
    // The last slot it may hold: PlotCount goes on at the largest plot count.
    far.picture = {{fixture_->dir.Path("a.dat"), 2147483646, CurveColourFor(2147483646)}};
    WriteSessionFile(far, path);
    fixture_->fakes.desktop.messages.clear();
    Open(path);
    QVERIFY(fixture_->fakes.desktop.messages.empty());
    QCOMPARE(ListWindow()->PlotCount, 2147483647);
  }

  // A session of a view that converts but cannot be drawn (X放大 0 divides
  // the tick labels by zero), saved by the program itself: opened, at
  // start-up as through Ctrl+O, with its picture stopped where a plot with
  // that view stops, a message naming the session, and the program going on.
  void aSessionThatCannotBeDrawnOpensAndSaysSo() {
    DrawThree();
    test::ViewEdit(2)->setText(QStringLiteral("0"));
    const QString path = fixture_->dir.Path("saved.qkt");
    Save(path);
    Forget();
    const QString expected =
        QStringLiteral(
            "会话 %1 已打开，但它的图无法按保存的视图画出：Floating point division by zero。改正视图后可重画")
            .arg(path);
    QVERIFY(fixture_->Windows().OpenSessionFile(path));  // as start-up opens it: nothing thrown
    QCOMPARE(fixture_->fakes.desktop.messages.size(), std::size_t{1});
    QCOMPARE(fixture_->fakes.desktop.messages.front().text, expected);
    QCOMPARE(fixture_->Listed().size(), 3);
    QCOMPARE(test::ViewEdit(2)->text(), QStringLiteral("0"));
    QCOMPARE(ListWindow()->PlotCount, 3);
    fixture_->fakes.desktop.messages.clear();
    Open(path);
    QCOMPARE(fixture_->fakes.desktop.messages.size(), std::size_t{1});
    QCOMPARE(fixture_->fakes.desktop.messages.front().text, expected);
    // A view that draws: the picture comes.
    test::ViewEdit(2)->setText(QStringLiteral("2.5"));
    fixture_->Trigger("plotAllButton");
    QCOMPARE(fixture_->fakes.desktop.messages.size(), std::size_t{1});
    QVERIFY(test::Document().Picture().files.size() == 3);
  }

  // Many missing files: the message names the first ten, once each, then
  // counts the rest, so that its box fits the screen.
  void manyMissingFilesAreNamedFirstThenCounted() {
    Session gone;
    for (int i = 0; i < 120; ++i)
      gone.list.push_back(fixture_->dir.Path(QStringLiteral("gone%1.dat").arg(i, 3, 10, QLatin1Char('0'))));
    gone.list.push_back(gone.list.front());  // listed twice, counted once
    gone.picture = {{gone.list[5], 0, CurveColourFor(0)}};
    const QString path = fixture_->dir.Path("many.qkt");
    WriteSessionFile(gone, path);
    Open(path);
    QCOMPARE(fixture_->fakes.desktop.messages.size(), std::size_t{1});
    const QStringList lines = fixture_->fakes.desktop.messages.front().text.split(u'\n');
    QCOMPARE(lines.size(), 12);
    QCOMPARE(lines.front(), QStringLiteral("会话 %1 中的这些文件不存在，它们在图中的位置留空：").arg(path));
    for (int i = 0; i < 10; ++i) QCOMPARE(lines[i + 1], gone.list[static_cast<std::size_t>(i)]);
    QCOMPARE(lines.back(), QStringLiteral("……以及另外 110 个文件"));
    QCOMPARE(fixture_->Listed().size(), 121);
  }

  // The calibration's pairs are saved with it, those with a channel and an
  // energy, and the dialog reopens with them, residuals and all; a session
  // without pairs empties the table.
  void theCalibrationDialogReopensWithItsPairs() {
    DrawThree();
    test::PlotAction("calibrationAction")->trigger();
    CalibrationDialog* dialog = CalibrationDialogOfTheWindow();
    dialog->AddChannel(150.3);
    dialog->AddChannel(250.0);
    dialog->AddChannel(80.0);  // no energy typed: not a pair yet
    dialog->pairsTable->item(0, 1)->setText(QStringLiteral("300"));
    dialog->pairsTable->item(1, 1)->setText(QStringLiteral("400.5"));
    dialog->aEdit->setText(QStringLiteral("0"));
    dialog->bEdit->setText(QStringLiteral("2"));
    QTest::mouseClick(dialog->applyButton, Qt::LeftButton);
    QVERIFY(test::Document().Calibration());
    const QString path = fixture_->dir.Path("calibrated.qkt");
    Save(path);
    QVERIFY(test::ReadAll(path).contains("\"pairs\""));
    QCOMPARE(ReadSessionFile(path).session->calibration_pairs,
             (std::vector<CalibrationPair>{{150.3, 300.0}, {250.0, 400.5}}));

    // Forgotten: no calibration, other pairs and coefficients, the dialog closed.
    QTest::mouseClick(dialog->removeCalibrationButton, Qt::LeftButton);
    dialog->ShowPairs(std::vector<CalibrationPair>{{1.0, 2.0}});
    dialog->bEdit->setText(QStringLiteral("7"));
    QTest::mouseClick(dialog->closeButton, Qt::LeftButton);
    Open(path);
    QVERIFY(fixture_->fakes.desktop.messages.empty());
    QCOMPARE(test::Document().Calibration()->B, 2.0);
    test::PlotAction("calibrationAction")->trigger();
    QCOMPARE(dialog->pairsTable->rowCount(), 2);
    QCOMPARE(dialog->pairsTable->item(0, 0)->text(), QStringLiteral("150.3"));
    QCOMPARE(dialog->pairsTable->item(0, 1)->text(), QStringLiteral("300"));
    QCOMPARE(dialog->pairsTable->item(1, 1)->text(), QStringLiteral("400.5"));
    QCOMPARE(dialog->pairsTable->item(0, 2)->text(), QStringLiteral("-0.600"));  // 300 − 2 × 150.3
    QCOMPARE(dialog->bEdit->text(), QStringLiteral("2"));
    QCOMPARE(dialog->Pairs(), (std::vector<CalibrationPair>{{150.3, 300.0}, {250.0, 400.5}}));

    // A session without pairs (saved before there were any) empties the table.
    Session plain = *ReadSessionFile(path).session;
    plain.calibration_pairs.clear();
    const QString older = fixture_->dir.Path("older.qkt");
    WriteSessionFile(plain, older);
    Open(older);
    QCOMPARE(dialog->pairsTable->rowCount(), 0);
    QCOMPARE(test::Document().Calibration()->B, 2.0);
  }

  // A session with pairs opened before the dialog was ever opened: the
  // dialog is made for it, hidden, and shows them when it opens.
  void pairsOfASessionOpenedBeforeTheDialog() {
    DrawThree();
    Session session = fixture_->Windows().CurrentSession();
    session.calibration = Calibration{100.0, 0.5, 0.0};
    session.calibration_pairs = {{80.25, 140.125}, {250.0, 225.0}};
    const QString path = fixture_->dir.Path("pairs.qkt");
    WriteSessionFile(session, path);
    QVERIFY(CalibrationDialogOfTheWindow() == nullptr);
    Open(path);
    QVERIFY(CalibrationDialogOfTheWindow() != nullptr);
    QVERIFY(!CalibrationDialogOfTheWindow()->isVisible());
    test::PlotAction("calibrationAction")->trigger();
    QVERIFY(CalibrationDialogOfTheWindow()->isVisible());
    QCOMPARE(CalibrationDialogOfTheWindow()->Pairs(), session.calibration_pairs);
    QCOMPARE(CalibrationDialogOfTheWindow()->aEdit->text(), QStringLiteral("100"));
    QCOMPARE(fixture_->Windows().CurrentSession(), session);
    // "应用" with them still works as from a dialog opened from the menu.
    CalibrationDialogOfTheWindow()->bEdit->setText(QStringLiteral("0.25"));
    QTest::mouseClick(CalibrationDialogOfTheWindow()->applyButton, Qt::LeftButton);
    QCOMPARE(test::Document().Calibration()->B, 0.25);
  }
};

QKT_QTEST_SUITE(TestSessionWindows);

}  // namespace qkt

#include "session_window_test.moc"
