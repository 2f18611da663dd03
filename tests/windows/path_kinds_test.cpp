// Every kind of path a user can put in the file list (by dialog, by drop, by
// typing a name), through the plot commands and View data: nothing blocks,
// nothing crashes, a file that is no readable regular file gets the
// data-format message at its first count, and one that is missing or a
// folder is skipped without a word. Files that vanish, shrink, grow or are
// replaced between listing and plotting, and while a plot runs, the same.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QTreeWidget>
#include <QUrl>
#include <cstring>
#include <functional>

#include "platform/desktop.h"
#include "platform/file_system.h"
#include "plot/render/plot_rendering.h"
#include "tests/support/qtest_main.h"
#include "tests/windows/window_fixture.h"
#include "windows/file_list/file_list_window.h"

namespace qkt {

namespace {

// What plotting and viewing one path must give.
enum class Outcome {
  Plotted,      // drawn as a curve, no message
  Skipped,      // not a file: no curve, no message, not opened
  FormatError,  // exists but cannot be read: the data-format message at count 1
};

// A path of the kind named, made in `fixture`'s scratch folder.
QString MakePath(WindowFixture& fixture, const QString& kind) {
  const QString root = fixture.dir.Root();
  if (kind == "regular") return fixture.Spectrum("a.dat");
  if (kind == "missing") return fixture.Missing("missing.dat");
  if (kind == "folder") {
    QDir(root).mkdir("folder");
    return root + "/folder";
  }
  if (kind == "folder x.dat") {
    QDir(root).mkdir("x.dat");
    return root + "/x.dat";
  }
  if (kind == "fifo") {
    const QString path = root + "/pipe.dat";
    if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0) qFatal("mkfifo failed");
    return path;
  }
  if (kind == "/dev/zero" || kind == "/dev/urandom" || kind == "/dev/null") return kind;
  if (kind == "socket") {
    const QString path = root + "/socket.dat";
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    std::strncpy(address.sun_path, native.constData(), sizeof address.sun_path - 1);
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
      qFatal("socket failed");
    }
    ::close(fd);  // the socket file stays
    return path;
  }
  if (kind == "dangling symlink") {
    const QString path = root + "/dangling.dat";
    QFile::link(root + "/nowhere.dat", path);
    return path;
  }
  if (kind == "symlink to a file") {
    const QString path = root + "/link.dat";
    QFile::link(fixture.Spectrum("target.dat"), path);
    return path;
  }
  if (kind == "no read permission") {
    const QString path = fixture.Spectrum("locked.dat");
    QFile::setPermissions(path, QFileDevice::Permissions());
    return path;
  }
  if (kind == "empty file") return fixture.dir.Write("empty.dat", "");
  if (kind == "long path") {
    // 4000 characters: nested folders of 100 characters each, then a long name.
    QString folder = root;
    while (folder.size() + 101 < 3900) folder += "/" + QString(100, u'd');
    QDir().mkpath(folder);
    const QString path = folder + "/" + QString(4000 - 5 - folder.size(), u'f') + ".dat";
    QFile::copy(fixture.Spectrum("source.dat"), path);
    return path;
  }
  // Otherwise `kind` is an unusual file name.
  return fixture.Spectrum(kind);
}

}  // namespace

class TestPathKinds : public test::WindowTest {
  Q_OBJECT

 private slots:

