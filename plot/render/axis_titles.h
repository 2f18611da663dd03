#pragma once
// The axes' titles (the view switch "坐标轴标题"): what they say and where
// they stand. The energy axis's title stands at the right end of the row of
// the labels across, the count axis's at the top left, left of the legend's
// columns; a tick label that would come within kAxisTitleGap columns of a
// title is left out, so that no title touches a label. The canvas writes
// text only horizontally, and the count axis's labels stand at the left edge
// from its first column, so the count title is not written upright there.

#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

#include "plot/axes/calibration.h"

namespace qkt {

struct AxisTitleTexts {
  QString energy;  // "结合能 (eV)", "动能 (eV)" or "道"
  QString count;   // "电子数", or "计数率 (s⁻¹)" for rates
};

// The titles for a picture of `calibration` (none: channels) whose values
// are counts, or rates when `rates`.
AxisTitleTexts AxisTitlesFor(const std::optional<Calibration>& calibration, bool rates = false);

// The columns kept clear between a title and any tick label.
inline constexpr int kAxisTitleGap = 8;
// The count title's place: its left column and its top row.
inline constexpr int kCountTitleLeft = 1;
inline constexpr int kCountTitleTop = 10;
// The count title ends this many columns left of the legend's first column at most.
inline constexpr int kCountTitleRightLimit = 190;

// The boxes the titles' texts fill; none where a title does not fit whole.
struct AxisTitleBoxes {
  std::optional<QRect> energy;
  std::optional<QRect> count;

  // Whether `label`'s box meets a title's box widened by kAxisTitleGap columns each side.
  bool Crowd(const QRect& label) const;
};

// Where the titles stand in a picture of `picture` pixels whose labels
// across stand at row `label_row`, their texts being `energy` and `count`
// (their boxes' sizes): the energy title at the right edge (one column in)
// of that row, the count title at (kCountTitleLeft, kCountTitleTop). A title
// that would leave the picture, and the count title where it would reach
// the legend's column or the energy title, is left out.
AxisTitleBoxes PlaceAxisTitles(QSize picture, int label_row, QSize energy, QSize count);

}  // namespace qkt
