// The files the windows write and read: saving the picture, the counts in
// view, the region table or a session over a data file of the list (through
// a link or another hard link) is refused and the data kept; a pipe or a
// device in the place of a saved file stays as it was; a session file that
// is a pipe is refused at once. Each message names the file and the reason,
// in the window's language.
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <sys/stat.h>
#include <unistd.h>

#include "plot/model/plot_document.h"
#include "tests/support/qtest_main.h"
#include "tests/windows/window_fixture.h"
#include "windows/plot/region_table_window.h"

namespace qkt {

class TestFileSafety : public test::WindowTest {
  Q_OBJECT

 private:
  // Saves through the command named `how`, the dialog answering `path`.
  void SaveBy(const QString& how, const QString& path) {
    fixture_->fakes.dialogs.save_answers.push_back(path);
    if (how == QLatin1String("picture")) {
      fixture_->Trigger("savePictureButton");
    } else if (how == QLatin1String("counts")) {
      test::PlotAction("exportDataAction")->trigger();
    } else if (how == QLatin1String("regions")) {
      test::Document().SetRegions({{{10, 40}, analysis::BackgroundKind::Linear}});
      test::PlotAction("regionTableAction")->trigger();
      test::RegionTable()->saveButton->click();
    } else {
      test::PlotAction("saveSessionAction")->trigger();
    }
  }
  QString OnlyMessage() const {
    if (fixture_->fakes.desktop.messages.size() != 1)
      return QStringLiteral("%1 messages").arg(fixture_->fakes.desktop.messages.size());
    return fixture_->fakes.desktop.messages.front().text;
  }

 private slots:
  void savesNeverOverwriteTheData_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("hard_link");
    for (const char* how : {"picture", "counts", "regions", "session"}) {
      QTest::addRow("%s through a link", how) << QString::fromLatin1(how) << false;
      QTest::addRow("%s over another hard link", how) << QString::fromLatin1(how) << true;
    }
  }
  void savesNeverOverwriteTheData() {
    QFETCH(QString, how);
    QFETCH(bool, hard_link);
    const QString data = fixture_->Spectrum("a.dat");
    const QByteArray bytes = test::ReadAll(data);
    fixture_->Add({data});
    fixture_->Trigger("plotAllButton");
    const QString out = fixture_->dir.Path("out.png");
    if (hard_link) {
      QCOMPARE(::link(QFile::encodeName(data).constData(), QFile::encodeName(out).constData()), 0);
    } else {
      QVERIFY(QFile::link(data, out));
    }
    SaveBy(how, out);
    QCOMPARE(OnlyMessage(), QStringLiteral("无法创建文件 %1：它就是要读的数据文件 %2，写入会毁掉它.").arg(out, data));
    QCOMPARE(test::ReadAll(data), bytes);
  }

  // A pipe or a device where a file is to be saved stays as it was.
  void specialFilesAreNeverReplaced_data() {
    QTest::addColumn<QString>("how");
    for (const char* how : {"picture", "counts", "regions", "session"}) QTest::newRow(how) << QString::fromLatin1(how);
  }
  void specialFilesAreNeverReplaced() {
    QFETCH(QString, how);
    fixture_->Add({fixture_->Spectrum("a.dat")});
    fixture_->Trigger("plotAllButton");
    const QString fifo = fixture_->dir.Path("p.out");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    SaveBy(how, fifo);
    QCOMPARE(OnlyMessage(), QStringLiteral("无法创建文件 %1：这是命名管道，不是普通文件.").arg(fifo));
    struct stat info {};
    QCOMPARE(::lstat(QFile::encodeName(fifo).constData(), &info), 0);
    QVERIFY(S_ISFIFO(info.st_mode));
    fixture_->fakes.desktop.messages.clear();
    const QString device = fixture_->dir.Path("null.out");
    QVERIFY(QFile::link(QStringLiteral("/dev/null"), device));
    SaveBy(how, device);
    QCOMPARE(OnlyMessage(), QStringLiteral("无法创建文件 %1：这是设备，不是普通文件.").arg(device));
    QCOMPARE(QFile::symLinkTarget(device), QStringLiteral("/dev/null"));
  }

  // Opening a pipe would wait for a writer: refused at once, nothing lost.
  void aSessionThatIsAPipeIsRefusedAtOnce() {
    fixture_->Add({fixture_->Spectrum("a.dat")});
    const QStringList listed = fixture_->Listed();
    const QString fifo = fixture_->dir.Path("f.qkt");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    fixture_->fakes.dialogs.answers.push_back(QStringList{fifo});
    ListWindow()->openSessionAction->trigger();
    QCOMPARE(OnlyMessage(), QStringLiteral("无法读取会话文件 %1：这是命名管道，不是普通文件").arg(fifo));
    QCOMPARE(fixture_->Listed(), listed);
  }
};

QKT_QTEST_SUITE(TestFileSafety);

}  // namespace qkt

#include "file_safety_test.moc"
