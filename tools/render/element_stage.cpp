// The renderer's --lines: the message of a picture that cannot place them.
#include "tools/render/element_stage.h"

#include "plot/model/plot_document.h"
#include "plot/render/element_marks.h"

namespace qkt::render {

void ReportUnplacedLines(const PlotDocument& document, Console& console) {
  if (document.MarkedElements().empty() || LineAxisOf(document)) return;
  console.Message(QStringLiteral(
      "qktplot-render: --lines needs energies: spectra with energies of their own and a photon energy, or "
      "--binding-energy; the picture shows no lines"));
}

}  // namespace qkt::render
