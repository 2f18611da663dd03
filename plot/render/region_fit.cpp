// A region's line fit over one curve's counts, in the x of the picture's axis.
#include "plot/render/region_fit.h"

#include <QByteArray>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <type_traits>
#include <utility>

#include "plot/io/spectrum_formats.h"
#include "plot/io/value_reading.h"

namespace qkt {

analysis::XScale EntryAbscissa::Scale() const {
  if (!energies.empty()) return binding ? analysis::XScale::BindingEnergy : analysis::XScale::KineticEnergy;
  if (!calibration) return analysis::XScale::Channels;
  return calibration->binding ? analysis::XScale::BindingEnergy : analysis::XScale::KineticEnergy;
}

double EntryAbscissa::XOfChannel(double channel) const {
  if (!energies.empty()) {
    // Between two points, linear between their energies; a point's own energy at its index.
    if (!std::isfinite(channel) || channel < 0.0 || channel > static_cast<double>(energies.size() - 1)) {
      return std::numeric_limits<double>::quiet_NaN();
    }
    const auto below = static_cast<std::size_t>(std::floor(channel));
    const double fraction = channel - static_cast<double>(below);
    if (fraction == 0.0 || below + 1 >= energies.size()) return energies[below];
    return energies[below] + fraction * (energies[below + 1] - energies[below]);
  }
  return calibration ? calibration->Shown(channel) : channel;
}

double EntryAbscissa::ChannelOfX(double x) const {
  if (!energies.empty()) {
    // The first pair of neighbouring points whose energies hold x (the energies run one way, but a
    // point the axis cannot show is NaN and is passed over).
    if (!std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
    for (std::size_t i = 0; i < energies.size(); ++i) {
      if (energies[i] == x) return static_cast<double>(i);
      if (i + 1 == energies.size()) break;
      const double a = energies[i];
      const double b = energies[i + 1];
      if ((a < x && x < b) || (b < x && x < a)) return static_cast<double>(i) + (x - a) / (b - a);
    }
    return std::numeric_limits<double>::quiet_NaN();
  }
  return calibration ? calibration->ChannelOfShown(x) : x;
}

EntryAbscissa PictureAbscissa(const std::optional<Calibration>& calibration) { return {calibration, {}, false}; }

EntryAbscissa OwnEnergiesAbscissa(const EntryEnergies& entry, bool binding) {
  EntryAbscissa abscissa;
  abscissa.binding = binding;
  abscissa.energies.reserve(entry.energies.size());
  for (const double energy : entry.energies) {
    abscissa.energies.push_back(ShownEnergy(entry.kind, energy, entry.photon_energy, entry.shift, binding));
  }
  return abscissa;
}

RegionFitPoints RegionPoints(const analysis::ChannelCounts& counts, analysis::Region region,
                             const EntryAbscissa& abscissa) {
  RegionFitPoints points;
  points.scale = abscissa.Scale();
  const std::int64_t first = std::max(region.from, counts.first_channel);
  const std::int64_t last =
      std::min(region.to, counts.first_channel + static_cast<std::int64_t>(counts.counts.size()) - 1);
  for (std::int64_t channel = first; channel <= last; ++channel) {
    const double x = abscissa.XOfChannel(static_cast<double>(channel));
    if (!std::isfinite(x)) continue;
    points.x.push_back(x);
    points.y.push_back(counts.counts[static_cast<std::size_t>(channel - counts.first_channel)]);
  }
  return points;
}

RegionFitPoints RegionPoints(std::span<const double> values, analysis::Region region, const EntryAbscissa& abscissa) {
  RegionFitPoints points;
  points.scale = abscissa.Scale();
  const std::int64_t first = std::max<std::int64_t>(region.from, 0);
  const std::int64_t last = std::min(region.to, static_cast<std::int64_t>(values.size()) - 1);
  for (std::int64_t i = first; i <= last; ++i) {
    const double x = abscissa.XOfChannel(static_cast<double>(i));
    const double y = values[static_cast<std::size_t>(i)];
    if (!std::isfinite(x) || !std::isfinite(y)) continue;
    points.x.push_back(x);
    points.y.push_back(y);
  }
  return points;
}

CurveCounts ReadCurveCounts(const QString& path) {
  CurveCounts curve;
  SpectrumOpener opener;
  Spectrum& spectrum = opener.Open(path);
  QByteArray header;
  spectrum.TakeHeaderLine(header);
  if (spectrum.Failed()) return curve;
  curve.opened = true;
  ReadValuesWith(spectrum, [&](auto& source) {
    using Key = typename std::remove_reference_t<decltype(source)>::Key;
    std::array<Key, 4096> keys{};
    for (;;) {
      Key smallest = std::numeric_limits<Key>::max();
      Key largest = std::numeric_limits<Key>::lowest();
      std::size_t taken = source.Take(keys.data(), keys.size(), smallest, largest);
      if (taken == 0) {
        SampleResult stop;
        if (!source.Next(static_cast<std::int64_t>(curve.counts.size()) + 1, keys[0], stop)) {
          curve.format_error = stop.kind == SampleResult::Kind::FormatError;
          break;
        }
        taken = 1;
      }
      for (std::size_t i = 0; i < taken; ++i) curve.counts.push_back(CountOfValueKey(keys[i]));
    }
  });
  spectrum.Close();
  return curve;
}

analysis::FitModel ModelOverRegion(analysis::FitModel model, analysis::Region region, const EntryAbscissa& abscissa) {
  model.from = abscissa.XOfChannel(static_cast<double>(region.from));
  model.to = abscissa.XOfChannel(static_cast<double>(region.to));
  return model;
}

std::optional<analysis::Region> RegionOfModel(const analysis::FitModel& model, const EntryAbscissa& abscissa,
                                              std::int64_t last_channel) {
  if (!std::isfinite(model.from) || !std::isfinite(model.to) || last_channel < 0) return std::nullopt;
  const double lo = std::min(model.from, model.to);
  const double hi = std::max(model.from, model.to);
  double a = abscissa.ChannelOfX(lo);
  double b = abscissa.ChannelOfX(hi);
  if (std::isnan(a) || std::isnan(b)) return std::nullopt;
  if (a > b) std::swap(a, b);
  // The channels whose x lie inside: from the first at or above a to the last at or below b, with a
  // little room for the rounding of the inverse.
  const double slack = 1e-9 * std::max(1.0, std::abs(b));
  const double first = std::max(0.0, std::ceil(a - slack));
  const double last = std::min(static_cast<double>(last_channel), std::floor(b + slack));
  if (!(first <= last)) return std::nullopt;
  return analysis::Region{static_cast<std::int64_t>(first), static_cast<std::int64_t>(last)};
}

analysis::FitResult FitRegion(const analysis::FitModel& model, const analysis::ChannelCounts& counts,
                              analysis::Region region, const EntryAbscissa& abscissa) {
  const RegionFitPoints points = RegionPoints(counts, region, abscissa);
  const analysis::FitModel over = ModelOverRegion(model, region, abscissa);
  return analysis::FitSpectrum(over, points.Data());
}

analysis::FitModel DrawnModel(const RegionFit& fit, const RegionFitPoints& points) {
  if (fit.result && fit.result->ok) return fit.result->model;
  if (analysis::FitModelRefusal(fit.model, points.Data())) return fit.model;
  return analysis::WithGuesses(fit.model, points.Data());
}

}  // namespace qkt
