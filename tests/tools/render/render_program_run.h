#pragma once
// Running the built qktplot-render from a test, and comparing pictures.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class QImage;

namespace qkt::test {

struct RenderProgramRun {
  bool finished = false;  // within a minute
  int exit_code = -1;     // -1 when it crashed or did not finish
  QString out;
  QString err;
};

// Runs qktplot-render with `arguments` and waits up to a minute for it.
RenderProgramRun RunRenderProgram(const QStringList& arguments,
                                  const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

// Where two pictures first differ, as RGB32, or an empty text when they are equal.
QString FirstPictureDifference(const QImage& a, const QImage& b);

}  // namespace qkt::test
