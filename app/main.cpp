// qktplot: the entry of the program. Its arguments are read before any window
// opens (app/command_line.h); it returns 0 once its windows are closed.
#include <QIcon>
#include <QImageReader>
#include <QPixmap>

#include "app/command_line.h"
#include "app/language.h"
#include "app/window_set.h"
#include "platform/terminal.h"
#include "platform/widgets/application.h"
#include "platform/widgets/exception_report.h"
#include "platform/widgets/file_dialogs.h"
#include "platform/widgets/print_dialogs.h"
#include "platform/widgets/widget_desktop.h"
#include "windows/file_list/file_list_window.h"

int main(int argc, char** argv) {
  const qkt::CommandLine command_line = qkt::ReadCommandLine(argc, argv);
  if (command_line.exit_status) return *command_line.exit_status;
  // Qt sees only the program's name, so that no FILE is taken for one of its options.
  int qt_argc = 1;
  qkt::Application application(qt_argc, argv);
  QApplication::setApplicationName(QString::fromUtf8(qkt::kApplicationTitle));
  // Read as the PNG it is: left to find the format itself, the reader would
  // first load every image format plugin to ask whether it knows the file.
  QImageReader icon(QStringLiteral(":/qktplot.png"), "png");
  icon.setAutoDetectImageFormat(false);
  QApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon.read())));
  // The language --language names is kept for the next runs, which use it without the option.
  std::optional<qkt::UiLanguage> language = command_line.language;
  if (language) {
    if (const std::optional<QString> not_kept = qkt::StoreLanguage(*language)) {
      qkt::WriteText(qkt::StandardStream::Error, QStringLiteral("qktplot: %1\n").arg(*not_kept));
    }
  } else {
    language = qkt::StoredLanguage();
  }
  // Chinese unless told otherwise: Qt's own buttons too, which without translations stay English.
  qkt::InstallLanguage(application, language.value_or(qkt::UiLanguage::Chinese));
  qkt::WidgetDesktop desktop;
  qkt::QtFileDialogs dialogs(&desktop);
  qkt::QtPrintDialogs printing;
  qkt::SetReportDesktop(&desktop);
  // An exception that escapes start-up or the event loop is shown like any other.
  qkt::RunHandler([&desktop, &dialogs, &printing, &command_line] {
    qkt::WindowSet windows(desktop, dialogs, printing);
    if (command_line.session.isEmpty()) {
      windows.FileList().AddPaths(command_line.files);
    } else {
      // Whatever the session brings, it ends at most its opening, never the program.
      qkt::RunHandler([&windows, &command_line] { windows.OpenSessionFile(command_line.session); });
    }
    QApplication::exec();
  });
  qkt::SetReportDesktop(nullptr);
  return 0;
}
