#pragma once
// The renderer's --fit MODEL.json: the template read, fitted to each list
// entry of the FILEs (each block of a file of several) over the points whose
// x (energy on the picture's axis, an entry's own energies for other
// programs' spectra, channels otherwise) lie in its range, and the table of
// the results printed after the pictures. The first entry's fit becomes the
// picture's region with its model.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "plot/axes/calibration.h"
#include "plot/model/plot_document.h"
#include "plot/model/region_of_interest.h"
#include "plot/render/fit_table.h"
#include "tools/render/console.h"

namespace qkt::render {

struct FitStage {
  std::vector<FitTableEntry> entries;      // one per list entry, in order
  std::optional<RegionOfInterest> region;  // the first file's region with its fit, for the picture
  bool refused = false;                    // some file's fit was refused (status 2)
};

// Reads the template at `model_path` and fits it to each of the list
// entries `keys` (spectrum_entry.h), named in the table by `captions`, on
// `axis` (the picture's); every refusal is a message on `console` naming the
// entry and the place. Nothing when the template itself cannot be read (its
// message printed).
std::optional<FitStage> RunFits(const QString& model_path, const PlotDocument& document, const QStringList& keys,
                                const QStringList& captions, const std::optional<Calibration>& axis, Console& console);

// Prints the stage's table on standard output.
void PrintFits(const FitStage& stage);

}  // namespace qkt::render
