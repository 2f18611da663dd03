#pragma once
// The renderer's --quantify and its exponents, as the command line gives
// them (quantify_stage.h reads and runs them).

#include <QString>

namespace qkt::render {

struct QuantifyOptions {
  QString model;                       // MODEL.json
  double transmission_exponent = 0.0;  // --transmission-exponent X: T = KE^−X where a file gives none
  double attenuation_exponent = 0.6;   // --attenuation-exponent M: λ ∝ KE^M; 0 leaves λ out
};

}  // namespace qkt::render
