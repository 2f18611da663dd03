#include "windows/filelist/unit1.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QToolTip>
#include <QTreeWidget>

#include "platform/desktop.h"
#include "platform/dropped_files.h"
#include "platform/file_system.h"
#include "platform/widgets/bit_button.h"
#include "platform/widgets/caption_collation.h"
#include "platform/widgets/column_menu.h"
#include "platform/widgets/exception_report.h"
#include "platform/widgets/handlers.h"
#include "platform/widgets/labeled_edit.h"
#include "platform/widgets/picture_control.h"
#include "plot/view_parameters.h"
#include "windows/plot/unit2.h"

namespace qkt {

TForm1* Form1 = nullptr;

namespace {

constexpr int kLeft = 576;
constexpr int kTop = 227;
constexpr int kOuterWidth = 410;
constexpr int kOuterHeight = 223;
constexpr int kClientWidth = kOuterWidth - Form::kFrameWidth;
constexpr int kToolBarHeight = 26;
constexpr int kButtonWidth = 40;
constexpr int kButtonHeight = 22;
constexpr int kButtonTop = 2;

// A list item, sorted by the linguistic order of its caption.
class FileListItem final : public QTreeWidgetItem {
 public:
  explicit FileListItem(const QString& path) : QTreeWidgetItem(QStringList{path}) {}

  bool operator<(const QTreeWidgetItem& other) const override {
    return CompareCaptions(text(0), other.text(0)) < 0;
  }
};

bool HasLocalFile(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls()) return false;
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) return true;
  }
  return false;
}

}  // namespace

TForm1::TForm1(QWidget* parent) : Form(QStringLiteral("QKT数据绘图"), true, parent) {
  setObjectName(QStringLiteral("Form1"));
  SetBounds(kLeft, kTop, kOuterWidth, kOuterHeight);
  CreateControls();
  LayoutControls();
  WireControls();
  FormCreate();
}

void TForm1::CreateControls() {
  ToolBar1 = new QWidget(this);
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  struct ButtonSpec {
    BitButton*& button;
    const char* name;
    QString caption;
    std::optional<Colour> colour;
  };
  const ButtonSpec buttons[] = {
      {bbnAdd, "bbnAdd", QStringLiteral("添加"), std::nullopt},
      {bbnDel, "bbnDel", QStringLiteral("删除"), std::nullopt},
      {bbnClr, "bbnClr", QStringLiteral("清空"), std::nullopt},
      {bbnAll, "bbnAll", QStringLiteral("全绘"), colours::kGreen},
      {bbnPar, "bbnPar", QStringLiteral("分绘"), colours::kGreen},
      {bbnadr, "bbnadr", QStringLiteral("加绘"), colours::kGreen},
      {bbnClp, "bbnClp", QStringLiteral("清图"), colours::kFuchsia},
      {bbnSp, "bbnSp", QStringLiteral("存图"), colours::kGreen},
      {bbnV, "bbnV", QStringLiteral("查图"), colours::kGreen},
      {bbnD, "bbnD", QStringLiteral("查数"), colours::kGreen},
  };
  int left = 0;
  for (const ButtonSpec& entry : buttons) {
    entry.button = new BitButton(entry.caption, ToolBar1);
    entry.button->setObjectName(QLatin1String(entry.name));
    entry.button->setGeometry(left, kButtonTop, kButtonWidth, kButtonHeight);
    if (entry.colour) entry.button->SetCaptionColour(*entry.colour);
    left += kButtonWidth;
  }

  ListView1 = new QTreeWidget(this);
  ListView1->setObjectName(QStringLiteral("ListView1"));
  ListView1->setColumnCount(1);
  ListView1->setHeaderLabels({QStringLiteral("文件名")});
  ListView1->setRootIsDecorated(false);
  ListView1->setUniformRowHeights(true);
  ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListView1->header()->setSectionsClickable(false);
  ListView1->header()->setSectionsMovable(false);
  ListView1->header()->setStretchLastSection(true);
  ListView1->setToolTip(QStringLiteral("双击直接添加绘图"));
  QFont list_font = ListView1->font();
  list_font.setPixelSize(13);
  ListView1->setFont(list_font);
  ListView1->setFocus();

  PopupMenu1 = new ColumnMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  struct ItemSpec {
    QAction*& item;
    const char* name;
    QString caption;
    bool new_column;
  };
  const ItemSpec items[] = {
      {N9, "N9", QStringLiteral("查图"), false},  {N8, "N8", QStringLiteral("查数"), false},
      {N5, "N5", QStringLiteral("分绘"), false},  {N11, "N11", QStringLiteral("清图"), false},
      {N1, "N1", QStringLiteral("添加"), true},   {N2, "N2", QStringLiteral("删除"), false},
      {N3, "N3", QStringLiteral("清空"), false},  {N6, "N6", QStringLiteral("存图"), false},
      {N4, "N4", QStringLiteral("全绘"), true},   {N10, "N10", QStringLiteral("加绘"), false},
      {N7, "N7", QStringLiteral("退出"), false},
  };
  for (const ItemSpec& entry : items) {
    entry.item = new QAction(entry.caption, this);
    entry.item->setObjectName(QLatin1String(entry.name));
    PopupMenu1->AddItem(entry.item, entry.new_column);
  }

  OpenDialog1.filter = QStringLiteral("(*.dat)|*.dat");
  OpenDialog1.multiple_selection = true;
  OpenDialog1.must_exist = false;

  SavePictureDialog1.filter = QStringLiteral("JPEG Image File (*.jpg)|*.jpg");
  SavePictureDialog1.default_extension = QStringLiteral("jpg");
  SavePictureDialog1.confirm_overwrite = true;
}

