// The plot window: its panel of edits and buttons, its picture, status line
// and picture menu, and the picture's own commands.
#include "windows/plot/plot_window.h"

#include <QAction>
#include <QActionGroup>
#include <QContextMenuEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>
#include <QUndoStack>
#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/colour.h"
#include "platform/plot_surface.h"
#include "platform/scoped_flag.h"
#include "platform/widgets/bit_button.h"
#include "platform/widgets/exception_report.h"
#include "platform/widgets/handlers.h"
#include "platform/widgets/labeled_edit.h"
#include "plot/axes/view_fit.h"
#include "plot/commands/picture_redraw.h"
#include "plot/interaction/view_gestures.h"
#include "plot/io/derived_entry.h"
#include "plot/render/drawing_context.h"
#include "windows/plot/calibration_controller.h"
#include "windows/plot/charge_correction.h"
#include "windows/plot/fit_controller.h"
#include "windows/plot/element_controller.h"
#include "windows/plot/picture_menu.h"
#include "plot/render/energy_entries.h"
#include "windows/plot/picture_printing.h"
#include "windows/plot/picture_saving.h"
#include "windows/plot/picture_view.h"
#include "windows/plot/plot_status_bar.h"
#include "windows/plot/plot_window_layout.h"
#include "windows/plot/quantify_controller.h"
#include "windows/plot/region_controller.h"
#include "windows/plot/view_edits.h"

namespace qkt {

using namespace plot_layout;

PlotWindow::PlotWindow(DrawingContext& drawing, FileDialogs& dialogs, PrintDialogs& printing, QWidget* dialog_owner,
                       QWidget* parent)
    : Form(tr("QKT数据作图"), false, parent),
      live(drawing),
      drawing_(drawing),
      dialogs_(dialogs),
      dialog_owner_(dialog_owner) {
  setObjectName(QStringLiteral("plotWindow"));
  setMinimumSize(kMinimumWidth, kPanelHeight + kMinimumPictureHeight + kStatusHeight);
  resize(kOuterWidth - kFrameWidth, kOuterHeight + kStatusHeight - kFrameHeight);
  // Every widget of the toolkit paints double-buffered already.
  CreatePanel();
  picture = new PictureView(drawing_, this);
  for (LabeledEdit* edit : edits_->Edits()) picture->TakeKeysFrom(edit);  // Home over the picture
  for (QPushButton* button : panel_->findChildren<QPushButton*>()) picture->TakeKeysFrom(button);
  regions_ = new RegionController(drawing_, dialogs_, *picture, this);
  regions_->InputFiles = [this] { return InputFiles(); };
  fits_ = new FitController(drawing_, dialogs_, *picture, this);
  fits_->InputFiles = [this] { return InputFiles(); };
  calibration_ = new CalibrationController(drawing_, *picture, this);
  elements_ = new ElementController(drawing_, *picture, this);
  quantify_ = new QuantifyController(drawing_, dialogs_, this);
  quantify_->InputFiles = [this] { return InputFiles(); };
  saving_ = new PictureSaving(drawing_, dialogs_, dialog_owner_, *picture, this);
  saving_->InputFiles = [this] { return InputFiles(); };
  printing_ = new PicturePrinting(drawing_, printing, dialog_owner_, *picture, this);
  printing_->InputFiles = [this] { return InputFiles(); };
  status_bar_ = new PlotStatusBar(this);
  CreatePictureMenu();
  LayoutControls();

  connect(picture, &PictureView::ViewRequested, this, &PlotWindow::ShowView);
  connect(picture, &PictureView::Clicked, calibration_, &CalibrationController::PictureClicked);
  connect(picture, &PictureView::Clicked, fits_, &FitController::PictureClicked);
  connect(fits_, &FitController::RedrawRequested, this, &PlotWindow::DrawAgain);
  connect(picture, &PictureView::RegionsDragged, regions_, &RegionController::TakeDrag);
  connect(picture, &PictureView::PointerChanged, this, &PlotWindow::UpdateStatus);
  connect(picture, &PictureView::PictureMenuRequested, this, &PlotWindow::ShowPictureMenu);
  connect(picture, &PictureView::ContextMenuRequested, this, &PlotWindow::ContextMenuRequested);
  connect(regions_, &RegionController::RedrawRequested, this, &PlotWindow::DrawAgain);
  connect(calibration_, &CalibrationController::RedrawRequested, this, &PlotWindow::RedrawPicture);
  connect(elements_, &ElementController::RedrawRequested, this, &PlotWindow::DrawAgain);
  connect(status_bar_, &PlotStatusBar::ToolsClicked, this, [this] {
    QPushButton* tools = status_bar_->ToolsButton();
    ShowPictureMenu(tools->mapToGlobal(QPoint(0, tools->height())));
  });

  PlotDocument& document = drawing_.Document();
  connect(&document, &PlotDocument::ViewChanged, this, [this](const TViewParameters& view, ViewOrigin origin) {
    // A view the edits were read for is shown already: an edit is never rewritten because a command read it.
    if (origin == ViewOrigin::Gesture) {
      edits_->Show(view, ViewTexts(view));
      picture->ForgetReadout();  // a gesture, a switch, live view's following: the click read another view
    }
    menu_->ShowSwitches(view);
  });
  // The readouts under a still pointer follow the calibration; the click's no longer holds.
  connect(&document, &PlotDocument::CalibrationChanged, this, &PlotWindow::UpdateStatus);
  connect(&document, &PlotDocument::CalibrationChanged, picture, &PictureView::ForgetReadout);
  connect(&drawing_, &DrawingContext::NoteShown, status_bar_, &PlotStatusBar::Note);
  connect(&drawing_, &DrawingContext::Drawn, this, &PlotWindow::NoteDrawnView);
  status_refresh_ = new QTimer(this);
  status_refresh_->setSingleShot(true);
  status_refresh_->setInterval(0);
  connect(status_refresh_, &QTimer::timeout, this, &PlotWindow::UpdateStatus);
  connect(&document, &PlotDocument::PictureChanged, status_refresh_, qOverload<>(&QTimer::start));

  ConnectLiveView();
}

PlotWindow::~PlotWindow() = default;

void PlotWindow::CreatePanel() {
  QFrame* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("panel"));
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel_ = panel;

