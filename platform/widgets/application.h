#pragma once
// The application object: the toolkit's application with the default
// exception report at the point where each event is delivered.

#include <QApplication>

namespace qkt {

class Application final : public QApplication {
 public:
  Application(int& argc, char** argv);

  // Delivers one event; an exception leaving its handler is shown by the
  // default exception report and ends only that handler.
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace qkt
