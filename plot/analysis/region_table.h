#pragma once
// The text form of region analyses: one CSV row per region and curve, as the
// renderer prints them and the region table copies and saves them. Numbers
// are written in the C locale with ten significant digits (printf's %.10g),
// whatever the program's locale; a value that does not exist is an empty
// field; fields are quoted by RFC 4180's rules.

#include <string>
#include <string_view>
#include <vector>

#include "plot/analysis/region_analysis.h"

namespace qkt::analysis {

// The header row, without a line end.
std::string RegionTableHeader();

// One row, without a line end: `file` (UTF-8) is the curve's path as given.
std::string RegionTableRow(std::string_view file, const RegionAnalysis& analysis);

// The header's column names and a row's fields, unquoted: for other
// separators (the region table's tab-separated copy).
std::vector<std::string> RegionTableColumns();
std::vector<std::string> RegionTableFields(std::string_view file, const RegionAnalysis& analysis);

// A number as %.10g in the C locale; negative zero is written "0".
std::string FormatNumber(double value);

// A field as RFC 4180 writes it: in double quotes, with each quote doubled,
// when it holds a comma, a quote or a line break.
std::string CsvField(std::string_view text);

std::string_view BackgroundKindName(BackgroundKind kind);  // "linear", "shirley"
std::string_view FitStatusName(FitStatus status);          // "ok", "no-convergence", "none"

}  // namespace qkt::analysis
