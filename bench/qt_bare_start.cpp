// A Qt GUI application that starts on the offscreen platform and ends: the
// floor under qktplot-render's fixed start-up cost (bench/compare). Given a
// file name, it also draws one text with Qt's painter on a white picture of
// 913 x 645 and writes it there (PNG or JPEG by the name's suffix): the floor
// under any picture with text that a Qt program writes.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const QGuiApplication application(argc, argv);
  if (argc < 2) return 0;
  QImage picture(913, 645, QImage::Format_RGB32);
  picture.fill(Qt::white);
  {
    QPainter painter(&picture);
    painter.drawText(200, 10, QStringLiteral("0"));
  }
  return picture.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
