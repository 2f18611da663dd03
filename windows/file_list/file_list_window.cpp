// The file list window: its controls, its commands and its list.
#include "windows/file_list/file_list_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMimeData>
#include <QPointer>
#include <QToolTip>
#include <QTreeWidget>

#include "platform/desktop.h"
#include "platform/errors.h"
#include "platform/file_system.h"
#include "platform/widgets/bit_button.h"
#include "platform/widgets/caption_collation.h"
#include "platform/widgets/column_menu.h"
#include "platform/widgets/exception_report.h"
#include "platform/widgets/handlers.h"
#include "plot/io/derived_entry.h"
#include "plot/io/imported_blocks.h"
#include "plot/io/spectrum_entry.h"
#include "plot/io/spectrum_formats.h"
#include "plot/io/spectrum_summary.h"
#include "plot/render/drawing_context.h"
#include "plot/render/energy_entries.h"

namespace qkt {

MessageRequest AxisKindQuestion(const QString& path) {
  MessageRequest request;
  request.caption = QCoreApplication::translate("qkt::FileListWindow", "能量的种类");
  request.text =
      QCoreApplication::translate("qkt::FileListWindow", "%1 没有写明第一列是结合能还是动能。\n这个文件的能量是：")
          .arg(path);
  request.buttons = MessageButtons::OkCancel;
  request.icon = MessageIcon::None;
  request.ok_text = QCoreApplication::translate("qkt::FileListWindow", "结合能");
  request.cancel_text = QCoreApplication::translate("qkt::FileListWindow", "动能");
  return request;
}

QString EntryKeyOf(const QTreeWidgetItem* item) {
  const QVariant key = item->data(0, kEntryKeyRole);
  return key.isValid() ? key.toString() : item->text(0);
}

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
// The colour of a listed file that no longer exists.
constexpr QColor kMissingFileColour(128, 128, 128);

// A list item, sorted by the linguistic order of its caption. An entry of
// one block of a file (spectrum_entry.h) holds its key apart from its caption.
class FileListItem final : public QTreeWidgetItem {
 public:
  explicit FileListItem(const ListedEntry& entry) : QTreeWidgetItem(QStringList{entry.caption}) {
    if (entry.key != entry.caption) setData(0, kEntryKeyRole, entry.key);
  }

  bool operator<(const QTreeWidgetItem& other) const override { return CompareCaptions(text(0), other.text(0)) < 0; }
};

// A file that no longer exists is listed in grey; the others in the list's own colour.
void MarkMissing(QTreeWidgetItem* item) {
  // A derived entry is missing when one of its inputs is.
  const QString key = EntryKeyOf(item);
  const bool missing = IsDerivedEntry(key) ? !EntryExists(key) : !FileExists(FileOfEntry(key));
  // Only a change is written: each write tells the view the row changed.
  if (item->data(0, Qt::ForegroundRole).isValid() == missing) return;
  item->setData(0, Qt::ForegroundRole, missing ? QVariant(QBrush(kMissingFileColour)) : QVariant());
}

// The note the status line shows when the desktop answers that it could not open `path`.
OpenFailed NoteOpenFailure(DrawingContext& drawing, const QString& path) {
  return [drawing = QPointer<DrawingContext>(&drawing), path](OpenFailure failure) {
    if (drawing.isNull()) return;  // the answer came after the program's end
    drawing->Note(failure == OpenFailure::Missing ? MissingFileNote(path) : NoProgramNote(path));
  };
}

bool HasLocalFile(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls()) return false;
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) return true;
  }
  return false;
}

// One command of the window: its tool bar button (if any) and its menu item,
// both with the same caption, and the handler both run.
struct Command {
  BitButton* FileListWindow::*button;
  const char* button_name;
  QAction* FileListWindow::*action;
  const char* action_name;
  const char* caption;
  std::optional<Colour> colour;  // of the button's caption; the window text colour if none
  void (FileListWindow::*handler)();
  const char* keys = nullptr;  // a shortcut of the whole window, if any
  const char* tip = nullptr;   // the button's tooltip: what it does, with its key if it has one
};

