// The plot window: its panel of edits and buttons, its picture and its readout.
#include "windows/plot/plot_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QRubberBand>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/colour.h"
#include "platform/errors.h"
#include "platform/plot_surface.h"
#include "platform/scoped_flag.h"
#include "platform/widgets/bit_button.h"
#include "platform/widgets/exception_report.h"
#include "platform/widgets/handlers.h"
#include "platform/widgets/labeled_edit.h"
#include "platform/widgets/picture_control.h"
#include "plot/axes/calibration.h"
#include "plot/axes/view_fit.h"
#include "plot/commands/data_export.h"
#include "plot/commands/picture_export.h"
#include "plot/commands/picture_redraw.h"
#include "plot/commands/plot_commands.h"
#include "plot/interaction/view_gestures.h"
#include "plot/io/spectrum_formats.h"
#include "plot/render/picture_pixels.h"
#include "plot/render/drawing_context.h"
#include "plot/render/region_counts.h"
#include "windows/plot/calibration_dialog.h"
#include "windows/plot/region_table_window.h"

namespace qkt {

namespace {

constexpr int kOuterWidth = 921;
constexpr int kOuterHeight = 697;
constexpr int kPanelHeight = 25;
constexpr int kEditTop = 2;
constexpr int kEditWidth = 57;
constexpr int kEditHeight = 21;
constexpr int kButtonTop = 1;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 22;
// The status line under the picture; the window is this much taller, so the picture keeps its size.
constexpr int kStatusHeight = 20;
// One notch of the wheel zooms by this factor.
constexpr double kWheelStep = 1.25;
// The smallest client area: the panel stays whole (its last button, "实时",
// ends at 896), and the picture keeps more than 100 rows, where the legend
// slot would divide by zero: at 150 rows a legend column holds four entries
// above the curve start and the baseline.
constexpr int kMinimumWidth = 900;
constexpr int kMinimumPictureHeight = 150;
// At the right end, after "清除图像", whole at the smallest width.
constexpr int kLiveViewButtonLeft = 822;
// A Shift drag that makes a region crosses at least this many columns; less is a click.
constexpr int kRegionClickColumns = 2;
// The picture menu's button at the right end of the status line.
constexpr int kToolsButtonWidth = 40;
// A click on a peak takes the counts of the channels within this many pixels of it.
constexpr int kPeakReach = 5;

// The save dialog's filters, in its order: the first is the default.
constexpr std::array<PictureFileFormat, 4> kSavedPictureFormats = {PictureFileFormat::Jpeg, PictureFileFormat::Png,
                                                                   PictureFileFormat::Svg, PictureFileFormat::Pdf};

// Digits, signs and Backspace: the characters of a whole number being typed.
bool IsShiftCharacter(QChar key) {
  return (key >= u'0' && key <= u'9') || key == u'+' || key == u'-' || key == QChar(0x08);
}

// Whether edit `field` (0 to 3: X shift, X zoom, Y shift, Y zoom) converts to that field of `view`.
bool HoldsValue(const QString& text, std::size_t field, const TViewParameters& view) {
  if (text.isEmpty()) return false;  // an empty edit shows no value
  std::array<QString, 4> texts;
  texts[field] = text;
  TViewParameters taken = view;
  try {
    TakeViewParameters(taken, texts[0], texts[1], texts[2], texts[3]);
  } catch (const PlatformError&) {
    return false;
  }
  return taken == view;
}

// The picture as it stands: its bitmap at its own size. A picture never drawn
// on has no bitmap yet; it is then saved as the blank picture its first
// drawing would start from (white, the control's current size), without
// making the bitmap, so that a later plot still fixes the size.
QImage PictureToSave(const PlotSurface& surface) {
  if (surface.HasBitmap()) return surface.Bitmap();
  QImage blank(surface.ControlWidth(), surface.ControlHeight(), QImage::Format_RGB32);
  blank.fill(colours::kWhite.Argb());
  return blank;
}

}  // namespace

PlotWindow::PlotWindow(DrawingContext& drawing, FileDialogs& dialogs, QWidget* dialog_owner, QWidget* parent)
    : Form(QStringLiteral("QKT数据作图"), false, parent),
      live(drawing),
      drawing_(drawing),
      dialogs_(dialogs),
      dialog_owner_(dialog_owner) {
  setObjectName(QStringLiteral("plotWindow"));
  setMinimumSize(kMinimumWidth, kPanelHeight + kMinimumPictureHeight + kStatusHeight);
  resize(kOuterWidth - kFrameWidth, kOuterHeight + kStatusHeight - kFrameHeight);
  // Every widget of the toolkit paints double-buffered already.
  CreateControls();
  LayoutControls();
  savePictureDialog.filter = QStringLiteral(
      "JPEG Image File (*.jpg)|*.jpg|PNG Image File (*.png)|*.png|SVG Image File (*.svg)|*.svg|"
      "PDF Document (*.pdf)|*.pdf");
  savePictureDialog.default_extension = QStringLiteral("jpg");
  savePictureDialog.confirm_overwrite = true;
  exportDataDialog.filter = QStringLiteral("CSV File (*.csv)|*.csv");
  exportDataDialog.default_extension = QStringLiteral("csv");
  exportDataDialog.confirm_overwrite = true;
  exportDataDialog.remembered_folder = kExportFolder;
  connect(&drawing_.Document(), &PlotDocument::ViewChanged, this,
          [this](const TViewParameters& view, ViewOrigin origin) {
            // A view the edits were read for is shown already: an edit is never rewritten because a command read it.
            if (origin == ViewOrigin::Gesture) ShowInEdits(view);
            ShowDrawingSwitches();
            legendNamesAction->setChecked(view.LegendNames);
          });
  // The readouts under a still pointer follow the calibration.
  connect(&drawing_.Document(), &PlotDocument::CalibrationChanged, this, [this] { UpdateStatus(); });
  connect(&drawing_.Document(), &PlotDocument::RegionsChanged, this,
          [this] { RunHandler([this] { RegionsChanged(); }); });
}

void PlotWindow::CreateControls() {
  panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("panel"));
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);

  struct EditRow {
    LabeledEdit* PlotWindow::*edit;
    const char* name;
    int left;
    const char* label;
    const char* text;
    void (PlotWindow::*key_filter)(QChar&);
  };
  const EditRow edits[] = {
      {&PlotWindow::xShiftEdit, "xShiftEdit", 48, "X右移", kInitialViewTexts[0], &PlotWindow::IntegerKeyFilter},
      {&PlotWindow::xZoomEdit, "xZoomEdit", 146, "X放大", kInitialViewTexts[1], &PlotWindow::RealKeyFilter},
      {&PlotWindow::yShiftEdit, "yShiftEdit", 245, "Y上移", kInitialViewTexts[2], &PlotWindow::IntegerKeyFilter},
      {&PlotWindow::yZoomEdit, "yZoomEdit", 343, "Y放大", kInitialViewTexts[3], &PlotWindow::RealKeyFilter},
  };
  for (const EditRow& row : edits) {
    LabeledEdit* edit = new LabeledEdit(QString::fromUtf8(row.label), panel);
    edit->setObjectName(QLatin1String(row.name));
    edit->setText(QString::fromUtf8(row.text));
    edit->setGeometry(row.left, kEditTop, kEditWidth, kEditHeight);
    ConnectHandler(edit, &LabeledEdit::KeyPress, this, row.key_filter);
    edit->installEventFilter(this);  // Home over the picture
    this->*row.edit = edit;
  }

  // The plot commands' buttons: app/ connects those that run on the file
  // list to the file list window's commands of the same names.
  struct ButtonRow {
    BitButton* PlotWindow::*button;
    const char* name;
    int left;
    const char* caption;
    const char* tip;  // what it does, with its key if it has one
  };
  const ButtonRow buttons[] = {
      {&PlotWindow::plotAllButton, "plotAllButton", 442, "全体绘图", "在新图上绘出列表中的全部文件（列表中按 Enter）"},
      {&PlotWindow::plotSelectedButton, "plotSelectedButton", 540, "部分绘图", "在新图上绘出列表中选中的文件"},
      {&PlotWindow::savePictureButton, "savePictureButton", 639, "存储图像", "把图像存为 JPEG、PNG、SVG 或 PDF 文件"},
      {&PlotWindow::clearPlotButton, "clearPlotButton", 738, "清除图像", "清除图像（实时显示随之关闭）"},
  };
  for (const ButtonRow& row : buttons) {
    BitButton* button = new BitButton(QString::fromUtf8(row.caption), panel);
    button->setObjectName(QLatin1String(row.name));
    button->setGeometry(row.left, kButtonTop, kButtonWidth, kButtonHeight);
    button->SetCaptionColour(colours::kGreen);
    button->setToolTip(QString::fromUtf8(row.tip));
    button->installEventFilter(this);  // Home over the picture
    this->*row.button = button;
  }
  ConnectHandler(savePictureButton, &QPushButton::clicked, this, &PlotWindow::SavePicture);

  // Live view is the window's own: the button shows whether it is on.
  liveViewButton = new BitButton(QStringLiteral("实时"), panel);
  liveViewButton->setObjectName(QStringLiteral("liveViewButton"));
  liveViewButton->setGeometry(kLiveViewButtonLeft, kButtonTop, kButtonWidth, kButtonHeight);
  liveViewButton->SetCaptionColour(colours::kGreen);
  liveViewButton->setCheckable(true);
  liveViewButton->setToolTip(QStringLiteral("实时显示：绘出的文件改变时自动重绘（Shift+F5；F5 重绘一次）"));
  // Outside the tab order, which is the panel's as it always was: Shift+F5 is its key.
  liveViewButton->setFocusPolicy(Qt::NoFocus);
  ConnectHandler(liveViewButton, &QPushButton::clicked, this, &PlotWindow::SwitchLiveView);
  connect(&live, &LiveView::Switched, liveViewButton, &QPushButton::setChecked);
  connect(&live, &LiveView::Switched, this, [this](bool on) {
    if (!on) RefreshLiveStatus();
  });
  liveRateTimer = new QTimer(this);
  liveRateTimer->setInterval(1000);
  connect(liveRateTimer, &QTimer::timeout, this, &PlotWindow::RefreshLiveRate);
  connect(&live, &LiveView::Switched, liveRateTimer,
          [this](bool on) { on ? liveRateTimer->start() : liveRateTimer->stop(); });
  live.SetUpdate([this](const QSet<QString>& changed) { return UpdateLiveView(changed); });

  CreatePictureMenu();

  // The save button comes before "部分绘图" although it stands to its right.
  setTabOrder(xShiftEdit, xZoomEdit);
  setTabOrder(xZoomEdit, yShiftEdit);
  setTabOrder(yShiftEdit, yZoomEdit);
  setTabOrder(yZoomEdit, plotAllButton);
  setTabOrder(plotAllButton, savePictureButton);
  setTabOrder(savePictureButton, plotSelectedButton);
  setTabOrder(plotSelectedButton, clearPlotButton);

  picture = new PictureControl(this);
  picture->setObjectName(QStringLiteral("picture"));
  picture->setContextMenuPolicy(Qt::CustomContextMenu);
  ConnectHandler(picture, &PictureControl::MouseDown, this, &PlotWindow::ShowReadout);
  ConnectHandler(picture, &PictureControl::MouseDown, this, &PlotWindow::StartRectangle);
  ConnectHandler(picture, &PictureControl::MouseMove, this, &PlotWindow::TrackPointer);
  ConnectHandler(picture, &PictureControl::MouseUp, this, &PlotWindow::FinishRectangle);
  ConnectHandler(picture, &PictureControl::Wheel, this, &PlotWindow::ZoomByWheel);
  ConnectHandler(picture, &PictureControl::MouseLeave, this, &PlotWindow::PointerLeft);
  connect(picture, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& position) { emit ContextMenuRequested(picture->mapToGlobal(position)); });
  rubber_band_ = new QRubberBand(QRubberBand::Rectangle, picture);

  statusLine = new QLabel(this);
  statusLine->setObjectName(QStringLiteral("statusLine"));
  statusLine->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  statusLine->setIndent(4);
  // The picture menu's button at the status line's right end; the text stops before it.
  toolsButton = new BitButton(QStringLiteral("工具"), statusLine);
  toolsButton->setObjectName(QStringLiteral("toolsButton"));
  toolsButton->setToolTip(QStringLiteral("图像的命令（图像上按 Menu 键或 Shift+右键）"));
  toolsButton->setFocusPolicy(Qt::NoFocus);  // the tab order stays the panel's
  statusLine->setContentsMargins(0, 0, kToolsButtonWidth, 0);
  connect(toolsButton, &QPushButton::clicked, this,
          [this] { ShowPictureMenu(toolsButton->mapToGlobal(QPoint(0, toolsButton->height()))); });
  statusRight = new QLabel(statusLine);
  statusRight->setObjectName(QStringLiteral("statusRight"));
  statusRight->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  noteTimer = new QTimer(this);
  noteTimer->setSingleShot(true);
  connect(noteTimer, &QTimer::timeout, this, &PlotWindow::FitStatusLine);
  connect(&drawing_, &DrawingContext::NoteShown, this, &PlotWindow::ShowNote);
  connect(&drawing_, &DrawingContext::Drawn, this, &PlotWindow::NoteDrawnView);
  statusRefresh = new QTimer(this);
  statusRefresh->setSingleShot(true);
  statusRefresh->setInterval(0);
  connect(statusRefresh, &QTimer::timeout, this, &PlotWindow::UpdateStatus);
  connect(&drawing_.Document(), &PlotDocument::PictureChanged, statusRefresh, qOverload<>(&QTimer::start));
  picture->installEventFilter(this);  // Shift+right-click
}

