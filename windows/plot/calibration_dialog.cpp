// The energy calibration dialog: its pairs, its fit, its coefficients and what "应用" hands on.
#include "windows/plot/calibration_dialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "platform/errors.h"
#include "platform/number_conversion.h"
#include "platform/widgets/handlers.h"

namespace qkt {

namespace {

enum Column { kChannelColumn = 0, kEnergyColumn = 1, kResidualColumn = 2 };

// A real as the edits show it: up to 15 significant digits, with the locale's decimal separator.
QString RealText(double value) {
  QString text = QString::number(value, 'g', 15);
  if (text == QLatin1String("-0")) text = QStringLiteral("0");
  return text.replace(u'.', DecimalSeparator());
}

// The finite number in `text`, for the field `name`; throws PlatformError
// naming the field and what it holds.
double FieldValue(const QString& name, const QString& text) {
  double value = 0.0;
  try {
    value = StrToFloat(text);
  } catch (const PlatformError&) {
    throw PlatformError(
        text.trimmed().isEmpty()
            ? QCoreApplication::translate("qkt::CalibrationDialog", "%1：请填入一个数").arg(name)
            : QCoreApplication::translate("qkt::CalibrationDialog", "%1：“%2”不是有效的数").arg(name, text.trimmed()));
  }
  if (!std::isfinite(value)) {
    throw PlatformError(
        QCoreApplication::translate("qkt::CalibrationDialog", "%1：“%2”超出实数的范围").arg(name, text.trimmed()));
  }
  return value;
}

QString CellText(const QTableWidget& table, int row, int column) {
  const QTableWidgetItem* item = table.item(row, column);
  return item == nullptr ? QString() : item->text().trimmed();
}

}  // namespace

CalibrationDialog::CalibrationDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("calibrationDialog"));
  setWindowTitle(tr("能量标定"));
  setModal(false);

  QLabel* hint = new QLabel(tr("本窗口打开时，在图上单击峰顶即加入该峰的道；再在表中填入它的能量。"), this);
  hint->setWordWrap(true);

  pairsTable = new QTableWidget(0, 3, this);
  pairsTable->setObjectName(QStringLiteral("pairsTable"));
  pairsTable->setHorizontalHeaderLabels({tr("道"), tr("能量"), tr("残差")});
  pairsTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  pairsTable->setSelectionBehavior(QAbstractItemView::SelectRows);

  removePairButton = new QPushButton(tr("删除所选"), this);
  removePairButton->setObjectName(QStringLiteral("removePairButton"));
  degreeBox = new QComboBox(this);
  degreeBox->setObjectName(QStringLiteral("degreeBox"));
  degreeBox->addItem(tr("线性"), 1);
  degreeBox->addItem(tr("二次"), 2);
  fitButton = new QPushButton(tr("拟合"), this);
  fitButton->setObjectName(QStringLiteral("fitButton"));

  const auto edit = [this](const char* name, const QString& text) {
    QLineEdit* line = new QLineEdit(text, this);
    line->setObjectName(QLatin1String(name));
    return line;
  };
  aEdit = edit("aEdit", QStringLiteral("0"));
  bEdit = edit("bEdit", QStringLiteral("1"));
  cEdit = edit("cEdit", QStringLiteral("0"));
  unitEdit = edit("unitEdit", QStringLiteral("eV"));
  bindingBox = new QCheckBox(tr("结合能"), this);
  bindingBox->setObjectName(QStringLiteral("bindingBox"));
  photonEnergyEdit = edit("photonEnergyEdit", QString());
  photonEnergyEdit->setPlaceholderText(RealText(1486.6));
  workFunctionEdit = edit("workFunctionEdit", QStringLiteral("0"));

  messageLabel = new QLabel(this);
  messageLabel->setObjectName(QStringLiteral("messageLabel"));
  messageLabel->setWordWrap(true);

  applyButton = new QPushButton(tr("应用"), this);
  applyButton->setObjectName(QStringLiteral("applyButton"));
  applyButton->setDefault(true);
  removeCalibrationButton = new QPushButton(tr("取消标定"), this);
  removeCalibrationButton->setObjectName(QStringLiteral("removeCalibrationButton"));
  closeButton = new QPushButton(tr("关闭"), this);
  closeButton->setObjectName(QStringLiteral("closeButton"));

  QHBoxLayout* fit_row = new QHBoxLayout;
  fit_row->addWidget(removePairButton);
  fit_row->addStretch();
  fit_row->addWidget(degreeBox);
  fit_row->addWidget(fitButton);

  QGridLayout* coefficients = new QGridLayout;
  coefficients->addWidget(new QLabel(tr("E = A + B·道 + C·道²"), this), 0, 0, 1, 4);
  coefficients->addWidget(new QLabel(QStringLiteral("A"), this), 1, 0);
  coefficients->addWidget(aEdit, 1, 1);
  coefficients->addWidget(new QLabel(QStringLiteral("B"), this), 1, 2);
  coefficients->addWidget(bEdit, 1, 3);
  coefficients->addWidget(new QLabel(QStringLiteral("C"), this), 2, 0);
  coefficients->addWidget(cEdit, 2, 1);
  coefficients->addWidget(new QLabel(tr("单位"), this), 2, 2);
  coefficients->addWidget(unitEdit, 2, 3);
  coefficients->addWidget(bindingBox, 3, 0, 1, 4);
  coefficients->addWidget(new QLabel(QStringLiteral("h·ν"), this), 4, 0);
  coefficients->addWidget(photonEnergyEdit, 4, 1);
  coefficients->addWidget(new QLabel(QStringLiteral("φ"), this), 4, 2);
  coefficients->addWidget(workFunctionEdit, 4, 3);

  QHBoxLayout* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(applyButton);
  buttons->addWidget(removeCalibrationButton);
  buttons->addWidget(closeButton);

  QVBoxLayout* layout = new QVBoxLayout(this);
  layout->addWidget(hint);
  layout->addWidget(pairsTable);
  layout->addLayout(fit_row);
  layout->addLayout(coefficients);
  layout->addWidget(messageLabel);
  layout->addLayout(buttons);
  resize(420, 480);

  ConnectHandler(removePairButton, &QPushButton::clicked, this, &CalibrationDialog::RemoveSelectedPairs);
  ConnectHandler(fitButton, &QPushButton::clicked, this, &CalibrationDialog::Fit);
  ConnectHandler(applyButton, &QPushButton::clicked, this, &CalibrationDialog::Apply);
  connect(removeCalibrationButton, &QPushButton::clicked, this, [this] { emit Applied(std::nullopt); });
  connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
  connect(bindingBox, &QCheckBox::toggled, this, [this] { UpdateBindingEdits(); });
  for (QLineEdit* coefficient : {aEdit, bEdit, cEdit}) {
    connect(coefficient, &QLineEdit::textChanged, this, [this] { UpdateResiduals(); });
  }
  connect(pairsTable, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (item->column() != kResidualColumn) UpdateResiduals();
  });
  UpdateBindingEdits();
}