void TForm1::WireControls() {
  ConnectHandler(bbnAdd, &QPushButton::clicked, this, &TForm1::bbnAddClick);
  ConnectHandler(bbnDel, &QPushButton::clicked, this, &TForm1::bbnDelClick);
  ConnectHandler(bbnClr, &QPushButton::clicked, this, &TForm1::bbnClrClick);
  ConnectHandler(bbnAll, &QPushButton::clicked, this, &TForm1::bbnAllClick);
  ConnectHandler(bbnPar, &QPushButton::clicked, this, &TForm1::bbnParClick);
  ConnectHandler(bbnadr, &QPushButton::clicked, this, &TForm1::bbnadrClick);
  ConnectHandler(bbnClp, &QPushButton::clicked, this, &TForm1::bbnClpClick);
  ConnectHandler(bbnSp, &QPushButton::clicked, this, &TForm1::bbnSpClick);
  ConnectHandler(bbnV, &QPushButton::clicked, this, &TForm1::bbnVClick);
  ConnectHandler(bbnD, &QPushButton::clicked, this, &TForm1::N8Click);

  ConnectHandler(N1, &QAction::triggered, this, &TForm1::bbnAddClick);
  ConnectHandler(N2, &QAction::triggered, this, &TForm1::bbnDelClick);
  ConnectHandler(N3, &QAction::triggered, this, &TForm1::bbnClrClick);
  ConnectHandler(N4, &QAction::triggered, this, &TForm1::bbnAllClick);
  ConnectHandler(N5, &QAction::triggered, this, &TForm1::bbnParClick);
  ConnectHandler(N6, &QAction::triggered, this, &TForm1::bbnSpClick);
  ConnectHandler(N7, &QAction::triggered, this, &TForm1::N7Click);
  ConnectHandler(N8, &QAction::triggered, this, &TForm1::N8Click);
  ConnectHandler(N9, &QAction::triggered, this, &TForm1::bbnVClick);
  ConnectHandler(N10, &QAction::triggered, this, &TForm1::bbnadrClick);
  ConnectHandler(N11, &QAction::triggered, this, &TForm1::bbnClpClick);

  // Keys, double-clicks and tooltips of the list arrive through eventFilter.
  ListView1->installEventFilter(this);
  ListView1->viewport()->installEventFilter(this);
}

void TForm1::LayoutControls() {
  ToolBar1->setGeometry(0, 0, width(), kToolBarHeight);
  ListView1->setGeometry(0, kToolBarHeight, width(), std::max(0, height() - kToolBarHeight));
}

void TForm1::FormCreate() { setAcceptDrops(true); }

void TForm1::FormResize() {
  if (width() != kClientWidth) resize(kClientWidth, height());
}

void TForm1::FormClose() {
  // The main window: closing it ends the program, whatever other windows show.
  QCoreApplication::quit();
}

void TForm1::bbnAddClick() {
  const std::optional<QStringList> chosen = CurrentFileDialogs().OpenFiles(this, OpenDialog1);
  if (chosen) AppendItems(*chosen);
}

void TForm1::bbnDelClick() {
  const QList<QTreeWidgetItem*> selected = ListView1->selectedItems();
  // Unselected first: the selection would otherwise rework all of its ranges
  // for each deleted item, which makes deleting many scattered items slow.
  ListView1->clearSelection();
  qDeleteAll(selected);
}

void TForm1::bbnClrClick() { ListView1->clear(); }

void TForm1::bbnAllClick() { PlotAll(*this); }

