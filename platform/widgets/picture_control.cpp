/*
 * Paints the surface's bitmap stretched over the whole control and turns mouse events into signals
 * with whole-pixel positions. A change to the surface calls back into update(), which schedules
 * the next paint.
 */
#include "platform/widgets/picture_control.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace qkt {

namespace {

// The pixel of the control under a pointer position.
QPoint PixelAt(const QPointF& at) {
  // Floor, not a plain cast: a held button can drag the pointer outside, and -0.5 must give -1,
  // not pixel 0.
  return {static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y()))};
}

}  // namespace

PictureControl::PictureControl(QWidget* parent) : QWidget(parent), surface_([this] { return size(); }) {
  surface_.SetChangedCallback([this] { update(); });
  setMouseTracking(true);  // moves without a button held are reported too
}

void PictureControl::paintEvent(QPaintEvent*) {
  surface_.AcknowledgeChanges();
  if (!surface_.HasBitmap() || surface_.Bitmap().isNull()) return;
  QPainter painter(this);
  painter.drawImage(rect(), surface_.Bitmap());
}

void PictureControl::mousePressEvent(QMouseEvent* event) {
  const QPoint at = PixelAt(event->position());
  emit MouseDown(event->button(), at.x(), at.y());
  QWidget::mousePressEvent(event);
}

void PictureControl::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = PixelAt(event->position());
  // A move has no single button of its own, so the set of buttons held is sent.
  emit MouseMove(event->buttons(), at.x(), at.y());
  QWidget::mouseMoveEvent(event);
}

void PictureControl::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint at = PixelAt(event->position());
  emit MouseUp(event->button(), at.x(), at.y());
  QWidget::mouseReleaseEvent(event);
}

void PictureControl::wheelEvent(QWheelEvent* event) {
  const QPoint at = PixelAt(event->position());
  emit Wheel(event->angleDelta().y(), event->modifiers(), at.x(), at.y());
  // Accepted, and not passed to the base class, so that a scrolling parent doesn't move as well.
  event->accept();
}

void PictureControl::leaveEvent(QEvent* event) {
  emit MouseLeave();
  QWidget::leaveEvent(event);
}

}  // namespace qkt
