#include "plot/render/axis_titles.h"

#include <QCoreApplication>

namespace qkt {

AxisTitleTexts AxisTitlesFor(const std::optional<Calibration>& calibration, bool rates) {
  AxisTitleTexts titles;
  if (!calibration) {
    titles.energy = QCoreApplication::translate("qkt::AxisTitles", "道");
  } else {
    titles.energy = (calibration->binding ? QCoreApplication::translate("qkt::AxisTitles", "结合能 (")
                                          : QCoreApplication::translate("qkt::AxisTitles", "动能 (")) +
                    calibration->unit + QStringLiteral(")");
  }
  titles.count = rates ? QCoreApplication::translate("qkt::AxisTitles", "计数率 (s⁻¹)")
                       : QCoreApplication::translate("qkt::AxisTitles", "电子数");
  return titles;
}

bool AxisTitleBoxes::Crowd(const QRect& label) const {
  const auto meets = [&label](const std::optional<QRect>& title) {
    return title && title->adjusted(-kAxisTitleGap, 0, kAxisTitleGap, 0).intersects(label);
  };
  return meets(energy) || meets(count);
}

AxisTitleBoxes PlaceAxisTitles(QSize picture, int label_row, QSize energy, QSize count) {
  AxisTitleBoxes boxes;
  const QRect whole(QPoint(0, 0), picture);
  if (!energy.isEmpty()) {
    const QRect box(picture.width() - 1 - energy.width(), label_row, energy.width(), energy.height());
    if (whole.contains(box)) boxes.energy = box;
  }
  if (!count.isEmpty()) {
    const QRect box(kCountTitleLeft, kCountTitleTop, count.width(), count.height());
    const bool clear = box.right() < kCountTitleRightLimit && !(boxes.energy && boxes.energy->intersects(box));
    if (whole.contains(box) && clear) boxes.count = box;
  }
  return boxes;
}

}  // namespace qkt