// The tool bar's buttons in order, left to right, then the menu-only exit.
const Command kCommands[] = {
    {&FileListWindow::addFilesButton, "addFilesButton", &FileListWindow::addFilesAction, "addFilesAction",
     QT_TRANSLATE_NOOP("qkt::FileListWindow", "添加"), std::nullopt, &FileListWindow::AddFiles, nullptr,
     QT_TRANSLATE_NOOP("qkt::FileListWindow", "把数据文件添加到列表（也可把文件拖到窗口上）")},
    {&FileListWindow::deleteFilesButton, "deleteFilesButton", &FileListWindow::deleteFilesAction, "deleteFilesAction",
     QT_TRANSLATE_NOOP("qkt::FileListWindow", "删除"), std::nullopt, &FileListWindow::DeleteSelectedFiles, nullptr,
     QT_TRANSLATE_NOOP("qkt::FileListWindow", "从列表中删除选中的文件（列表中按 Delete）")},
    {&FileListWindow::clearListButton, "clearListButton", &FileListWindow::clearListAction, "clearListAction",
     QT_TRANSLATE_NOOP("qkt::FileListWindow", "清空"), std::nullopt, &FileListWindow::ClearList, nullptr,
     QT_TRANSLATE_NOOP("qkt::FileListWindow", "清空文件列表")},
    {&FileListWindow::plotAllButton, "plotAllButton", &FileListWindow::plotAllAction, "plotAllAction",
     QT_TRANSLATE_NOOP("qkt::FileListWindow", "全绘"), colours::kGreen, &FileListWindow::PlotAllFiles, nullptr,
     QT_TRANSLATE_NOOP("qkt::FileListWindow", "在新图上绘出列表中的全部文件（列表中按 Enter）")},
    {&FileListWindow::plotSelectedButton, "plotSelectedButton", &FileListWindow::plotSelectedAction,
     "plotSelectedAction", QT_TRANSLATE_NOOP("qkt::FileListWindow", "分绘"), colours::kGreen,
     &FileListWindow::PlotSelectedFiles, nullptr,
     QT_TRANSLATE_NOOP("qkt::FileListWindow", "在新图上绘出列表中选中的文件")},
    {&FileListWindow::addToPlotButton, "addToPlotButton", &FileListWindow::addToPlotAction, "addToPlotAction",
     QT_TRANSLATE_NOOP("qkt::FileListWindow", "加绘"), colours::kGreen, &FileListWindow::AddSelectedToPlot, nullptr,
     QT_TRANSLATE_NOOP("qkt::FileListWindow", "把选中的文件加绘到当前图上（双击列表中的文件）")},
    {&FileListWindow::clearPlotButton, "clearPlotButton", &FileListWindow::clearPlotAction, "clearPlotAction",
     QT_TRANSLATE_NOOP("qkt::FileListWindow", "清图"), colours::kFuchsia, &FileListWindow::ClearPicture, nullptr,
     QT_TRANSLATE_NOOP("qkt::FileListWindow", "清除图像（实时显示随之关闭）")},
    {&FileListWindow::savePictureButton, "savePictureButton", &FileListWindow::savePictureAction, "savePictureAction",
     QT_TRANSLATE_NOOP("qkt::FileListWindow", "存图"), colours::kGreen, &FileListWindow::SavePicture, nullptr,
     QT_TRANSLATE_NOOP("qkt::FileListWindow", "把图像存为 JPEG、PNG、SVG 或 PDF 文件")},
    {&FileListWindow::viewGeometryButton, "viewGeometryButton", &FileListWindow::viewGeometryAction,
     "viewGeometryAction", QT_TRANSLATE_NOOP("qkt::FileListWindow", "查图"), colours::kGreen,
     &FileListWindow::ViewGeometry, nullptr, QT_TRANSLATE_NOOP("qkt::FileListWindow", "查看选中文件的图形相互关系")},
    {&FileListWindow::viewDataButton, "viewDataButton", &FileListWindow::viewDataAction, "viewDataAction",
     QT_TRANSLATE_NOOP("qkt::FileListWindow", "查数"), colours::kGreen, &FileListWindow::OpenSelectedFiles, nullptr,
     QT_TRANSLATE_NOOP("qkt::FileListWindow", "用桌面为数据文件设定的程序打开选中的文件")},
    {nullptr, nullptr, &FileListWindow::exitAction, "exitAction", QT_TRANSLATE_NOOP("qkt::FileListWindow", "退出"),
     std::nullopt, &FileListWindow::Exit},
    {nullptr, nullptr, &FileListWindow::redrawAction, "redrawAction", QT_TRANSLATE_NOOP("qkt::FileListWindow", "重绘"),
     std::nullopt, &FileListWindow::RedrawPicture, "F5"},
    {nullptr, nullptr, &FileListWindow::liveViewAction, "liveViewAction",
     QT_TRANSLATE_NOOP("qkt::FileListWindow", "实时"), std::nullopt, &FileListWindow::ToggleLiveView, "Shift+F5"},
    {nullptr, nullptr, &FileListWindow::saveSessionAction, "saveSessionAction",
     QT_TRANSLATE_NOOP("qkt::FileListWindow", "保存会话"), std::nullopt, &FileListWindow::SaveSession, "Ctrl+S"},
    {nullptr, nullptr, &FileListWindow::openSessionAction, "openSessionAction",
     QT_TRANSLATE_NOOP("qkt::FileListWindow", "打开会话"), std::nullopt, &FileListWindow::OpenSession, "Ctrl+O"},
};

