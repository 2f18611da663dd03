// The gestures, the readout and the keys over the plot window's picture.
#include "windows/plot/picture_view.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRubberBand>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/widgets/exception_report.h"
#include "platform/widgets/handlers.h"
#include "plot/axes/calibration.h"
#include "plot/interaction/view_gestures.h"
#include "plot/render/drawing_context.h"
#include "plot/render/picture_pixels.h"

namespace qkt {

namespace {

// One notch of the wheel zooms by this factor.
constexpr double kWheelStep = 1.25;
// A Shift drag that makes a region crosses at least this many columns; less is a click.
constexpr int kRegionClickColumns = 2;

}  // namespace

PictureView::PictureView(DrawingContext& drawing, QWidget* parent) : PictureControl(parent), drawing_(drawing) {
  setObjectName(QStringLiteral("picture"));
  setContextMenuPolicy(Qt::CustomContextMenu);
  ConnectHandler(this, &PictureControl::MouseDown, this, &PictureView::ShowReadout);
  ConnectHandler(this, &PictureControl::MouseDown, this, &PictureView::StartRectangle);
  ConnectHandler(this, &PictureControl::MouseMove, this, &PictureView::TrackPointer);
  ConnectHandler(this, &PictureControl::MouseUp, this, &PictureView::FinishRectangle);
  ConnectHandler(this, &PictureControl::Wheel, this, &PictureView::ZoomByWheel);
  ConnectHandler(this, &PictureControl::MouseLeave, this, &PictureView::PointerLeft);
  connect(this, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& position) { emit ContextMenuRequested(mapToGlobal(position)); });
  rubber_band_ = new QRubberBand(QRubberBand::Rectangle, this);
}

void PictureView::AddKey(const QKeySequence& keys, QAction* action) { keys_.push_back({keys, action}); }

void PictureView::TakeKeysFrom(QWidget* control) { control->installEventFilter(this); }

bool PictureView::HandleKey(const QKeyEvent& key) {
  if (!pointer_) return false;
  if (key.key() == Qt::Key_Menu && key.modifiers() == Qt::NoModifier) return HandleMenuKey();
  const QKeySequence pressed(key.keyCombination());
  for (const PictureKey& picture_key : keys_) {
    if (picture_key.keys != pressed) continue;
    command_point_ = pointer_;
    picture_key.action->trigger();  // its handler reports its own errors
    return true;
  }
  return false;
}

bool PictureView::HandleMenuKey() {
  if (!pointer_) return false;
  emit PictureMenuRequested(mapToGlobal(*pointer_));
  return true;
}

bool PictureView::eventFilter(QObject* watched, QEvent* event) {
  // The window system follows the Menu key with a context menu for the
  // control with the focus (an edit would open its own): over the picture it
  // is the picture menu's, as the picture's other keys are.
  if (event->type() == QEvent::ContextMenu &&
      static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard && HandleMenuKey()) {
    return true;
  }
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // An edit's own undo and redo stay the edit's; its other keys over the
    // picture are the picture's (it would take Home for its cursor).
    const bool edit_key = qobject_cast<QLineEdit*>(watched) != nullptr &&
                          (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo));
    if (!edit_key && HandleKey(*key)) return true;
  }
  return PictureControl::eventFilter(watched, event);
}

bool PictureView::event(QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = mouse->position().toPoint();
    bool taken = false;
    RunHandler([&] {
      if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton &&
          mouse->modifiers().testFlag(Qt::ShiftModifier)) {
        taken = StartRegionDrag(at);  // neither a readout nor a rectangle
      } else if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton &&
                 mouse->modifiers().testFlag(Qt::ControlModifier) && TakesControlDrag &&
                 TakesControlDrag(ToPicture(at))) {
        control_drag_from_ = at;  // neither a readout nor a rectangle
        taken = true;
      } else if (type == QEvent::MouseMove && control_drag_from_ && !mouse->buttons().testFlag(Qt::LeftButton)) {
        control_drag_from_.reset();  // the release went elsewhere
      } else if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton && control_drag_from_) {
        const QPoint from = *control_drag_from_;
        control_drag_from_.reset();
        taken = true;
        emit ControlDragged(ToPicture(from), ToPicture(at));
      } else if (type == QEvent::MouseMove && region_drag_ && !mouse->buttons().testFlag(Qt::LeftButton)) {
        region_drag_.reset();  // the release went elsewhere (a message box)
        rubber_band_->hide();
      } else if (type == QEvent::MouseMove && region_drag_) {
        TrackRegionDrag(at);  // and the status line follows, as always
      } else if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
        taken = FinishRegionDrag(at);
      }
    });
    if (taken) return true;
  }
  if (type == QEvent::ContextMenu && static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard &&
      HandleMenuKey()) {
    return true;  // the Menu key with the focus on the picture itself
  }
  if (type == QEvent::ContextMenu && static_cast<QContextMenuEvent*>(event)->modifiers().testFlag(Qt::ShiftModifier)) {
    // Shift+right-click: the picture menu; a plain right-click keeps the file list window's menu.
    emit PictureMenuRequested(static_cast<QContextMenuEvent*>(event)->globalPos());
    return true;
  }
  return PictureControl::event(event);
}

const PlotMapping* PictureView::ShownMapping() const {
  const PicturePixels& record = drawing_.Pixels;
  if (!record.Follows(Surface()) || !record.Frame()) return nullptr;
  return &*record.Frame();
}

QPoint PictureView::ToPicture(QPoint at) const { return Surface().PicturePointAt(at); }

const Calibration* PictureView::Calibrated() const { return drawing_.Document().Axis(); }

