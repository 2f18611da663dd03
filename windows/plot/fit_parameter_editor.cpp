// The fit window's editor of one parameter.
#include "windows/plot/fit_parameter_editor.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

namespace qkt {

namespace {

// The largest magnitude the fit takes in a model.
constexpr double kLargestTyped = 1e150;

}  // namespace

// Fixed English words, unlike FitParameterCaption's translated ones. The switch has no default, so
// a compiler with switch warnings on can point out a kind added without a case.
const char* FitParameterName(FitParameterKind kind) {
  switch (kind) {
    case FitParameterKind::Position:
      return "position";
    case FitParameterKind::Fwhm:
      return "fwhm";
    case FitParameterKind::Area:
      return "area";
    case FitParameterKind::Mix:
      return "mix";
    case FitParameterKind::Asymmetry:
      return "asymmetry";
    case FitParameterKind::Splitting:
      return "splitting";
    case FitParameterKind::Ratio:
      return "ratio";
  }
  return "";
}

QString FitParameterCaption(FitParameterKind kind) {
  switch (kind) {
    case FitParameterKind::Position:
      // These are free functions, so tr is borrowed from the editor class, and the translations
      // are looked up in its context.
      return FitParameterEditor::tr("位置");
    case FitParameterKind::Fwhm:
      return FitParameterEditor::tr("半高宽");
    case FitParameterKind::Area:
      return FitParameterEditor::tr("面积");
    case FitParameterKind::Mix:
      return FitParameterEditor::tr("混合");
    case FitParameterKind::Asymmetry:
      return FitParameterEditor::tr("不对称");
    case FitParameterKind::Splitting:
      return FitParameterEditor::tr("分裂");
    case FitParameterKind::Ratio:
      return FitParameterEditor::tr("分支比");
  }
  return {};
}

// Null means that the component has no such parameter: a mix or asymmetry its shape lacks, or a
// splitting or ratio without a doublet. The pointer leads into the component itself and is good
// only while that, and its doublet, stay in place.
const analysis::FitParameter* ParameterOf(const analysis::FitComponent& component, FitParameterKind kind) {
  switch (kind) {
    case FitParameterKind::Position:
      return &component.position;
    case FitParameterKind::Fwhm:
      return &component.fwhm;
    case FitParameterKind::Area:
      return &component.area;
    case FitParameterKind::Mix:
      return analysis::LineShapeHasMix(component.shape) ? &component.mix : nullptr;
    case FitParameterKind::Asymmetry:
      return analysis::LineShapeHasAsymmetry(component.shape) ? &component.asymmetry : nullptr;
    case FitParameterKind::Splitting:
      return component.doublet ? &component.doublet->splitting : nullptr;
    case FitParameterKind::Ratio:
      return component.doublet ? &component.doublet->ratio : nullptr;
  }
  return nullptr;
}

analysis::FitParameter* ParameterOf(analysis::FitComponent& component, FitParameterKind kind) {
  // Casting const away is allowed because the argument is not const to begin with; this way the
  // rules stand in one switch.
  return const_cast<analysis::FitParameter*>(ParameterOf(static_cast<const analysis::FitComponent&>(component), kind));
}

std::optional<double> TypedNumber(const QString& text) {
  bool ok = false;
  const double value = text.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(value) || std::abs(value) > kLargestTyped) return std::nullopt;
  return value;
}

QString NumberText(double value) {
  // Ten significant digits: 123.4567890123 is shown as 123.456789. The editor reads its fields
  // back as text, so applying an untouched value keeps only these digits.
  return std::isfinite(value) ? QString::number(value, 'g', 10) : QStringLiteral("—");
}

FitParameterEditor::FitParameterEditor(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("parameterEditor"));
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  title = new QLabel(this);
  modeBox = new QComboBox(this);
  modeBox->setObjectName(QStringLiteral("parameterMode"));
  // The order has to match Mode, because the box's index is used as a Mode and the other way
  // round.
  modeBox->addItems({tr("自由"), tr("固定"), tr("范围"), tr("链接")});
  const auto edit = [this](const char* name, const QString& placeholder) {
    auto* line = new QLineEdit(this);
    line->setObjectName(QLatin1String(name));
    line->setPlaceholderText(placeholder);
    return line;
  };
  // The placeholder tells what an empty field means: Edited then returns a guessed parameter if
  // the mode is free.
  valueEdit = edit("parameterValue", tr("自动"));
  minEdit = edit("parameterMin", tr("下限"));
  maxEdit = edit("parameterMax", tr("上限"));
  linkBox = new QComboBox(this);
  linkBox->setObjectName(QStringLiteral("parameterLink"));
  tieEdit = edit("parameterTie", QString());
  applyButton = new QPushButton(tr("应用"), this);
  applyButton->setObjectName(QStringLiteral("parameterApply"));
  grid->addWidget(title, 0, 0, 1, 4);
  grid->addWidget(modeBox, 1, 0);
  grid->addWidget(valueEdit, 1, 1);
  grid->addWidget(minEdit, 1, 2);
  grid->addWidget(maxEdit, 1, 3);
  grid->addWidget(linkBox, 2, 1);
  grid->addWidget(tieEdit, 2, 2);
  grid->addWidget(applyButton, 2, 3);
  connect(modeBox, &QComboBox::currentIndexChanged, this, [this](int) { ShowMode(); });
  connect(applyButton, &QPushButton::clicked, this, &FitParameterEditor::Applied);
  // Comes last because Show touches every field made above. Index -1 leaves the editor disabled
  // until a parameter is chosen.
  Show({}, -1, FitParameterKind::Position);
}