// The context menu's items in order, in three columns.
struct MenuPlace {
  QAction* FileListWindow::*action;
  bool new_column;
};
const MenuPlace kMenu[] = {
    {&FileListWindow::viewGeometryAction, false}, {&FileListWindow::viewDataAction, false},
    {&FileListWindow::plotSelectedAction, false}, {&FileListWindow::clearPlotAction, false},
    {&FileListWindow::addFilesAction, true},      {&FileListWindow::deleteFilesAction, false},
    {&FileListWindow::clearListAction, false},    {&FileListWindow::savePictureAction, false},
    {&FileListWindow::plotAllAction, true},       {&FileListWindow::addToPlotAction, false},
    {&FileListWindow::exitAction, false},
};

}  // namespace

FileListWindow::FileListWindow(DrawingContext& drawing, Desktop& desktop, FileDialogs& dialogs, QWidget* parent)
    : Form(tr("QKT数据绘图"), true, parent), drawing_(drawing), desktop_(desktop), dialogs_(dialogs) {
  setObjectName(QStringLiteral("fileListWindow"));
  SetBounds(kLeft, kTop, kOuterWidth, kOuterHeight);
  CreateControls();
  LayoutControls();
  // A target for files dropped from the desktop.
  setAcceptDrops(true);
}

void FileListWindow::CreateControls() {
  toolBar = new QWidget(this);
  toolBar->setObjectName(QStringLiteral("toolBar"));
  contextMenu = new ColumnMenu(this);
  contextMenu->setObjectName(QStringLiteral("contextMenu"));

  int left = 0;
  for (const Command& command : kCommands) {
    const QString caption = tr(command.caption);
    QAction* action = new QAction(caption, this);
    action->setObjectName(QLatin1String(command.action_name));
    ConnectHandler(action, &QAction::triggered, this, command.handler);
    this->*command.action = action;
    if (command.keys != nullptr) {
      action->setShortcut(QKeySequence(QLatin1String(command.keys)));
      action->setShortcutContext(Qt::WindowShortcut);
      addAction(action);
    }
    if (command.button == nullptr) continue;
    BitButton* button = new BitButton(caption, toolBar);
    button->setObjectName(QLatin1String(command.button_name));
    button->setGeometry(left, kButtonTop, kButtonWidth, kButtonHeight);
    if (command.colour) button->SetCaptionColour(*command.colour);
    button->setToolTip(tr(command.tip));
    ConnectHandler(button, &QPushButton::clicked, this, command.handler);
    this->*command.button = button;
    left += kButtonWidth;
  }
  for (const MenuPlace& place : kMenu) contextMenu->AddItem(this->*place.action, place.new_column);

  fileList = new QTreeWidget(this);
  fileList->setObjectName(QStringLiteral("fileList"));
  fileList->setColumnCount(1);
  fileList->setRootIsDecorated(false);
  fileList->setUniformRowHeights(true);
  fileList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  fileList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  fileList->header()->setSectionsClickable(false);
  fileList->header()->setSectionsMovable(false);
  fileList->header()->setStretchLastSection(true);
  fileList->setToolTip(tr("双击直接添加绘图"));
  // Shown with its font and header caption once the window is mapped (ShowList).
  fileList->hide();
  // Keys, double-clicks and tooltips of the list arrive through eventFilter.
  fileList->installEventFilter(this);
  fileList->viewport()->installEventFilter(this);

  openDialog.filter = OpenDialogFilter();
  openDialog.multiple_selection = true;
  openDialog.must_exist = false;
}

