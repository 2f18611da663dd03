#pragma once
// The quantification window ("定量…"): a tool window of the plot window with
// a table of the picture's regions, one row each: the area the row counts
// (the region's net area or one of its fitted components'), the line it is
// assigned to, its binding energy, the area with its error, the RSF (typed
// in the cell), the transmission T, the attenuation λ and the atomic
// percentage with its error; the exponents x of T = KE^−x and m of λ ∝ KE^m;
// "复制" and "存为CSV…". It changes nothing itself: each edit is handed over
// as a signal, and the quantification controller (quantify_controller.h)
// checks it, makes it a step of the document's undo stack and shows the
// table again. Numbers that are not there show as "—".

#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace qkt {

// One row as the window shows it, every text made by the controller.
struct QuantifyRowView {
  QString region;            // "区域 1"
  QStringList area_choices;  // "净面积", then each fitted component
  int area_choice = 0;       // the index into area_choices
  QString line;              // the assigned line; empty: not counted
  QStringList nearby_lines;  // lines offered first: those near the peak, nearest first
  QString energy;            // the line's binding energy
  QString area;              // area ± error
  QString rsf;               // as the cell shows and edits it
  QString transmission;      // T
  QString attenuation;       // λ
  QString percent;           // atomic % ± error
};

class QuantifyWindow final : public QWidget {
  Q_OBJECT

 public:
  explicit QuantifyWindow(QWidget* owner);

  // The table's columns.
  enum Column {
    kRegionColumn,
    kAreaChoiceColumn,
    kLineColumn,
    kEnergyColumn,
    kAreaColumn,
    kRsfColumn,
    kTransmissionColumn,
    kAttenuationColumn,
    kPercentColumn,
    kColumns
  };

  QTableWidget* table;
  QLineEdit* transmissionEdit;  // x
  QLineEdit* attenuationEdit;   // m
  QPushButton* copyButton;
  QPushButton* saveButton;
  QLabel* messageLabel;  // why nothing can be quantified, a refusal, a note; or nothing

  // Shows the rows and the exponents (their edits are rewritten only when
  // the user is not typing in them); `counted`: a table to copy and save.
  void Show(const std::vector<QuantifyRowView>& rows, const QString& x, const QString& m, bool counted);
  void ShowMessage(const QString& text);
  // The caption of the choice "not counted" in the line column.
  static QString NotCountedText();

 signals:
  void AreaChosen(int row, int choice);
  void LineChosen(int row, const QString& text);
  void RsfTyped(int row, const QString& text);
  void ExponentsTyped(const QString& x, const QString& m);
  void CopyRequested();
  void SaveRequested();

 private:
  bool filling_ = false;  // the table is being set from the rows: no edit
};

}  // namespace qkt
