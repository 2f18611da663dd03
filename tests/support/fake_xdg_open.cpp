// The fake xdg-open of the tests.
#include "fake_xdg_open.h"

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
    // Each start appends its arguments, one a line, then an empty line.
    QByteArray script = "#!/bin/sh\n";
    script += "for a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '" + dir_.Path("starts").toUtf8() + "'\n";
    script += "echo >> '" + dir_.Path("starts").toUtf8() + "'\n";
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
  QStringList current;
  const QString text = QString::fromUtf8(ReadAll(dir_.Path(QStringLiteral("starts"))));
  for (const QString& line : text.split(u'\n')) {
    if (!line.isEmpty()) {
      current << line;
    } else if (!current.isEmpty()) {
      starts.push_back(current);
      current.clear();
    }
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
