#pragma once
// The charge correction of the plot window ("荷电校正…" in the picture
// menu): a reference peak in one curve (a region's centroid; a fitted
// component is to join the choices, through ChargeReference), the energy it
// truly has (C 1s at 284.8 eV binding energy by default) and the entries the
// shift goes to (that curve, every curve of its file, or every curve with
// energies). "应用" and "取消校正" are each one step of the document's undo stack.

#include <QDialog>
#include <QString>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qkt {

class DrawingContext;

// Which entries a correction goes to.
enum class ChargeScope { Curve, File, All };

// The default reference: C 1s (adventitious carbon) at 284.8 eV binding energy.
inline constexpr double kCarbonReference = 284.8;

class ChargeCorrectionDialog final : public QDialog {
  Q_OBJECT

 public:
  ChargeCorrectionDialog(DrawingContext& drawing, QWidget* owner);

  QComboBox* curveBox;      // the picture's entries with energies
  QComboBox* referenceBox;  // the regions, as the reference peak's place
  QLineEdit* energyEdit;    // the true energy of the reference peak
  QRadioButton* curveButton;
  QRadioButton* fileButton;
  QRadioButton* allButton;
  QPushButton* applyButton;
  QPushButton* clearButton;
  QPushButton* closeButton;
  QLabel* messageLabel;

  // Fills the choices from the document's picture and regions.
  void Refresh();
  // "应用": the chosen curve's reference peak moved to the typed energy, the same correction for every entry of the
  // scope.
  void Apply();
  // "取消校正": no shift for the entries of the scope.
  void ClearShifts();
  ChargeScope Scope() const;

 signals:
  void RedrawRequested();

 private:
  // The entries of the scope, from the chosen curve's.
  std::vector<QString> ScopeEntries(const QString& chosen) const;

  DrawingContext& drawing_;
  std::vector<QString> entries_;  // curveBox's, by index
};

}  // namespace qkt
