#pragma once
// The analyser's transmission that an imported block gives (VAMAS's
// corresponding variable "Transmission"), read at a line's kinetic energy
// for a quantification: linear between the two points around it.

#include <optional>

#include "plot/io/imported_spectrum.h"

namespace qkt {

// The block's transmission at kinetic energy `kinetic_energy` (eV), its
// points' energies taken as kinetic energies, or as binding energies with
// the block's hν (KE = hν − BE). Nothing when the block has no transmission,
// no energies of a known kind (or a binding axis without hν), the energy lies
// outside its points, or the value there is not a positive finite number.
std::optional<double> TransmissionAt(const ImportedBlock& block, double kinetic_energy);

}  // namespace qkt
