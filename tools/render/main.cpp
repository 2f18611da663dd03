// qktplot-render: draws the plot window's picture of spectrum files (or the
// geometry view of one) without a display and writes it to a picture file.
#include <QFile>
#include <QGuiApplication>
#include <cstdio>

#include "curve_preparer.h"
#include "font_warm_up.h"
#include "render_job.h"
#include "render_options.h"

namespace {

void WriteErr(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
}

// Standard error carries the renderer's own messages. Qt's notes about the
// desktop session (no runtime folder on a headless machine, for one) are not
// about the run and stay out; its critical and fatal messages still show.
void QtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) WriteErr(message + u'\n');
}

}  // namespace

int main(int argc, char** argv) {
  using namespace qkt::render;
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments.append(QFile::decodeName(argv[i]));
  RenderOptions options;
  try {
    options = ParseRenderArguments(arguments);
  } catch (const UsageError& error) {
    WriteErr(QStringLiteral("qktplot-render: %1\nTry 'qktplot-render --help'.\n").arg(error.Message()));
    return kExitFailed;
  }
  if (options.help) {
    const QByteArray help = HelpText().toUtf8();
    std::fwrite(help.constData(), 1, static_cast<std::size_t>(help.size()), stdout);
    return kExitAllDrawn;
  }

  // The font configuration is loaded, and the files are read and their curves
  // worked out, on threads of their own while this one starts Qt: everything
  // they need is known from the arguments.
  FontConfigurationWarmUp fonts;
  CurvePreparer prepared(options);

  // No display is needed; an explicit platform choice is respected.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(QtMessages);
  // Qt sees only the program name, so no argument can change how Qt runs.
  int qt_argc = 1;
  char* qt_argv[] = {argv[0], nullptr};
  const QGuiApplication application(qt_argc, qt_argv);
  fonts.Wait();
  return RunRender(options, &prepared);
}
