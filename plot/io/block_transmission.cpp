// A block's transmission read between its points.
#include "plot/io/block_transmission.h"

#include <cmath>
#include <cstddef>

namespace qkt {

std::optional<double> TransmissionAt(const ImportedBlock& block, double kinetic_energy) {
  const std::size_t n = block.transmission.size();
  if (n == 0 || n != block.energies.size() || !std::isfinite(kinetic_energy)) return std::nullopt;
  double photon_energy = 0.0;
  double sign = 1.0;  // KE = offset + sign·E
  if (block.abscissa == ImportedAxis::Binding) {
    if (!block.excitation_energy || !std::isfinite(*block.excitation_energy)) return std::nullopt;
    photon_energy = *block.excitation_energy;
    sign = -1.0;
  } else if (block.abscissa != ImportedAxis::Kinetic) {
    return std::nullopt;
  }
  const auto kinetic = [&](std::size_t i) { return photon_energy + sign * block.energies[i]; };
  // The energies run one way (the readers keep the file's order): look along it for the pair around KE.
  for (std::size_t i = 0; i < n; ++i) {
    const double e = kinetic(i);
    if (e == kinetic_energy) {
      const double t = block.transmission[i];
      return std::isfinite(t) && t > 0.0 ? std::optional<double>(t) : std::nullopt;
    }
    if (i + 1 == n) break;
    const double next = kinetic(i + 1);
    if ((e < kinetic_energy && kinetic_energy < next) || (next < kinetic_energy && kinetic_energy < e)) {
      const double f = (kinetic_energy - e) / (next - e);
      const double t = block.transmission[i] + f * (block.transmission[i + 1] - block.transmission[i]);
      return std::isfinite(t) && t > 0.0 ? std::optional<double>(t) : std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace qkt