QString PictureView::PointerStatus() const {
  if (!pointer_) return {};
  const QPoint at = ToPicture(*pointer_);
  const PicturePixels& record = drawing_.Pixels;
  return record.Follows(Surface())
             ? PointerStatusText(record, at.x(), at.y(), Calibrated(), &drawing_.Document().EnergyShifts())
             : QString();
}

std::optional<QPoint> PictureView::MenuPoint() const {
  return menu_point_ ? std::optional<QPoint>(ToPicture(*menu_point_)) : std::nullopt;
}

std::optional<QPoint> PictureView::PointerPoint() const {
  return pointer_ ? std::optional<QPoint>(ToPicture(*pointer_)) : std::nullopt;
}

void PictureView::NoteMenuAt(const QPoint& global_position) {
  const QPoint local = mapFromGlobal(global_position);
  menu_point_ = rect().contains(local) ? std::optional<QPoint>(local) : std::nullopt;
  command_point_ = menu_point_;
}

void PictureView::ForgetReadout() {
  if (toolTip().isEmpty()) return;
  setToolTip(QString());
  tooltip_before_press_.reset();
  if (QToolTip::isVisible()) QToolTip::hideText();
}

void PictureView::ShowReadout(Qt::MouseButton button, int x, int y) {
  // A left press may turn into a rectangle, which is not a click: its tooltip goes back then.
  const bool left = button == Qt::LeftButton;
  if (left) tooltip_before_press_ = toolTip();
  // The picture is shown scaled to the control: the readout is that of the
  // picture's pixel under the pointer, with the picture's own height.
  const QPoint at = Surface().PicturePointAt(QPoint(x, y));
  // The log axis and a calibration read at the picture's own mapping; otherwise as the readout always read.
  const PlotMapping* shown = ShownMapping();
  const std::optional<QString> axis_text =
      shown != nullptr ? AxisReadoutTextAt(*shown, Calibrated(), at.x(), at.y()) : std::nullopt;
  setToolTip(axis_text ? *axis_text
                       : ReadoutText(ReadoutAt(readout_scale_, Surface().PictureHeight(), at.x(), at.y())));
  if (left) press_tooltip_ = toolTip();
}

void PictureView::StartRectangle(Qt::MouseButton button, int x, int y) {
  if (button == Qt::LeftButton) rectangle_from_ = QPoint(x, y);
}

void PictureView::TrackPointer(Qt::MouseButtons buttons, int x, int y) {
  const QPoint at(x, y);
  pointer_ = rect().contains(at) ? std::optional<QPoint>(at) : std::nullopt;
  emit PointerChanged();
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

void PictureView::FinishRectangle(Qt::MouseButton button, int x, int y) {
  if (button != Qt::LeftButton || !rectangle_from_) return;
  const QPoint from = *rectangle_from_;
  const QPoint to(x, y);
  rectangle_from_.reset();
  rubber_band_->hide();
  const bool click = (to - from).manhattanLength() < QApplication::startDragDistance();
  ShowPressTooltip(!click && to.x() != from.x() && to.y() != from.y());
  tooltip_before_press_.reset();
  if (click) {
    emit Clicked(ToPicture(to));
    return;
  }
  const PlotMapping* shown = ShownMapping();
  if (shown == nullptr) return;
  const std::optional<TViewParameters> view = ViewForRectangle(*shown, ToPicture(from), ToPicture(to), size());
  if (view) emit ViewRequested(*view);
}

void PictureView::ZoomByWheel(int delta, Qt::KeyboardModifiers modifiers, int x, int y) {
  const PlotMapping* shown = ShownMapping();
  if (shown == nullptr || delta == 0) return;
  const double factor = std::pow(kWheelStep, delta / 120.0);
  const QPoint at = ToPicture(QPoint(x, y));
  if (modifiers.testFlag(Qt::ControlModifier)) {
    emit ViewRequested(ZoomYAbout(*shown, at.y(), factor, height()));
  } else {
    emit ViewRequested(ZoomXAbout(shown->Parameters(), at.x(), factor));
  }
}

void PictureView::PointerLeft() {
  pointer_.reset();
  emit PointerChanged();
}

void PictureView::ShowPressTooltip(bool rectangle) {
  if (!tooltip_before_press_) return;
  setToolTip(rectangle ? *tooltip_before_press_ : press_tooltip_);
}

bool PictureView::StartRegionDrag(QPoint at) {
  const PlotMapping* shown = ShownMapping();
  if (shown == nullptr || shown->XDirection() == 0) return false;
  region_drag_ = GrabRegion(drawing_.Document().Regions(), *shown, ToPicture(at).x());
  return true;
}

void PictureView::TrackRegionDrag(QPoint at) {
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

void PictureView::ShowRegionBand(const std::vector<RegionOfInterest>& regions, std::size_t index) {
  const PlotMapping* shown = ShownMapping();
  if (shown == nullptr || index >= regions.size()) return;
  const auto [left, right] = RegionColumns(regions[index], *shown);
  // Picture columns to the control's: the picture is shown scaled to it.
  const QSize size = Surface().PictureSize();
  const double scale = size.width() > 0 ? static_cast<double>(width()) / size.width() : 1.0;
  const int x0 = static_cast<int>(std::clamp(left * scale, -1.0, width() + 1.0));
  const int x1 = static_cast<int>(std::clamp((right + 1) * scale, -1.0, width() + 1.0));
  rubber_band_->setGeometry(x0, 0, std::max(1, x1 - x0), height());
  rubber_band_->show();
}

bool PictureView::FinishRegionDrag(QPoint at) {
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
  emit RegionsDragged(DragRegions(drawing_.Document().Regions(), *shown, drag, x));
  return true;
}

}  // namespace qkt
