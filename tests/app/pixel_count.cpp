// pixel_count IMAGE R G B: prints how many pixels of IMAGE have exactly the colour (R, G, B).
#include <QImage>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: pixel_count IMAGE R G B\n");
    return 2;
  }
  const QImage image(QString::fromLocal8Bit(argv[1]));
  if (image.isNull()) {
    std::fprintf(stderr, "pixel_count: cannot read %s\n", argv[1]);
    return 2;
  }
  const QRgb wanted = qRgb(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  long count = 0;
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x) {
      if ((row[x] & 0xffffffu) == (wanted & 0xffffffu)) ++count;
    }
  }
  std::printf("%ld\n", count);
  return 0;
}
