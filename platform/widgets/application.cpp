/*
 * Wraps the toolkit's event delivery in a catch-all, so an exception becomes a report and a result
 * of false.
 */
#include "platform/widgets/application.h"

#include "platform/widgets/exception_report.h"

namespace qkt {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ReportCurrentException();
    return false;
  }
}

}  // namespace qkt