void PlotWindow::CreatePictureMenu() {
  // The picture's commands, in the picture menu's order. A key of the window
  // acts wherever the focus is in the window (F5); a key over the picture acts
  // while the pointer is over it, whatever has the focus (Home), and is shown
  // beside its item. Those without a handler run on the file list: app/ connects them.
  const PictureCommand commands[] = {
      {&PlotWindow::redrawAction, "redrawAction", "重绘", Qt::Key_F5, KeyScope::Window, &PlotWindow::RedrawPicture},
      {&PlotWindow::liveViewAction, "liveViewAction", "实时", Qt::SHIFT | Qt::Key_F5, KeyScope::Window,
       &PlotWindow::ToggleLiveView},
      {&PlotWindow::resetViewAction, "resetViewAction", "复原视图", Qt::Key_Home, KeyScope::OverPicture,
       &PlotWindow::ResetView},
      {&PlotWindow::fitViewAction, "fitViewAction", "适合数据", Qt::Key_A, KeyScope::OverPicture,
       &PlotWindow::FitToData},
      {&PlotWindow::previousViewAction, "previousViewAction", "上一视图", Qt::ALT | Qt::Key_Left, KeyScope::OverPicture,
       &PlotWindow::GoBack},
      {&PlotWindow::calibrationAction,
       "calibrationAction",
       "能量标定…",
       {},
       KeyScope::Window,
       &PlotWindow::OpenCalibration},
      {nullptr, nullptr, nullptr, {}, KeyScope::Window, nullptr},  // a separator
      {&PlotWindow::logYAction, "logYAction", "对数纵轴", Qt::Key_L, KeyScope::OverPicture, &PlotWindow::ToggleLogY},
      {&PlotWindow::niceAxesAction, "niceAxesAction", "刻度随视图", Qt::Key_T, KeyScope::OverPicture,
       &PlotWindow::ToggleNiceAxes},
      {&PlotWindow::stepsAction, "stepsAction", "阶梯", Qt::Key_S, KeyScope::OverPicture, &PlotWindow::ToggleSteps},
      {&PlotWindow::legendNamesAction,
       "legendNamesAction",
       "图例显示文件名",
       {},
       KeyScope::Window,
       &PlotWindow::SwitchLegendNames},
      {nullptr, nullptr, nullptr, {}, KeyScope::Window, nullptr},  // a separator
      {&PlotWindow::plotAllAction, "plotAllAction", "全体绘图", {}, KeyScope::Window, nullptr},
      {&PlotWindow::plotSelectedAction, "plotSelectedAction", "部分绘图", {}, KeyScope::Window, nullptr},
      {&PlotWindow::savePictureAction, "savePictureAction", "存储图像", {}, KeyScope::Window, &PlotWindow::SavePicture},
      {&PlotWindow::exportDataAction, "exportDataAction", "导出数据…", {}, KeyScope::Window, &PlotWindow::ExportData},
      {&PlotWindow::clearPlotAction, "clearPlotAction", "清除图像", {}, KeyScope::Window, nullptr},
      {nullptr, nullptr, nullptr, {}, KeyScope::Window, nullptr},  // a separator
      {&PlotWindow::deleteRegionAction,
       "deleteRegionAction",
       "删除区域",
       {},
       KeyScope::Window,
       &PlotWindow::DeleteRegion},
      {&PlotWindow::regionTableAction,
       "regionTableAction",
       "区域列表",
       {},
       KeyScope::Window,
       &PlotWindow::ShowRegionTable},
      {nullptr, nullptr, nullptr, {}, KeyScope::Window, nullptr},  // a separator
      {&PlotWindow::saveSessionAction, "saveSessionAction", "保存会话", {}, KeyScope::Window, nullptr},
      {&PlotWindow::openSessionAction, "openSessionAction", "打开会话", {}, KeyScope::Window, nullptr},
  };
  pictureMenu = new QMenu(this);
  pictureMenu->setObjectName(QStringLiteral("pictureMenu"));
  for (const PictureCommand& command : commands) AddPictureCommand(command);
  for (QAction* action : {logYAction, niceAxesAction, stepsAction}) action->setCheckable(true);
  ShowDrawingSwitches();
  legendNamesAction->setCheckable(true);
  legendNamesAction->setChecked(drawing_.Document().View().LegendNames);

  // Live view's following, after "实时": three choices, one checked.
  followMenu = new QMenu(QStringLiteral("跟随"), pictureMenu);
  followMenu->setObjectName(QStringLiteral("followMenu"));
  QActionGroup* follow_group = new QActionGroup(followMenu);
  struct FollowRow {
    QAction* PlotWindow::*action;
    const char* name;
    const char* caption;
    FollowMode mode;
  };
  const FollowRow follow_rows[] = {
      {&PlotWindow::keepViewAction, "keepViewAction", "保持视图", FollowMode::KeepView},
      {&PlotWindow::followEndAction, "followEndAction", "跟随末端（X右移）", FollowMode::FollowEnd},
      {&PlotWindow::fitCountsAction, "fitCountsAction", "适合计数（Y放大）", FollowMode::FitCounts},
  };
  for (const FollowRow& row : follow_rows) {
    QAction* action = followMenu->addAction(QString::fromUtf8(row.caption));
    action->setObjectName(QLatin1String(row.name));
    action->setCheckable(true);
    action->setChecked(row.mode == follow_mode_);
    follow_group->addAction(action);
    const FollowMode mode = row.mode;
    connect(action, &QAction::triggered, this, [this, mode] { SetFollowMode(mode); });
    this->*row.action = action;
  }
  pictureMenu->insertMenu(resetViewAction, followMenu);
}