void FileListWindow::LayoutControls() {
  toolBar->setGeometry(0, 0, width(), kToolBarHeight);
  fileList->setGeometry(0, kToolBarHeight, width(), std::max(0, height() - kToolBarHeight));
}

void FileListWindow::AddFiles() {
  const std::optional<QStringList> chosen = dialogs_.OpenFiles(this, openDialog);
  if (chosen) AppendItems(*chosen);
}

void FileListWindow::DeleteSelectedFiles() {
  const QList<QTreeWidgetItem*> selected = fileList->selectedItems();
  // Unselected first: the selection would otherwise rework all of its ranges
  // for each deleted item, which makes deleting many scattered items slow.
  fileList->clearSelection();
  qDeleteAll(selected);
}

void FileListWindow::ClearList() { fileList->clear(); }

void FileListWindow::PlotAllFiles() {
  // Whether the command ends or fails, the rows it visited show whether their files are there.
  try {
    PlotAll(drawing_, *this, PlotWindow());
  } catch (...) {
    MarkMissingFiles(false);
    throw;
  }
  MarkMissingFiles(false);
}

void FileListWindow::PlotSelectedFiles() {
  try {
    PlotSelected(drawing_, *this, PlotWindow());
  } catch (...) {
    MarkMissingFiles(true);
    throw;
  }
  MarkMissingFiles(true);
}

void FileListWindow::AddSelectedToPlot() { AddToPlot(drawing_, *this); }

void FileListWindow::ClearPicture() { ClearPlot(drawing_, *this, PlotWindow()); }

void FileListWindow::OpenSelectedFiles() {
  QStringList opened;  // a file of several selected blocks, or a derived entry's input, is opened once
  const auto open = [&](const QString& file) {
    opened << file;
    desktop_.OpenDocument(file, NoteOpenFailure(drawing_, file));
  };
  for (int row = 0; row < fileList->topLevelItemCount(); ++row) {
    const QTreeWidgetItem* item = fileList->topLevelItem(row);
    if (!item->isSelected()) continue;
    const QString key = EntryKeyOf(item);
    // A derived entry has no file of its own: its data are its inputs'.
    if (IsDerivedEntry(key)) {
      for (const QString& input : FilesOfEntry(key)) {
        if (FileExists(input) && !opened.contains(input)) open(input);
      }
      continue;
    }
    const QString file = FileOfEntry(key);
    if (FileExists(file) && !(IsBlockEntry(key) && opened.contains(file))) open(file);
  }
  MarkMissingFiles(true);
}

void FileListWindow::MarkMissingFiles(bool selected_only) {
  for (int row = 0; row < fileList->topLevelItemCount(); ++row) {
    QTreeWidgetItem* item = fileList->topLevelItem(row);
    if (!selected_only || item->isSelected()) MarkMissing(item);
  }
}

void FileListWindow::Exit() { close(); }

void FileListWindow::SavePicture() {
  if (links_.save_picture) links_.save_picture();
}

void FileListWindow::SaveSession() {
  if (links_.save_session) links_.save_session();
}

void FileListWindow::OpenSession() {
  if (links_.open_session) links_.open_session();
}

void FileListWindow::RedrawPicture() {
  if (links_.redraw) links_.redraw();
}

void FileListWindow::ToggleLiveView() {
  if (links_.toggle_live_view) links_.toggle_live_view();
}

void FileListWindow::ListKeyDown(QKeyEvent* key) {
  switch (key->key()) {
    case Qt::Key_Delete:
      DeleteSelectedFiles();
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      PlotAllFiles();
      break;
    default:
      break;
  }
}

