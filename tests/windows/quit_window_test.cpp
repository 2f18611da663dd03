// Nothing lost on quit: closing the file list window (which ends the program)
// while the document holds regions or a calibration that no session holds
// yet asks "保存会话？" first, and each answer does what it says; a document
// saved in or opened from a session, and the original use without regions
// or calibration, end at once, without a question.
#include <QFile>

#include "plot/axes/calibration.h"
#include "plot/model/session_file.h"
#include "tests/support/qtest_main.h"
#include "tests/windows/window_fixture.h"

namespace qkt {

class TestQuitWindows : public test::WindowTest {
  Q_OBJECT

 private:
  void DrawOne() {
    fixture_->Add({fixture_->Spectrum("a.dat")});
    fixture_->Trigger("plotAllButton");
  }
  void MakeRegion() {
    test::Document().EditRegions({{{100, 200}, analysis::BackgroundKind::Linear}}, QStringLiteral("新建区域"));
  }
  // Closes the file list window as its title bar's button does; whether it closed (the program ends).
  bool Close() {
    ListWindow()->close();
    return !ListWindow()->isVisible();
  }
  std::size_t Questions() const {
    std::size_t asked = 0;
    for (const MessageRequest& message : fixture_->fakes.desktop.messages) {
      if (message.caption == QStringLiteral("保存会话？")) ++asked;
    }
    return asked;
  }

 private slots:
  void theOriginalUseEndsAtOnce() {
    DrawOne();
    QVERIFY(Close());
    QCOMPARE(fixture_->fakes.desktop.messages.size(), std::size_t{0});
  }

  void unsavedWorkAsks_data() {
    QTest::addColumn<bool>("calibration");  // else a region
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("save_dialog_answered");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("saved");
    QTest::newRow("region, 不保存") << false << int(MessageAnswer::Discard) << false << true << false;
    QTest::newRow("region, 取消") << false << int(MessageAnswer::Cancel) << false << false << false;
    QTest::newRow("region, 保存") << false << int(MessageAnswer::Save) << true << true << true;
    QTest::newRow("region, 保存, the save dialog cancelled")
        << false << int(MessageAnswer::Save) << false << false << false;
    QTest::newRow("calibration, 不保存") << true << int(MessageAnswer::Discard) << false << true << false;
    QTest::newRow("calibration, 保存") << true << int(MessageAnswer::Save) << true << true << true;
  }
  void unsavedWorkAsks() {
    QFETCH(bool, calibration);
    QFETCH(int, answer);
    QFETCH(bool, save_dialog_answered);
    QFETCH(bool, closed);
    QFETCH(bool, saved);
    DrawOne();
    if (calibration) {
      test::Document().EditCalibration(Calibration{0.0, 2.0, 0.0}, QStringLiteral("应用标定"));
    } else {
      MakeRegion();
    }
    const QString session = fixture_->dir.Path("morning.qkt");
    fixture_->fakes.desktop.answers.push_back(MessageAnswer(answer));
    if (save_dialog_answered) fixture_->fakes.dialogs.save_answers.push_back(session);
    QCOMPARE(Close(), closed);
    QCOMPARE(Questions(), std::size_t{1});
    const MessageRequest& asked = fixture_->fakes.desktop.messages.front();
    QCOMPARE(int(asked.buttons), int(MessageButtons::SaveDiscardCancel));
    QCOMPARE(QFile::exists(session), saved);
    if (saved) {
      const SessionReading reading = ReadSessionFile(session);
      QVERIFY(reading.session);
      QCOMPARE(reading.session->calibration.has_value(), calibration);
      QCOMPARE(reading.session->regions.size(), std::size_t{calibration ? 0U : 1U});
    }
    if (!closed) {
      // Still running: asked again at the next close, until answered.
      fixture_->fakes.desktop.answers.push_back(MessageAnswer::Discard);
      QVERIFY(Close());
      QCOMPARE(Questions(), std::size_t{2});
    }
  }

  // A session saved or opened holds the work: no question until it changes again.
  void savedOrOpenedWorkEndsAtOnce() {
    DrawOne();
    MakeRegion();
    const QString session = fixture_->dir.Path("morning.qkt");
    fixture_->fakes.dialogs.save_answers.push_back(session);
    test::PlotAction("saveSessionAction")->trigger();
    QVERIFY(!test::Document().HasUnsavedWork());
    QVERIFY(Close());
    QCOMPARE(Questions(), std::size_t{0});

    ListWindow()->show();
    fixture_->fakes.dialogs.answers.push_back(QStringList{session});
    test::PlotAction("openSessionAction")->trigger();
    QCOMPARE(test::Document().Regions().size(), std::size_t{1});
    QVERIFY(!test::Document().HasUnsavedWork());
    // A change asks; undone back to the state saved, it no longer does.
    test::Document().EditRegions({}, QStringLiteral("删除区域"));
    MakeRegion();
    QVERIFY(test::Document().HasUnsavedWork());
    test::Document().UndoStack().undo();
    test::Document().UndoStack().undo();
    QVERIFY(!test::Document().HasUnsavedWork());
    // The regions all taken away: nothing to lose.
    test::Document().EditRegions({}, QStringLiteral("删除区域"));
    QVERIFY(!test::Document().HasUnsavedWork());
    QVERIFY(Close());
    QCOMPARE(Questions(), std::size_t{0});
  }
};

QKT_QTEST_SUITE(TestQuitWindows);

}  // namespace qkt

#include "quit_window_test.moc"