QAction* PlotWindow::AddPictureCommand(const PictureCommand& command) {
  if (command.name == nullptr) {
    pictureMenu->addSeparator();
    return nullptr;
  }
  QAction* action = new QAction(QString::fromUtf8(command.caption), this);
  action->setObjectName(QLatin1String(command.name));
  if (!command.keys.isEmpty() && command.scope == KeyScope::Window) {
    action->setShortcut(command.keys);
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
  } else if (!command.keys.isEmpty()) {
    // Not a shortcut, which would take the key from the edits: the key filter
    // below triggers it while the pointer is over the picture.
    action->setText(action->text() + u'\t' + command.keys.toString(QKeySequence::NativeText));
    picture_keys_.push_back({command.keys, action});
  }
  if (command.handler != nullptr) ConnectHandler(action, &QAction::triggered, this, command.handler);
  if (command.action != nullptr) this->*command.action = action;
  pictureMenu->addAction(action);
  return action;
}

void PlotWindow::ShowPictureMenu(const QPoint& global_position) {
  // "删除区域" acts on the region under the point the menu opens at, when it opens over one.
  const QPoint local = picture->mapFromGlobal(global_position);
  menu_point_ = picture->rect().contains(local) ? std::optional<QPoint>(local) : std::nullopt;
  const PlotMapping* shown = ShownMapping();
  deleteRegionAction->setEnabled(
      menu_point_ && shown != nullptr &&
      RegionAtColumn(drawing_.Document().Regions(), *shown, ToPicture(*menu_point_).x()).has_value());
  pictureMenu->popup(global_position);
}

