#pragma once
// A region's line fit over one curve: the points it fits (the region's
// channels, at the x the picture's axis shows for them), the model set to the
// region's range, the fit, and the curves of a fitted model at any channel.
//
// The x of an entry's channel comes from one function, EntryAbscissa: the
// picture's calibration (the energy, or the binding energy, the axis shows),
// channels without one; or, for an entry with energies of its own (another
// program's spectrum, a derived one), its points' energies as the axis shows
// them, its charge shift in, its "channels" then the indices of its points.

#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "plot/analysis/fit_model.h"
#include "plot/analysis/region_analysis.h"
#include "plot/axes/calibration.h"
#include "plot/axes/energy_axis.h"
#include "plot/model/region_of_interest.h"

namespace qkt {

// How an entry's channels map to the fit's x.
struct EntryAbscissa {
  std::optional<Calibration> calibration;  // none: x is the channel
  // An entry's own energies, point i's at i (NaN where the axis cannot show
  // it): when not empty, they are the x and the calibration is not used.
  std::vector<double> energies;
  bool binding = false;  // the energies are binding energies

  analysis::XScale Scale() const;
  double XOfChannel(double channel) const;
  // The real channel at x (NaN where no channel has it).
  double ChannelOfX(double x) const;
};

// The abscissa of the picture's entries under `calibration`.
EntryAbscissa PictureAbscissa(const std::optional<Calibration>& calibration);
// The abscissa of an entry with energies of its own: each point's energy
// shown on a binding-energy axis (`binding`) or a kinetic one, its shift in.
EntryAbscissa OwnEnergiesAbscissa(const EntryEnergies& entry, bool binding);

// The region's points of one curve: x of each channel held, y its count, in channel order.
struct RegionFitPoints {
  std::vector<double> x;
  std::vector<double> y;
  analysis::XScale scale = analysis::XScale::Channels;
  analysis::FitData Data() const { return {x, y, scale}; }
};
RegionFitPoints RegionPoints(const analysis::ChannelCounts& counts, analysis::Region region,
                             const EntryAbscissa& abscissa);
// The same of values that need not be counts (point i's value at i).
RegionFitPoints RegionPoints(std::span<const double> values, analysis::Region region, const EntryAbscissa& abscissa);

// A curve's counts as the picture draws them, read whole from the file at
// `path`, up to the first value that is not a count (a format error) or
// the end; `format_error` says which ended it, `opened` whether the file
// could be read at all.
struct CurveCounts {
  std::vector<std::int32_t> counts;  // of channels 0, 1, ...
  bool opened = false;
  bool format_error = false;
};
CurveCounts ReadCurveCounts(const QString& path);

// `model` over the region: its from and to the x of the region's first and last channel.
analysis::FitModel ModelOverRegion(analysis::FitModel model, analysis::Region region, const EntryAbscissa& abscissa);

// The region's channels whose x lie in the model's [from, to] (either order),
// among channels 0..last_channel; none when no channel does.
std::optional<analysis::Region> RegionOfModel(const analysis::FitModel& model, const EntryAbscissa& abscissa,
                                              std::int64_t last_channel);

// Fits the region's model to the curve's counts over the region. The result
// keeps the model it started from when it fails, with the reason; a model
// refused (FitModelRefusal) gives a result that is not ok with that reason
// and no parameters.
analysis::FitResult FitRegion(const analysis::FitModel& model, const analysis::ChannelCounts& counts,
                              analysis::Region region, const EntryAbscissa& abscissa);

// The model a region's fit is drawn with: its result's when it has one that
// is ok, else the model with its guesses made from the points.
analysis::FitModel DrawnModel(const RegionFit& fit, const RegionFitPoints& points);

}  // namespace qkt