void FileListWindow::AddDroppedFiles(const QList<QUrl>& files) {
  QStringList paths;
  for (const QUrl& url : files) {
    if (!url.isLocalFile()) continue;
    if (std::optional<QString> path = ListedDropPath(url.toLocalFile())) paths << *path;
  }
  AppendItems(paths);
}

void FileListWindow::ShowContextMenu(const QPoint& global_position) { contextMenu->Popup(global_position); }

QStringList FileListWindow::ListedFiles() const {
  QStringList files;
  files.reserve(fileList->topLevelItemCount());
  for (int row = 0; row < fileList->topLevelItemCount(); ++row) {
    files.append(FilesOfEntry(EntryKeyOf(fileList->topLevelItem(row))));
  }
  return files;
}

QStringList FileListWindow::SelectedEntries() const {
  QStringList keys;
  for (int row = 0; row < fileList->topLevelItemCount(); ++row) {
    const QTreeWidgetItem* item = fileList->topLevelItem(row);
    if (item->isSelected()) keys << EntryKeyOf(item);
  }
  return keys;
}

void FileListWindow::SelectEntry(const QString& key) {
  for (int row = 0; row < fileList->topLevelItemCount(); ++row) {
    QTreeWidgetItem* item = fileList->topLevelItem(row);
    if (EntryKeyOf(item) != key) continue;
    fileList->clearSelection();
    fileList->setCurrentItem(item);
    item->setSelected(true);
    return;
  }
}

std::optional<QString> FileListWindow::FirstSelectedPath() const {
  for (int row = 0; row < fileList->topLevelItemCount(); ++row) {
    const QTreeWidgetItem* item = fileList->topLevelItem(row);
    if (item->isSelected()) return EntryKeyOf(item);
  }
  return std::nullopt;
}

void FileListWindow::AppendItems(const QStringList& paths) {
  if (paths.isEmpty()) return;
  std::vector<ListedEntry> entries;
  entries.reserve(static_cast<std::size_t>(paths.size()));
  for (const QString& path : paths) {
    // A ".dat" file is one entry, as it always was: its file is not looked into.
    if (FormatOfExtension(path) == &NativeFormat()) {
      entries.push_back({path, path});
      continue;
    }
    for (ListedEntry& entry : EntriesOfFile(path)) entries.push_back(std::move(entry));
  }
  AppendEntries(entries);
  AskAxisKinds(entries);
}

void FileListWindow::AddEntries(const std::vector<ListedEntry>& entries) { AppendEntries(entries); }

void FileListWindow::AskAxisKinds(const std::vector<ListedEntry>& entries) {
  for (const ListedEntry& entry : entries) {
    const QString file = FileOfEntry(entry.key);
    if (drawing_.Document().AxisKinds().contains(file)) continue;
    const std::optional<ImportedFormat> format = ImportedFormatOf(FormatOfFile(file));
    if (format != ImportedFormat::TwoColumnText) continue;
    const std::shared_ptr<const SpectrumBlock> block = ImportedBlockOfEntry(entry.key);
    if (block == nullptr || block->abscissa.kind != AbscissaKind::Energy) continue;
    drawing_.Document().SetAxisKind(file, desktop_.ShowMessage(AxisKindQuestion(file)) == MessageAnswer::Ok
                                              ? AbscissaKind::BindingEnergy
                                              : AbscissaKind::KineticEnergy);
  }
}

void FileListWindow::AppendEntries(const std::vector<ListedEntry>& entries) {
  if (entries.empty()) return;
  // Inserted together and sorted once: no events run in between, so the
  // list looks as if it had been sorted after each one.
  QList<QTreeWidgetItem*> items;
  items.reserve(static_cast<qsizetype>(entries.size()));
  for (const ListedEntry& entry : entries) {
    auto* item = new FileListItem(entry);
    // Other programs' spectra tell their kind and energies, a derived entry
    // its recipe; a ".dat" file's tooltip stays the list's.
    if (IsDerivedEntry(entry.key)) {
      item->setToolTip(0, RecipeTextOfEntry(entry.key));
    } else if (&FormatOfFile(FileOfEntry(entry.key)) != &NativeFormat()) {
      item->setToolTip(0, EntrySummaryText(SummaryOfEntry(entry)));
    }
    items << item;
  }
  fileList->addTopLevelItems(items);
  fileList->sortItems(0, Qt::AscendingOrder);
}

