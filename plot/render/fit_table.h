#pragma once
// The line fit's table: one CSV row per component of a region's fit over
// one file, as the renderer's --fit prints it (RFC 4180, the C locale,
// %.10g, lines ended in CR LF as every CSV of the program). A value that a
// fit did not give (it did not converge, or the model was refused) is an
// empty field, never NaN or infinity.

#include <QByteArray>
#include <optional>
#include <string>
#include <vector>

#include "plot/analysis/fit_model.h"
#include "plot/analysis/region_analysis.h"

namespace qkt {

enum class FitRowStatus { Ok, NoConvergence, Refused };

// What one file's fit gave: its region (none when the model's range holds
// no channel of the file), the model fitted, and the result.
struct FitTableEntry {
  QByteArray file;  // the path as given, in its own bytes
  std::optional<analysis::Region> region;
  analysis::FitModel model;
  analysis::FitResult result;
  FitRowStatus status = FitRowStatus::Refused;
};

std::vector<std::string> FitTableColumns();
// The rows' fields under those columns, unquoted (the file in its own bytes, UTF-8 for the window's text).
std::vector<std::vector<std::string>> FitTableRows(const std::vector<FitTableEntry>& entries);
// The header, then one row per component of each entry, each line ended in CR LF.
QByteArray FitCsvText(const std::vector<FitTableEntry>& entries);

const char* FitRowStatusName(FitRowStatus status);  // "ok", "no-convergence", "refused"

}  // namespace qkt
