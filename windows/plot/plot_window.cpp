// The plot window: its panel of edits and buttons, its picture and its readout.
#include "windows/plot/plot_window.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QRubberBand>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/errors.h"
#include "platform/number_conversion.h"
#include "platform/widgets/bit_button.h"
#include "platform/widgets/exception_report.h"
#include "platform/widgets/handlers.h"
#include "platform/widgets/labeled_edit.h"
#include "platform/widgets/picture_control.h"
#include "plot/picture_pixels.h"
#include "plot/picture_redraw.h"
#include "plot/plot_state.h"
#include "plot/view_gestures.h"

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
// The edits' initial texts, X shift, X zoom, Y shift, Y zoom: Home puts them back.
constexpr const char* kInitialTexts[4] = {"0", "1.0", "0", "1.0"};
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

// Digits, signs and Backspace: the characters of a whole number being typed.
bool IsShiftCharacter(QChar key) {
  return (key >= u'0' && key <= u'9') || key == u'+' || key == u'-' || key == QChar(0x08);
}

// Whether edit `field` (0 to 3: X shift, X zoom, Y shift, Y zoom) converts to that field of `view`.
bool HoldsValue(const QString& text, int field, const TViewParameters& view) {
  try {
    if (field == 0) return StrToInt(text) == view.XShift;
    if (field == 2) return StrToInt(text) == view.YShift;
    const float zoom = ToSingle(StrToFloat(text));
    const float wanted = field == 1 ? view.XZoom : view.YZoom;
    return std::memcmp(&zoom, &wanted, sizeof zoom) == 0;
  } catch (const PlatformError&) {
    return false;
  }
}

}  // namespace

PlotWindow::PlotWindow(QWidget* parent) : Form(QStringLiteral("QKT数据作图"), false, parent) {
  setObjectName(QStringLiteral("plotWindow"));
  setMinimumSize(kMinimumWidth, kPanelHeight + kMinimumPictureHeight + kStatusHeight);
  resize(kOuterWidth - kFrameWidth, kOuterHeight + kStatusHeight - kFrameHeight);
  // Every widget of the toolkit paints double-buffered already.
  CreateControls();
  LayoutControls();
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
      {&PlotWindow::xShiftEdit, "xShiftEdit", 48, "X右移", kInitialTexts[0], &PlotWindow::IntegerKeyFilter},
      {&PlotWindow::xZoomEdit, "xZoomEdit", 146, "X放大", kInitialTexts[1], &PlotWindow::RealKeyFilter},
      {&PlotWindow::yShiftEdit, "yShiftEdit", 245, "Y上移", kInitialTexts[2], &PlotWindow::IntegerKeyFilter},
      {&PlotWindow::yZoomEdit, "yZoomEdit", 343, "Y放大", kInitialTexts[3], &PlotWindow::RealKeyFilter},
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

  // The buttons repeat the file list window's commands of the same names; app/ connects them.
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
      {&PlotWindow::savePictureButton, "savePictureButton", 639, "存储图像", "把图像存为 JPEG 文件"},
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
  live.SetUpdate([this](const QSet<QString>& changed) { return UpdateLiveView(changed); });

  struct ActionRow {
    QAction* PlotWindow::*action;
    const char* name;
    const char* caption;
    QKeySequence keys;
    void (PlotWindow::*handler)();
  };
  const ActionRow actions[] = {
      {&PlotWindow::redrawAction, "redrawAction", "重绘", QKeySequence(Qt::Key_F5), &PlotWindow::RedrawPicture},
      {&PlotWindow::liveViewAction, "liveViewAction", "实时", QKeySequence(Qt::SHIFT | Qt::Key_F5),
       &PlotWindow::ToggleLiveView},
  };
  for (const ActionRow& row : actions) {
    QAction* action = new QAction(QString::fromUtf8(row.caption), this);
    action->setObjectName(QLatin1String(row.name));
    action->setShortcut(row.keys);
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
    ConnectHandler(action, &QAction::triggered, this, row.handler);
    this->*row.action = action;
  }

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
}

void PlotWindow::LayoutControls() {
  panel->setGeometry(0, 0, width(), kPanelHeight);
  const int picture_height = std::max(0, height() - kPanelHeight - kStatusHeight);
  picture->setGeometry(0, kPanelHeight, width(), picture_height);
  statusLine->setGeometry(0, kPanelHeight + picture_height, width(), kStatusHeight);
}

void PlotWindow::IntegerKeyFilter(QChar& key) {
  if (!IsShiftCharacter(key)) key = QChar();
}

void PlotWindow::RealKeyFilter(QChar& key) {
  if (!IsShiftCharacter(key) && key != u'.') key = QChar();
}

