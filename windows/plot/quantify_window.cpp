// The quantification window's table, exponents and buttons.
#include "windows/plot/quantify_window.h"

#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <set>

#include "platform/scoped_flag.h"
#include "platform/widgets/exception_report.h"
#include "plot/analysis/element_lines.h"

namespace qkt {
namespace {

// Every counted line of the table, lightest element first: what the line cells complete.
const QStringList& CountedLineNames() {
  // The list is built on the first call and kept afterwards, so a new line box reuses it instead
  // of walking the element table again, and the reference handed out stays valid.
  static const QStringList names = [] {
    QStringList all;
    for (const analysis::Element& element : analysis::Elements()) {
      for (const analysis::CountedLine& line : analysis::CountedLines(element)) {
        all << QString::fromStdString(line.name);
      }
    }
    return all;
  }();
  return names;
}

// Sets a cell's text, keeping its item: an edit of the cell is reported from
// inside the item, which must outlive the report.
void SetCell(QTableWidget* table, int row, int column, const QString& text, bool editable = false) {
  // A row just added by setRowCount has no items, so the first write to a cell makes one; the
  // table then owns it.
  QTableWidgetItem* item = table->item(row, column);
  if (item == nullptr) {
    item = new QTableWidgetItem;
    table->setItem(row, column, item);
  }
  // Changing text or flags makes the table emit itemChanged at once, so callers must have filling_
  // set while they write.
  item->setText(text);
  // Only the editable bit changes; a read-only cell can still be selected.
  item->setFlags(editable ? item->flags() | Qt::ItemIsEditable : item->flags() & ~Qt::ItemIsEditable);
}

}  // namespace

// LineChosen carries this caption as plain text when it is picked, so a receiver recognises "not
// counted" by comparing with this function, not with a copy of the words.
QString QuantifyWindow::NotCountedText() { return tr("（不计入）"); }

QuantifyWindow::QuantifyWindow(QWidget* owner) : QWidget(owner, Qt::Tool) {
  setObjectName(QStringLiteral("quantifyWindow"));
  setWindowTitle(tr("定量"));
  auto* layout = new QVBoxLayout(this);

  table = new QTableWidget(0, kColumns, this);
  table->setObjectName(QStringLiteral("quantifyTable"));
  // The captions follow the order of the Column enum; a column added or moved there has to be
  // added or moved here too.
  table->setHorizontalHeaderLabels({tr("区域"), tr("面积取自"), tr("谱线"), tr("结合能 (eV)"), tr("面积"), tr("RSF"),
                                    tr("透射函数 T"), tr("衰减长度 λ"), tr("原子百分比 (%)")});
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  // These triggers open only cells whose item carries the editable flag, which Show gives to the
  // RSF cell of a row with a line.
  table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed);
  table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  layout->addWidget(table, 1);

  auto* exponent_row = new QHBoxLayout;
  transmissionEdit = new QLineEdit(this);
  transmissionEdit->setObjectName(QStringLiteral("transmissionExponentEdit"));
  transmissionEdit->setToolTip(tr("文件没有给出透射函数时，T = KE^−x（x = 0：T = 1）"));
  attenuationEdit = new QLineEdit(this);
  attenuationEdit->setObjectName(QStringLiteral("attenuationExponentEdit"));
  attenuationEdit->setToolTip(tr("衰减长度 λ ∝ KE^m（通常 0.5 到 0.8；0：不计衰减长度）"));
  exponent_row->addWidget(new QLabel(tr("透射函数指数 x"), this));
  exponent_row->addWidget(transmissionEdit);
  exponent_row->addWidget(new QLabel(tr("衰减长度指数 m"), this));
  exponent_row->addWidget(attenuationEdit);
  exponent_row->addStretch();
  copyButton = new QPushButton(tr("复制"), this);
  copyButton->setObjectName(QStringLiteral("copyQuantificationButton"));
  saveButton = new QPushButton(tr("存为CSV…"), this);
  saveButton->setObjectName(QStringLiteral("saveQuantificationButton"));
  exponent_row->addWidget(copyButton);
  exponent_row->addWidget(saveButton);
  layout->addLayout(exponent_row);

  messageLabel = new QLabel(this);
  messageLabel->setObjectName(QStringLiteral("quantifyMessage"));
  messageLabel->setWordWrap(true);
  layout->addWidget(messageLabel);
  resize(900, 360);

  // Both texts go out together whichever field was finished, so the receiver always gets the
  // complete pair.
  const auto exponents = [this] {
    if (!filling_) RunHandler([this] { emit ExponentsTyped(transmissionEdit->text(), attenuationEdit->text()); });
  };
  connect(transmissionEdit, &QLineEdit::editingFinished, this, exponents);
  connect(attenuationEdit, &QLineEdit::editingFinished, this, exponents);
  connect(table, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (filling_ || item->column() != kRsfColumn) return;
    // Row and text are copied before the signal goes out: its handler may end in Show, which
    // rewrites this item or drops its row.
    const int row = item->row();
    const QString text = item->text();
    RunHandler([&] { emit RsfTyped(row, text); });
  });
  connect(copyButton, &QPushButton::clicked, this, &QuantifyWindow::CopyRequested);
  connect(saveButton, &QPushButton::clicked, this, &QuantifyWindow::SaveRequested);
}

