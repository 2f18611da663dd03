// The toolkit's print dialog behind the PrintDialogs service.
#include "platform/widgets/print_dialogs.h"

#include <QCoreApplication>
#include <QPrintDialog>
#include <QPrinter>

namespace qkt {

bool QtPrintDialogs::Print(QWidget* owner, QPrinter& printer) {
  QPrintDialog dialog(&printer, owner);
  dialog.setWindowTitle(QCoreApplication::translate("qkt::PrintDialogs", "打印"));
  // One picture on one page: no page range, no selection.
  dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace qkt
