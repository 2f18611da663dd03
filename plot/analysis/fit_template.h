#pragma once
// The fit template file (MODEL.json): a fit model as JSON, read and written
// (docs/fit-model.md gives the schema). A number is a free start value; an
// object holds `value`, `fixed`, `min`, `max`, `link` with `offset` or
// `ratio`; a parameter left out, or an object without `value` or `link`, is
// guessed from the data before the fit. Reading refuses, naming the file, the
// line or the component, parameter and key, whatever the schema does not
// have. Writing gives a text that reads to the same model.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plot/analysis/fit_model.h"

namespace qkt::analysis {

struct FitTemplateReading {
  std::optional<FitModel> model;
  std::string error;  // UTF-8, Chinese, starting with the file name; empty with a model
};

// `text` is the file's UTF-8 bytes, `file` its name for messages.
FitTemplateReading ReadFitTemplate(std::string_view text, std::string_view file);

// Several regions' models in one file (the renderer's --quantify): a JSON
// array of templates, each refused as ReadFitTemplate refuses, naming its
// place ("第 2 个区域"); a single template object is one region.
struct FitTemplatesReading {
  std::vector<FitModel> models;  // at least one when read
  std::string error;             // UTF-8, Chinese, starting with the file name; empty with models
};
FitTemplatesReading ReadFitTemplates(std::string_view text, std::string_view file);

// The model as the file's UTF-8 text, indented, ending with a line feed.
std::string WriteFitTemplate(const FitModel& model);

}  // namespace qkt::analysis
