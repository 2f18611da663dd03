#pragma once
// The geometry view: the picture of the circle that a data file's header
// describes. It stays on top of other windows and is only hidden when closed.

#include "platform/widgets/form.h"

namespace qkt {

class PictureControl;

class TForm3 final : public Form {
  Q_OBJECT

 public:
  explicit TForm3(QWidget* parent = nullptr);

  PictureControl* Image1;

 protected:
  void resizeEvent(QResizeEvent* event) override;
};

// The geometry view, set while it exists.
extern TForm3* Form3;

}  // namespace qkt
