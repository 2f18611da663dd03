#pragma once
// The names of an element as the periodic table's tooltips give them: its
// Chinese name with its English one after it, "金（Gold）", and in English its
// English name alone, "Gold" (qktplot_en.ts, context qkt::ElementNames).

#include <QString>

#include "plot/analysis/element_lines.h"

namespace qkt {

QString ElementNames(const analysis::Element& element);

}  // namespace qkt