  edits_ = new ViewEdits(panel);

  // The plot commands' buttons: app/ connects those that run on the file
  // list to the file list window's commands of the same names.
  struct ButtonRow {
    const char* name;
    const char* caption;
    const char* tip;  // what it does, with its key if it has one
    void (PlotWindow::*command)();
  };
  const ButtonRow buttons[] = {
      {"plotAllButton", QT_TR_NOOP("全体绘图"), QT_TR_NOOP("在新图上绘出列表中的全部文件（列表中按 Enter）"),
       &PlotWindow::PlotAllRequested},
      {"plotSelectedButton", QT_TR_NOOP("部分绘图"), QT_TR_NOOP("在新图上绘出列表中选中的文件"),
       &PlotWindow::PlotSelectedRequested},
      {"savePictureButton", QT_TR_NOOP("存储图像"), QT_TR_NOOP("把图像存为 JPEG、PNG、SVG 或 PDF 文件"),
       &PlotWindow::SavePicture},
      {"clearPlotButton", QT_TR_NOOP("清除图像"), QT_TR_NOOP("清除图像（实时显示随之关闭）"),
       &PlotWindow::ClearPictureRequested},
  };
  std::vector<QWidget*> tab_order(edits_->Edits().begin(), edits_->Edits().end());
  for (const ButtonRow& row : buttons) {
    BitButton* button = new BitButton(tr(row.caption), panel);
    button->setObjectName(QLatin1String(row.name));
    button->SetCaptionColour(colours::kGreen);
    button->setToolTip(tr(row.tip));
    ConnectHandler(button, &QPushButton::clicked, this, row.command);
    tab_order.push_back(button);
  }
  // The save button comes before "部分绘图" although it stands to its right.
  std::swap(tab_order[5], tab_order[6]);
  for (std::size_t i = 1; i < tab_order.size(); ++i) setTabOrder(tab_order[i - 1], tab_order[i]);

  // Live view is the window's own: the button shows whether it is on.
  BitButton* live_button = new BitButton(tr("实时"), panel);
  live_button->setObjectName(QStringLiteral("liveViewButton"));
  live_button->SetCaptionColour(colours::kGreen);
  live_button->setCheckable(true);
  live_button->setToolTip(tr("实时显示：绘出的文件改变时自动重绘（Shift+F5；F5 重绘一次）"));
  // Outside the tab order, which is the panel's as it always was: Shift+F5 is its key.
  live_button->setFocusPolicy(Qt::NoFocus);
  ConnectHandler(live_button, &QPushButton::clicked, this, &PlotWindow::SwitchLiveView);
  live_view_button_ = live_button;