void CalibrationDialog::ShowCalibration(const std::optional<Calibration>& calibration) {
  const Calibration shown = calibration.value_or(Calibration{});
  aEdit->setText(RealText(shown.A));
  bEdit->setText(RealText(shown.B));
  cEdit->setText(RealText(shown.C));
  unitEdit->setText(shown.unit);
  bindingBox->setChecked(shown.binding);
  photonEnergyEdit->setText(shown.binding ? RealText(shown.photon_energy) : QString());
  workFunctionEdit->setText(RealText(shown.work_function));
}

void CalibrationDialog::AddChannel(double channel) {
  const int row = pairsTable->rowCount();
  pairsTable->insertRow(row);
  pairsTable->setItem(row, kChannelColumn, new QTableWidgetItem(DecimalText(channel, 2)));
  pairsTable->setItem(row, kEnergyColumn, new QTableWidgetItem(QString()));
  QTableWidgetItem* residual = new QTableWidgetItem(QString());
  residual->setFlags(residual->flags() & ~Qt::ItemIsEditable);
  pairsTable->setItem(row, kResidualColumn, residual);
  pairsTable->setCurrentCell(row, kEnergyColumn);
  ShowMessage(tr("已加入道 %1，请填入它的能量").arg(DecimalText(channel, 2)));
}

std::vector<CalibrationPair> CalibrationDialog::Pairs() const {
  std::vector<CalibrationPair> pairs;
  for (int row = 0; row < pairsTable->rowCount(); ++row) {
    try {
      const QString channel = CellText(*pairsTable, row, kChannelColumn);
      const QString energy = CellText(*pairsTable, row, kEnergyColumn);
      if (!channel.isEmpty() && !energy.isEmpty()) pairs.push_back({StrToFloat(channel), StrToFloat(energy)});
    } catch (const PlatformError&) {
      // Typed wrongly: not a pair to keep.
    }
  }
  return pairs;
}

void CalibrationDialog::ShowPairs(std::span<const CalibrationPair> pairs) {
  {
    const QSignalBlocker quiet(pairsTable);  // one residual update for the whole table
    pairsTable->setRowCount(0);
    for (const CalibrationPair& pair : pairs) {
      const int row = pairsTable->rowCount();
      pairsTable->insertRow(row);
      pairsTable->setItem(row, kChannelColumn, new QTableWidgetItem(RealText(pair.channel)));
      pairsTable->setItem(row, kEnergyColumn, new QTableWidgetItem(RealText(pair.energy)));
      QTableWidgetItem* residual = new QTableWidgetItem(QString());
      residual->setFlags(residual->flags() & ~Qt::ItemIsEditable);
      pairsTable->setItem(row, kResidualColumn, residual);
    }
  }
  UpdateResiduals();
}

