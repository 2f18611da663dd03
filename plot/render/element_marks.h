#pragma once
// The lines of the marked elements on a picture of energies: where each
// line stands on the picture's axis (the user's calibration or the energy
// axis made for its spectra, with the photon energy hν), the element's
// colour, and their drawing as thin vertical lines with their names, Auger
// lines dashed, through the plot surface (so every picture format shows
// them). A picture without an energy axis, or without hν where the axis
// needs it, shows none.

#include <QString>
#include <optional>
#include <span>
#include <vector>

#include "platform/colour.h"
#include "plot/analysis/element_lines.h"
#include "plot/axes/view_parameters.h"

namespace qkt {

class DrawingContext;
class PlotDocument;
class PlotSurface;

// The fixed colour of element Z's lines: kElementPalette[(Z − 1) mod 12],
// so that neighbours in the table differ (Au 79: brown; Ag 47: midnight
// blue; C 6: teal; Fe 26: dark green).
Colour ElementColour(int atomic_number);

// The hν the entries `keys` give (the first that gives a positive finite one).
std::optional<double> PhotonEnergyOfEntries(std::span<const QString> keys);

// The lines' energy axis of the document's picture: a binding or kinetic
// axis from its calibration (the user's, else the picture's energy axis),
// with hν from a binding calibration, else from the picture's entries. None
// without a calibration, or without hν.
std::optional<analysis::EnergyAxis> LineAxisOf(const PlotDocument& document);

// The text for a picture whose lines cannot be placed: "元素谱线需要能量坐标和光子能量".
QString LinesNeedEnergiesText();

// A marked line as the picture shows it.
struct MarkedLine {
  analysis::Line line;
  double position = 0.0;  // on the axis, eV
  double channel = 0.0;   // the picture's channel position
  int column = 0;         // MapPosition(channel)
  Colour colour;
};

// The lines of the marked elements that the source excites, at their
// columns with `mapping` (in the table's order, element by element); those
// whose column lies outside 0..columns−1 left out.
std::vector<MarkedLine> MarkedLinesOn(const PlotDocument& document, const PlotMapping& mapping, int columns);

// Draws the marked lines on `surface`: each a one-pixel vertical line in
// its element's colour from its label's row down to the baseline (Auger
// lines dashed, 4 pixels drawn and 3 left), its name written without a box
// right of it on the first of a few rows where it clears the names before it.
// Nothing when no element is marked or the picture has no line axis.
void DrawMarkedLines(const DrawingContext& drawing, PlotSurface& surface, const PlotMapping& mapping);

}  // namespace qkt
