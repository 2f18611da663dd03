#pragma once
// A plot surface on a picture control whose size the test sets, with pixel queries.

#include <QImage>
#include <QRect>
#include <QSize>
#include <string>
#include <vector>

#include "platform/colour.h"
#include "platform/plot_surface.h"

namespace qkt::test {

// Pixel (x, y) as the text "(x,y)".
std::string Pixel(int x, int y);

// "" when the two pictures are the same, otherwise where they first differ.
std::string FirstDifference(const QImage& expected, const QImage& actual);

struct Canvas {
  explicit Canvas(QSize control = {913, 645}) : size(control) {}
  QSize size;  // what the picture control reports
  PlotSurface surface{[this] { return size; }};

  Colour At(int x, int y) const;
  // The pixels of colour `c` within `area` (the whole bitmap if null), in row order.
  std::vector<std::string> PixelsOf(Colour c, QRect area = {}) const;
  int CountOf(Colour c) const { return static_cast<int>(PixelsOf(c).size()); }
  // The bounding box of the pixels within `area` (the whole bitmap if null)
  // that differ from `background`; empty if none.
  QRect InkBox(QRect area = {}, Colour background = colours::kWhite) const;
};

}  // namespace qkt::test
