// A Qt GUI application that starts on the offscreen platform and ends: the
// floor under qktplot-render's fixed start-up cost (bench/compare).
#include <QGuiApplication>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const QGuiApplication application(argc, argv);
  return 0;
}
