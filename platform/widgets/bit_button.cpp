/*
 * A push button whose caption colour is changed in a copy of its palette, keeping the other roles.
 */
#include "platform/widgets/bit_button.h"

namespace qkt {

BitButton::BitButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {}

void BitButton::SetCaptionColour(Colour colour) {
  QPalette colours = palette();
  colours.setColor(QPalette::ButtonText, QColor(colour.r, colour.g, colour.b));
  setPalette(colours);
}

}  // namespace qkt
