// The charge correction's dialog and its work on the document.
#include "windows/plot/charge_correction.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <map>

#include "platform/errors.h"
#include "platform/number_conversion.h"
#include "platform/widgets/handlers.h"
#include "plot/axes/calibration.h"
#include "plot/io/spectrum_entry.h"
#include "plot/render/drawing_context.h"
#include "plot/render/energy_entries.h"

namespace qkt {

ChargeCorrectionDialog::ChargeCorrectionDialog(DrawingContext& drawing, QWidget* owner)
    : QDialog(owner), drawing_(drawing) {
  setObjectName(QStringLiteral("chargeCorrectionDialog"));
  setWindowTitle(tr("荷电校正"));
  curveBox = new QComboBox(this);
  curveBox->setObjectName(QStringLiteral("curveBox"));
  referenceBox = new QComboBox(this);
  referenceBox->setObjectName(QStringLiteral("referenceBox"));
  energyEdit = new QLineEdit(DecimalText(kCarbonReference, 1), this);
  energyEdit->setObjectName(QStringLiteral("energyEdit"));
  curveButton = new QRadioButton(tr("此曲线"), this);
  curveButton->setObjectName(QStringLiteral("curveButton"));
  fileButton = new QRadioButton(tr("此文件的全部曲线"), this);
  fileButton->setObjectName(QStringLiteral("fileButton"));
  allButton = new QRadioButton(tr("全部曲线"), this);
  allButton->setObjectName(QStringLiteral("allButton"));
  curveButton->setChecked(true);
  applyButton = new QPushButton(tr("应用"), this);
  applyButton->setObjectName(QStringLiteral("applyButton"));
  applyButton->setDefault(true);
  clearButton = new QPushButton(tr("取消校正"), this);
  clearButton->setObjectName(QStringLiteral("clearButton"));
  closeButton = new QPushButton(tr("关闭"), this);
  closeButton->setObjectName(QStringLiteral("closeButton"));
  messageLabel = new QLabel(this);
  messageLabel->setObjectName(QStringLiteral("messageLabel"));
  messageLabel->setWordWrap(true);

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(tr("曲线"), this), 0, 0);
  grid->addWidget(curveBox, 0, 1);
  grid->addWidget(new QLabel(tr("参考峰"), this), 1, 0);
  grid->addWidget(referenceBox, 1, 1);
  grid->addWidget(new QLabel(tr("真实能量/eV"), this), 2, 0);
  grid->addWidget(energyEdit, 2, 1);
  auto* scope = new QHBoxLayout;
  scope->addWidget(curveButton);
  scope->addWidget(fileButton);
  scope->addWidget(allButton);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(applyButton);
  buttons->addWidget(clearButton);
  buttons->addWidget(closeButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(scope);
  layout->addWidget(messageLabel);
  layout->addLayout(buttons);

  connect(applyButton, &QPushButton::clicked, this, [this] { RunHandler([this] { Apply(); }); });
  connect(clearButton, &QPushButton::clicked, this, [this] { RunHandler([this] { ClearShifts(); }); });
  connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
  connect(&drawing_.Document(), &PlotDocument::PictureChanged, this, [this] {
    if (isVisible()) Refresh();
  });
  connect(&drawing_.Document(), &PlotDocument::RegionsChanged, this, [this] {
    if (isVisible()) Refresh();
  });
  Refresh();
}

void ChargeCorrectionDialog::Refresh() {
  const PlotDocument& document = drawing_.Document();
  const QString chosen =
      curveBox->currentIndex() >= 0 && static_cast<std::size_t>(curveBox->currentIndex()) < entries_.size()
          ? entries_[static_cast<std::size_t>(curveBox->currentIndex())]
          : QString();
  const int reference = referenceBox->currentIndex();
  curveBox->clear();
  entries_.clear();
  for (const PictureFile& file : document.Picture().files) {
    const auto block = ImportedBlockOfEntry(file.path);
    if (block == nullptr || !HasEnergies(block->abscissa.kind)) continue;
    if (std::find(entries_.begin(), entries_.end(), file.path) != entries_.end()) continue;
    entries_.push_back(file.path);
    curveBox->addItem(CaptionOfEntry(file.path));
  }
  const auto again = std::find(entries_.begin(), entries_.end(), chosen);
  if (again != entries_.end()) curveBox->setCurrentIndex(static_cast<int>(again - entries_.begin()));
  referenceBox->clear();
  const Calibration* axis = document.Axis();
  for (std::size_t r = 0; r < document.Regions().size(); ++r) {
    const analysis::Region& channels = document.Regions()[r].channels;
    QString text = tr("区域 %1 的重心").arg(r + 1);
    if (axis != nullptr) {
      text += QStringLiteral("（%1 – %2 eV）")
                  .arg(DecimalText(axis->Shown(static_cast<double>(channels.from)), 2),
                       DecimalText(axis->Shown(static_cast<double>(channels.to)), 2));
    }
    referenceBox->addItem(text);
  }
  // The place of the fitted components to come: not yet a choice.
  referenceBox->addItem(tr("拟合分量（尚无）"));
  const int fitted = referenceBox->count() - 1;
  if (auto* model = qobject_cast<QStandardItemModel*>(referenceBox->model()); model != nullptr) {
    if (QStandardItem* item = model->item(fitted)) item->setEnabled(false);
  }
  referenceBox->setCurrentIndex(reference >= 0 && reference < fitted ? reference : 0);
  if (entries_.empty()) {
    messageLabel->setText(tr("图上没有带能量的曲线：荷电校正只对其他程序的谱（VAMAS、SPECS、文本）"));
  } else if (document.Regions().empty()) {
    messageLabel->setText(tr("没有区域：先在参考峰上按住 Shift 拖出一个区域"));
  } else {
    messageLabel->clear();
  }
}

ChargeScope ChargeCorrectionDialog::Scope() const {
  if (fileButton->isChecked()) return ChargeScope::File;
  if (allButton->isChecked()) return ChargeScope::All;
  return ChargeScope::Curve;
}

std::vector<QString> ChargeCorrectionDialog::ScopeEntries(const QString& chosen) const {
  std::vector<QString> entries;
  for (const QString& key : entries_) {
    const bool in = Scope() == ChargeScope::All || key == chosen ||
                    (Scope() == ChargeScope::File && FileOfEntry(key) == FileOfEntry(chosen));
    if (in) entries.push_back(key);
  }
  return entries;
}

void ChargeCorrectionDialog::Apply() {
  PlotDocument& document = drawing_.Document();
  const int curve = curveBox->currentIndex();
  const int region = referenceBox->currentIndex();
  const Calibration* axis = document.Axis();
  if (curve < 0 || static_cast<std::size_t>(curve) >= entries_.size() || axis == nullptr) {
    messageLabel->setText(tr("先选一条带能量的曲线"));
    return;
  }
  if (region < 0 || static_cast<std::size_t>(region) >= document.Regions().size()) {
    messageLabel->setText(tr("先选参考峰所在的区域"));
    return;
  }
  double reference = 0.0;
  try {
    reference = StrToFloat(energyEdit->text(), DecimalSeparator());
  } catch (const PlatformError&) {
    messageLabel->setText(tr("“真实能量”不是数：%1").arg(energyEdit->text()));
    return;
  }
  if (!std::isfinite(reference)) {
    messageLabel->setText(tr("“真实能量”不是有限的数"));
    return;
  }
  const QString chosen = entries_[static_cast<std::size_t>(curve)];
  const std::optional<double> shift =
      ChargeShiftFor(document, chosen, document.Regions()[static_cast<std::size_t>(region)], *axis, reference);
  if (!shift) {
    messageLabel->setText(tr("这条曲线在所选区域里没有峰"));
    return;
  }
  // Every entry of the scope moves by the chosen curve's correction.
  const double correction = *shift - document.EnergyShiftOf(chosen);
  std::map<QString, double> shifts = document.EnergyShifts();
  for (const QString& key : ScopeEntries(chosen)) shifts[key] = document.EnergyShiftOf(key) + correction;
  document.EditEnergyShifts(shifts, tr("荷电校正"));
  messageLabel->setText(tr("已校正 %1 eV").arg(DecimalText(correction, 2)));
  emit RedrawRequested();
}

void ChargeCorrectionDialog::ClearShifts() {
  PlotDocument& document = drawing_.Document();
  const int curve = curveBox->currentIndex();
  if (curve < 0 || static_cast<std::size_t>(curve) >= entries_.size()) return;
  std::map<QString, double> shifts = document.EnergyShifts();
  for (const QString& key : ScopeEntries(entries_[static_cast<std::size_t>(curve)])) shifts.erase(key);
  document.EditEnergyShifts(shifts, tr("取消荷电校正"));
  messageLabel->setText(tr("校正已取消"));
  emit RedrawRequested();
}

}  // namespace qkt