PlotPictureSide& FileListWindow::PlotWindow() const {
  if (!links_.plot) throw PlatformError(QStringLiteral("The plot window is not connected"));
  return links_.plot();
}

void FileListWindow::setVisible(bool visible) {
  Form::setVisible(visible);
  if (visible && !list_shown_) ShowList();
}

void FileListWindow::ShowList() {
  // Measuring the list's texts is what first loads the fonts (Chinese ones
  // included, tens of milliseconds), so it waits until the window has been
  // mapped; no event runs in between, so the first frame shows the list.
  list_shown_ = true;
  QFont list_font = fileList->font();
  list_font.setPixelSize(13);
  fileList->setFont(list_font);
  fileList->setHeaderLabels({tr("文件名")});
  fileList->show();
  fileList->setFocus();
  MarkMissingFiles(false);
}

void FileListWindow::changeEvent(QEvent* event) {
  Form::changeEvent(event);
  // Files may have gone while the user was elsewhere: looked at when the window is back in use.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && list_shown_) MarkMissingFiles(false);
}

void FileListWindow::resizeEvent(QResizeEvent* event) {
  Form::resizeEvent(event);
  // Only the height follows the user: the width is always the window's own.
  if (width() != kClientWidth) resize(kClientWidth, height());
  LayoutControls();
}

void FileListWindow::closeEvent(QCloseEvent* event) {
  // Work a session does not hold yet may keep the program running.
  bool may_quit = false;
  RunHandler([this, &may_quit] { may_quit = !links_.may_quit || links_.may_quit(); });
  if (!may_quit) {
    event->ignore();
    return;
  }
  event->accept();
  // The main window: closing it ends the program, whatever other windows show.
  QCoreApplication::quit();
}

void FileListWindow::contextMenuEvent(QContextMenuEvent* event) {
  // Reached from the tool bar, its buttons and the list, which leave the event to their window.
  RunHandler([this, event] { ShowContextMenu(event->globalPos()); });
}

void FileListWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (HasLocalFile(event->mimeData())) event->acceptProposedAction();
}

void FileListWindow::dragMoveEvent(QDragMoveEvent* event) {
  if (HasLocalFile(event->mimeData())) event->acceptProposedAction();
}

void FileListWindow::dropEvent(QDropEvent* event) {
  if (!HasLocalFile(event->mimeData())) return;
  event->acceptProposedAction();
  const QList<QUrl> files = event->mimeData()->urls();
  RunHandler([this, &files] { AddDroppedFiles(files); });
}

bool FileListWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == fileList && event->type() == QEvent::KeyPress) {
    RunHandler([this, event] { ListKeyDown(static_cast<QKeyEvent*>(event)); });
    return false;  // the list handles the key as well
  }
  if (watched == fileList->viewport()) {
    if (event->type() == QEvent::MouseButtonDblClick && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      // Wherever the pointer is: it adds the selection the first click left.
      RunHandler([this] { AddSelectedToPlot(); });
      return false;
    }
    if (event->type() == QEvent::ToolTip) {
      // An entry's kind and energy range over it; the list's own tooltip elsewhere.
      const auto* help = static_cast<QHelpEvent*>(event);
      const QTreeWidgetItem* item = fileList->itemAt(help->pos());
      const QString entry = item != nullptr ? item->toolTip(0) : QString();
      QToolTip::showText(help->globalPos(), entry.isEmpty() ? fileList->toolTip() : fileList->toolTip() + u'\n' + entry,
                         fileList->viewport());
      return true;
    }
  }
  return Form::eventFilter(watched, event);
}

const QAbstractItemModel& FileListWindow::ListModel() const { return *fileList->model(); }

const QItemSelectionModel& FileListWindow::ListSelection() const { return *fileList->selectionModel(); }

std::int32_t& FileListWindow::PlotCounter() { return PlotCount; }

void FileListWindow::RunAdd() { AddFiles(); }

void FileListWindow::ClickPlotSelected() { plotSelectedButton->click(); }

void FileListWindow::ProcessEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

}  // namespace qkt