  for (const PanelPlace& place : kPanelPlaces) {
    panel->findChild<QWidget*>(QLatin1String(place.name), Qt::FindDirectChildrenOnly)->setGeometry(place.place);
  }
}

void PlotWindow::CreatePictureMenu() {
  // The picture's commands, in the picture menu's order. Those that run on
  // the file list or the sessions are app/'s, through the window's signals.
  menu_ = new PictureMenu(this, *picture);
  const auto emits = [this](void (PlotWindow::*signal)()) { return [this, signal] { (this->*signal)(); }; };
  const auto runs = [this](void (PlotWindow::*handler)()) { return [this, handler] { (this->*handler)(); }; };
  menu_->AddCommands({
      {"redrawAction", QT_TR_NOOP("重绘"), Qt::Key_F5, KeyScope::Window, runs(&PlotWindow::RedrawPicture)},
      {"liveViewAction", QT_TR_NOOP("实时"), Qt::SHIFT | Qt::Key_F5, KeyScope::Window,
       runs(&PlotWindow::ToggleLiveView)},
      {"resetViewAction", QT_TR_NOOP("复原视图"), Qt::Key_Home, KeyScope::OverPicture, runs(&PlotWindow::ResetView)},
      {"fitViewAction", QT_TR_NOOP("适合数据"), Qt::Key_A, KeyScope::OverPicture, runs(&PlotWindow::FitToData)},
      {"previousViewAction", QT_TR_NOOP("上一视图"), Qt::ALT | Qt::Key_Left, KeyScope::OverPicture,
       runs(&PlotWindow::GoBack)},
      {"calibrationAction", QT_TR_NOOP("能量标定…"), {}, KeyScope::Window, [this] { calibration_->Open(); }},
      {"chargeCorrectionAction",
       QT_TR_NOOP("荷电校正…"),
       {},
       KeyScope::Window,
       runs(&PlotWindow::OpenChargeCorrection)},
      {"elementLinesAction", QT_TR_NOOP("元素谱线…"), {}, KeyScope::Window, [this] { elements_->ShowTable(); }},
      {"deriveAction", QT_TR_NOOP("派生谱…"), {}, KeyScope::Window, emits(&PlotWindow::DeriveRequested)},
      {"identifyPeakAction", QT_TR_NOOP("识别峰"), Qt::Key_I, KeyScope::OverPicture,
       [this] { elements_->IdentifyAt(picture->CommandPoint()); }},
      {"quantifyAction", QT_TR_NOOP("定量…"), {}, KeyScope::Window, [this] { quantify_->Open(); }},
      {},
  });
  menu_->AddSwitches([this](const ViewSwitch& row) { ToggleDrawingSwitch(row); });
  menu_->ShowSwitches(drawing_.Document().View());
  QUndoStack& undo = drawing_.Document().UndoStack();
  menu_->AddCommands({
      {},
      {"plotAllAction", QT_TR_NOOP("全体绘图"), {}, KeyScope::Window, emits(&PlotWindow::PlotAllRequested)},
      {"plotSelectedAction", QT_TR_NOOP("部分绘图"), {}, KeyScope::Window, emits(&PlotWindow::PlotSelectedRequested)},
      {"savePictureAction", QT_TR_NOOP("存储图像"), {}, KeyScope::Window, runs(&PlotWindow::SavePicture)},
      {"exportDataAction", QT_TR_NOOP("导出数据…"), {}, KeyScope::Window, runs(&PlotWindow::ExportData)},
      {"printAction", QT_TR_NOOP("打印…"), Qt::CTRL | Qt::Key_P, KeyScope::OverPicture, [this] { printing_->Print(); }},
      {"clearPlotAction", QT_TR_NOOP("清除图像"), {}, KeyScope::Window, emits(&PlotWindow::ClearPictureRequested)},
      {},
      {"deleteRegionAction", QT_TR_NOOP("删除区域"), {}, KeyScope::Window, [this] { regions_->DeleteAtMenuPoint(); }},
      {"regionTableAction", QT_TR_NOOP("区域列表"), {}, KeyScope::Window, [this] { regions_->ShowTable(); }},
      {"fitWindowAction", QT_TR_NOOP("峰拟合\tF"), {}, KeyScope::Window, [this] { fits_->OpenAtMenuPoint(); }},
      {},
      {"undoAction", QT_TR_NOOP("撤销"), Qt::CTRL | Qt::Key_Z, KeyScope::OverPicture,
       [this] { StepUndo(&QUndoStack::undo); }},
      {"redoAction", QT_TR_NOOP("重做"), Qt::CTRL | Qt::SHIFT | Qt::Key_Z, KeyScope::OverPicture,
       [this] { StepUndo(&QUndoStack::redo); }},
      {},
      {"saveSessionAction", QT_TR_NOOP("保存会话"), {}, KeyScope::Window, emits(&PlotWindow::SaveSessionRequested)},
      {"openSessionAction", QT_TR_NOOP("打开会话"), {}, KeyScope::Window, emits(&PlotWindow::OpenSessionRequested)},
  });
  QAction* undo_item = menu_->Item("undoAction");
  QAction* redo_item = menu_->Item("redoAction");
  undo_item->setEnabled(undo.canUndo());
  redo_item->setEnabled(undo.canRedo());
  connect(&undo, &QUndoStack::canUndoChanged, undo_item, &QAction::setEnabled);
  connect(&undo, &QUndoStack::canRedoChanged, redo_item, &QAction::setEnabled);
  // Live view's following, after "实时": three choices, one checked.
  follow_group_ = menu_->AddFollowMenu(menu_->Item("resetViewAction"), follow_mode_,
                                       [this](FollowMode mode) { SetFollowMode(mode); });
}

