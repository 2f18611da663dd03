#include "tests/tools/render/render_program_run.h"

#include <QImage>
#include <QProcess>

namespace qkt::test {

RenderProgramRun RunRenderProgram(const QStringList& arguments, const QProcessEnvironment& environment) {
  QProcess process;
  process.setProcessEnvironment(environment);
  process.start(QStringLiteral(QKT_RENDER_PROGRAM), arguments);
  RenderProgramRun run;
  run.finished = process.waitForFinished(60000);
  run.exit_code = run.finished && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.out = QString::fromUtf8(process.readAllStandardOutput());
  run.err = QString::fromUtf8(process.readAllStandardError());
  return run;
}

QString FirstPictureDifference(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return QStringLiteral("sizes differ");
  const QImage left = a.convertToFormat(QImage::Format_RGB32);
  const QImage right = b.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < left.height(); ++y) {
    for (int x = 0; x < left.width(); ++x) {
      if (left.pixel(x, y) != right.pixel(x, y)) {
        return QStringLiteral("first difference at %1,%2: %3 against %4")
            .arg(x)
            .arg(y)
            .arg(left.pixel(x, y), 8, 16)
            .arg(right.pixel(x, y), 8, 16);
      }
    }
  }
  return {};
}

}  // namespace qkt::test
