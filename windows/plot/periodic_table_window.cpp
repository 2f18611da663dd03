// The periodic table window of "元素谱线…".
#include "windows/plot/periodic_table_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/widgets/exception_report.h"
#include "plot/analysis/element_lines.h"
#include "plot/model/plot_document.h"
#include "plot/render/element_marks.h"
#include "windows/plot/element_names.h"

namespace qkt {
namespace {

constexpr int kButtonWidth = 34;
constexpr int kButtonHeight = 28;
constexpr int kGapRow = 8;  // the empty row between the periods and the lanthanides

QString Utf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

PeriodicTableWindow::PeriodicTableWindow(PlotDocument& document, QWidget* owner)
    : QWidget(owner, Qt::Tool), document_(document) {
  setObjectName(QStringLiteral("periodicTableWindow"));
  setWindowTitle(tr("元素谱线"));
  auto* grid = new QGridLayout;
  grid->setSpacing(2);
  for (const analysis::Element& element : analysis::Elements()) {
    const analysis::TablePlace place = analysis::PeriodicTablePlace(element.atomic_number);
    if (place.row == 0) continue;
    auto* button = new QToolButton(this);
    const QString symbol = Utf8(element.symbol);
    button->setObjectName(QStringLiteral("elementButton_") + symbol);
    button->setText(symbol);
    button->setToolTip(
        QStringLiteral("%1 %2 %3").arg(QString::number(element.atomic_number), symbol, ElementNames(element)));
    button->setCheckable(true);
    button->setFixedSize(kButtonWidth, kButtonHeight);
    button->setFocusPolicy(Qt::NoFocus);
    const int z = element.atomic_number;
    connect(button, &QToolButton::clicked, this, [this, z] { RunHandler([this, z] { Toggle(z); }); });
    grid->addWidget(button, place.row - 1, place.column - 1);
    buttons_[z] = button;
  }
  // Where the lanthanides and actinides stand in their periods.
  const struct {
    int row;
    const char* text;
  } series[] = {{6, QT_TR_NOOP("镧系")}, {7, QT_TR_NOOP("锕系")}};
  for (const auto& row : series) {
    auto* label = new QLabel(tr(row.text), this);
    label->setAlignment(Qt::AlignCenter);
    grid->addWidget(label, row.row - 1, 2);
  }
  grid->setRowMinimumHeight(kGapRow - 1, kButtonHeight / 3);
  noteLabel = new QLabel(this);
  noteLabel->setObjectName(QStringLiteral("noteLabel"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addLayout(grid);
  layout->addWidget(noteLabel);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  connect(&document_, &PlotDocument::MarkedElementsChanged, this, &PeriodicTableWindow::Refresh);
  connect(&document_, &PlotDocument::CalibrationChanged, this, &PeriodicTableWindow::Refresh);
  connect(&document_, &PlotDocument::PictureChanged, this, &PeriodicTableWindow::Refresh);
  connect(&document_, &PlotDocument::EnergyScalesChanged, this, &PeriodicTableWindow::Refresh);
  Refresh();
}

QToolButton* PeriodicTableWindow::ElementButton(int atomic_number) const {
  const auto found = buttons_.find(atomic_number);
  return found == buttons_.end() ? nullptr : found->second;
}

void PeriodicTableWindow::Toggle(int atomic_number) {
  std::vector<int> marked = document_.MarkedElements();
  const auto at = std::find(marked.begin(), marked.end(), atomic_number);
  const bool marking = at == marked.end();
  if (marking) {
    marked.push_back(atomic_number);
  } else {
    marked.erase(at);
  }
  const analysis::Element* element = analysis::ElementOf(atomic_number);
  const QString symbol = element != nullptr ? Utf8(element->symbol) : QString::number(atomic_number);
  document_.EditMarkedElements(std::move(marked), (marking ? tr("标出 %1 谱线") : tr("取消 %1 谱线")).arg(symbol));
  Refresh();  // the click flipped the button's check: it shows the document's again
  emit MarkedByUser();
}

void PeriodicTableWindow::Refresh() {
  const std::vector<int>& marked = document_.MarkedElements();
  for (const auto& [z, button] : buttons_) {
    const bool on = std::find(marked.begin(), marked.end(), z) != marked.end();
    button->setChecked(on);
    if (on) {
      const Colour colour = ElementColour(z);
      button->setStyleSheet(QStringLiteral("QToolButton { background-color: rgb(%1, %2, %3); color: white; "
                                           "font-weight: bold; border: 1px solid black; }")
                                .arg(int{colour.r})
                                .arg(int{colour.g})
                                .arg(int{colour.b}));
    } else {
      button->setStyleSheet(QString());
    }
  }
  noteLabel->setText(LineAxisOf(document_) ? tr("点击元素：在图上标出它的谱线，再点击取消")
                                           : LinesNeedEnergiesText() + tr("：这张图没有能量坐标"));
}

}  // namespace qkt
