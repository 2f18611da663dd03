#pragma once
// The session's marked elements and quantification as JSON (format version
// 2): the elements by symbol, the quantification's peaks and exponents. The
// reader checks every field and refuses, naming the place, what it cannot
// take whole.

#include <QJsonObject>
#include <QString>
#include <optional>
#include <vector>

#include "plot/model/quantification_setup.h"

namespace qkt {

// Writes "marked_elements" (when any) and "quantification" (when set) into `top`.
void WriteSessionElements(QJsonObject& top, const std::vector<int>& marked,
                          const std::optional<QuantificationSetup>& quantification);

// Reads them from `top`; false with the problem (Chinese, naming the field)
// in `problem` when a field is not what it must be.
bool ReadSessionElements(const QJsonObject& top, std::vector<int>& marked,
                         std::optional<QuantificationSetup>& quantification, QString& problem);

}  // namespace qkt