void FitParameterEditor::Show(const analysis::FitModel& model, int index, FitParameterKind kind) {
  component_ = index;
  kind_ = kind;
  const bool has_component = index >= 0 && index < static_cast<int>(model.components.size());
  const analysis::FitParameter* parameter =
      has_component ? ParameterOf(model.components[static_cast<std::size_t>(index)], kind) : nullptr;
  setEnabled(parameter != nullptr);
  // Emptied on both ways out, so no names of a former model remain.
  linkBox->clear();
  if (parameter == nullptr) {
    title->setText(tr("在表中选一个参数"));
    for (QLineEdit* line : {valueEdit, minEdit, maxEdit, tieEdit}) line->clear();
    return;
  }
  const analysis::FitComponent& component = model.components[static_cast<std::size_t>(index)];
  title->setText(tr("%1 的%2").arg(QString::fromStdString(component.name), FitParameterCaption(kind)));
  for (const analysis::FitComponent& other : model.components) {
    // Compared by address, so the component cannot be offered as its own target.
    if (&other != &component) linkBox->addItem(QString::fromStdString(other.name));
  }
  // A link goes before fixed, and fixed before limits: a fixed parameter that also has a minimum
  // shows as fixed, and Edited then returns it without the minimum.
  const Mode mode = !parameter->link.empty()           ? Linked
                    : parameter->fixed                 ? Fixed
                    : parameter->min || parameter->max ? Bounded
                                                       : Free;
  // Keeps the box from calling ShowMode while the fields are half filled. The call at the end is
  // needed anyway, as the kind can change while the mode stays the same.
  const QSignalBlocker quiet(modeBox);
  modeBox->setCurrentIndex(mode);
  valueEdit->setText(parameter->guess ? QString() : NumberText(parameter->value));
  minEdit->setText(parameter->min ? NumberText(*parameter->min) : QString());
  maxEdit->setText(parameter->max ? NumberText(*parameter->max) : QString());
  if (mode == Linked) linkBox->setCurrentText(QString::fromStdString(parameter->link));
  // A linked position is tied by an added offset, the other kinds by a factor.
  const std::optional<double> tie = kind == FitParameterKind::Position ? parameter->offset : parameter->ratio;
  tieEdit->setText(tie ? NumberText(*tie) : QString());
  ShowMode();
}

// Only switches fields on and off and leaves their text, so changing the mode and back loses
// nothing typed.
void FitParameterEditor::ShowMode() {
  const int mode = modeBox->currentIndex();
  minEdit->setEnabled(mode == Bounded);
  maxEdit->setEnabled(mode == Bounded);
  linkBox->setEnabled(mode == Linked);
  // The other kinds can be linked too, but take no offset or factor.
  const bool tied =
      kind_ == FitParameterKind::Position || kind_ == FitParameterKind::Fwhm || kind_ == FitParameterKind::Area;
  tieEdit->setEnabled(mode == Linked && tied);
  tieEdit->setPlaceholderText(kind_ == FitParameterKind::Position ? tr("偏移 (0)") : tr("比例 (1)"));
}

// Builds a new parameter from the fields and changes no model. On failure it returns nothing and
// puts the reason into `problem`, which is left alone on success.
std::optional<analysis::FitParameter> FitParameterEditor::Edited(QString& problem) const {
  const QString what = title->text();
  const auto number = [&](const QLineEdit* edit, const QString& field) -> std::optional<double> {
    const std::optional<double> value = TypedNumber(edit->text());
    if (!value) problem = tr("%1：%2“%3”不是数").arg(what, field, edit->text());
    return value;
  };
  analysis::FitParameter parameter;
  const int mode = modeBox->currentIndex();
  if (mode == Linked) {
    // The box is empty when the model has no other component.
    if (linkBox->currentText().isEmpty()) {
      problem = tr("%1：没有可链接的其他峰").arg(what);
      return std::nullopt;
    }
    parameter.link = linkBox->currentText().toStdString();
    // An empty field leaves the tie unset. Text left in a disabled field is ignored, so a kind
    // without a tie cannot get one.
    if (!tieEdit->text().trimmed().isEmpty() && tieEdit->isEnabled()) {
      // The field's name in a message is the placeholder's first word, "偏移" from "偏移 (0)", so a
      // translation needs the name first and a space after it.
      const std::optional<double> tie = number(tieEdit, tieEdit->placeholderText().section(u' ', 0, 0));
      if (!tie) return std::nullopt;
      (kind_ == FitParameterKind::Position ? parameter.offset : parameter.ratio) = tie;
    }
    // The value a link starts from does not count; the followed one's does.
    parameter.value = 0.0;
    return parameter;
  }
  if (valueEdit->text().trimmed().isEmpty()) {
    // Only a free parameter may be left to the estimate; a fixed or bounded one needs its number.
    if (mode != Free) {
      problem = tr("%1：请填写数值").arg(what);
      return std::nullopt;
    }
    return analysis::GuessedParameter();
  }
  const std::optional<double> value = number(valueEdit, tr("数值", "the field a message names"));
  if (!value) return std::nullopt;
  parameter.value = *value;
  parameter.fixed = mode == Fixed;
  if (mode == Bounded) {
    // An empty limit leaves that side open. The test below is for the presence of a number and not
    // for its value, so a limit of 0 is accepted.
    if (!minEdit->text().trimmed().isEmpty()) {
      if (!(parameter.min = number(minEdit, tr("下限", "the field a message names")))) return std::nullopt;
    }
    if (!maxEdit->text().trimmed().isEmpty()) {
      if (!(parameter.max = number(maxEdit, tr("上限", "the field a message names")))) return std::nullopt;
    }
    // Without either limit the result would be the same as a free parameter.
    if (!parameter.min && !parameter.max) {
      problem = tr("%1：范围需要下限或上限").arg(what);
      return std::nullopt;
    }
  }
  return parameter;
}

}  // namespace qkt
