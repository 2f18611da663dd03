#pragma once
// A region's line fit in the session file: its model as the template file
// writes it (fit_template.h), its last result, field by field, and the
// curve it is fitted to ("curve", its place in the picture; left out for
// the first, and a file without it reads as the first). The
// reader checks every field and refuses, naming the place, what it cannot
// take whole.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

#include "plot/model/region_of_interest.h"

namespace qkt {

QJsonObject RegionFitJson(const RegionFit& fit);

// The fit at `where` (as "regions[0].fit"), or nothing with the problem in
// `problem`, in Chinese, naming the field.
std::optional<RegionFit> ReadRegionFit(const QJsonValue& value, const QString& where, QString& problem);

}  // namespace qkt