bool PlotWindow::StartRegionDrag(QPoint at) {
  const PlotMapping* shown = ShownMapping();
  if (shown == nullptr || shown->XDirection() == 0) return false;
  region_drag_ = GrabRegion(drawing_.Document().Regions(), *shown, ToPicture(at).x());
  return true;
}

void PlotWindow::TrackRegionDrag(QPoint at) {
  const PlotMapping* shown = ShownMapping();
  if (!region_drag_ || shown == nullptr) return;
  if (region_drag_->kind == RegionDrag::Kind::New &&
      std::abs(ToPicture(at).x() - region_drag_->press_x) < kRegionClickColumns) {
    rubber_band_->hide();
    return;
  }
  const std::vector<RegionOfInterest> dragged =
      DragRegions(drawing_.Document().Regions(), *shown, *region_drag_, ToPicture(at).x());
  const std::size_t index = region_drag_->kind == RegionDrag::Kind::New ? dragged.size() - 1 : region_drag_->index;
  if (dragged.size() == drawing_.Document().Regions().size() && region_drag_->kind == RegionDrag::Kind::New) return;
  ShowRegionBand(dragged, index);
}

void PlotWindow::ShowRegionBand(const std::vector<RegionOfInterest>& regions, std::size_t index) {
  const PlotMapping* shown = ShownMapping();
  if (shown == nullptr || index >= regions.size()) return;
  const auto [left, right] = RegionColumns(regions[index], *shown);
  // Picture columns to the control's: the picture is shown scaled to it.
  const QSize size = picture->Surface().PictureSize();
  const double scale = size.width() > 0 ? static_cast<double>(picture->width()) / size.width() : 1.0;
  const int x0 = static_cast<int>(std::clamp(left * scale, -1.0, picture->width() + 1.0));
  const int x1 = static_cast<int>(std::clamp((right + 1) * scale, -1.0, picture->width() + 1.0));
  rubber_band_->setGeometry(x0, 0, std::max(1, x1 - x0), picture->height());
  rubber_band_->show();
}

