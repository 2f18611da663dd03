#pragma once
// The energy axis of a picture that holds spectra with energies of their
// own (other programs' files), and where each of their points stands on it.
//
// Such a picture maps energies to the positions that the channels of a
// ".dat" file take (PlotMapping's channel coordinate), through a linear
// calibration made from its entries: one position per `pitch` eV, the finest
// step among them, so that at X zoom 1 a spectrum's points lie about as far
// apart as a ".dat" file's channels; position 0 at the highest binding energy
// (binding energy increasing to the left) or at the lowest kinetic energy.
// A calibration the user set takes its place: the points then stand where it
// puts their energies, as the ".dat" channels do. The four edits, the
// gestures, the ticks, the readouts and the regions work in these positions as
// they work in channels, and what they show is the axis's energy.
//
// Each entry carries its own charge shift: added to its binding energies
// (taken from its kinetic ones), so that a peak moves by the shift on either axis.

#include <optional>
#include <span>
#include <vector>

#include "plot/axes/calibration.h"
#include "plot/io/spectrum.h"

namespace qkt {

// An entry's energies as the axis takes them.
struct EntryEnergies {
  AbscissaKind kind = AbscissaKind::Channel;  // AbscissaKind::Energy: taken as binding energies
  std::span<const double> energies;
  std::optional<double> photon_energy;  // hν, for a change of kind: BE = hν − KE
  double shift = 0.0;                   // eV added to the binding energies
};

// What a point of energy `energy` (of `kind`) shows on a binding-energy axis
// (`binding`) or a kinetic one: NaN where the kinds differ and hν is not known.
double ShownEnergy(AbscissaKind kind, double energy, std::optional<double> photon_energy, double shift, bool binding);

// The picture's axis for `entries` (those without energies are passed over):
// binding energy when any entry's energies are binding ones (or of no kind
// given), else kinetic; nothing when no entry has energies.
std::optional<Calibration> DerivedEnergyAxis(std::span<const EntryEnergies> entries);

// Where each point of `entry` stands on `axis`, as real channel positions. A
// point the axis cannot place (another kind without hν, outside a quadratic
// calibration's branch) takes the position of the point before it (or of the
// first placed one), so that the positions keep running one way; all of them
// far left of any picture when none can be placed.
std::vector<double> PointPositions(const EntryEnergies& entry, const Calibration& axis);

// The energy axis's caption word: "结合能" or "动能".
QString EnergyKindText(bool binding);

}  // namespace qkt
