// The region table's window: the analyses of the plot model's regions over its curves.
#include "windows/plot/region_table_window.h"

#include <QApplication>
#include <algorithm>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QVBoxLayout>
#include <set>

#include "platform/file_replacement.h"
#include "platform/file_system.h"
#include "platform/widgets/handlers.h"
#include "plot/render/drawing_context.h"
#include "plot/render/region_display.h"

namespace qkt {

RegionTableWindow::RegionTableWindow(DrawingContext& drawing, FileDialogs& dialogs, QWidget* owner)
    : QWidget(owner, Qt::Tool), drawing_(drawing), dialogs_(dialogs) {
  setObjectName(QStringLiteral("regionTableWindow"));
  setWindowTitle(tr("区域列表"));
  resize(760, 240);
  table = new QTableWidget(this);
  table->setObjectName(QStringLiteral("regionTable"));
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->verticalHeader()->hide();
  table->installEventFilter(this);  // Ctrl+C in the table
  linearButton = new QPushButton(tr("线性本底"), this);
  linearButton->setObjectName(QStringLiteral("linearButton"));
  shirleyButton = new QPushButton(tr("Shirley本底"), this);
  shirleyButton->setObjectName(QStringLiteral("shirleyButton"));
  saveButton = new QPushButton(tr("存为CSV"), this);
  saveButton->setObjectName(QStringLiteral("saveButton"));
  noteLabel = new QLabel(this);
  noteLabel->setObjectName(QStringLiteral("noteLabel"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(linearButton);
  buttons->addWidget(shirleyButton);
  buttons->addWidget(noteLabel, 1);
  buttons->addWidget(saveButton);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(table, 1);
  layout->addLayout(buttons);
  connect(linearButton, &QPushButton::clicked, this, [this] { RunHandler([this] { ChooseBackground(false); }); });
  connect(shirleyButton, &QPushButton::clicked, this, [this] { RunHandler([this] { ChooseBackground(true); }); });
  ConnectHandler(saveButton, &QPushButton::clicked, this, &RegionTableWindow::SaveTable);
  saveDialog.filter = QStringLiteral("CSV (*.csv)|*.csv");
  saveDialog.default_extension = QStringLiteral("csv");
  saveDialog.confirm_overwrite = true;
  saveDialog.remembered_folder = kExportFolder;
  // Shown or not, the table follows the model, so that it opens up to date.
  connect(&drawing_.Document(), &PlotDocument::RegionsChanged, this, &RegionTableWindow::Refresh);
  connect(&drawing_, &DrawingContext::RegionCountsChanged, this, &RegionTableWindow::Refresh);
  connect(&drawing_.Document(), &PlotDocument::CalibrationChanged, this, &RegionTableWindow::Refresh);
  Refresh();
}

void RegionTableWindow::Refresh() {
  const std::vector<RegionRow> rows = drawing_.RegionCounts.Rows(drawing_.Document().Regions());
  const std::optional<Calibration> calibration = drawing_.Document().AxisCalibration();
  const QStringList columns = RegionDisplayColumns(calibration.has_value());
  const std::vector<RegionDisplayRow> shown = RegionDisplayRows(rows, drawing_.Document().Regions(), calibration);
  // Keep the selection's regions selected across the refill.
  std::set<std::int64_t> selected;
  for (const QModelIndex& index : table->selectionModel()->selectedRows()) selected.insert(index.row());
  table->clearContents();
  table->setColumnCount(static_cast<int>(columns.size()));
  table->setHorizontalHeaderLabels(columns);
  table->setRowCount(static_cast<int>(shown.size()));
  row_regions_.clear();
  const qsizetype centroid_column = columns.indexOf(QRegularExpression(QStringLiteral("^centroid")));
  const qsizetype background_column = columns.indexOf(QStringLiteral("background"));
  for (std::size_t r = 0; r < shown.size(); ++r) {
    row_regions_.push_back(shown[r].region);
    const QStringList& fields = shown[r].fields;
    for (qsizetype c = 0; c < fields.size(); ++c) {
      auto* item = new QTableWidgetItem(fields[c]);
      if (c > 0 && !shown[r].component) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      if (c == 0 && !shown[r].tooltip.isEmpty()) item->setToolTip(shown[r].tooltip);
      // An empty centroid says why, where the reason is not plain from the other fields.
      if (c == centroid_column && shown[r].centroid_outside) {
        item->setText(tr(kCentroidOutsideNote));
        item->setToolTip(tr("净计数有正有负，按它们加权的道的平均落在区域之外，故不给重心"));
      }
      // A failed Shirley background says so in its cell, the copied text and the CSV keep their fields.
      if (c == background_column && shown[r].shirley_failure == analysis::ShirleyFailure::NoPeak) {
        item->setText(tr(kShirleyNoPeakNote));
        item->setToolTip(tr("扣去台阶后没有正的净计数，Shirley 本底无从迭代，故不给本底、净面积和重心"));
      } else if (c == background_column && shown[r].shirley_failure == analysis::ShirleyFailure::NoConvergence) {
        item->setText(tr(kShirleyNoConvergenceNote).arg(fields[c]));
        item->setToolTip(
            tr("Shirley 本底迭代 %1 次仍未收敛：本底、净面积和重心取自最后一次迭代").arg(analysis::kShirleyIterations));
      }
      table->setItem(static_cast<int>(r), static_cast<int>(c), item);
    }
  }
  for (const std::int64_t row : selected) {
    if (row < table->rowCount()) table->selectRow(static_cast<int>(row));
  }
  text_ = RegionCopyText(rows, drawing_.Document().Regions(), calibration);
  if (drawing_.Document().Regions().empty()) {
    noteLabel->setText(tr("没有区域：在图上按住 Shift 拖动鼠标"));
  } else if (rows.empty()) {
    noteLabel->setText(tr("图上没有曲线"));
  } else if (std::any_of(rows.begin(), rows.end(), [](const RegionRow& row) { return !row.counts; })) {
    noteLabel->setText(NotCountsNote());
  } else {
    noteLabel->clear();
  }
}

QString RegionTableWindow::NotCountsNote() {
  return tr("有曲线的值不是计数（计数率或归一化的值）：它们没有泊松误差，误差一栏空着");
}

QString RegionTableWindow::CopyText() const { return text_; }

void RegionTableWindow::CopyTable() { QApplication::clipboard()->setText(CopyText()); }

void RegionTableWindow::SaveTable() {
  const std::optional<QString> path = dialogs_.SavePicture(this, saveDialog);
  if (!path) return;
  if (InputFiles) RefuseOverwritingInputs(*path, InputFiles());
  ReplaceFileContents(*path, RegionCsvText(drawing_.RegionCounts.Rows(drawing_.Document().Regions()),
                                           drawing_.Document().AxisCalibration()));
}

void RegionTableWindow::ChooseBackground(bool shirley) {
  std::vector<RegionOfInterest> regions = drawing_.Document().Regions();
  for (const QModelIndex& index : table->selectionModel()->selectedRows()) {
    const auto row = static_cast<std::size_t>(index.row());
    if (row >= row_regions_.size()) continue;
    const std::size_t region = row_regions_[row];
    if (region < regions.size()) {
      regions[region].background = shirley ? analysis::BackgroundKind::Shirley : analysis::BackgroundKind::Linear;
    }
  }
  // The kind alone: the counts stand, the table refreshes; an undo step of its own.
  drawing_.Document().EditRegions(std::move(regions), tr("选择本底"));
}

void RegionTableWindow::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    CopyTable();
    return;
  }
  QWidget::keyPressEvent(event);
}

bool RegionTableWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == table && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
    RunHandler([this] { CopyTable(); });
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace qkt