void PlotWindow::ShowReadout(Qt::MouseButton, int x, int y) {
  // The picture is shown scaled to the control: the readout is that of the
  // picture's pixel under the pointer, with the picture's own height.
  const PlotSurface& surface = picture->Surface();
  const QPoint at = surface.PicturePointAt(QPoint(x, y));
  const Readout readout = ReadoutAt(ReadoutScale, surface.PictureHeight(), at.x(), at.y());
  picture->setToolTip(ReadoutText(readout));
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
  }
}

void PlotWindow::FinishRectangle(Qt::MouseButton button, int x, int y) {
  if (button != Qt::LeftButton || !rectangle_from_) return;
  const QPoint from = *rectangle_from_;
  const QPoint to(x, y);
  rectangle_from_.reset();
  rubber_band_->hide();
  if ((to - from).manhattanLength() < QApplication::startDragDistance()) return;  // a click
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

void PlotWindow::ResetView() {
  LabeledEdit* const edits[] = {xShiftEdit, xZoomEdit, yShiftEdit, yZoomEdit};
  for (int i = 0; i < 4; ++i) edits[i]->setText(QString::fromLatin1(kInitialTexts[i]));
  if (ShownMapping() == nullptr) return;  // nothing drawn to draw again
  RedrawPlot(*this);
  UpdateStatus();
}

const PlotMapping* PlotWindow::ShownMapping() const {
  const PicturePixels& record = SharedState().Pixels;
  if (!record.Follows(picture->Surface()) || !record.Frame()) return nullptr;
  return &*record.Frame();
}

QPoint PlotWindow::ToPicture(QPoint at) const { return picture->Surface().PicturePointAt(at); }

void PlotWindow::ShowView(const TViewParameters& view) {
  const std::array<QString, 4> texts = ViewTexts(view);
  LabeledEdit* const edits[] = {xShiftEdit, xZoomEdit, yShiftEdit, yZoomEdit};
  for (int i = 0; i < 4; ++i) {
    // An edit that holds the value already keeps its text ("1.0" stays "1.0").
    if (!HoldsValue(edits[i]->text(), i, view)) edits[i]->setText(texts[static_cast<std::size_t>(i)]);
  }
  RedrawPlot(*this);
  UpdateStatus();  // the picture under the pointer has changed
}

void PlotWindow::UpdateStatus() {
  if (!pointer_) {
    statusLine->clear();
    return;
  }
  const QPoint at = ToPicture(*pointer_);
  const PicturePixels& record = SharedState().Pixels;
  statusLine->setText(record.Follows(picture->Surface()) ? PointerStatusText(record, at.x(), at.y()) : QString());
}

bool PlotWindow::HandleHomeKey(const QKeyEvent& key) {
  if (key.key() != Qt::Key_Home || key.modifiers() != Qt::NoModifier || !pointer_) return false;
  RunHandler([this] { ResetView(); });
  return true;
}

void PlotWindow::keyPressEvent(QKeyEvent* event) {
  if (HandleHomeKey(*event)) return;
  Form::keyPressEvent(event);
}

bool PlotWindow::eventFilter(QObject* watched, QEvent* event) {
  // The edits would take Home for their cursor: over the picture it is the picture's.
  if (event->type() == QEvent::KeyPress && HandleHomeKey(*static_cast<QKeyEvent*>(event))) return true;
  return Form::eventFilter(watched, event);
}

void PlotWindow::ShowInFront() {
  if (!placed_) CentreOnDesktop();
  BringToFront();
}

std::array<QString, 4> PlotWindow::ViewParameterTexts() const {
  return {xShiftEdit->text(), xZoomEdit->text(), yShiftEdit->text(), yZoomEdit->text()};
}

void PlotWindow::SetReadoutScale(const TReadoutScale& scale) { ReadoutScale = scale; }

void PlotWindow::ShowPlotWindow() { ShowInFront(); }

PlotSurface& PlotWindow::PlotPicture() { return picture->Surface(); }

void PlotWindow::PictureChanged() { live.PictureChanged(); }

void PlotWindow::RedrawPicture() { RedrawPlot(*this); }

void PlotWindow::SwitchLiveView(bool on) {
  live.SetOn(on);
  // The button shows the state, whatever a click made of its check.
  liveViewButton->setChecked(live.IsOn());
  if (!on) return;
  try {
    RedrawPlot(*this);
  } catch (...) {
    live.SetOn(false);
    throw;
  }
}

void PlotWindow::ToggleLiveView() { SwitchLiveView(!live.IsOn()); }

bool PlotWindow::UpdateLiveView(const QSet<QString>& changed) {
  LiveUpdate result = LiveUpdate::Nothing;
  RunHandler([&] {
    try {
      result = UpdateLivePlot(*this, changed);
    } catch (...) {
      live.SetOn(false);  // not the same message again at every change
      throw;
    }
  });
  return result != LiveUpdate::Busy;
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
