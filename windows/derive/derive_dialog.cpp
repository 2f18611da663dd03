// The "派生谱…" dialog: its controls, the recipe they describe and what it gives.
#include "windows/derive/derive_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/errors.h"
#include "platform/number_conversion.h"
#include "platform/widgets/handlers.h"
#include "plot/io/derived_entry.h"
#include "plot/io/spectrum_entry.h"

namespace qkt {

namespace {

using analysis::Recipe;

// The finite number in the field `name`; throws PlatformError naming the field and what it holds.
double FieldNumber(const QString& name, const QLineEdit& edit) {
  const QString text = edit.text().trimmed();
  if (text.isEmpty())
    throw PlatformError(QCoreApplication::translate("qkt::DeriveDialog", "%1：请填入一个数").arg(name));
  double value = 0.0;
  try {
    value = StrToFloat(text);
  } catch (const PlatformError&) {
    throw PlatformError(QCoreApplication::translate("qkt::DeriveDialog", "%1：“%2”不是有效的数").arg(name, text));
  }
  if (!std::isfinite(value))
    throw PlatformError(QCoreApplication::translate("qkt::DeriveDialog", "%1：“%2”超出实数的范围").arg(name, text));
  return value;
}

// The whole number in the field `name` between `low` and `high`; throws PlatformError naming the field.
int FieldInteger(const QString& name, const QLineEdit& edit, int low, int high) {
  const QString text = edit.text().trimmed();
  bool ok = false;
  const int value = text.toInt(&ok);
  if (!ok || value < low || value > high) {
    throw PlatformError(QCoreApplication::translate("qkt::DeriveDialog", "%1：须为 %2 到 %3 之间的整数，这里是“%4”")
                            .arg(name)
                            .arg(low)
                            .arg(high)
                            .arg(text));
  }
  return value;
}

// The recipe of a list entry as an input: a derived entry's own recipe, a file as itself.
Recipe InputOf(const QString& key) {
  if (IsDerivedEntry(key)) {
    if (std::optional<Recipe> recipe = RecipeOfEntry(key)) return *std::move(recipe);
    throw PlatformError(
        QCoreApplication::translate("qkt::DeriveDialog", "输入谱：%1 不是有效的派生谱").arg(CaptionOfEntry(key)));
  }
  if (IsBlockEntry(key)) {
    throw PlatformError(QCoreApplication::translate("qkt::DeriveDialog",
                                                    "输入谱：%1 是多块文件中的一块，派生谱只能取整个文件（它的第一块）")
                            .arg(QFileInfo(CaptionOfEntry(key)).fileName()));
  }
  return analysis::InputRecipe(key.toStdString());
}

// The short name of an entry in the inputs line.
QString InputName(const QString& key) {
  return IsDerivedEntry(key) ? CaptionOfEntry(key) : QFileInfo(FileOfEntry(key)).fileName();
}

}  // namespace

DeriveDialog::DeriveDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("deriveDialog"));
  setWindowTitle(tr("派生谱"));
  // Not modal: the picture and the list stay at hand while the preview shows.
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  form_ = new QFormLayout;
  layout->addLayout(form_);

  operationBox = new QComboBox(this);
  operationBox->setObjectName(QStringLiteral("operationBox"));
  operationBox->addItems({tr("平滑（Savitzky–Golay）"), tr("导数（Savitzky–Golay）"), tr("归一化"), tr("求和"),
                          tr("平均"), tr("差（第一个 − 第二个）"), tr("倍数"), tr("扣除本底")});
  form_->addRow(tr("运算"), operationBox);

  auto* inputs_row = new QHBoxLayout;
  inputsLabel = new QLabel(this);
  inputsLabel->setObjectName(QStringLiteral("inputsLabel"));
  inputsLabel->setWordWrap(true);
  inputsLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  swapButton = new QPushButton(tr("倒转次序"), this);
  swapButton->setObjectName(QStringLiteral("swapButton"));
  inputs_row->addWidget(inputsLabel, 1);
  inputs_row->addWidget(swapButton);
  form_->addRow(tr("输入谱"), inputs_row);

  const auto edit = [this](const char* name, const QString& text) {
    auto* line = new QLineEdit(text, this);
    line->setObjectName(QLatin1String(name));
    return line;
  };
  windowEdit = edit("windowEdit", QStringLiteral("11"));
  orderEdit = edit("orderEdit", QStringLiteral("2"));
  form_->addRow(tr("窗口点数"), windowEdit);
  form_->addRow(tr("多项式阶数"), orderEdit);

  normalisationBox = new QComboBox(this);
  normalisationBox->setObjectName(QStringLiteral("normalisationBox"));
  normalisationBox->addItems({tr("最大值"), tr("面积"), tr("每秒计数"), tr("E 处")});
  form_->addRow(tr("归一化到"), normalisationBox);
  energyEdit = edit("energyEdit", {});
  form_->addRow(tr("能量 E"), energyEdit);

  factorBox = new QComboBox(this);
  factorBox->setObjectName(QStringLiteral("factorBox"));
  factorBox->addItems({tr("输入的倍数"), tr("拟合于第二个谱（E1–E2）")});
  form_->addRow(tr("倍数"), factorBox);
  factorEdit = edit("factorEdit", QStringLiteral("1"));
  form_->addRow(tr("因子"), factorEdit);
  fittedReferenceBox = new QCheckBox(tr("第二个谱先乘以拟合于第一个谱的倍数（E1–E2）"), this);
  fittedReferenceBox->setObjectName(QStringLiteral("fittedReferenceBox"));
  form_->addRow(QString(), fittedReferenceBox);

  backgroundBox = new QComboBox(this);
  backgroundBox->setObjectName(QStringLiteral("backgroundBox"));
  backgroundBox->addItems({tr("线性"), QStringLiteral("Shirley"), QStringLiteral("Tougaard")});
  form_->addRow(tr("本底"), backgroundBox);
  fromEdit = edit("fromEdit", {});
  toEdit = edit("toEdit", {});
  form_->addRow(QStringLiteral("E1"), fromEdit);
  form_->addRow(QStringLiteral("E2"), toEdit);

  messageLabel = new QLabel(this);
  messageLabel->setObjectName(QStringLiteral("messageLabel"));
  messageLabel->setWordWrap(true);
  layout->addWidget(messageLabel);

  auto* buttons = new QDialogButtonBox(this);
  okButton = buttons->addButton(tr("确定"), QDialogButtonBox::AcceptRole);
  okButton->setObjectName(QStringLiteral("okButton"));
  okButton->setDefault(true);
  cancelButton = buttons->addButton(tr("取消"), QDialogButtonBox::RejectRole);
  cancelButton->setObjectName(QStringLiteral("cancelButton"));
  layout->addWidget(buttons);

  ConnectHandler(okButton, &QPushButton::clicked, this, &DeriveDialog::Accept);
  ConnectHandler(cancelButton, &QPushButton::clicked, this, &DeriveDialog::reject);
  ConnectHandler(swapButton, &QPushButton::clicked, this, &DeriveDialog::ReverseInputs);
  for (QComboBox* box : {operationBox, normalisationBox, factorBox, backgroundBox}) {
    ConnectHandler(box, &QComboBox::currentIndexChanged, this, &DeriveDialog::UpdatePreview);
  }
  for (QLineEdit* line : {windowEdit, orderEdit, energyEdit, factorEdit, fromEdit, toEdit}) {
    ConnectHandler(line, &QLineEdit::textChanged, this, &DeriveDialog::UpdatePreview);
  }
  ConnectHandler(fittedReferenceBox, &QCheckBox::toggled, this, &DeriveDialog::UpdatePreview);
  ShowRows();
}