void PlotWindow::ShowPictureMenu(const QPoint& global_position) {
  // The Menu key comes as a key and as a context menu: the menu opens once.
  if (menu_->isVisible()) return;
  // "删除区域" acts on the region under the point the menu opens at, when it opens over one.
  picture->NoteMenuAt(global_position);
  menu_->Item("deleteRegionAction")->setEnabled(regions_->RegionAtMenuPoint());
  menu_->popup(global_position);
}

void PlotWindow::LayoutControls() {
  const WindowPlaces places = PlacesFor(size());
  panel_->setGeometry(places.panel);
  picture->setGeometry(places.picture);
  status_bar_->setGeometry(places.status);
  status_bar_->PlaceParts();
}

const TReadoutScale& PlotWindow::ReadoutScale() const { return picture->ReadoutScale(); }

void PlotWindow::ShowEditTexts(const std::array<QString, 4>& texts) { edits_->Write(texts); }

std::vector<CalibrationPair> PlotWindow::CalibrationPairs() const { return calibration_->Pairs(); }

void PlotWindow::ShowSessionCalibration(const std::optional<Calibration>& calibration,
                                        std::span<const CalibrationPair> pairs) {
  calibration_->ShowSession(calibration, pairs);
}

void PlotWindow::ResetView() {
  picture->ForgetReadout();
  edits_->Write({QString::fromLatin1(kInitialViewTexts[0]), QString::fromLatin1(kInitialViewTexts[1]),
                 QString::fromLatin1(kInitialViewTexts[2]), QString::fromLatin1(kInitialViewTexts[3])});
  if (picture->ShownMapping() == nullptr) return;  // nothing drawn to draw again
  DrawAgain();
}

void PlotWindow::ShowView(const TViewParameters& view) {
  TakeGestureView(view);
  DrawAgain();  // and the picture under the pointer has changed
}

void PlotWindow::TakeGestureView(const TViewParameters& view) {
  // The edits get the gesture's short texts first, and the picture the view they convert to.
  const ShownView shown = GestureView(view);
  edits_->Show(shown.view, shown.texts);
  drawing_.Document().SetView(shown.view);
}

void PlotWindow::DrawAgain() {
  RedrawPlot(drawing_, *this);
  UpdateStatus();
}

void PlotWindow::UpdateStatus() { status_bar_->SetPointer(picture->PointerStatus()); }

void PlotWindow::keyPressEvent(QKeyEvent* event) {
  if (picture->HandleKey(*event)) return;
  Form::keyPressEvent(event);
}

void PlotWindow::contextMenuEvent(QContextMenuEvent* event) {
  // The Menu key with the focus on no control of the window's.
  if (event->reason() == QContextMenuEvent::Keyboard && picture->HandleMenuKey()) return;
  Form::contextMenuEvent(event);
}

void PlotWindow::ShowInFront() {
  if (!placed_) CentreOnDesktop();
  BringToFront();
}

std::array<QString, 4> PlotWindow::ViewParameterTexts() const { return edits_->Texts(); }

void PlotWindow::SetReadoutScale(const TReadoutScale& scale) {
  picture->SetReadoutScale(scale);
  // The edits converted: the drawing that follows, if any, shows their view.
  texts_taken_ = ViewParameterTexts();
}

