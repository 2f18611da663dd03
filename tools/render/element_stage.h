#pragma once
// The renderer's elements: --lines EL,EL,... marks the lines of those
// elements on the picture (they need a picture of energies with hν), and
// its message when the picture cannot place them.

#include <QString>
#include <vector>

#include "tools/render/console.h"

namespace qkt {
class PlotDocument;
}

namespace qkt::render {

// "Au,Ag,C" to atomic numbers (line_options.cpp, the program's part), in order; throws UsageError naming an empty
// or unknown symbol ("--lines: 'Xx' is not an element's symbol").
std::vector<int> ParseLineElements(const QString& text);

// After the picture is drawn: when elements are marked but the picture has
// no energy axis with hν to place their lines, says so on `console`.
void ReportUnplacedLines(const PlotDocument& document, Console& console);

}  // namespace qkt::render
