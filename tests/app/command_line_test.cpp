// qktplot's command line: what it answers by itself (help, version, usage
// errors) and the FILEs it hands to the file list window, listed there as
// the open dialog's files are.
#include <QDir>
#include <QFile>
#include <QTreeWidget>

#include "app/command_line.h"
#include "app/window_set.h"
#include "tests/support/desktop_fakes.h"
#include "tests/support/qtest_main.h"
#include "windows/file_list/file_list_window.h"

namespace qkt {

class TestCommandLine : public QObject {
  Q_OBJECT

 private slots:
  void answers_data() {
    QTest::addColumn<QStringList>("arguments");  // after the program's name
    QTest::addColumn<int>("status");             // -1: the program runs
    QTest::addColumn<QStringList>("files");      // relative to the current folder
    QTest::newRow("nothing") << QStringList{} << -1 << QStringList{};
    QTest::newRow("files in their order") << QStringList{"b.dat", "a.dat"} << -1 << QStringList{"b.dat", "a.dat"};
    QTest::newRow("paths cleaned") << QStringList{"./x/../c.dat", "d//e.dat"} << -1 << QStringList{"c.dat", "d/e.dat"};
    QTest::newRow("after --, names that look like options")
        << QStringList{"--", "--help", "-v.dat", "--"} << -1 << QStringList{"--help", "-v.dat", "--"};
    QTest::newRow("a lone dash is a file") << QStringList{"-"} << -1 << QStringList{"-"};
    QTest::newRow("help") << QStringList{"a.dat", "--help"} << 0 << QStringList{};
    QTest::newRow("-h") << QStringList{"-h"} << 0 << QStringList{};
    QTest::newRow("version") << QStringList{"--version"} << 0 << QStringList{};
    QTest::newRow("help wins over a usage error") << QStringList{"--bogus", "--help"} << 0 << QStringList{};
    QTest::newRow("unknown option") << QStringList{"--bogus", "a.dat"} << 2 << QStringList{};
    QTest::newRow("unknown short option") << QStringList{"-x"} << 2 << QStringList{};
    QTest::newRow("an empty name") << QStringList{"a.dat", ""} << 2 << QStringList{};
    QTest::newRow("a session with files") << QStringList{"a.dat", "s.qkt"} << 2 << QStringList{};
    QTest::newRow("a session alone is no file") << QStringList{"s.QKT"} << -1 << QStringList{};
  }
  void answers() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QStringList, files);
    const CommandLine command_line = ReadCommandLine(QStringList{QStringLiteral("qktplot")} + arguments);
    QCOMPARE(command_line.exit_status.value_or(-1), status);
    QStringList absolute;
    for (const QString& file : files) absolute << QDir::current().absoluteFilePath(file);
    QCOMPARE(command_line.files, absolute);
  }

  void aSessionAloneIsOpened() {
    const CommandLine command_line = ReadCommandLine(QStringList{"qktplot", "--", "run/../s.qkt"});
    QVERIFY(!command_line.exit_status);
    QCOMPARE(command_line.session, QDir::current().absoluteFilePath(QStringLiteral("s.qkt")));
    QVERIFY(command_line.files.isEmpty());
    QVERIFY(ReadCommandLine(QStringList{"qktplot", "a.dat"}).session.isEmpty());
  }

  void helpAndVersion() {
    QVERIFY(
        CommandLineHelp().startsWith(QStringLiteral("Usage: qktplot [--help] [--version] [--language LANG] [--] "
                                                    "[FILE.dat|FILE.vms|FILE.xy|FILE.txt...|SESSION.qkt]\n")));
    QCOMPARE(CommandLineVersion(), QStringLiteral("qktplot " QKT_PROJECT_VERSION "\n"));
  }

  // The files start in the list as the open dialog's files are added: all of
  // them, missing or not, sorted by name.
  void filesAreListedAsAddListsThem() {
    test::InstalledFakes fakes;
    WindowSet windows(fakes.desktop, fakes.dialogs, fakes.printing);
    const CommandLine command_line =
        ReadCommandLine({QStringLiteral("qktplot"), QStringLiteral("/data/b.dat"), QStringLiteral("/data/a.dat"),
                         QStringLiteral("/data/B.dat"), QStringLiteral("/data/a.dat")});
    QVERIFY(!command_line.exit_status);
    windows.FileList().AddPaths(command_line.files);
    QStringList listed;
    const QTreeWidget* list = windows.FileList().fileList;
    for (int row = 0; row < list->topLevelItemCount(); ++row) listed << list->topLevelItem(row)->text(0);
    QCOMPARE(listed, (QStringList{"/data/a.dat", "/data/a.dat", "/data/b.dat", "/data/B.dat"}));
  }

  // Other programs' files among them: one entry per block of a file of several.
  void filesOfBlocksAreListedPerBlock() {
    test::InstalledFakes fakes;
    WindowSet windows(fakes.desktop, fakes.dialogs, fakes.printing);
    const QString specs = QStringLiteral(QKT_REFERENCE_DIR "/specs_MgFe2O4_small.xy");
    const QString vamas = QStringLiteral(QKT_REFERENCE_DIR "/vamas_regular_survey.vms");
    QVERIFY2(QFile::exists(specs), "the shared reference data lies beside the project");
    const CommandLine command_line = ReadCommandLine({QStringLiteral("qktplot"), specs, vamas});
    QVERIFY(!command_line.exit_status);
    windows.FileList().AddPaths(command_line.files);
    QStringList listed;
    const QTreeWidget* list = windows.FileList().fileList;
    for (int row = 0; row < list->topLevelItemCount(); ++row) listed << list->topLevelItem(row)->text(0);
    const QString clean_specs = command_line.files.at(0);
    QCOMPARE(listed, (QStringList{clean_specs + " ▸ Fe2p", clean_specs + " ▸ Survey", command_line.files.at(1)}));
  }
};

QKT_QTEST_SUITE(TestCommandLine);

}  // namespace qkt

#include "command_line_test.moc"
