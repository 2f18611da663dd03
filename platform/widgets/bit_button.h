#pragma once
// A push button with a coloured caption.

#include <QPushButton>

#include "platform/colour.h"

namespace qkt {

class BitButton final : public QPushButton {
  Q_OBJECT

 public:
  BitButton(const QString& caption, QWidget* parent);

  void SetCaptionColour(Colour colour);
};

}  // namespace qkt
