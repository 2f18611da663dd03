// The default exception report: its text, its box, and where exceptions are
// caught (a handler, an event delivered by the application object).
#include <QCoreApplication>
#include <QEvent>
#include <cerrno>
#include <new>
#include <stdexcept>

#include "platform/errors.h"
#include "platform/file_error.h"
#include "platform/widgets/exception_report.h"
#include "tests/support/desktop_fakes.h"
#include "tests/support/qtest_main.h"

namespace qkt::report_test {
enum class Thrown { Platform, File, Standard, OutOfMemory, Foreign };
}  // namespace qkt::report_test
Q_DECLARE_METATYPE(qkt::report_test::Thrown)

namespace qkt {
namespace {

using report_test::Thrown;

[[noreturn]] void Throw(Thrown kind) {
  switch (kind) {
    case Thrown::Platform:
      throw PlatformError(QStringLiteral("Division by zero"));
    case Thrown::File:
      throw FileError(FileAction::Write, QStringLiteral("/data/d.csv"), FileProblem::System(ENOSPC));
    case Thrown::Standard:
      throw std::runtime_error("disk on fire");
    case Thrown::OutOfMemory:
      throw std::bad_alloc();
    case Thrown::Foreign:
      break;
  }
  throw 42;  // an exception of a foreign kind
}

// An object whose event handler throws on the event types it is given.
class ThrowingObject final : public QObject {
 public:
  explicit ThrowingObject(Thrown kind) : kind_(kind) {}
  int handled = 0;

  bool event(QEvent* event) override {
    if (event->type() != QEvent::User) return QObject::event(event);
    ++handled;
    Throw(kind_);
  }

 private:
  Thrown kind_;
};

}  // namespace

class TestExceptionReport : public QObject {
  Q_OBJECT

 private slots:
  void fullStop_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "Division by zero"
                            << "Division by zero.";
    QTest::newRow("ends with a full stop") << "Done."
                                           << "Done.";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("closing bracket sorts below") << "Cannot create file (x)"
                                                 << "Cannot create file (x)";
    QTest::newRow("minus sorts below") << "range -"
                                       << "range -";
    QTest::newRow("comma sorts below") << "a,"
                                       << "a,";
    QTest::newRow("blank sorts below") << "trailing "
                                       << "trailing ";
    QTest::newRow("slash sorts above") << "/tmp/"
                                       << "/tmp/.";
    QTest::newRow("digit sorts above") << "'1-2' is 12"
                                       << "'1-2' is 12.";
    QTest::newRow("question mark sorts above") << "why?"
                                               << "why?.";
    QTest::newRow("Chinese character") << QStringLiteral("出错") << QStringLiteral("出错.");
  }
  void fullStop() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(ExceptionReportText(message), shown);
  }

  void reportIsAnErrorBoxCaptionedWithTheTitle() {
    test::InstalledFakes fakes;
    ShowExceptionReport(QStringLiteral("'x' is not a valid integer value"));
    QCOMPARE(fakes.desktop.messages.size(), std::size_t{1});
    const MessageRequest& box = fakes.desktop.messages.front();
    QCOMPARE(box.caption, QStringLiteral("QKT数据绘图"));
    QCOMPARE(box.text, QStringLiteral("'x' is not a valid integer value."));
    QVERIFY(box.icon == MessageIcon::Error);
    QVERIFY(box.buttons == MessageButtons::Ok);
  }

  void exceptionKinds_data() {
    QTest::addColumn<Thrown>("kind");
    QTest::addColumn<QString>("shown");
    QTest::newRow("platform error") << Thrown::Platform << "Division by zero.";
    // The window's language: what, which file and why.
    QTest::newRow("file error") << Thrown::File << QStringLiteral("无法写入文件 /data/d.csv：磁盘已满.");
    QTest::newRow("standard exception") << Thrown::Standard << "disk on fire.";
    QTest::newRow("out of memory") << Thrown::OutOfMemory << "Out of memory.";
    QTest::newRow("foreign kind") << Thrown::Foreign << "";
  }

  // A handler run through RunHandler: the exception ends only that handler.
  void exceptionKinds() {
    QFETCH(Thrown, kind);
    QFETCH(QString, shown);
    test::InstalledFakes fakes;
    bool after_handler = false;
    RunHandler([kind] { Throw(kind); });
    after_handler = true;
    QVERIFY(after_handler);
    QCOMPARE(fakes.desktop.messages.size(), std::size_t{1});
    QCOMPARE(fakes.desktop.messages.front().text, shown);
  }

  void notifyCatchesAnExceptionLeavingAnEventHandler_data() { exceptionKinds_data(); }
  void notifyCatchesAnExceptionLeavingAnEventHandler() {
    QFETCH(Thrown, kind);
    QFETCH(QString, shown);
    test::InstalledFakes fakes;
    ThrowingObject object(kind);
    QEvent event(QEvent::User);
    QVERIFY(!QCoreApplication::sendEvent(&object, &event));
    QCOMPARE(object.handled, 1);
    QCOMPARE(fakes.desktop.messages.size(), std::size_t{1});
    QCOMPARE(fakes.desktop.messages.front().text, shown);
    QCOMPARE(fakes.desktop.messages.front().caption, QStringLiteral("QKT数据绘图"));
  }

  // A command letting events run goes on after a handler run meanwhile failed.
  void aCommandLettingEventsRunGoesOn() {
    test::InstalledFakes fakes;
    ThrowingObject failing(Thrown::Platform);
    int passes = 0;
    RunHandler([&] {
      for (; passes < 3; ++passes) {
        QCoreApplication::postEvent(&failing, new QEvent(QEvent::User));
        QCoreApplication::processEvents();
      }
    });
    QCOMPARE(passes, 3);
    QCOMPARE(failing.handled, 3);
    QCOMPARE(fakes.desktop.messages.size(), std::size_t{3});
  }
};

QKT_QTEST_SUITE(TestExceptionReport);

}  // namespace qkt

#include "exception_report_test.moc"
