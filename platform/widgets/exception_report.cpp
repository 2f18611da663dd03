#include "platform/widgets/exception_report.h"

#include <QCoreApplication>
#include <exception>
#include <new>
#include <utility>

#include "platform/desktop.h"
#include "platform/errors.h"
#include "platform/file_error.h"

namespace qkt {
namespace {

Desktop* report_desktop = nullptr;  // see SetReportDesktop

}  // namespace

Desktop* SetReportDesktop(Desktop* desktop) { return std::exchange(report_desktop, desktop); }

QString ExceptionReportText(const QString& message) {
  // "Disk full" gains a full stop; "Disk full!" does not, as "!" sorts below ".".
  if (!message.isEmpty() && message.back() > QChar(u'.')) return message + u'.';
  return message;
}

void ShowExceptionReport(const QString& message) {
  MessageRequest request;
  request.text = ExceptionReportText(message);
  // The program's name in the windows' language, as the main window's title gives it.
  request.caption =
      QCoreApplication::translate("qkt::FileListWindow", QCoreApplication::applicationName().toUtf8().constData());
  request.buttons = MessageButtons::Ok;
  request.icon = MessageIcon::Error;
  request.default_answer = MessageAnswer::Ok;
  if (report_desktop != nullptr) report_desktop->ShowMessage(request);
}

void ReportCurrentException() noexcept {
  try {
    try {
      throw;
    } catch (const FileError& error) {
      // The window speaks Chinese: what failed, the file and the reason.
      ShowExceptionReport(error.Text(Language::Chinese));
    } catch (const PlatformError& error) {
      ShowExceptionReport(error.Message());
    } catch (const std::bad_alloc&) {
      ShowExceptionReport(QStringLiteral("Out of memory"));
    } catch (const std::exception& error) {
      ShowExceptionReport(QString::fromUtf8(error.what()));
    } catch (...) {
      ShowExceptionReport(QString());
    }
  } catch (...) {
    // The report itself failed (no memory for a message box): nothing is left to tell the user with.
  }
}

}  // namespace qkt