bool PlotWindow::FinishRegionDrag(QPoint at) {
  if (!region_drag_) return false;
  const RegionDrag drag = *region_drag_;
  region_drag_.reset();
  rubber_band_->hide();
  const PlotMapping* shown = ShownMapping();
  if (shown == nullptr) return true;
  const int x = ToPicture(at).x();
  // A Shift click makes and moves nothing; an end or the inside moves with any column.
  const int least = drag.kind == RegionDrag::Kind::New ? kRegionClickColumns : 1;
  if (std::abs(x - drag.press_x) < least) return true;
  const bool first = drawing_.Document().Regions().empty();
  std::vector<RegionOfInterest> regions = DragRegions(drawing_.Document().Regions(), *shown, drag, x);
  const bool made = regions.size() > drawing_.Document().Regions().size();
  drawing_.Document().SetRegions(std::move(regions));
  if (made && (first || regionTable == nullptr)) ShowRegionTable();
  return true;
}

void PlotWindow::DeleteRegion() {
  const PlotMapping* shown = ShownMapping();
  if (!menu_point_ || shown == nullptr) return;
  const std::optional<std::size_t> index =
      RegionAtColumn(drawing_.Document().Regions(), *shown, ToPicture(*menu_point_).x());
  if (!index) return;
  std::vector<RegionOfInterest> regions = drawing_.Document().Regions();
  regions.erase(regions.begin() + static_cast<std::ptrdiff_t>(*index));
  drawing_.Document().SetRegions(std::move(regions));
}

void PlotWindow::ShowRegionTable() {
  if (regionTable == nullptr) regionTable = new RegionTableWindow(drawing_, dialogs_, this);
  regionTable->show();
  regionTable->raise();
}

void PlotWindow::RegionsChanged() {
  const std::vector<analysis::Region> ranges = RegionRanges(drawing_.Document().Regions());
  if (ranges == drawn_ranges_) return;  // a background chosen: the counts stand
  drawn_ranges_ = ranges;
  if (ShownMapping() == nullptr) return;  // nothing drawn to draw again
  RedrawPlot(drawing_, *this);
  UpdateStatus();
}

void PlotWindow::LayoutControls() {
  panel->setGeometry(0, 0, width(), kPanelHeight);
  const int picture_height = std::max(0, height() - kPanelHeight - kStatusHeight);
  picture->setGeometry(0, kPanelHeight, width(), picture_height);
  statusLine->setGeometry(0, kPanelHeight + picture_height, width(), kStatusHeight);
  toolsButton->setGeometry(width() - kToolsButtonWidth, 0, kToolsButtonWidth, kStatusHeight);
  FitStatusLine();
}

void PlotWindow::IntegerKeyFilter(QChar& key) {
  if (!IsShiftCharacter(key)) key = QChar();
}

void PlotWindow::RealKeyFilter(QChar& key) {
  if (!IsShiftCharacter(key) && key != u'.') key = QChar();
}

void PlotWindow::ShowReadout(Qt::MouseButton button, int x, int y) {
  // A left press may turn into a rectangle, which is not a click: its tooltip goes back then.
  const bool left = button == Qt::LeftButton;
  if (left) tooltip_before_press_ = picture->toolTip();
  // The picture is shown scaled to the control: the readout is that of the
  // picture's pixel under the pointer, with the picture's own height.
  const PlotSurface& surface = picture->Surface();
  const QPoint at = surface.PicturePointAt(QPoint(x, y));
  // The log axis and a calibration read at the picture's own mapping; otherwise as the readout always read.
  const PlotMapping* shown = ShownMapping();
  const std::optional<QString> axis_text =
      shown != nullptr ? AxisReadoutTextAt(*shown, Calibrated(), at.x(), at.y()) : std::nullopt;
  picture->setToolTip(axis_text ? *axis_text
                                : ReadoutText(ReadoutAt(ReadoutScale, surface.PictureHeight(), at.x(), at.y())));
  if (left) press_tooltip_ = picture->toolTip();
}

void PlotWindow::StartRectangle(Qt::MouseButton button, int x, int y) {
  if (button == Qt::LeftButton) rectangle_from_ = QPoint(x, y);
}

void PlotWindow::TrackPointer(Qt::MouseButtons buttons, int x, int y) {
  const QPoint at(x, y);
  pointer_ = picture->rect().contains(at) ? std::optional<QPoint>(at) : std::nullopt;
  UpdateStatus();
  if (!rectangle_from_) return;
  if (!buttons.testFlag(Qt::LeftButton)) {  // the release went elsewhere (a message box)
    rectangle_from_.reset();
    rubber_band_->hide();
  } else if ((at - *rectangle_from_).manhattanLength() >= QApplication::startDragDistance()) {
    // The pixels between the two positions' edges, as the gesture takes them.
    const QPoint from = *rectangle_from_;
    rubber_band_->setGeometry(std::min(from.x(), x), std::min(from.y(), y), std::abs(x - from.x()),
                              std::abs(y - from.y()));
    rubber_band_->show();
    ShowPressTooltip(x != from.x() && y != from.y());
  }
}

void PlotWindow::FinishRectangle(Qt::MouseButton button, int x, int y) {
  if (button != Qt::LeftButton || !rectangle_from_) return;
  const QPoint from = *rectangle_from_;
  const QPoint to(x, y);
  rectangle_from_.reset();
  rubber_band_->hide();
  const bool click = (to - from).manhattanLength() < QApplication::startDragDistance();
  ShowPressTooltip(!click && to.x() != from.x() && to.y() != from.y());
  tooltip_before_press_.reset();
  if (click) {
    if (calibrationDialog != nullptr && calibrationDialog->isVisible()) AddPeakAt(ToPicture(to));
    return;
  }
  const PlotMapping* shown = ShownMapping();
  if (shown == nullptr) return;
  const std::optional<TViewParameters> view = ViewForRectangle(*shown, ToPicture(from), ToPicture(to), picture->size());
  if (view) ShowView(*view);
}

