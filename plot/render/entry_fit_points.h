#pragma once
// What a line fit takes from one list entry: its values and the x of each
// point on the picture's axis. A ".dat" file's channels are read as the
// picture draws them and placed by the axis (the channel number without
// one); an entry with energies of its own (another program's spectrum) gives
// its block's values at its own energies, its charge shift in, as the axis
// shows them (binding or kinetic). Values that are not counts (rates,
// normalised data) are marked so, for the fit's weights.

#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "plot/analysis/fit_model.h"
#include "plot/axes/calibration.h"
#include "plot/axes/energy_axis.h"
#include "plot/io/spectrum.h"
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

// An entry's energies as the axis takes them, from its block's abscissa:
// PlotDocument::EnergiesOf (its charge shift, the kind chosen for energies
// of no kind), or what a program without a document gives in its place.
using EntryEnergiesOf = std::function<EntryEnergies(const QString& key, const SpectrumAbscissa& abscissa)>;
// The same without a document (the renderer's --quantify): `energies_of`
// gives the entry's energies. Apart in entry_points_reading.cpp, so that a
// program without the document links no more than it needs.
EntryFitPoints ReadEntryFitPoints(const QString& key, const std::optional<Calibration>& axis,
                                  const EntryEnergiesOf& energies_of);

// The picture's channel positions that the points `region` of `points` take
// (a region of the picture that holds just those points); the region itself
// where the x are not the entry's own energies.
analysis::Region PictureRegionOfPoints(const EntryFitPoints& points, analysis::Region region);

// A region of the picture (in its channel positions) over the entry `key`,
// as a line fit in the plot window takes it and its drawing shows it: the
// entry's points that the region holds (those whose positions lie in it, as
// the region table takes them; its channels for an entry without energies
// of its own), at their x on the picture's axis `axis`.
struct RegionEntryPoints {
  EntryAbscissa abscissa;         // the x of the entry's points, by index
  EntryAbscissa picture;          // the x of the picture's channel positions
  analysis::Region points;        // the region's points among the entry's
  RegionFitPoints fit;            // their x and values (RegionPoints)
  std::vector<double> positions;  // the picture's channel position of each point of `fit`
  bool counts = true;             // the values are counts
};
// Nothing when the entry cannot be read.
std::optional<RegionEntryPoints> ReadRegionEntryPoints(const PlotDocument& document, const QString& key,
                                                       analysis::Region region, const std::optional<Calibration>& axis);

// Poisson weights claim that each value is a count with its variance: over
// values that are not counts, a model that asks for them is fitted with no
// weights instead. Returns the note that says so (in English, for the
// renderer), or nothing when the model is left as it was.
std::optional<std::string> WeightsForValues(analysis::FitModel& model, bool counts);

}  // namespace qkt
