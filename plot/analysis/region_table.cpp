// CSV rows of region analyses. std::to_chars writes exactly what printf's %g
// writes in the C locale, without consulting the process's locale, so a
// German or French desktop still gets points, not commas, in the numbers.
#include "plot/analysis/region_table.h"

#include <array>
#include <charconv>
#include <initializer_list>

namespace qkt::analysis {
namespace {

constexpr int kSignificantDigits = 10;

void AppendOptional(std::string& row, const std::optional<double>& value) {
  row += ',';
  if (value) row += FormatNumber(*value);
}

}  // namespace

std::string RegionTableHeader() {
  return "file,from,to,gross,background,net,net_error,centroid,centroid_error,fwhm,fit_centroid,"
         "fit_centroid_error,fit_sigma,fit_sigma_error,fit_area,fit_area_error,fit_chi2_ndf,background_kind,"
         "fit_status";
}

std::string FormatNumber(double value) {
  if (value == 0.0) value = 0.0;  // drops the sign of a negative zero
  std::array<char, 64> text{};
  const auto written =
      std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::general, kSignificantDigits);
  return std::string(text.data(), written.ptr);
}

std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

std::string_view BackgroundKindName(BackgroundKind kind) {
  return kind == BackgroundKind::Shirley ? "shirley" : "linear";
}

std::string_view FitStatusName(FitStatus status) {
  switch (status) {
    case FitStatus::Ok:
      return "ok";
    case FitStatus::NoConvergence:
      return "no-convergence";
    case FitStatus::None:
      break;
  }
  return "none";
}

std::string RegionTableRow(std::string_view file, const RegionAnalysis& analysis) {
  std::string row = CsvField(file);
  row += ',';
  row += std::to_string(analysis.region.from);
  row += ',';
  row += std::to_string(analysis.region.to);
  const PeakFit& fit = analysis.fit;
  for (const auto* value :
       {&analysis.gross, &analysis.background, &analysis.net, &analysis.net_error, &analysis.centroid,
        &analysis.centroid_error, &analysis.fwhm, &fit.centroid, &fit.centroid_error, &fit.sigma, &fit.sigma_error,
        &fit.area, &fit.area_error, &fit.chi2_ndf}) {
    AppendOptional(row, *value);
  }
  row += ',';
  row += BackgroundKindName(analysis.background_kind);
  row += ',';
  row += FitStatusName(fit.status);
  return row;
}

}  // namespace qkt::analysis
