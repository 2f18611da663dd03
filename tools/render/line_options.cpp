// The renderer's --lines option, read with the other options (the
// program's part, on Qt's core library only).
#include <QStringList>

#include "plot/analysis/element_lines.h"
#include "tools/render/element_stage.h"
#include "tools/render/render_options.h"

namespace qkt::render {

std::vector<int> ParseLineElements(const QString& text) {
  std::vector<int> elements;
  for (const QString& part : text.split(QLatin1Char(','))) {
    const QString symbol = part.trimmed();
    const analysis::Element* element = analysis::FindElement(symbol.toStdString());
    if (element == nullptr) {
      throw UsageError(QStringLiteral("--lines: '%1' is not an element's symbol (as Au, Ag, C)").arg(symbol));
    }
    elements.push_back(element->atomic_number);
  }
  return elements;
}

}  // namespace qkt::render
