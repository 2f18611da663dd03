// The fake xdg-open of the tests.
#include "tests/support/fake_xdg_open.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QTimer>
#include <QFile>
#include <QFileDevice>

namespace qkt::test {

FakeXdgOpen::FakeXdgOpen(std::optional<int> status, bool wait_for_go) : old_path_(qgetenv("PATH")) {
  const QString bin = dir_.Path(QStringLiteral("bin"));
  QDir().mkpath(bin);
  if (status) {
    // Each start writes its arguments, one a line, into a file of its own,
    // renamed into the starts folder whole: starts running at once never mix
    // their lines, and a start is read only when all of it is there.
    QDir().mkpath(dir_.Path(QStringLiteral("starts")));
    const QByteArray scratch = dir_.Path(QStringLiteral("")).toUtf8();
    QByteArray script = "#!/bin/sh\n";
    script += "t=$(mktemp '" + scratch + "/start.XXXXXX')\n";
    script += "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$t\"\n";
    script += "mv \"$t\" '" + scratch + "/starts/'\n";
    if (wait_for_go) {
      script += "i=0\nwhile [ ! -e '" + dir_.Path("go").toUtf8() +
                "' ] && [ $i -lt 1000 ]; do sleep 0.01; i=$((i+1)); done\n";
    }
    script += *status < 0 ? QByteArray("kill -9 $$\n") : "exit " + QByteArray::number(*status) + "\n";
    const QString path = dir_.Write(QStringLiteral("bin/xdg-open"), script);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
  // Only the scratch folder and the shell's own tools: no real opener can be found.
  qputenv("PATH", (bin + QStringLiteral(":/usr/bin:/bin")).toUtf8());
}

FakeXdgOpen::~FakeXdgOpen() { qputenv("PATH", old_path_); }

void FakeXdgOpen::Go() const { dir_.Write(QStringLiteral("go"), {}); }

std::vector<QStringList> FakeXdgOpen::Starts() const {
  std::vector<QStringList> starts;
  const QDir folder(dir_.Path(QStringLiteral("starts")));
  for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
    QString text = QString::fromUtf8(ReadAll(folder.filePath(name)));
    if (text.endsWith(u'\n')) text.chop(1);
    starts.push_back(text.split(u'\n'));
  }
  return starts;
}

bool PollEvents(const std::function<bool()>& done, int seconds) {
  const QDeadlineTimer deadline(std::chrono::seconds{seconds});
  while (!done()) {
    if (deadline.hasExpired()) return false;
    // Events for up to 10 ms at a time: the wait sleeps, it does not spin.
    QEventLoop loop;
    QTimer::singleShot(10, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return true;
}

}  // namespace qkt::test
