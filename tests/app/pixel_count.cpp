// pixel_count IMAGE R G B [X Y WIDTH HEIGHT]: prints how many pixels of IMAGE
// (or of the rectangle given, clipped to the image) have exactly the colour (R, G, B).
#include <QImage>
#include <QRect>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 5 && argc != 9) {
    std::fprintf(stderr, "usage: pixel_count IMAGE R G B [X Y WIDTH HEIGHT]\n");
    return 2;
  }
  const QImage image(QString::fromLocal8Bit(argv[1]));
  if (image.isNull()) {
    std::fprintf(stderr, "pixel_count: cannot read %s\n", argv[1]);
    return 2;
  }
  const QRgb wanted = qRgb(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));
  QRect region = image.rect();
  if (argc == 9) region &= QRect(std::atoi(argv[5]), std::atoi(argv[6]), std::atoi(argv[7]), std::atoi(argv[8]));
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  long count = 0;
  for (int y = region.top(); y <= region.bottom(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = region.left(); x <= region.right(); ++x) {
      if ((row[x] & 0xffffffu) == (wanted & 0xffffffu)) ++count;
    }
  }
  std::printf("%ld\n", count);
  return 0;
}