std::vector<CalibrationPair> CalibrationDialog::CompletePairs() const {
  std::vector<CalibrationPair> pairs;
  for (int row = 0; row < pairsTable->rowCount(); ++row) {
    const QString channel = CellText(*pairsTable, row, kChannelColumn);
    const QString energy = CellText(*pairsTable, row, kEnergyColumn);
    if (channel.isEmpty() || energy.isEmpty()) continue;  // a pair still being typed
    const QString where = tr("第 %1 对").arg(row + 1);
    pairs.push_back({FieldValue(where + tr("的道"), channel), FieldValue(where + tr("的能量"), energy)});
  }
  return pairs;
}

void CalibrationDialog::Fit() {
  std::vector<CalibrationPair> pairs;
  try {
    pairs = CompletePairs();
  } catch (const PlatformError& error) {
    ShowMessage(error.Message());
    return;
  }
  const CalibrationFitOutcome outcome = FitCalibration(pairs, degreeBox->currentData().toInt());
  if (!outcome.fit) {
    ShowMessage(outcome.refusal);
    return;
  }
  aEdit->setText(RealText(outcome.fit->A));
  bEdit->setText(RealText(outcome.fit->B));
  cEdit->setText(RealText(outcome.fit->C));
  ShowMessage(tr("由 %1 对拟合；按“应用”采用").arg(pairs.size()));
}

Calibration CalibrationDialog::TypedCalibration() const {
  Calibration calibration;
  calibration.A = FieldValue(QStringLiteral("A"), aEdit->text());
  calibration.B = FieldValue(QStringLiteral("B"), bEdit->text());
  calibration.C = cEdit->text().trimmed().isEmpty() ? 0.0 : FieldValue(QStringLiteral("C"), cEdit->text());
  calibration.unit = unitEdit->text().trimmed();
  calibration.binding = bindingBox->isChecked();
  if (calibration.binding) {
    if (photonEnergyEdit->text().trimmed().isEmpty()) {
      throw PlatformError(tr("结合能需要光子能量 h·ν（例如 %1 eV）").arg(RealText(1486.6)));
    }
    calibration.photon_energy = FieldValue(QStringLiteral("h·ν"), photonEnergyEdit->text());
    calibration.work_function =
        workFunctionEdit->text().trimmed().isEmpty() ? 0.0 : FieldValue(QStringLiteral("φ"), workFunctionEdit->text());
  }
  return calibration;
}

void CalibrationDialog::Apply() {
  Calibration calibration;
  try {
    calibration = TypedCalibration();
  } catch (const PlatformError& error) {
    ShowMessage(error.Message() + tr("，标定未被采用"));
    return;
  }
  emit Applied(calibration);
}

void CalibrationDialog::ShowMessage(const QString& text) { messageLabel->setText(text); }

void CalibrationDialog::RemoveSelectedPairs() {
  QSet<int> rows;
  for (const QTableWidgetItem* item : pairsTable->selectedItems()) rows.insert(item->row());
  if (rows.isEmpty() && pairsTable->currentRow() >= 0) rows.insert(pairsTable->currentRow());
  QList<int> ordered(rows.cbegin(), rows.cend());
  std::sort(ordered.begin(), ordered.end(), std::greater<>());
  for (const int row : ordered) pairsTable->removeRow(row);
}

void CalibrationDialog::UpdateResiduals() {
  std::optional<Calibration> typed;
  try {
    typed = Calibration{FieldValue({}, aEdit->text()), FieldValue({}, bEdit->text()),
                        cEdit->text().trimmed().isEmpty() ? 0.0 : FieldValue({}, cEdit->text())};
  } catch (const PlatformError&) {
    // Coefficients being typed: no residuals until they convert.
  }
  const QSignalBlocker quiet(pairsTable);  // the residuals are no pairs' change
  for (int row = 0; row < pairsTable->rowCount(); ++row) {
    QTableWidgetItem* residual = pairsTable->item(row, kResidualColumn);
    if (residual == nullptr) continue;
    QString text;
    try {
      const QString channel = CellText(*pairsTable, row, kChannelColumn);
      const QString energy = CellText(*pairsTable, row, kEnergyColumn);
      if (typed && !channel.isEmpty() && !energy.isEmpty()) {
        const double ch = StrToFloat(channel);
        const double difference = StrToFloat(energy) - typed->Energy(ch);
        // Three decimals past the energy's own at that channel: the fit's quality shows.
        if (std::isfinite(difference)) text = DecimalText(difference, std::min(typed->Decimals(ch) + 3, 6));
      }
    } catch (const PlatformError&) {
      // A cell that does not convert has no residual.
    }
    residual->setText(text);
  }
}

void CalibrationDialog::UpdateBindingEdits() {
  photonEnergyEdit->setEnabled(bindingBox->isChecked());
  workFunctionEdit->setEnabled(bindingBox->isChecked());
}

}  // namespace qkt
