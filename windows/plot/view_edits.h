#pragma once
// The plot window's four edits of the view, X右移, X放大, Y上移 and Y放大:
// what the user types (whole numbers for the shifts, reals for the zooms, so
// their key filters let only those characters through) and what a gesture
// writes into them, each text with its beginning on show.

#include <QObject>
#include <QString>
#include <array>

#include "plot/axes/view_parameters.h"

class QWidget;

namespace qkt {

class LabeledEdit;

class ViewEdits final : public QObject {
  Q_OBJECT

 public:
  // Makes the edits in `panel` (their places are the layout's), with the initial texts.
  explicit ViewEdits(QWidget* panel);

  const std::array<LabeledEdit*, 4>& Edits() const { return edits_; }
  std::array<QString, 4> Texts() const;
  // Writes every text.
  void Write(const std::array<QString, 4>& texts);
  // Writes `texts` into the edits that do not hold `view`'s value already
  // ("1.0" stays "1.0" for a zoom of 1; a typed zoom of many digits keeps them).
  void Show(const TViewParameters& view, const std::array<QString, 4>& texts);

 private:
  std::array<LabeledEdit*, 4> edits_{};
};

}  // namespace qkt
