// The renderer's drawing part (a module the program loads, see drawing.h):
// Qt's GUI application on the offscreen platform, then the run itself.
#include "tools/render/drawing.h"

#include <QGuiApplication>

#include "platform/terminal.h"
#include "tools/render/render_job.h"

namespace {

// Standard error carries the renderer's own messages. Qt's notes about the
// desktop session (no runtime folder on a headless machine, for one) are not
// about the run and stay out; its critical and fatal messages still show.
void QtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) qkt::WriteText(qkt::StandardStream::Error, message + u'\n');
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int QktplotRenderDraw(const qkt::render::DrawingRequest* request) {
  // No display is needed; an explicit platform choice is respected.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(QtMessages);
  // Qt sees only the program name, so no argument can change how Qt runs.
  int qt_argc = 1;
  char* qt_argv[] = {request->program, nullptr};
  const QGuiApplication application(qt_argc, qt_argv);
  request->fonts_loaded(request->fonts);  // before the first text: Qt would load it again alongside
  return qkt::render::RunRender(*request->options, request->prepared);
}
