// The plot window: its panel of edits and buttons, its picture and its readout.
#include "windows/plot/plot_window.h"

#include <QAction>
#include <QFrame>
#include <QGuiApplication>
#include <QKeySequence>
#include <QScreen>
#include <algorithm>

#include "platform/widgets/bit_button.h"
#include "platform/widgets/exception_report.h"
#include "platform/widgets/handlers.h"
#include "platform/widgets/labeled_edit.h"
#include "platform/widgets/picture_control.h"
#include "plot/picture_redraw.h"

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

}  // namespace

PlotWindow::PlotWindow(QWidget* parent) : Form(QStringLiteral("QKT数据作图"), false, parent) {
  setObjectName(QStringLiteral("plotWindow"));
  setMinimumSize(kMinimumWidth, kPanelHeight + kMinimumPictureHeight);
  resize(kOuterWidth - kFrameWidth, kOuterHeight - kFrameHeight);
  // Every widget of the toolkit paints double-buffered already.
  CreateControls();
  LayoutControls();
}

void PlotWindow::CreateControls() {
  panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("panel"));
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);

  struct EditSpec {
    LabeledEdit* PlotWindow::*edit;
    const char* name;
    int left;
    const char* label;
    const char* text;
    void (PlotWindow::*key_filter)(QChar&);
  };
  const EditSpec edits[] = {
      {&PlotWindow::xShiftEdit, "xShiftEdit", 48, "X右移", "0", &PlotWindow::IntegerKeyFilter},
      {&PlotWindow::xZoomEdit, "xZoomEdit", 146, "X放大", "1.0", &PlotWindow::RealKeyFilter},
      {&PlotWindow::yShiftEdit, "yShiftEdit", 245, "Y上移", "0", &PlotWindow::IntegerKeyFilter},
      {&PlotWindow::yZoomEdit, "yZoomEdit", 343, "Y放大", "1.0", &PlotWindow::RealKeyFilter},
  };
  for (const EditSpec& spec : edits) {
    LabeledEdit* edit = new LabeledEdit(QString::fromUtf8(spec.label), panel);
    edit->setObjectName(QLatin1String(spec.name));
    edit->setText(QString::fromUtf8(spec.text));
    edit->setGeometry(spec.left, kEditTop, kEditWidth, kEditHeight);
    ConnectHandler(edit, &LabeledEdit::KeyPress, this, spec.key_filter);
    this->*spec.edit = edit;
  }

  // The buttons repeat the file list window's commands of the same names; app/ connects them.
  struct ButtonSpec {
    BitButton* PlotWindow::*button;
    const char* name;
    int left;
    const char* caption;
  };
  const ButtonSpec buttons[] = {
      {&PlotWindow::plotAllButton, "plotAllButton", 442, "全体绘图"},
      {&PlotWindow::plotSelectedButton, "plotSelectedButton", 540, "部分绘图"},
      {&PlotWindow::savePictureButton, "savePictureButton", 639, "存储图像"},
      {&PlotWindow::clearPlotButton, "clearPlotButton", 738, "清除图像"},
  };
  for (const ButtonSpec& spec : buttons) {
    BitButton* button = new BitButton(QString::fromUtf8(spec.caption), panel);
    button->setObjectName(QLatin1String(spec.name));
    button->setGeometry(spec.left, kButtonTop, kButtonWidth, kButtonHeight);
    button->SetCaptionColour(colours::kGreen);
    this->*spec.button = button;
  }

  // Live view is the window's own: the button shows whether it is on.
  liveViewButton = new BitButton(QStringLiteral("实时"), panel);
  liveViewButton->setObjectName(QStringLiteral("liveViewButton"));
  liveViewButton->setGeometry(kLiveViewButtonLeft, kButtonTop, kButtonWidth, kButtonHeight);
  liveViewButton->SetCaptionColour(colours::kGreen);
  liveViewButton->setCheckable(true);
  // Outside the tab order, which is the panel's as it always was: Shift+F5 is its key.
  liveViewButton->setFocusPolicy(Qt::NoFocus);
  ConnectHandler(liveViewButton, &QPushButton::clicked, this, &PlotWindow::SwitchLiveView);
  connect(&live, &LiveView::Switched, liveViewButton, &QPushButton::setChecked);
  live.SetUpdate([this](const QSet<QString>& changed) { return UpdateLiveView(changed); });

  struct ActionSpec {
    QAction* PlotWindow::*action;
    const char* name;
    const char* caption;
    QKeySequence keys;
    void (PlotWindow::*handler)();
  };
  const ActionSpec actions[] = {
      {&PlotWindow::redrawAction, "redrawAction", "重绘", QKeySequence(Qt::Key_F5), &PlotWindow::RedrawPicture},
      {&PlotWindow::liveViewAction, "liveViewAction", "实时", QKeySequence(Qt::SHIFT | Qt::Key_F5),
       &PlotWindow::ToggleLiveView},
  };
  for (const ActionSpec& spec : actions) {
    QAction* action = new QAction(QString::fromUtf8(spec.caption), this);
    action->setObjectName(QLatin1String(spec.name));
    action->setShortcut(spec.keys);
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
    ConnectHandler(action, &QAction::triggered, this, spec.handler);
    this->*spec.action = action;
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
  connect(picture, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& position) { emit ContextMenuRequested(picture->mapToGlobal(position)); });
}

void PlotWindow::LayoutControls() {
  panel->setGeometry(0, 0, width(), kPanelHeight);
  picture->setGeometry(0, kPanelHeight, width(), std::max(0, height() - kPanelHeight));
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
