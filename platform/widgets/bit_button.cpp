#include "platform/widgets/bit_button.h"

namespace qkt {

BitButton::BitButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {}

void BitButton::SetCaptionColour(Colour colour) {
  QPalette colours = palette();
  colours.setColor(QPalette::ButtonText, QColor(colour.r, colour.g, colour.b));
  setPalette(colours);
}

Colour BitButton::CaptionColour() const {
  const QColor colour = palette().color(QPalette::ButtonText);
  return {static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
          static_cast<std::uint8_t>(colour.blue())};
}

}  // namespace qkt
