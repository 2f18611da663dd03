#pragma once
// The geometry view: the picture of the circle that a data file's header
// describes. It stays on top of other windows and is only hidden when closed.

#include "platform/widgets/form.h"

namespace qkt {

class PictureControl;
struct HeaderNumbers;

class GeometryWindow final : public Form {
  Q_OBJECT

 public:
  explicit GeometryWindow(QWidget* parent = nullptr);

  PictureControl* picture;

  // Shows the window in front, captioned with `path`, and draws the geometry
  // of `numbers` at the picture's present size.
  void ShowGeometry(const QString& path, const HeaderNumbers& numbers);

 protected:
  void resizeEvent(QResizeEvent* event) override;
};

}  // namespace qkt
