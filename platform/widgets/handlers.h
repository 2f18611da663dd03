#pragma once
// Binding of controls' signals to a window's event handlers. Each handler runs
// inside RunHandler, so an exception it raises is reported and ends only that
// handler.

#include <QObject>
#include <utility>

#include "platform/widgets/exception_report.h"

namespace qkt {

// Connects `signal` of `sender` to the member function `handler` of `window`;
// the handler takes the signal's first arguments (or none).
template <class Sender, class Signal, class Window, class... Args>
QMetaObject::Connection ConnectHandler(Sender* sender, Signal signal, Window* window,
                                       void (Window::*handler)(Args...)) {
  return QObject::connect(sender, signal, window, [window, handler](Args... args) {
    RunHandler([&] { (window->*handler)(std::forward<Args>(args)...); });
  });
}

}  // namespace qkt
