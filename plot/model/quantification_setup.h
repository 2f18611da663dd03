#pragma once
// What the quantification window holds of a picture, as the document and
// the session keep it: the peaks chosen (a region's net area or one of its
// fitted components' areas), the line each is assigned to, an RSF typed in
// for it, and the exponents of the transmission and the attenuation length
// (quantification.h). The numbers are worked out afresh from the regions
// whenever they are shown.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace qkt {

struct QuantifiedPeak {
  std::size_t region = 0;                // the region's index in the document's regions
  std::optional<std::string> component;  // a fitted component's name; none: the region's net area
  std::string line;                      // the counted line ("Au 4f", "C 1s"); empty: none assigned yet
  std::optional<double> rsf;             // an RSF typed in; none: the table's
  friend bool operator==(const QuantifiedPeak&, const QuantifiedPeak&) = default;
};

struct QuantificationSetup {
  std::vector<QuantifiedPeak> peaks;
  double transmission_exponent = 0.0;  // x of T = KE^−x, for peaks whose file gives no transmission
  double attenuation_exponent = 0.6;   // m of λ ∝ KE^m
  friend bool operator==(const QuantificationSetup&, const QuantificationSetup&) = default;
};

}  // namespace qkt