void PlotWindow::ZoomByWheel(int delta, Qt::KeyboardModifiers modifiers, int x, int y) {
  const PlotMapping* shown = ShownMapping();
  if (shown == nullptr || delta == 0) return;
  const double factor = std::pow(kWheelStep, delta / 120.0);
  const QPoint at = ToPicture(QPoint(x, y));
  if (modifiers.testFlag(Qt::ControlModifier)) {
    ShowView(ZoomYAbout(*shown, at.y(), factor, picture->height()));
  } else {
    ShowView(ZoomXAbout(shown->Parameters(), at.x(), factor));
  }
}

void PlotWindow::PointerLeft() {
  pointer_.reset();
  UpdateStatus();
}

void PlotWindow::ShowPressTooltip(bool rectangle) {
  if (!tooltip_before_press_) return;
  picture->setToolTip(rectangle ? *tooltip_before_press_ : press_tooltip_);
}

void PlotWindow::ResetView() {
  const std::array<LabeledEdit*, 4> edits = {xShiftEdit, xZoomEdit, yShiftEdit, yZoomEdit};
  for (std::size_t i = 0; i < edits.size(); ++i) WriteEdit(edits[i], QString::fromLatin1(kInitialViewTexts[i]));
  if (ShownMapping() == nullptr) return;  // nothing drawn to draw again
  RedrawPlot(drawing_, *this);
  UpdateStatus();
}

const PlotMapping* PlotWindow::ShownMapping() const {
  const PicturePixels& record = drawing_.Pixels;
  if (!record.Follows(picture->Surface()) || !record.Frame()) return nullptr;
  return &*record.Frame();
}

QPoint PlotWindow::ToPicture(QPoint at) const { return picture->Surface().PicturePointAt(at); }

void PlotWindow::ShowView(const TViewParameters& view) {
  TakeGestureView(view);
  RedrawPlot(drawing_, *this);
  UpdateStatus();  // the picture under the pointer has changed
}

void PlotWindow::TakeGestureView(const TViewParameters& view) {
  // The edits get the gesture's short texts first, and the picture the view they convert to.
  const ShownView shown = GestureView(view);
  LabeledEdit* const edits[] = {xShiftEdit, xZoomEdit, yShiftEdit, yZoomEdit};
  for (std::size_t i = 0; i < 4; ++i) {
    if (!HoldsValue(edits[i]->text(), i, shown.view)) WriteEdit(edits[i], shown.texts[i]);
  }
  drawing_.Document().SetView(shown.view);
}

void PlotWindow::ShowInEdits(const TViewParameters& view) {
  const std::array<QString, 4> texts = ViewTexts(view);
  LabeledEdit* const edits[] = {xShiftEdit, xZoomEdit, yShiftEdit, yZoomEdit};
  for (std::size_t i = 0; i < 4; ++i) {
    // An edit that holds the value already keeps its text ("1.0" stays "1.0").
    if (!HoldsValue(edits[i]->text(), i, view)) WriteEdit(edits[i], texts[i]);
  }
}

void PlotWindow::WriteEdit(LabeledEdit* edit, const QString& text) {
  edit->setText(text);
  edit->setCursorPosition(0);  // a narrow edit shows the number's beginning
}

void PlotWindow::UpdateStatus() {
  QString text;
  if (pointer_) {
    const QPoint at = ToPicture(*pointer_);
    const PicturePixels& record = drawing_.Pixels;
    if (record.Follows(picture->Surface())) text = PointerStatusText(record, at.x(), at.y(), Calibrated());
  }
  status_.SetPointer(text);
  FitStatusLine();
}

void PlotWindow::ShowLiveStatus(std::optional<LiveStatus> status) {
  status_.SetLive(std::move(status));
  FitStatusLine();
}

void PlotWindow::ShowNote(const QString& text) {
  status_.Note(text);
  FitStatusLine();
}

void PlotWindow::FitStatusLine() {
  if (statusLine == nullptr || statusRight == nullptr) return;  // still being made
  // Both parts within the label's text area, which stops before "工具".
  constexpr int kGap = 16;
  const QRect area = statusLine->contentsRect().adjusted(statusLine->indent(), 0, -statusLine->indent(), 0);
  const QFontMetrics metrics = statusLine->fontMetrics();
  const StatusLine::Fitted fitted = status_.Fit(std::max(0, area.width()), kGap,
                                                [&metrics](const QString& t) { return metrics.horizontalAdvance(t); });
  statusLine->setText(fitted.left);
  statusRight->setText(fitted.right);
  const int right_width = fitted.right.isEmpty() ? 0 : metrics.horizontalAdvance(fitted.right);
  statusRight->setGeometry(area.right() + 1 - right_width, area.top(), right_width, area.height());
  statusRight->setVisible(!fitted.right.isEmpty());
  // Fitted again when the note's time is over.
  if (const std::optional<Milliseconds> remaining = status_.NoteRemaining()) {
    noteTimer->start(std::max<Milliseconds>(*remaining, Milliseconds(1)));
  } else {
    noteTimer->stop();
  }
}

bool PlotWindow::HandlePictureKey(const QKeyEvent& key) {
  if (!pointer_) return false;
  if (key.key() == Qt::Key_Menu && key.modifiers() == Qt::NoModifier) {
    ShowPictureMenu(picture->mapToGlobal(*pointer_));
    return true;
  }
  const QKeySequence pressed(key.keyCombination());
  for (const PictureKey& picture_key : picture_keys_) {
    if (picture_key.keys != pressed) continue;
    picture_key.action->trigger();  // its handler reports its own errors
    return true;
  }
  return false;
}

void PlotWindow::keyPressEvent(QKeyEvent* event) {
  if (HandlePictureKey(*event)) return;
  Form::keyPressEvent(event);
}

