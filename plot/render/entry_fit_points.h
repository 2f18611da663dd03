#pragma once
// What a line fit takes from one list entry: its values and the x of each
// point on the picture's axis. A ".dat" file's channels are read as the
// picture draws them and placed by the axis (the channel number without
// one); an entry with energies of its own (another program's spectrum) gives
// its block's values at its own energies, its charge shift in, as the axis
// shows them (binding or kinetic). Values that are not counts (rates,
// normalised data) are marked so, for the fit's weights.

#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "plot/analysis/fit_model.h"
#include "plot/axes/calibration.h"
#include "plot/render/region_fit.h"

namespace qkt {

class PlotDocument;

struct EntryFitPoints {
  bool opened = false;            // false: the entry could not be read
  bool format_error = false;      // the values stopped at a format error
  std::vector<double> values;     // of points (channels) 0, 1, ...
  EntryAbscissa abscissa;         // the x of each
  bool counts = true;             // the values are counts
  bool own_energies = false;      // the x are the entry's own energies
  std::vector<double> positions;  // with own energies: each point's position on the axis (energy_axis.h)
};

// The points of the entry `key` on `axis` (the picture's calibration or its
// own energy axis; none: channels, and an entry's energies of the kind it has).
EntryFitPoints ReadEntryFitPoints(const PlotDocument& document, const QString& key,
                                  const std::optional<Calibration>& axis);

// The picture's channel positions that the points `region` of `points` take
// (a region of the picture that holds just those points); the region itself
// where the x are not the entry's own energies.
analysis::Region PictureRegionOfPoints(const EntryFitPoints& points, analysis::Region region);

// Poisson weights claim that each value is a count with its variance: over
// values that are not counts, a model that asks for them is fitted with no
// weights instead. Returns the note that says so (in English, for the
// renderer), or nothing when the model is left as it was.
std::optional<std::string> WeightsForValues(analysis::FitModel& model, bool counts);

}  // namespace qkt
