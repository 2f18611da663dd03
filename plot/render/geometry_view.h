#pragma once
// The geometry a data file's header describes: a disc of radius R centred at
// (X, Z), 5 pixels to the unit, on a cross of axes through the middle of the
// picture, with the three values written beside it.

#include <QString>

#include "plot/io/spectrum_reader.h"

namespace qkt {

class PlotSurface;

// Pixels per unit of X, Z and R.
inline constexpr int kGeometryScale = 5;

// The header numbers of the file at `path` (none read when it cannot be opened).
HeaderNumbers ReadGeometry(const QString& path);

// Draws a new picture at the control's current size W x H: white background,
// cream lower half, the disc in blue outlined in the pen's current colour,
// green axes, and "X: ", "Z: ", "R: " with the values in red. A value the
// header did not hold is written "?" and then no disc is drawn.
void DrawGeometry(PlotSurface& surface, const HeaderNumbers& numbers);

}  // namespace qkt
