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

std::vector<std::string> RegionTableColumns() {
  std::vector<std::string> columns;
  const std::string header = RegionTableHeader();
  std::size_t start = 0;
  for (std::size_t comma = header.find(','); comma != std::string::npos; comma = header.find(',', start)) {
    columns.push_back(header.substr(start, comma - start));
    start = comma + 1;
  }
  columns.push_back(header.substr(start));
  return columns;
}

std::vector<std::string> RegionTableFields(std::string_view file, const RegionAnalysis& analysis) {
  std::vector<std::string> fields = {std::string(file), std::to_string(analysis.region.from),
                                     std::to_string(analysis.region.to)};
  const PeakFit& fit = analysis.fit;
  for (const auto* value :
       {&analysis.gross, &analysis.background, &analysis.net, &analysis.net_error, &analysis.centroid,
        &analysis.centroid_error, &analysis.fwhm, &fit.centroid, &fit.centroid_error, &fit.sigma, &fit.sigma_error,
        &fit.area, &fit.area_error, &fit.chi2_ndf}) {
    fields.push_back(*value ? FormatNumber(**value) : std::string());
  }
  fields.emplace_back(BackgroundKindName(analysis.background_kind));
  fields.emplace_back(FitStatusName(fit.status));
  return fields;
}

std::string RegionTableRow(std::string_view file, const RegionAnalysis& analysis) {
  const std::vector<std::string> fields = RegionTableFields(file, analysis);
  std::string row = CsvField(fields.front());
  for (std::size_t i = 1; i < fields.size(); ++i) {
    row += ',';
    row += fields[i];  // numbers and names: nothing to quote
  }
  return row;
}

}  // namespace qkt::analysis
