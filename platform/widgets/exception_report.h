#pragma once
// The application's default exception report: a message box captioned with
// the application title, with the error icon and an OK button.
//
// The toolkit's own libraries are built without unwinding cleanup, so an
// exception must never travel through their frames. Every event handler of
// ours therefore runs inside RunHandler, which reports the exception where
// the one event was delivered and ends only that handler; Application::notify
// catches whatever gets past that.

#include <QString>
#include <utility>

namespace qkt {

class Desktop;

// The desktop that shows the reports: the program's one process-wide
// service, because an exception is caught where the toolkit delivered the
// event (RunHandler in every handler, Application::notify), where no window
// or command is at hand to hand one over. The program sets it at start-up,
// tests set their fake; while none is set (nullptr) reports show nowhere.
// Returns the desktop set before.
Desktop* SetReportDesktop(Desktop* desktop);

// The report's text for an exception message: a full stop is added when the
// message is not empty and its last character sorts above ".".
QString ExceptionReportText(const QString& message);

// Shows the report for `message` through the report desktop's message box.
void ShowExceptionReport(const QString& message);

// Within a catch block: shows the report for the exception being handled.
// Exceptions of foreign kinds (not derived from std::exception) show an empty message.
void ReportCurrentException() noexcept;

// Runs one event handler; an exception leaving it is reported and ends only that handler.
template <class Handler>
void RunHandler(Handler&& handler) noexcept {
  try {
    std::forward<Handler>(handler)();
  } catch (...) {
    ReportCurrentException();
  }
}

}  // namespace qkt
