// Opening documents through xdg-open, asynchronously, with its answer.
#include "platform/document_opener.h"

#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QProcess>
#include <optional>

namespace qkt {

DocumentOpener::DocumentOpener() : processes_(std::make_unique<QObject>()) {}

DocumentOpener::~DocumentOpener() {
  // Deleting a running opener stops it, which would report a crash: nobody
  // waits for the answer any more.
  for (QObject* process : processes_->children()) process->disconnect();
}

std::optional<OpenFailure> DocumentOpener::FailureOfStatus(int status) {
  if (status == 0) return std::nullopt;
  if (status == 2) return OpenFailure::Missing;
  return OpenFailure::NoProgram;
}

void DocumentOpener::Open(const QString& path, OpenFailed failed) {
  auto* process = new QProcess(processes_.get());
  // No pipes: the program xdg-open may start in its place outlives it and must
  // not write into a pipe nobody reads.
  process->setStandardInputFile(QProcess::nullDevice());
  process->setStandardOutputFile(QProcess::nullDevice());
  process->setStandardErrorFile(QProcess::nullDevice());
  auto report = [process, failed = std::move(failed)](std::optional<OpenFailure> failure) {
    process->deleteLater();
    if (failure && failed) failed(*failure);
  };
  QObject::connect(process, &QProcess::finished, process, [report, process](int status, QProcess::ExitStatus how) {
    process->disconnect();  // one answer per opener
    report(how == QProcess::NormalExit ? FailureOfStatus(status) : OpenFailure::NoProgram);
  });
  QObject::connect(process, &QProcess::errorOccurred, process, [report, process](QProcess::ProcessError error) {
    if (error != QProcess::FailedToStart) return;  // a crash ends in finished
    process->disconnect();
    report(OpenFailure::NoProgram);  // no opener: no program for any file
  });
  process->start(QStringLiteral("xdg-open"), {QDir::cleanPath(QFileInfo(path).absoluteFilePath())});
}

int DocumentOpener::Running() const {
  int running = 0;
  for (const QObject* child : processes_->children()) {
    const auto* process = qobject_cast<const QProcess*>(child);
    if (process != nullptr && process->state() != QProcess::NotRunning) ++running;
  }
  return running;
}

}  // namespace qkt
