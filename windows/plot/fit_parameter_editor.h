#pragma once
// The fit window's editor of one parameter of a component: free (a start
// value), fixed, bounded (a start value between a least and a greatest) or
// linked to the same parameter of another component (the position by an
// offset, the width and the area by a ratio, the others equal). It holds
// what is typed; Edited turns it into a parameter, or says (in the windows'
// language) which field is not a number (nothing typed becomes a NaN or an
// infinity).

#include <QString>
#include <QWidget>
#include <optional>

#include "plot/analysis/fit_model.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qkt {

// A component's parameters in the order of the fit window's columns.
enum class FitParameterKind { Position, Fwhm, Area, Mix, Asymmetry, Splitting, Ratio };
inline constexpr FitParameterKind kFitParameterKinds[] = {
    FitParameterKind::Position,  FitParameterKind::Fwhm,      FitParameterKind::Area,  FitParameterKind::Mix,
    FitParameterKind::Asymmetry, FitParameterKind::Splitting, FitParameterKind::Ratio,
};

// The parameter's name as the fit's result names it ("position", ...).
const char* FitParameterName(FitParameterKind kind);
// Its caption ("位置", ...), translated.
QString FitParameterCaption(FitParameterKind kind);
// The component's parameter of that kind, or nullptr when it has none (a
// Gaussian's mix, the splitting of a single line).
analysis::FitParameter* ParameterOf(analysis::FitComponent& component, FitParameterKind kind);
const analysis::FitParameter* ParameterOf(const analysis::FitComponent& component, FitParameterKind kind);

// A number typed in an edit: finite and within ±10¹⁵⁰ (what the fit takes), or nothing.
std::optional<double> TypedNumber(const QString& text);
// A number as the editors show it: 10 significant digits, "—" for none that is finite.
QString NumberText(double value);

class FitParameterEditor final : public QWidget {
  Q_OBJECT

 public:
  explicit FitParameterEditor(QWidget* parent);

  enum Mode { Free, Fixed, Bounded, Linked };
  QLabel* title;
  QComboBox* modeBox;  // 自由, 固定, 范围, 链接
  QLineEdit* valueEdit;
  QLineEdit* minEdit;
  QLineEdit* maxEdit;
  QComboBox* linkBox;  // the other components' names
  QLineEdit* tieEdit;  // the link's offset (position) or ratio (width, area)
  QPushButton* applyButton;

  // Shows the parameter of `kind` of the model's component `index`; nothing
  // to edit (the fields disabled) when it has none.
  void Show(const analysis::FitModel& model, int index, FitParameterKind kind);
  // What is typed as a parameter, or nothing with the field that is wrong in `problem`.
  std::optional<analysis::FitParameter> Edited(QString& problem) const;
  int Component() const { return component_; }
  FitParameterKind Kind() const { return kind_; }

 signals:
  // "应用": the parameter as typed is to replace the component's.
  void Applied();

 private:
  void ShowMode();

  int component_ = -1;
  FitParameterKind kind_ = FitParameterKind::Position;
};

}  // namespace qkt
