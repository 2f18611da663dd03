// The drawing context's bookkeeping of the picture it draws.
#include "plot/render/drawing_context.h"

#include <utility>

namespace qkt {

DrawingContext::DrawingContext(PlotDocument& document, Desktop& desktop, CurveSource* prepared, QObject* parent)
    : QObject(parent), document_(document), desktop_(desktop), prepared_(prepared), starts_(document.Picture().starts) {
  connect(&document_, &PlotDocument::PictureChanged, this, &DrawingContext::PictureChanged);
}

void DrawingContext::PictureChanged() {
  // A fresh picture: the errors shown and the frame that failed were of the one before.
  const PictureRecord& picture = document_.Picture();
  if (picture.starts == starts_) return;
  starts_ = picture.starts;
  Reported.clear();
  undrawn_ = {};
}

void DrawingContext::FrameFailed(std::vector<QString> paths) {
  const PictureRecord& picture = document_.Picture();
  undrawn_ = {std::move(paths), picture.changes, picture.parameters};
}

const std::vector<QString>& DrawingContext::Undrawn() const {
  static const std::vector<QString> none;
  const PictureRecord& picture = document_.Picture();
  return picture.framed && undrawn_.changes == picture.changes && undrawn_.parameters == picture.parameters
             ? undrawn_.paths
             : none;
}

}  // namespace qkt