void DeriveDialog::Open(const QStringList& inputs) {
  inputs_ = inputs;
  previewed_.clear();
  show();
  raise();
  activateWindow();
  UpdatePreview();
}

void DeriveDialog::ShowRows() {
  const int operation = operationBox->currentIndex();
  const bool window = operation == kSmooth || operation == kDerivative;
  const bool fitted_scale = operation == kScale && factorBox->currentIndex() == 1;
  const bool fitted_difference = operation == kDifference && fittedReferenceBox->isChecked();
  const bool range = operation == kBackground || fitted_scale || fitted_difference;
  form_->setRowVisible(windowEdit, window);
  form_->setRowVisible(orderEdit, window);
  form_->setRowVisible(normalisationBox, operation == kNormalise);
  form_->setRowVisible(energyEdit, operation == kNormalise && normalisationBox->currentIndex() == 3);
  form_->setRowVisible(factorBox, operation == kScale);
  form_->setRowVisible(factorEdit, operation == kScale && !fitted_scale);
  form_->setRowVisible(fittedReferenceBox, operation == kDifference);
  form_->setRowVisible(backgroundBox, operation == kBackground);
  form_->setRowVisible(fromEdit, range);
  form_->setRowVisible(toEdit, range);
  swapButton->setEnabled(inputs_.size() > 1);
  QStringList names;
  for (const QString& key : inputs_) names << InputName(key);
  inputsLabel->setText(names.isEmpty() ? tr("（请先在文件列表中选中输入谱）") : names.join(QStringLiteral("，")));
}

