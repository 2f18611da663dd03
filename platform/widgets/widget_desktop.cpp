#include "platform/widgets/widget_desktop.h"

#include <QCoreApplication>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "platform/widgets/window_placement.h"

namespace qkt {
namespace {

QMessageBox::Icon BoxIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Error:
      return QMessageBox::Critical;
    case MessageIcon::Warning:
      return QMessageBox::Warning;
    case MessageIcon::Information:
      return QMessageBox::Information;
    case MessageIcon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

MessageAnswer WidgetDesktop::ShowMessage(const MessageRequest& request) {
  // Owned by a window that stays on top (the active one when it does), so
  // that none covers the box: also at start-up, before any window is active.
  QMessageBox box(BoxIcon(request.icon), request.caption, request.text, QMessageBox::NoButton, DialogOwner());
  box.setTextFormat(Qt::PlainText);
  if (request.buttons == MessageButtons::SaveDiscardCancel) {
    box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    box.button(QMessageBox::Save)->setText(QCoreApplication::translate("qkt::WidgetDesktop", "保存"));
    box.button(QMessageBox::Discard)->setText(QCoreApplication::translate("qkt::WidgetDesktop", "不保存"));
    box.button(QMessageBox::Cancel)->setText(QCoreApplication::translate("qkt::WidgetDesktop", "取消"));
    box.setDefaultButton(request.default_answer == MessageAnswer::Discard  ? QMessageBox::Discard
                         : request.default_answer == MessageAnswer::Cancel ? QMessageBox::Cancel
                                                                           : QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
      case QMessageBox::Save:
        return MessageAnswer::Save;
      case QMessageBox::Discard:
        return MessageAnswer::Discard;
      default:
        return MessageAnswer::Cancel;
    }
  }
  const bool with_cancel = request.buttons == MessageButtons::OkCancel;
  box.setStandardButtons(with_cancel ? (QMessageBox::Ok | QMessageBox::Cancel) : QMessageBox::Ok);
  box.setDefaultButton(with_cancel && request.default_answer == MessageAnswer::Cancel ? QMessageBox::Cancel
                                                                                      : QMessageBox::Ok);
  box.setEscapeButton(with_cancel ? QMessageBox::Cancel : QMessageBox::Ok);
  if (!request.ok_text.isEmpty()) box.button(QMessageBox::Ok)->setText(request.ok_text);
  if (with_cancel && !request.cancel_text.isEmpty()) box.button(QMessageBox::Cancel)->setText(request.cancel_text);
  return box.exec() == QMessageBox::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
}

void WidgetDesktop::OpenDocument(const QString& path, OpenFailed failed) { opener_.Open(path, std::move(failed)); }

}  // namespace qkt
