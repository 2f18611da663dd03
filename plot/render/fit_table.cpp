// The line fit's CSV table.
#include "plot/render/fit_table.h"

#include <cmath>

#include "plot/analysis/region_table.h"

namespace qkt {
namespace {

const char* BackgroundName(analysis::FitBackgroundKind kind) {
  switch (kind) {
    case analysis::FitBackgroundKind::Linear:
      return "linear";
    case analysis::FitBackgroundKind::Shirley:
      return "shirley";
    case analysis::FitBackgroundKind::ShirleyActive:
      return "shirley-active";
    case analysis::FitBackgroundKind::Tougaard:
      return "tougaard";
    case analysis::FitBackgroundKind::None:
      break;
  }
  return "none";
}

std::string Number(double value) { return std::isfinite(value) ? analysis::FormatNumber(value) : std::string(); }

const analysis::FitParameterResult* Parameter(const analysis::FitResult& result, const std::string& component,
                                              const char* name) {
  for (const analysis::FitParameterResult& p : result.parameters) {
    if (p.component == component && p.name == name) return &p;
  }
  return nullptr;
}

const analysis::FitComponentResult* Component(const analysis::FitResult& result, const std::string& name) {
  for (const analysis::FitComponentResult& c : result.components) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

}  // namespace

const char* FitRowStatusName(FitRowStatus status) {
  switch (status) {
    case FitRowStatus::Ok:
      return "ok";
    case FitRowStatus::NoConvergence:
      return "no-convergence";
    case FitRowStatus::Refused:
      break;
  }
  return "refused";
}

std::vector<std::string> FitTableColumns() {
  return {"file",       "region_from",    "region_to",    "component",  "shape",
          "position",   "position_error", "fwhm",         "fwhm_error", "area",
          "area_error", "height",         "height_error", "area_share", "background_kind",
          "weights",    "chi2_ndf",       "dof",          "fit_status"};
}

std::vector<std::vector<std::string>> FitTableRows(const std::vector<FitTableEntry>& entries) {
  std::vector<std::vector<std::string>> rows;
  for (const FitTableEntry& entry : entries) {
    const bool ok = entry.status == FitRowStatus::Ok;
    for (const analysis::FitComponent& component : entry.model.components) {
      std::vector<std::string> fields;
      fields.push_back(std::string(entry.file.constData(), static_cast<std::size_t>(entry.file.size())));
      fields.push_back(entry.region ? std::to_string(entry.region->from) : std::string());
      fields.push_back(entry.region ? std::to_string(entry.region->to) : std::string());
      fields.push_back(component.name);
      fields.push_back(std::string(analysis::LineShapeName(component.shape)));
      const auto value_and_error = [&](const analysis::FitValue* value) {
        fields.push_back(ok && value ? Number(value->value) : std::string());
        fields.push_back(ok && value ? Number(value->error) : std::string());
      };
      const analysis::FitParameterResult* position = Parameter(entry.result, component.name, "position");
      const analysis::FitParameterResult* fwhm = Parameter(entry.result, component.name, "fwhm");
      const analysis::FitComponentResult* derived = Component(entry.result, component.name);
      value_and_error(position ? &position->fitted : nullptr);
      value_and_error(fwhm ? &fwhm->fitted : nullptr);
      value_and_error(derived ? &derived->total_area : nullptr);
      value_and_error(derived ? &derived->height : nullptr);
      fields.push_back(ok && derived ? Number(derived->share.value) : std::string());
      fields.push_back(BackgroundName(entry.model.background.kind));
      fields.push_back(entry.model.weights == analysis::FitWeights::Poisson ? "poisson" : "none");
      fields.push_back(ok ? Number(entry.result.chi2_ndf) : std::string());
      fields.push_back(ok ? std::to_string(entry.result.ndf) : std::string());
      fields.push_back(FitRowStatusName(entry.status));
      rows.push_back(std::move(fields));
    }
  }
  return rows;
}

QByteArray FitCsvText(const std::vector<FitTableEntry>& entries) {
  std::string text;
  const std::vector<std::string> columns = FitTableColumns();
  for (std::size_t i = 0; i < columns.size(); ++i) text += (i == 0 ? "" : ",") + columns[i];
  text += "\r\n";
  for (const std::vector<std::string>& fields : FitTableRows(entries)) {
    // The file and the component's name are the fields a CSV may need to quote.
    for (std::size_t i = 0; i < fields.size(); ++i) {
      text += (i == 0 ? "" : ",") + (i == 0 || i == 3 ? analysis::CsvField(fields[i]) : fields[i]);
    }
    text += "\r\n";
  }
  return QByteArray::fromStdString(text);
}

}  // namespace qkt