Recipe DeriveDialog::TypedRecipe() const {
  const int operation = operationBox->currentIndex();
  const QString name = operationBox->currentText();
  const auto count = static_cast<int>(inputs_.size());
  const auto need = [&](int wanted) {
    if (count != wanted) {
      throw PlatformError(
          tr("输入谱：%1需要在文件列表中选中 %2 个谱，这里选中了 %3 个").arg(name).arg(wanted).arg(count));
    }
  };
  std::vector<Recipe> inputs;
  for (const QString& key : inputs_) inputs.push_back(InputOf(key));
  const auto range = [&](double& from, double& to) {
    from = FieldNumber(QStringLiteral("E1"), *fromEdit);
    to = FieldNumber(QStringLiteral("E2"), *toEdit);
    if (from == to) throw PlatformError(tr("E2：范围的两端相同（%1）").arg(toEdit->text().trimmed()));
  };
  switch (operation) {
    case kSmooth:
    case kDerivative: {
      need(1);
      const int points = FieldInteger(tr("窗口点数"), *windowEdit, analysis::kSmallestWindow, analysis::kLargestWindow);
      if (points % 2 == 0) throw PlatformError(tr("窗口点数：须为奇数，这里是“%1”").arg(points));
      const int order = FieldInteger(tr("多项式阶数"), *orderEdit, analysis::kLowestOrder, analysis::kHighestOrder);
      const analysis::SavitzkyGolayWindow window{points, order};
      return operation == kSmooth ? analysis::SmoothRecipe(std::move(inputs[0]), window)
                                  : analysis::DerivativeRecipe(std::move(inputs[0]), window);
    }
    case kNormalise: {
      need(1);
      static constexpr analysis::Normalisation kKinds[] = {analysis::Normalisation::Maximum,
                                                           analysis::Normalisation::Area, analysis::Normalisation::Time,
                                                           analysis::Normalisation::At};
      const analysis::Normalisation kind = kKinds[std::clamp(normalisationBox->currentIndex(), 0, 3)];
      const double energy = kind == analysis::Normalisation::At ? FieldNumber(tr("能量 E"), *energyEdit) : 0.0;
      return analysis::NormaliseRecipe(std::move(inputs[0]), kind, energy);
    }
    case kSum:
    case kMean:
      if (count < 2)
        throw PlatformError(tr("输入谱：%1需要在文件列表中选中至少 2 个谱，这里选中了 %2 个").arg(name).arg(count));
      return operation == kSum ? analysis::SumRecipe(std::move(inputs)) : analysis::MeanRecipe(std::move(inputs));
    case kDifference: {
      need(2);
      if (!fittedReferenceBox->isChecked())
        return analysis::DifferenceRecipe(std::move(inputs[0]), std::move(inputs[1]));
      double from = 0.0;
      double to = 0.0;
      range(from, to);
      Recipe target = inputs[0];
      return analysis::DifferenceRecipe(std::move(inputs[0]),
                                        analysis::FittedScaleRecipe(std::move(inputs[1]), std::move(target), from, to));
    }
    case kScale: {
      if (factorBox->currentIndex() == 1) {
        need(2);
        double from = 0.0;
        double to = 0.0;
        range(from, to);
        return analysis::FittedScaleRecipe(std::move(inputs[0]), std::move(inputs[1]), from, to);
      }
      need(1);
      return analysis::ScaleRecipe(std::move(inputs[0]), FieldNumber(tr("因子"), *factorEdit));
    }
    default: {
      need(1);
      double from = 0.0;
      double to = 0.0;
      range(from, to);
      constexpr analysis::BackgroundModel kModels[] = {
          analysis::BackgroundModel::Linear, analysis::BackgroundModel::Shirley, analysis::BackgroundModel::Tougaard};
      const analysis::BackgroundModel model = kModels[std::clamp(backgroundBox->currentIndex(), 0, 2)];
      return analysis::BackgroundRecipe(std::move(inputs[0]), model, from, to);
    }
  }
}

QString DeriveDialog::CheckedKey() {
  try {
    const Recipe recipe = TypedRecipe();
    const DerivedBlock derived = ComputeDerivedBlock(recipe);
    if (derived.block == nullptr) {
      messageLabel->setText(derived.error);
      return {};
    }
    messageLabel->setText(tr("结果：%1").arg(QString::fromStdString(analysis::RecipeCaption(recipe))));
    return DerivedEntryKey(recipe);
  } catch (const PlatformError& error) {
    messageLabel->setText(error.Message());
    return {};
  }
}

void DeriveDialog::UpdatePreview() {
  ShowRows();
  if (!isVisible()) return;
  const QString key = CheckedKey();
  if (key == previewed_) return;
  previewed_ = key;
  emit PreviewChanged(key);
}

void DeriveDialog::ReverseInputs() {
  std::reverse(inputs_.begin(), inputs_.end());
  UpdatePreview();
}

void DeriveDialog::Accept() {
  const QString key = CheckedKey();
  if (key.isEmpty()) return;  // the message line says why; nothing is added
  previewed_.clear();
  emit Accepted(key, CaptionOfEntry(key));
  QDialog::accept();
}

void DeriveDialog::reject() {
  if (!previewed_.isEmpty()) {
    previewed_.clear();
    emit PreviewChanged({});
  }
  QDialog::reject();
}

}  // namespace qkt
