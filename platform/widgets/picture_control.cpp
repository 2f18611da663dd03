#include "platform/widgets/picture_control.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace qkt {

PictureControl::PictureControl(QWidget* parent)
    : QWidget(parent), surface_([this] { return size(); }) {
  surface_.SetChangedCallback([this] { update(); });
}

void PictureControl::paintEvent(QPaintEvent*) {
  surface_.AcknowledgeChanges();
  if (!surface_.HasBitmap() || surface_.Bitmap().isNull()) return;
  QPainter painter(this);
  painter.drawImage(rect(), surface_.Bitmap());
}

void PictureControl::mousePressEvent(QMouseEvent* event) {
  const QPointF at = event->position();
  emit MouseDown(event->button(), static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y())));
  QWidget::mousePressEvent(event);
}

}  // namespace qkt
