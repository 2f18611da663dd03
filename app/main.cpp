// qktplot: the entry of the program. It takes no arguments and returns 0.
#include <QIcon>
#include <QImageReader>
#include <QPixmap>

#include "app/qt_translations.h"
#include "app/window_set.h"
#include "platform/widgets/application.h"
#include "platform/widgets/exception_report.h"
#include "platform/widgets/file_dialogs.h"
#include "platform/widgets/widget_desktop.h"

int main(int argc, char** argv) {
  qkt::Application application(argc, argv);
  QApplication::setApplicationName(QString::fromUtf8(qkt::kApplicationTitle));
  // Read as the PNG it is: left to find the format itself, the reader would
  // first load every image format plugin to ask whether it knows the file.
  QImageReader icon(QStringLiteral(":/qktplot.png"), "png");
  icon.setAutoDetectImageFormat(false);
  QApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon.read())));
  qkt::InstallQtTranslations(application);  // without them Qt's own buttons stay English
  qkt::WidgetDesktop desktop;
  qkt::QtFileDialogs dialogs;
  qkt::SetReportDesktop(&desktop);
  // An exception that escapes start-up or the event loop is shown like any other.
  qkt::RunHandler([&desktop, &dialogs] {
    qkt::WindowSet windows(desktop, dialogs);
    QApplication::exec();
  });
  qkt::SetReportDesktop(nullptr);
  return 0;
}
