// A picture's energy axis and its entries' positions on it.
#include "plot/axes/energy_axis.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <limits>

namespace qkt {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Where points go that no axis can place: far beyond every picture's left edge.
constexpr double kNowhere = -1e15;

bool BindingKind(AbscissaKind kind) { return kind == AbscissaKind::BindingEnergy || kind == AbscissaKind::Energy; }

}  // namespace

double ShownEnergy(AbscissaKind kind, double energy, std::optional<double> photon_energy, double shift, bool binding) {
  if (!HasEnergies(kind) || !std::isfinite(energy)) return kNaN;
  if (BindingKind(kind)) {
    const double be = energy + shift;
    if (binding) return be;
    return photon_energy ? *photon_energy - be : kNaN;
  }
  if (!binding) return energy - shift;
  return photon_energy ? *photon_energy - energy + shift : kNaN;
}

std::optional<Calibration> DerivedEnergyAxis(std::span<const EntryEnergies> entries) {
  bool any = false;
  bool binding = false;
  std::optional<double> photon_energy;
  for (const EntryEnergies& entry : entries) {
    if (!HasEnergies(entry.kind) || entry.energies.empty()) continue;
    any = true;
    binding = binding || BindingKind(entry.kind);
    if (!photon_energy && entry.photon_energy && std::isfinite(*entry.photon_energy))
      photon_energy = entry.photon_energy;
  }
  if (!any) return std::nullopt;
  double pitch = std::numeric_limits<double>::infinity();
  double origin = binding ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
  for (const EntryEnergies& entry : entries) {
    if (!HasEnergies(entry.kind) || entry.energies.empty()) continue;
    const std::size_t n = entry.energies.size();
    // The energies run one way: the ends hold the extremes.
    for (const double end : {entry.energies.front(), entry.energies.back()}) {
      const double shown = ShownEnergy(entry.kind, end, entry.photon_energy, entry.shift, binding);
      if (std::isfinite(shown)) origin = binding ? std::max(origin, shown) : std::min(origin, shown);
    }
    if (n >= 2) {
      const double step = std::abs(entry.energies.back() - entry.energies.front()) / static_cast<double>(n - 1);
      if (step > 1e-9 && std::isfinite(step)) pitch = std::min(pitch, step);
    }
  }
  if (!std::isfinite(pitch)) pitch = 1.0;
  if (!std::isfinite(origin)) origin = 0.0;
  Calibration axis;
  axis.B = pitch;
  if (binding) {
    // Shown(c) = hν − (hν − origin + pitch·c) = origin − pitch·c.
    const double hv = photon_energy.value_or(0.0);
    axis.binding = true;
    axis.photon_energy = hv;
    axis.work_function = 0.0;
    axis.A = hv - origin;
  } else {
    axis.A = origin;
  }
  return axis;
}

std::vector<double> PointPositions(const EntryEnergies& entry, const Calibration& axis) {
  std::vector<double> positions(entry.energies.size(), kNaN);
  double last = kNaN;
  for (std::size_t i = 0; i < positions.size(); ++i) {
    const double shown = ShownEnergy(entry.kind, entry.energies[i], entry.photon_energy, entry.shift, axis.binding);
    double position = std::isfinite(shown) ? axis.ChannelOfShown(shown) : kNaN;
    if (!std::isfinite(position) || std::abs(position) > -kNowhere) position = last;
    positions[i] = last = position;
  }
  // The points before the first placed one take its position.
  const auto first = std::find_if(positions.begin(), positions.end(), [](double p) { return std::isfinite(p); });
  const double fill = first == positions.end() ? kNowhere : *first;
  for (auto it = positions.begin(); it != first; ++it) *it = fill;
  return positions;
}

QString EnergyKindText(bool binding) {
  return binding ? QCoreApplication::translate("qkt::EnergyAxis", "结合能")
                 : QCoreApplication::translate("qkt::EnergyAxis", "动能");
}

}  // namespace qkt
