#include "windows/geometry/unit3.h"

#include "platform/widgets/picture_control.h"

namespace qkt {

TForm3* Form3 = nullptr;

TForm3::TForm3(QWidget* parent) : Form(QStringLiteral("图形相互关系"), true, parent) {
  setObjectName(QStringLiteral("Form3"));
  SetBounds(283, 165, 399, 334);
  Image1 = new PictureControl(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setGeometry(rect());
}

void TForm3::resizeEvent(QResizeEvent* event) {
  Form::resizeEvent(event);
  Image1->setGeometry(rect());
}

}  // namespace qkt
