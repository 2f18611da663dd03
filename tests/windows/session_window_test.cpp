// Sessions in the windows: "保存会话" and "打开会话" from the picture menu and
// the list window's Ctrl+S and Ctrl+O; a session opened again gives the same
// list and the same picture, and "加绘" goes on with the colour cycle; missing
// files keep their slots and are named in one message; a file that is not a
// session, or of a newer format, is refused and nothing open is lost; the
// folder of a session moves with its files.
#include <QDir>
#include <QFile>
#include <QUndoStack>
#include <QKeySequence>
#include <QTreeWidget>

#include "platform/widgets/labeled_edit.h"
#include "plot/render/plot_rendering.h"
#include "plot/render/drawing_context.h"
#include "tests/support/qtest_main.h"
#include "tests/windows/window_fixture.h"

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
        << "abc";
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
};

QKT_QTEST_SUITE(TestSessionWindows);

}  // namespace qkt

#include "session_window_test.moc"
