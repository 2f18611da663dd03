// Fits a template (MODEL.json) to a curve and prints the result as CSV rows,
// numbers as %.10g: for the cross-checks against lmfit and for timing.
//
//   fit,ok|failed,message
//   statistic,NAME,VALUE                      chi2, chi2_ndf, residual_sum, points, free, ndf, iterations
//   parameter,COMPONENT,NAME,VALUE,ERROR,ROLE (COMPONENT empty for the background; ROLE free, fixed, linked)
//   derived,COMPONENT,NAME,VALUE,ERROR        height, total_area, share, gaussian_fwhm, lorentzian_fwhm
//   correlation,I,J,VALUE                     over the parameter rows, from 0
//   curve,X,Y,BACKGROUND,SUM,COMPONENT...     with --curves, at the range's points
//   fitted-model,JSON                         with --model: the fitted template, on one line
//
// Usage: fit_csv MODEL.json DATA [--scale channels|kinetic|binding] [--curves] [--model] [--repeat N]
// DATA has an x and a y on each line (spaces, tabs or a comma between them; # starts a comment).
// Exits 1 when the template or the data cannot be read, 2 when the fit fails.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "plot/analysis/fit_model.h"
#include "plot/analysis/fit_template.h"
#include "plot/analysis/region_table.h"

namespace {

using qkt::analysis::FormatNumber;

std::string Field(const std::string& text) { return qkt::analysis::CsvField(text); }

const char* RoleName(qkt::analysis::FitParameterResult::Role role) {
  switch (role) {
    case qkt::analysis::FitParameterResult::Role::Free:
      return "free";
    case qkt::analysis::FitParameterResult::Role::Fixed:
      return "fixed";
    case qkt::analysis::FitParameterResult::Role::Linked:
      return "linked";
  }
  return "free";
}

bool ReadData(const char* path, std::vector<double>& x, std::vector<double>& y) {
  std::ifstream file(path);
  if (!file) return false;
  std::string line;
  while (std::getline(file, line)) {
    if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    for (char& c : line) {
      if (c == ',' || c == '\t') c = ' ';
    }
    std::istringstream fields(line);
    double a, b;
    if (fields >> a >> b) {
      x.push_back(a);
      y.push_back(b);
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: fit_csv MODEL.json DATA [--scale channels|kinetic|binding] [--curves] [--model]\n");
    return 1;
  }
  qkt::analysis::XScale scale = qkt::analysis::XScale::Channels;
  bool curves = false;
  bool model_row = false;
  int repeat = 1;
  for (int i = 3; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--curves") {
      curves = true;
    } else if (option == "--model") {
      model_row = true;
    } else if (option == "--repeat" && i + 1 < argc) {
      repeat = std::max(1, std::stoi(argv[++i]));
    } else if (option == "--scale" && i + 1 < argc) {
      const std::string value = argv[++i];
      scale = value == "kinetic"   ? qkt::analysis::XScale::KineticEnergy
              : value == "binding" ? qkt::analysis::XScale::BindingEnergy
                                   : qkt::analysis::XScale::Channels;
    } else {
      std::fprintf(stderr, "fit_csv: unknown option %s\n", option.c_str());
      return 1;
    }
  }
  std::string text;
  if (std::FILE* file = std::fopen(argv[1], "rb")) {
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, got);
    std::fclose(file);
  } else {
    std::fprintf(stderr, "fit_csv: cannot read %s\n", argv[1]);
    return 1;
  }
  const auto reading = qkt::analysis::ReadFitTemplate(text, argv[1]);
  if (!reading.model) {
    std::fprintf(stderr, "fit_csv: %s\n", reading.error.c_str());
    return 1;
  }
  std::vector<double> x, y;
  if (!ReadData(argv[2], x, y)) {
    std::fprintf(stderr, "fit_csv: cannot read %s\n", argv[2]);
    return 1;
  }
  const qkt::analysis::FitData data{x, y, scale};
  // --repeat: the fit timed over N runs, the time of one on stderr.
  const auto start = std::chrono::steady_clock::now();
  qkt::analysis::FitResult result;
  for (int r = 0; r < repeat; ++r) result = qkt::analysis::FitSpectrum(*reading.model, data);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (repeat > 1) std::fprintf(stderr, "fit_csv: %.6f s a fit\n", seconds / repeat);

  std::printf("fit,%s,%s\n", result.ok ? "ok" : "failed", Field(result.message).c_str());
  const std::pair<const char*, double> statistics[] = {{"chi2", result.chi2},
                                                       {"chi2_ndf", result.chi2_ndf},
                                                       {"residual_sum", result.residual_sum},
                                                       {"points", result.points},
                                                       {"free", result.free_parameters},
                                                       {"ndf", result.ndf},
                                                       {"iterations", result.iterations}};
  for (const auto& [name, value] : statistics) std::printf("statistic,%s,%s\n", name, FormatNumber(value).c_str());
  for (const auto& p : result.parameters) {
    std::printf("parameter,%s,%s,%s,%s,%s\n", Field(p.component).c_str(), p.name.c_str(),
                FormatNumber(p.fitted.value).c_str(), FormatNumber(p.fitted.error).c_str(), RoleName(p.role));
  }
  for (const auto& c : result.components) {
    const std::pair<const char*, qkt::analysis::FitValue> derived[] = {{"height", c.height},
                                                                       {"total_area", c.total_area},
                                                                       {"share", c.share},
                                                                       {"gaussian_fwhm", c.gaussian_fwhm},
                                                                       {"lorentzian_fwhm", c.lorentzian_fwhm}};
    for (const auto& [name, value] : derived) {
      std::printf("derived,%s,%s,%s,%s\n", Field(c.name).c_str(), name, FormatNumber(value.value).c_str(),
                  FormatNumber(value.error).c_str());
    }
  }
  const std::size_t count = result.parameters.size();
  for (std::size_t a = 0; a < count && result.correlation.size() == count * count; ++a) {
    for (std::size_t b = 0; b < count; ++b) {
      std::printf("correlation,%zu,%zu,%s\n", a, b, FormatNumber(result.correlation[a * count + b]).c_str());
    }
  }
  if (curves) {
    std::string message;
    const auto drawn = qkt::analysis::FitCurves::Make(result.model, data, &message);
    if (!drawn) {
      std::fprintf(stderr, "fit_csv: %s\n", message.c_str());
      return 2;
    }
    const std::vector<double>& px = drawn->PointsX();
    const std::vector<double> background = drawn->Background(px);
    const std::vector<double> sum = drawn->Sum(px);
    const std::vector<double> residuals = drawn->Residuals();
    std::vector<std::vector<double>> components;
    for (std::size_t c = 0; c < result.model.components.size(); ++c) components.push_back(drawn->Component(c, px));
    for (std::size_t i = 0; i < px.size(); ++i) {
      std::printf("curve,%s,%s,%s,%s", FormatNumber(px[i]).c_str(), FormatNumber(residuals[i] + sum[i]).c_str(),
                  FormatNumber(background[i]).c_str(), FormatNumber(sum[i]).c_str());
      for (const auto& component : components) std::printf(",%s", FormatNumber(component[i]).c_str());
      std::printf("\n");
    }
  }
  if (model_row) {
    std::string json = qkt::analysis::WriteFitTemplate(result.model);
    for (char& c : json) {
      if (c == '\n') c = ' ';
    }
    std::printf("fitted-model,%s\n", Field(json).c_str());
  }
  return result.ok ? 0 : 2;
}
