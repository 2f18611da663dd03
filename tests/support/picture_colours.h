#pragma once
// Colour queries on finished pictures: which curve colour a legend slot shows
// and how many pixels of a region have a colour.

#include <QImage>
#include <QRect>
#include <optional>

#include "platform/colour.h"
#include "platform/plot_surface.h"

namespace qkt::test {

// The curve colour of the legend text at the n-th slot of a picture at least
// 100 pixels high (slots 15 pixels apart from row 25, from column 200): the
// single curve colour found there exactly (text edges blend with the
// background), or nothing when the slot holds none or several.
std::optional<Colour> LegendColourAt(const QImage& picture, int n);
std::optional<Colour> LegendColourAt(const PlotSurface& surface, int n);

// How many pixels of `region` are exactly `colour`.
int CountColour(const QImage& picture, Colour colour, const QRect& region);

}  // namespace qkt::test
