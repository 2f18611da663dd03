#pragma once
// The platform's form: a top-level window with a caption, a system menu, a
// minimize button and no maximize button, the button-face background and the
// forms' 8-point (11-pixel) font, optionally staying on top of other windows.

#include <QWidget>

namespace qkt {

class Form : public QWidget {
  Q_OBJECT

 public:
  // The frame that the forms' outer sizes include: 4 pixels on each side and
  // a 23-pixel caption. Here the window manager draws the frame, so the
  // client area is the outer size less these.
  static constexpr int kFrameWidth = 8;
  static constexpr int kFrameHeight = 27;

  Form(const QString& caption, bool stays_on_top, QWidget* parent = nullptr);

  // Places the window's outer top-left corner at (left, top) and gives it
  // the client area of an outer size of outer_width x outer_height.
  void SetBounds(int left, int top, int outer_width, int outer_height);
  // Shows the window, raises it above the others and activates it.
  void BringToFront();
};

}  // namespace qkt