bool PlotWindow::eventFilter(QObject* watched, QEvent* event) {
  // The edits would take Home for their cursor: over the picture it is the picture's.
  if (event->type() == QEvent::KeyPress && HandlePictureKey(*static_cast<QKeyEvent*>(event))) return true;
  if (watched == picture && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove ||
                             event->type() == QEvent::MouseButtonRelease)) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = mouse->position().toPoint();
    bool taken = false;
    RunHandler([&] {
      if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton &&
          mouse->modifiers().testFlag(Qt::ShiftModifier)) {
        taken = StartRegionDrag(at);  // neither a readout nor a rectangle
      } else if (event->type() == QEvent::MouseMove && region_drag_ && !mouse->buttons().testFlag(Qt::LeftButton)) {
        region_drag_.reset();  // the release went elsewhere (a message box)
        rubber_band_->hide();
      } else if (event->type() == QEvent::MouseMove && region_drag_) {
        TrackRegionDrag(at);  // and the status line follows, as always
      } else if (event->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
        taken = FinishRegionDrag(at);
      }
    });
    if (taken) return true;
  }
  if (watched == picture && event->type() == QEvent::ContextMenu &&
      static_cast<QContextMenuEvent*>(event)->modifiers().testFlag(Qt::ShiftModifier)) {
    // Shift+right-click: the picture menu; a plain right-click keeps the file list window's menu.
    ShowPictureMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
    return true;
  }
  return Form::eventFilter(watched, event);
}

void PlotWindow::ShowInFront() {
  if (!placed_) CentreOnDesktop();
  BringToFront();
}

std::array<QString, 4> PlotWindow::ViewParameterTexts() const {
  return {xShiftEdit->text(), xZoomEdit->text(), yShiftEdit->text(), yZoomEdit->text()};
}

