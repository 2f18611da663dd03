/*
 * Builds a top-level window with fixed decorations, colours and font, and converts outer sizes to
 * the client sizes Qt expects.
 */
#include "platform/widgets/form.h"

namespace qkt {

Form::Form(const QString& caption, bool stays_on_top, QWidget* parent) : QWidget(parent) {
  // With CustomizeWindowHint Qt takes only the hints listed, which is how the maximize button
  // stays away.
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
  if (stays_on_top) flags |= Qt::WindowStaysOnTopHint;
  setWindowFlags(flags);
  setWindowTitle(caption);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, colours.color(QPalette::Button));
  setPalette(colours);
  setAutoFillBackground(true);
  QFont form_font = font();
  form_font.setPixelSize(11);
  setFont(form_font);
}

void Form::SetBounds(int left, int top, int outer_width, int outer_height) {
  move(left, top);
  // resize() takes the client size, so an outer 300 x 200 becomes 292 x 173.
  resize(outer_width - kFrameWidth, outer_height - kFrameHeight);
}

void Form::BringToFront() {
  show();
  raise();
  activateWindow();
}

}  // namespace qkt