void PlotWindow::ShowPlotWindow() { ShowInFront(); }

PlotSurface& PlotWindow::PlotPicture() { return picture->Surface(); }

void PlotWindow::NoteDrawnView() {
  // A command that took the edits draws now: a picture of a new view puts the one before into the history.
  if (texts_taken_) {
    if (texts_shown_ && !going_back_) history.Record(*texts_shown_, *texts_taken_);
    texts_shown_ = std::move(texts_taken_);
    texts_taken_.reset();
  }
}

void PlotWindow::FitToData() {
  if (picture->ShownMapping() == nullptr) {
    drawing_.Note(tr("图上没有曲线可适合"));
    return;
  }
  std::vector<QString> paths;
  std::int64_t legend_slots = 0;  // the legend's lines: up to the last slot drawn in
  for (const PictureFile& file : drawing_.Document().Picture().files) {
    paths.push_back(file.path);
    legend_slots = std::max(legend_slots, std::int64_t{file.n} + 1);
  }
  const std::vector<CurveExtent> extents = MeasureEntries(drawing_.Document(), paths, drawing_.Document().Axis());
  const PlotSurface& surface = picture->Surface();
  const CountAxis axis = drawing_.Document().View().YLog ? CountAxis::Log : CountAxis::Linear;
  const LegendLines legend{
      static_cast<std::int32_t>(std::min<std::int64_t>(legend_slots, std::numeric_limits<std::int32_t>::max()))};
  const FittedView fitted = FitView(extents, surface.ControlWidth(), surface.ControlHeight(), axis, legend);
  picture->ForgetReadout();
  edits_->Write(fitted.texts);
  DrawAgain();
}

void PlotWindow::OpenChargeCorrection() {
  if (charge_ == nullptr) {
    charge_ = new ChargeCorrectionDialog(drawing_, this);
    connect(charge_, &ChargeCorrectionDialog::RedrawRequested, this, &PlotWindow::RedrawPicture);
  }
  charge_->Refresh();
  charge_->show();
  charge_->raise();
  charge_->activateWindow();
}

void PlotWindow::GoBack() {
  if (picture->ShownMapping() == nullptr) return;  // nothing drawn to draw again
  const std::optional<ViewTextSet> previous = history.Back();
  if (!previous) {
    drawing_.Note(tr("没有上一视图"));
    return;
  }
  picture->ForgetReadout();
  edits_->Write(*previous);
  const ScopedFlag back(going_back_);
  DrawAgain();
}

void PlotWindow::StepUndo(void (QUndoStack::*step)()) {
  // The regions' controller draws their change; a calibration's is drawn here, as "应用" draws it.
  const std::optional<Calibration> before = drawing_.Document().Calibration();
  const std::map<QString, double> shifts_before = drawing_.Document().EnergyShifts();
  const std::vector<int> marked_before = drawing_.Document().MarkedElements();
  (drawing_.Document().UndoStack().*step)();
  if (drawing_.Document().Calibration() != before || drawing_.Document().EnergyShifts() != shifts_before) {
    RedrawPicture();
  } else if (drawing_.Document().MarkedElements() != marked_before && picture->ShownMapping() != nullptr) {
    DrawAgain();
  }
}

void PlotWindow::SavePicture() { saving_->SavePicture(); }

void PlotWindow::ExportData() { saving_->ExportData(); }

QStringList PlotWindow::InputFiles() const {
  QStringList inputs = ListedFiles ? ListedFiles() : QStringList();
  // A block reads its file, a derived entry its inputs.
  for (const PictureFile& file : drawing_.Document().Picture().files) inputs.append(FilesOfEntry(file.path));
  return inputs;
}

void PlotWindow::RedrawPicture() {
  RedrawPlot(drawing_, *this);
  live.PictureRedrawn();
  UpdateStatus();  // the picture under a still pointer has changed
}

void PlotWindow::CentreOnDesktop() {
  placed_ = true;
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect desktop = screen->virtualGeometry();
  const int outer_width = width() + kFrameWidth;
  const int outer_height = height() + kFrameHeight;
  move(std::max(0, desktop.left() + (desktop.width() - outer_width) / 2),
       std::max(0, desktop.top() + (desktop.height() - outer_height) / 2));
}

void PlotWindow::resizeEvent(QResizeEvent* event) {
  Form::resizeEvent(event);
  LayoutControls();
}

}  // namespace qkt