void TForm1::bbnParClick() { PlotSelected(*this); }

void TForm1::bbnadrClick() { AddToPlot(*this); }

void TForm1::bbnClpClick() { ClearPlot(*this); }

void TForm1::N8Click() {
  for (int row = 0; row < ListView1->topLevelItemCount(); ++row) {
    const QTreeWidgetItem* item = ListView1->topLevelItem(row);
    if (item->isSelected() && FileExists(item->text(0))) CurrentDesktop().OpenDocument(item->text(0));
  }
}

void TForm1::N7Click() { close(); }

void TForm1::ListView1KeyDown(QKeyEvent* key) {
  switch (key->key()) {
    case Qt::Key_Delete:
      bbnDelClick();
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      bbnAllClick();
      break;
    default:
      break;
  }
}

void TForm1::ListView1DblClick() { bbnadrClick(); }

void TForm1::WMDropFiles(const QList<QUrl>& files) {
  QStringList paths;
  for (const QUrl& url : files) {
    if (!url.isLocalFile()) continue;
    if (std::optional<QString> path = ListedDropPath(url.toLocalFile())) paths << *path;
  }
  AppendItems(paths);
}

void TForm1::PopupMenu1Popup(const QPoint& global_position) { PopupMenu1->Popup(global_position); }

std::optional<QString> TForm1::FirstSelectedPath() const {
  for (int row = 0; row < ListView1->topLevelItemCount(); ++row) {
    const QTreeWidgetItem* item = ListView1->topLevelItem(row);
    if (item->isSelected()) return item->text(0);
  }
  return std::nullopt;
}

void TForm1::AppendItems(const QStringList& paths) {
  if (paths.isEmpty()) return;
  // Inserted together and sorted once: no events run in between, so the
  // list looks as if it had been sorted after each one.
  QList<QTreeWidgetItem*> items;
  items.reserve(paths.size());
  for (const QString& path : paths) items << new FileListItem(path);
  ListView1->addTopLevelItems(items);
  ListView1->sortItems(0, Qt::AscendingOrder);
}

void TForm1::resizeEvent(QResizeEvent* event) {
  Form::resizeEvent(event);
  RunHandler([this] { FormResize(); });
  LayoutControls();
}

void TForm1::closeEvent(QCloseEvent* event) {
  event->accept();
  RunHandler([this] { FormClose(); });
}

void TForm1::contextMenuEvent(QContextMenuEvent* event) {
  // Reached from the tool bar, its buttons and the list, which leave the event to their window.
  RunHandler([this, event] { PopupMenu1Popup(event->globalPos()); });
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  if (HasLocalFile(event->mimeData())) event->acceptProposedAction();
}

void TForm1::dragMoveEvent(QDragMoveEvent* event) {
  if (HasLocalFile(event->mimeData())) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
  if (!HasLocalFile(event->mimeData())) return;
  event->acceptProposedAction();
  const QList<QUrl> files = event->mimeData()->urls();
  RunHandler([this, &files] { WMDropFiles(files); });
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ListView1 && event->type() == QEvent::KeyPress) {
    RunHandler([this, event] { ListView1KeyDown(static_cast<QKeyEvent*>(event)); });
    return false;  // the list handles the key as well
  }
  if (watched == ListView1->viewport()) {
    if (event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      RunHandler([this] { ListView1DblClick(); });
      return false;
    }
    if (event->type() == QEvent::ToolTip) {
      // The list's own tooltip over all of it, items included.
      QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), ListView1->toolTip(), ListView1->viewport());
      return true;
    }
  }
  return Form::eventFilter(watched, event);
}

const QAbstractItemModel& TForm1::ListModel() const { return *ListView1->model(); }

const QItemSelectionModel& TForm1::ListSelection() const { return *ListView1->selectionModel(); }

std::array<QString, 4> TForm1::ViewParameterTexts() const {
  return {Form2->LabeledEdit1->text(), Form2->LabeledEdit2->text(), Form2->LabeledEdit3->text(),
          Form2->LabeledEdit4->text()};
}

void TForm1::SetReadoutScale(const TReadoutScale& scale) { Form2->ReadoutScale = scale; }

std::int32_t& TForm1::PlotCounter() { return PlotCount; }

void TForm1::RunAdd() { bbnAddClick(); }

void TForm1::ClickPlotSelected() { bbnPar->click(); }

void TForm1::ShowPlotWindow() { Form2->ShowInFront(); }

PlotSurface& TForm1::PlotPicture() { return Form2->Image1->Surface(); }

void TForm1::ProcessEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

}  // namespace qkt