  void plotAndViewData_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("outcome");
    const auto row = [](const char* kind, Outcome outcome) {
      QTest::newRow(kind) << QString::fromUtf8(kind) << static_cast<int>(outcome);
    };
    row("regular", Outcome::Plotted);
    row("missing", Outcome::Skipped);
    row("folder", Outcome::Skipped);
    row("folder x.dat", Outcome::Skipped);
    row("dangling symlink", Outcome::Skipped);
    row("symlink to a file", Outcome::Plotted);
    row("fifo", Outcome::FormatError);
    row("socket", Outcome::FormatError);
    row("/dev/zero", Outcome::FormatError);
    row("/dev/urandom", Outcome::FormatError);
    row("/dev/null", Outcome::FormatError);
    // Root reads any file whatever its permissions.
    row("no read permission", ::geteuid() == 0 ? Outcome::Plotted : Outcome::FormatError);
    row("empty file", Outcome::Skipped);  // exists, ends at once: no curve, no message
    row("name with spaces.dat", Outcome::Plotted);
    row("name 'with' \"quotes\".dat", Outcome::Plotted);
    row("name\nwith\nnewlines.dat", Outcome::Plotted);
    row("-rf.dat", Outcome::Plotted);
    row("--help", Outcome::Plotted);
    row("名字 中文.dat", Outcome::Plotted);
    row("long path", Outcome::Plotted);
  }
  void plotAndViewData() {
    QFETCH(QString, kind);
    QFETCH(int, outcome);
    const QString path = MakePath(*fixture_, kind);
    fixture_->Add({path});
    QCOMPARE(ListWindow()->fileList->topLevelItemCount(), 1);

    fixture_->Trigger("plotAllButton");
    const auto& messages = fixture_->fakes.desktop.messages;
    if (static_cast<Outcome>(outcome) == Outcome::FormatError) {
      QCOMPARE(messages.size(), std::size_t{1});
      QCOMPARE(messages.front().text, FormatErrorMessage(path, 1));
    } else {
      QCOMPARE(messages.size(), std::size_t{0});
    }
    // A curve (green, the first curve's colour) below the legend area.
    const int curve = test::CountColour(fixture_->Picture(), colours::kGreen, QRect(0, 100, 913, 545));
    QCOMPARE(curve > 0, static_cast<Outcome>(outcome) == Outcome::Plotted);

    fixture_->Select({0});
    fixture_->Trigger("viewDataButton");
    const bool exists = static_cast<Outcome>(outcome) != Outcome::Skipped || kind == "empty file";
    QCOMPARE(fixture_->fakes.desktop.opened, exists ? QStringList{path} : QStringList{});
  }

  // A name that is not UTF-8 cannot be held in the list's text without loss:
  // it reaches the list with replacement characters and is skipped as missing.
  void nonUtf8NameIsSkippedNotCrashed() {
    const QByteArray name = QFile::encodeName(fixture_->dir.Root()) + "/bad\xff\xfe.dat";
    {
      FILE* raw = std::fopen(name.constData(), "w");
      QVERIFY(raw != nullptr);
      std::fputs("100 10 -5 4\n1400\n", raw);
      std::fclose(raw);
    }
    fixture_->Add({QFile::decodeName(name)});
    fixture_->Trigger("plotAllButton");
    QCOMPARE(fixture_->fakes.desktop.messages.size(), std::size_t{0});
    fixture_->Select({0});
    fixture_->Trigger("viewDataButton");
    QCOMPARE(fixture_->fakes.desktop.opened.size(), qsizetype{FileExists(QFile::decodeName(name)) ? 1 : 0});
    ::unlink(name.constData());  // the scratch folder cannot name it either
  }

  // Files change between listing and plotting.
  void filesChangeBeforeThePlot() {
    const QString vanished = fixture_->Spectrum("a.dat");
    const QString shrunk = fixture_->Spectrum("b.dat");
    const QString grown = fixture_->dir.Write("c.dat", "100 10 -5 4\n");
    const QString replaced = fixture_->Spectrum("d.dat");
    fixture_->Add({vanished, shrunk, grown, replaced});
    QFile::remove(vanished);
    QFile(shrunk).resize(5);  // half a header line: ends at once
    fixture_->dir.Write("c.dat", "100 10 -5 4\n1400\n1400\n1400\n");
    QFile::remove(replaced);
    QDir(fixture_->dir.Root()).mkdir("d.dat");
    fixture_->Trigger("plotAllButton");
    QCOMPARE(fixture_->fakes.desktop.messages.size(), std::size_t{0});
    QCOMPARE(ListWindow()->PlotCount, 4);  // every listed entry is visited
    QVERIFY(test::CountColour(fixture_->Picture(), colours::kPurple, QRect(0, 100, 913, 545)) >
            0);  // c, the third curve
  }

  // Files change while the plot runs: the first file's data-format message
  // (answered by a desktop that changes the files) comes while the others
  // are still to be drawn.
  void filesChangeDuringThePlot() {
    const QString bad = fixture_->dir.Write("a.dat", "100 10 -5 4\n1400\nx\n");
    const QString vanishes = fixture_->Spectrum("b.dat");
    const QString truncated = fixture_->Spectrum("c.dat");
    const QString becomes_pipe = fixture_->Spectrum("d.dat");
    fixture_->Add({bad, vanishes, truncated, becomes_pipe});

    test::FakeDesktop& desktop = fixture_->fakes.desktop;
    desktop.during_message = [&] {
      QFile::remove(vanishes);
      QFile(truncated).resize(20);
      QFile::remove(becomes_pipe);
      ::mkfifo(QFile::encodeName(becomes_pipe).constData(), 0600);
    };
    fixture_->Trigger("plotAllButton");
    desktop.during_message = nullptr;
    // a's error, then d (now a pipe) cannot be read: its message too.
    QCOMPARE(desktop.messages.size(), std::size_t{2});
    QCOMPARE(ListWindow()->PlotCount, 4);
  }

  // Dropped paths of every kind: listed by the extension rule alone, then
  // plotted or skipped without blocking.
  void droppedPathsOfEveryKind() {
    const QString root = fixture_->dir.Root();
    QDir(root).mkdir("x.dat");
    ::mkfifo(QFile::encodeName(root + "/pipe.dat").constData(), 0600);
    const QString spaced = fixture_->Spectrum("with space #1 %20.dat");
    QList<QUrl> urls{QUrl::fromLocalFile(root + "/x.dat/"), QUrl::fromLocalFile(root + "/pipe.dat"),
                     QUrl::fromLocalFile(spaced),           QUrl::fromLocalFile(root + "/gone.DAT"),
                     QUrl::fromLocalFile(root + "/x.Dat"),  QUrl("https://example.invalid/a.dat")};
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(ListWindow(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(ListWindow(), &drop);
    QCOMPARE(fixture_->Listed(), (QStringList{"gone.DAT", "pipe.dat", "with space #1 %20.dat", "x.dat"}));
    fixture_->Trigger("plotAllButton");
    QCOMPARE(fixture_->fakes.desktop.messages.size(), std::size_t{1});  // the pipe
    QCOMPARE(ListWindow()->PlotCount, 4);
  }
};

QKT_QTEST_SUITE(TestPathKinds);

}  // namespace qkt

#include "path_kinds_test.moc"