void PlotWindow::SetReadoutScale(const TReadoutScale& scale) {
  ReadoutScale = scale;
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

const Calibration* PlotWindow::Calibrated() const {
  return drawing_.Document().Calibration() ? &*drawing_.Document().Calibration() : nullptr;
}

void PlotWindow::FitToData() {
  if (ShownMapping() == nullptr) {
    drawing_.Note(QStringLiteral("图上没有曲线可适合"));
    return;
  }
  std::vector<QString> paths;
  std::int64_t legend_slots = 0;  // the legend's lines: up to the last slot drawn in
  for (const PictureFile& file : drawing_.Document().Picture().files) {
    paths.push_back(file.path);
    legend_slots = std::max(legend_slots, std::int64_t{file.n} + 1);
  }
  const std::vector<CurveExtent> extents = MeasureFiles(paths);
  const PlotSurface& surface = picture->Surface();
  const CountAxis axis = drawing_.Document().View().YLog ? CountAxis::Log : CountAxis::Linear;
  const LegendLines legend{
      static_cast<std::int32_t>(std::min<std::int64_t>(legend_slots, std::numeric_limits<std::int32_t>::max()))};
  const FittedView fitted = FitView(extents, surface.ControlWidth(), surface.ControlHeight(), axis, legend);
  const std::array<LabeledEdit*, 4> edits = {xShiftEdit, xZoomEdit, yShiftEdit, yZoomEdit};
  for (std::size_t i = 0; i < edits.size(); ++i) WriteEdit(edits[i], fitted.texts[i]);
  RedrawPlot(drawing_, *this);
  UpdateStatus();
}

void PlotWindow::GoBack() {
  if (ShownMapping() == nullptr) return;  // nothing drawn to draw again
  const std::optional<ViewTextSet> previous = history.Back();
  if (!previous) {
    drawing_.Note(QStringLiteral("没有上一视图"));
    return;
  }
  const std::array<LabeledEdit*, 4> edits = {xShiftEdit, xZoomEdit, yShiftEdit, yZoomEdit};
  for (std::size_t i = 0; i < edits.size(); ++i) WriteEdit(edits[i], (*previous)[i]);
  const ScopedFlag back(going_back_);
  RedrawPlot(drawing_, *this);
  UpdateStatus();
}

CalibrationDialog& PlotWindow::MadeCalibrationDialog() {
  if (calibrationDialog == nullptr) {
    calibrationDialog = new CalibrationDialog(this);
    connect(calibrationDialog, &CalibrationDialog::Applied, this,
            [this](const std::optional<Calibration>& c) { RunHandler([&] { ApplyCalibration(c); }); });
  }
  return *calibrationDialog;
}

void PlotWindow::OpenCalibration() {
  MadeCalibrationDialog();
  if (!calibrationDialog->isVisible()) calibrationDialog->ShowCalibration(drawing_.Document().Calibration());
  calibrationDialog->show();
  calibrationDialog->raise();
  calibrationDialog->activateWindow();
}

void PlotWindow::ApplyCalibration(const std::optional<Calibration>& calibration) {
  if (calibration) {
    // Checked over the channels of the picture's longest curve.
    std::vector<QString> paths;
    for (const PictureFile& file : drawing_.Document().Picture().files) paths.push_back(file.path);
    const std::int64_t last_channel = LastChannel(MeasureFiles(paths));
    if (const std::optional<QString> refusal = CalibrationRefusal(*calibration, last_channel)) {
      if (calibrationDialog != nullptr) calibrationDialog->ShowMessage(*refusal);
      return;
    }
  }
  drawing_.Document().SetCalibration(calibration);
  if (calibrationDialog != nullptr) {
    calibrationDialog->ShowMessage(calibration ? QStringLiteral("标定已应用") : QStringLiteral("标定已取消"));
  }
  RedrawPicture();
}

void PlotWindow::AddPeakAt(QPoint at) {
  const PlotMapping* shown = ShownMapping();
  if (shown == nullptr) return;
  const CurvePixels* curve = drawing_.Pixels.CurveRecordNear(at.x(), at.y(), kPeakReach);
  if (curve == nullptr) {
    calibrationDialog->ShowMessage(QStringLiteral("单击处 %1 像素内没有曲线").arg(kPeakReach));
    return;
  }
  const auto [first, last] = ChannelsNearColumn(*shown, at.x(), kPeakReach, PlotMapping::kLastChannel);
  // The counts of those channels, read from the curve's file as its drawing read them.
  const std::vector<std::int32_t> counts = CountsOfChannels(curve->Path(), first, last);
  const std::optional<double> vertex = PeakVertex(counts, first);
  if (!vertex) {
    calibrationDialog->ShowMessage(QStringLiteral("单击处没有计数"));
    return;
  }
  calibrationDialog->AddChannel(*vertex);
}

void PlotWindow::SavePicture() {
  if (!isVisible()) return;  // only a picture on show can be saved
  SavePictureRequest request = savePictureDialog;
  int chosen = 0;
  request.chosen_filter = &chosen;
  const std::optional<QString> path = dialogs_.SavePicture(dialog_owner_, request);
  if (!path) return;
  // The filter chosen decides the format, never the name typed: plot.bmp
  // with the JPEG filter holds JPEG data.
  const std::size_t index =
      std::clamp<std::size_t>(static_cast<std::size_t>(std::max(chosen, 0)), 0, kSavedPictureFormats.size() - 1);
  SavePictureFile(drawing_, PictureToSave(picture->Surface()), *path, kSavedPictureFormats[index]);
}

void PlotWindow::ExportData() {
  if (!isVisible()) return;  // as with the picture: only what is on show
  const std::optional<QString> path = dialogs_.SavePicture(dialog_owner_, exportDataDialog);
  if (!path) return;
  SaveDataInView(DataInViewOf(drawing_, picture->Surface().PictureSize()), *path);
}

void PlotWindow::RedrawPicture() {
  RedrawPlot(drawing_, *this);
  live.PictureRedrawn();
  UpdateStatus();  // the picture under a still pointer has changed
}

void PlotWindow::SwitchLiveView(bool on) {
  live.SetOn(on);
  // The button shows the state, whatever a click made of its check.
  liveViewButton->setChecked(live.IsOn());
  if (!on) return;
  try {
    RedrawPlot(drawing_, *this);
    live.PictureRedrawn();
  } catch (...) {
    live.SetOn(false);
    throw;
  }
  UpdateStatus();
  RefreshLiveStatus();
}

void PlotWindow::ToggleLiveView() { SwitchLiveView(!live.IsOn()); }

void PlotWindow::ToggleLogY() { ToggleDrawingSwitch(&TViewParameters::YLog); }
void PlotWindow::ToggleNiceAxes() { ToggleDrawingSwitch(&TViewParameters::NiceAxes); }
void PlotWindow::ToggleSteps() { ToggleDrawingSwitch(&TViewParameters::Steps); }

void PlotWindow::ToggleDrawingSwitch(bool TViewParameters::*field) {
  // The edits first, as a redraw reads them (one that does not convert is
  // reported and nothing flips): then they hold the view shown, and a value
  // typed but not yet drawn is drawn, not written over.
  TakeEdits(drawing_, *this);
  TViewParameters view = drawing_.Document().View();
  view.*field = !(view.*field);
  // The edits hold the view's values already: none is rewritten (a typed zoom
  // of many digits keeps them). With no picture yet, the first one draws with it.
  drawing_.Document().SetView(view);
  RedrawPlot(drawing_, *this);
  UpdateStatus();
}

void PlotWindow::ShowDrawingSwitches() {
  const TViewParameters& view = drawing_.Document().View();
  logYAction->setChecked(view.YLog);
  niceAxesAction->setChecked(view.NiceAxes);
  stepsAction->setChecked(view.Steps);
}

void PlotWindow::SwitchLegendNames() {
  TViewParameters view = drawing_.Document().View();
  view.LegendNames = legendNamesAction->isChecked();
  ShowView(view);
}

bool PlotWindow::UpdateLiveView(const QSet<QString>& changed) {
  LiveUpdate result = LiveUpdate::Nothing;
  RunHandler([&] {
    try {
      if (follow_mode_ != FollowMode::KeepView) FollowTheData();
      result = UpdateLivePlot(drawing_, *this, changed, live.Missing());
      UpdateStatus();
      // A kept curve's file is gone: the status keeps what it said of it.
      if (result != LiveUpdate::Busy && result != LiveUpdate::Kept) RefreshLiveStatus();
    } catch (...) {
      live.SetOn(false);  // not the same message again at every change
      throw;
    }
  });
  return result != LiveUpdate::Busy;
}

void PlotWindow::RefreshLiveStatus() {
  if (!live.IsOn()) {
    liveStatus.Clear();
    ShowLiveStatus(std::nullopt);
    return;
  }
  ShowLiveStatus(liveStatus.Update(drawing_.Document().Picture(), QTime::currentTime()));
}

void PlotWindow::RefreshLiveRate() {
  if (!live.IsOn()) return;
  if (std::optional<LiveStatus> status = liveStatus.Current()) ShowLiveStatus(std::move(status));
}

void PlotWindow::SetFollowMode(FollowMode mode) {
  follow_mode_ = mode;
  QAction* const checked = mode == FollowMode::FollowEnd   ? followEndAction
                           : mode == FollowMode::FitCounts ? fitCountsAction
                                                           : keepViewAction;
  checked->setChecked(true);
}

void PlotWindow::FollowTheData() {
  // The update waits for a redraw that runs; kept curves keep the view they were drawn with.
  if (drawing_.Redrawing || !live.Missing().isEmpty()) return;
  TakeEdits(drawing_, *this);  // what was typed since counts, as in the update itself
  RefreshLiveStatus();
  const PlotSurface& surface = picture->Surface();
  const TViewParameters follow = FollowingView(follow_mode_, drawing_.Document().View(), liveStatus.Totals(),
                                               surface.ControlWidth(), surface.ControlHeight());
  if (!(follow == drawing_.Document().View())) TakeGestureView(follow);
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