void QuantifyWindow::Show(const std::vector<QuantifyRowView>& rows, const QString& x, const QString& m, bool counted) {
  // Must come before the first write below: SetCell's itemChanged arrives synchronously, and
  // without the flag filling the RSF column would come back as RsfTyped edits.
  const ScopedFlag filling(filling_);
  if (!transmissionEdit->hasFocus()) transmissionEdit->setText(x);
  if (!attenuationEdit->hasFocus()) attenuationEdit->setText(m);
  copyButton->setEnabled(counted);
  saveButton->setEnabled(counted);
  // Shrinking from 3 rows to 2 drops the third row with its items and boxes; growing adds rows
  // with neither. The rows that remain are reused by position, so row 1 may now show a different
  // region.
  table->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    const QuantifyRowView& row = rows[static_cast<std::size_t>(r)];
    SetCell(table, r, kRegionColumn, row.region);

    // The box is made once per row and refilled later, because Show can run from inside the box's
    // own activated signal, and replacing the cell widget then would destroy the sender.
    auto* area = qobject_cast<QComboBox*>(table->cellWidget(r, kAreaChoiceColumn));
    if (area == nullptr) {
      area = new QComboBox(table);
      area->setObjectName(QStringLiteral("areaChoiceBox"));
      table->setCellWidget(r, kAreaChoiceColumn, area);
      // activated reports the user's picks only, not setCurrentIndex; choice is an index into the
      // row's area_choices.
      connect(area, &QComboBox::activated, this, [this, area](int choice) {
        if (filling_) return;
        // The row the box stands in now: rows come and go with the regions.
        for (int i = 0; i < table->rowCount(); ++i) {
          if (table->cellWidget(i, kAreaChoiceColumn) == area) RunHandler([&] { emit AreaChosen(i, choice); });
        }
      });
    }
    // Refilled each time since the fitted components can change; area_choice must index the new
    // list.
    area->clear();
    area->addItems(row.area_choices);
    area->setCurrentIndex(row.area_choice);

    auto* line = qobject_cast<QComboBox*>(table->cellWidget(r, kLineColumn));
    if (line == nullptr) {
      line = new QComboBox(table);
      line->setObjectName(QStringLiteral("lineBox"));
      line->setEditable(true);
      line->setInsertPolicy(QComboBox::InsertAtBottom);  // a name typed is activated; the rows are made again
      // Typing completes from every counted line, while the drop-down holds only the nearby ones
      // and the assigned one.
      auto* completer = new QCompleter(CountedLineNames(), line);
      completer->setCaseSensitivity(Qt::CaseInsensitive);
      line->setCompleter(completer);
      table->setCellWidget(r, kLineColumn, line);
      // The text is handed over rather than an index, since a typed name need not be among the
      // offered lines.
      connect(line, &QComboBox::textActivated, this, [this, line](const QString& text) {
        if (filling_) return;
        for (int i = 0; i < table->rowCount(); ++i) {
          if (table->cellWidget(i, kLineColumn) == line) RunHandler([&] { emit LineChosen(i, text); });
        }
      });
    }
    // The caption comes first, then the nearby lines in their given order, then the assigned line
    // if it is not there yet. With nearby A, B and line C the box offers caption, A, B, C; with
    // line B it offers caption, A, B. The set only detects repeats; the list keeps the order.
    QStringList offered{NotCountedText()};
    std::set<QString> seen{NotCountedText()};
    for (const QString& name : row.nearby_lines + QStringList{row.line}) {
      if (!name.isEmpty() && seen.insert(name).second) offered << name;
    }
    line->clear();
    line->addItems(offered);
    // On an editable box this writes the edit field and leaves the current index alone, so read
    // the row's line from the text, not from the index.
    line->setCurrentText(row.line.isEmpty() ? NotCountedText() : row.line);

    SetCell(table, r, kEnergyColumn, row.energy);
    SetCell(table, r, kAreaColumn, row.area);
    // Without an assigned line the RSF cell is read-only, so no RSF can be typed for a row that is
    // not counted.
    SetCell(table, r, kRsfColumn, row.rsf, !row.line.isEmpty());
    SetCell(table, r, kTransmissionColumn, row.transmission);
    SetCell(table, r, kAttenuationColumn, row.attenuation);
    SetCell(table, r, kPercentColumn, row.percent);
  }
}

// Show leaves the label untouched, so a message stays until the next call; an empty text clears
// it.
void QuantifyWindow::ShowMessage(const QString& text) { messageLabel->setText(text); }

}  // namespace qkt
