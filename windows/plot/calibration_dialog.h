#pragma once
// The plot window's energy calibration dialog: a table of (channel, energy)
// pairs, each channel from a click on a peak of the picture while the dialog
// is open (the plot window adds it) and each energy typed; the least-squares
// fit of a line or a parabola to them with each pair's residual; the
// coefficients A, B and C of E = A + B·ch + C·ch², which may also be typed;
// the energy's unit; and the binding energy h·ν − E − φ of a photoelectron
// spectrum. It is not modal, so that the picture takes clicks while it is
// open. "应用" hands the calibration to the plot window, which checks it
// against the picture's curves and keeps the one before when it refuses it.

#include <QDialog>
#include <optional>
#include <span>
#include <vector>

#include "plot/axes/calibration.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace qkt {

class CalibrationDialog final : public QDialog {
  Q_OBJECT

 public:
  explicit CalibrationDialog(QWidget* parent);

  // The pairs: "道", "能量" (both may be typed) and "残差", the energy less
  // the energy the coefficients give at the channel.
  QTableWidget* pairsTable;
  QPushButton* removePairButton;
  QComboBox* degreeBox;  // "线性" or "二次"
  QPushButton* fitButton;
  QLineEdit* aEdit;
  QLineEdit* bEdit;
  QLineEdit* cEdit;
  QLineEdit* unitEdit;
  QCheckBox* bindingBox;
  QLineEdit* photonEnergyEdit;  // h·ν
  QLineEdit* workFunctionEdit;  // φ
  // Why the last fit or calibration was refused, or what it did.
  QLabel* messageLabel;
  QPushButton* applyButton;
  QPushButton* removeCalibrationButton;
  QPushButton* closeButton;

  // Shows the coefficients, unit and binding energy of `calibration` (the
  // one in force), or the defaults without one; the pairs stay.
  void ShowCalibration(const std::optional<Calibration>& calibration);
  // Adds a pair with `channel` and no energy yet, and puts the cursor in its energy cell.
  void AddChannel(double channel);
  // The pairs whose channel and energy both convert, in table order (one
  // still being typed, or typed wrongly, is left out): what a session keeps.
  std::vector<CalibrationPair> Pairs() const;
  // Replaces the table's pairs with `pairs`, each residual under the coefficients shown.
  void ShowPairs(std::span<const CalibrationPair> pairs);
  // The least-squares fit of the complete pairs, of the chosen degree, into
  // the coefficient edits; a refusal shows in the message line.
  void Fit();
  // The calibration the edits describe; throws PlatformError naming the edit that does not convert.
  Calibration TypedCalibration() const;
  void ShowMessage(const QString& text);

 signals:
  // "应用" with the calibration typed, "取消标定" with none.
  void Applied(const std::optional<qkt::Calibration>& calibration);

 private:
  void Apply();
  void RemoveSelectedPairs();
  // The pairs whose channel and energy both convert; throws PlatformError at one that is typed wrongly.
  std::vector<CalibrationPair> CompletePairs() const;
  // Each pair's residual under the coefficients typed, blank where either does not convert.
  void UpdateResiduals();
  void UpdateBindingEdits();
};

}  // namespace qkt
