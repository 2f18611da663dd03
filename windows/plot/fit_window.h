#pragma once
// The fit window ("峰拟合"): a tool window of the plot window showing one
// region's line fit (docs/fit-model.md): the background (with a constant
// offset), the weights, a table of the components (name, shape, each
// parameter ± its error and how it is held, the height and the share of the
// area), the editor of the parameter selected there, the doublet of the
// selected component, the buttons that add a component by a click on the
// picture, fit, and save and load a template, and the fit's report, which
// Ctrl+C or "复制报告" copies as text. It changes nothing itself: every edit
// is handed over as the model it makes (ModelEdited), and the fit controller
// (fit_controller.h) makes it a step of the document's undo stack and shows
// the region's fit again. Numbers that are not finite show as "—".
//
// "曲线" chooses the curve of the picture the region's model is fitted to
// (CurveChosen); "逐条拟合" fits the model to every curve in turn
// (FitEachRequested), and the table under the buttons shows what each gave,
// copied (Ctrl+C on it, or "复制逐条结果") as tab-separated text under the
// columns of the renderer's --fit table (fit_table.h).

#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstddef>
#include <optional>
#include <vector>

#include "plot/model/region_of_interest.h"
#include "plot/render/fit_table.h"
#include "windows/plot/fit_parameter_editor.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace qkt {

// The report of a fit as the window shows and copies it: converged or not
// (and why), χ²/ndf, χ², the residual sum, the degrees of freedom, the
// iterations, each parameter with its error, the correlation matrix.
QString FitReportText(const analysis::FitResult& result);

class FitWindow final : public QWidget {
  Q_OBJECT

 public:
  explicit FitWindow(QWidget* owner);

  // The table's columns: name, shape, the parameters of FitParameterKind, height, share.
  static constexpr int kParameterColumn = 2;  // the first parameter's
  static constexpr int kHeightColumn = 9;
  static constexpr int kShareColumn = 10;

  QLabel* regionLabel;
  QComboBox* curveBox;       // the picture's curves, by their captions: the one fitted
  QComboBox* backgroundBox;  // none, linear, shirley, shirley-active, tougaard
  QCheckBox* offsetBox;      // a constant offset on the background
  QComboBox* weightsBox;     // Poisson, none
  QTableWidget* table;
  FitParameterEditor* parameterEditor;
  QComboBox* shapeBox;     // the shape of a component added, or of the selected one
  QPushButton* addButton;  // "添加峰": the next click on the picture adds a component there
  QPushButton* removeButton;
  QCheckBox* doubletBox;  // the selected component is a doublet
  QLineEdit* splittingEdit;
  QLineEdit* ratioEdit;
  QPushButton* fitButton;
  QPushButton* copyButton;
  QPushButton* saveButton;     // "存为模板…"
  QPushButton* loadButton;     // "载入模板…"
  QPushButton* fitEachButton;  // "逐条拟合"
  QTableWidget* eachTable;     // each curve's results after "逐条拟合", one row per component
  QPushButton* copyEachButton;
  QPlainTextEdit* report;
  QLabel* messageLabel;  // why a fit failed, a refusal, a note; or nothing

  // Shows the fit of the region `title` names; `energies`: the picture has
  // an energy axis (Tougaard is offered). No fit shows an empty model.
  void Show(const QString& title, const std::optional<RegionFit>& fit, bool energies);
  // The picture's curves, by `captions` in drawing order, the `chosen`-th
  // chosen (none shows chosen when it is not on the picture).
  void ShowCurves(const QStringList& captions, std::size_t chosen);
  // The results of "逐条拟合": `entries` in the curves' order, named by `captions`.
  void ShowEach(std::vector<FitTableEntry> entries, const QStringList& captions);
  void ClearEach();
  // The results as copied: the --fit table's columns, then its rows, tab-separated.
  QString EachText() const;
  void CopyEach();
  // Shows no region: everything disabled.
  void ShowNoRegion(const QString& why);
  // The model shown.
  const analysis::FitModel& Model() const { return fit_.model; }
  void ShowMessage(const QString& text);
  // The shape chosen for a component added.
  analysis::LineShape ChosenShape() const;
  // The selected component's row, or -1.
  int SelectedComponent() const;
  // The report's text, as copied.
  QString ReportText() const;
  void CopyReport();

 signals:
  // An edit made `model` from the one shown; `text` names it for the undo stack.
  void ModelEdited(const analysis::FitModel& model, const QString& text);
  void AddPeakRequested();
  void FitRequested();
  void SaveTemplateRequested();
  void LoadTemplateRequested();
  void CurveChosen(std::size_t curve);
  void FitEachRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FillTable();
  QString ParameterCell(std::size_t component, FitParameterKind kind) const;
  void SelectionChanged();
  void EditBackground();
  void ApplyParameter();
  void EditDoublet();
  void EditShape();
  void RemoveComponent();
  void Edit(analysis::FitModel model, const QString& text);

  RegionFit fit_;
  std::vector<FitTableEntry> each_;
  bool energies_ = false;
  bool filling_ = false;  // the controls are being set from the fit: no edit
};

}  // namespace qkt
