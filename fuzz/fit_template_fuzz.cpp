// Fuzzes the fit template reader (ReadFitTemplate) and the fit of what it
// reads to a tiny curve: arbitrary bytes must give a model or a message
// naming the file, never a crash, a hang or a leak; a model must come back
// the same when written and read again; its fit must succeed with finite
// numbers only or fail with a reason; its curves must be finite.
//
// Input: the bytes of a template file, as they are. The curve is 21 points,
// x from 0 to 20, a Gaussian line at 10 on a sloping background, read as
// kinetic energies (the Tougaard background wants an energy axis).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "plot/analysis/fit_model.h"
#include "plot/analysis/fit_template.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "the fit template gave %s\n", what);
  std::abort();
}

struct Curve {
  std::vector<double> x, y;
};

const Curve& TinyCurve() {
  static const Curve curve = [] {
    Curve c;
    for (int i = 0; i <= 20; ++i) {
      const double u = (i - 10.0) / 1.5;
      c.x.push_back(i);
      c.y.push_back(40.0 + 2.0 * i + 300.0 * std::exp(-0.5 * u * u));
    }
    return c;
  }();
  return curve;
}

bool Finite(double v) { return std::isfinite(v); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const qkt::analysis::FitTemplateReading reading = qkt::analysis::ReadFitTemplate(text, "M.json");
  if (!reading.model) {
    if (reading.error.rfind("M.json", 0) != 0) Fail("a refusal that does not name the file");
    return 0;
  }
  if (!reading.error.empty()) Fail("a model and a message");
  const qkt::analysis::FitModel& model = *reading.model;
  const auto again = qkt::analysis::ReadFitTemplate(qkt::analysis::WriteFitTemplate(model), "M.json");
  if (!again.model) {
    std::fprintf(stderr, "%s\n", again.error.c_str());
    Fail("a model whose own file it refuses");
  }
  if (!(*again.model == model)) Fail("a model that changes when written and read again");

  const Curve& curve = TinyCurve();
  const qkt::analysis::FitData fit_data{curve.x, curve.y, qkt::analysis::XScale::KineticEnergy};
  const qkt::analysis::FitResult result = qkt::analysis::FitSpectrum(model, fit_data);
  if (!result.ok) {
    if (result.message.empty()) Fail("a failed fit without a reason");
    if (!(result.model == model)) Fail("a failed fit that changed the model");
    return 0;
  }
  if (!Finite(result.chi2) || !Finite(result.chi2_ndf) || !Finite(result.residual_sum)) Fail("a non-finite statistic");
  for (const auto& p : result.parameters) {
    if (!Finite(p.fitted.value) || !Finite(p.fitted.error)) Fail("a non-finite parameter");
  }
  for (double c : result.correlation) {
    if (!Finite(c)) Fail("a non-finite correlation");
  }
  for (const auto& c : result.components) {
    for (const auto& v : {c.height, c.total_area, c.share, c.gaussian_fwhm, c.lorentzian_fwhm}) {
      if (!Finite(v.value) || !Finite(v.error)) Fail("a non-finite derived quantity");
    }
  }
  const auto curves = qkt::analysis::FitCurves::Make(result.model, fit_data);
  if (!curves) Fail("a fitted model without curves");
  const std::vector<double> at{-5.0, 0.0, 3.3, 10.0, 20.0, 25.0};
  for (double v : curves->Sum(at)) {
    if (!Finite(v)) Fail("a non-finite curve");
  }
  for (double v : curves->Residuals()) {
    if (!Finite(v)) Fail("a non-finite residual");
  }
  return 0;
}
