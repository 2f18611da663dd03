// A bare Qt Widgets window, shown at once: the floor under qktplot's start-up
// to its first mapped window (bench/window_speed).
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Bare Qt window"));
  window.resize(402, 196);
  window.show();
  return QApplication::exec();
}
