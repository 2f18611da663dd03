#pragma once
// The print dialog: a service handed to the windows that print, so that
// tests can answer it without a person: the program hands over
// QtPrintDialogs, tests their fake, which sets the printer up to write a
// PDF file.

class QPrinter;
class QWidget;

namespace qkt {

class PrintDialogs {
 public:
  virtual ~PrintDialogs() = default;
  // Shows the print dialog owned by `owner` for `printer`, which holds the
  // choices made there (the printer, the page, a file to print to) once the
  // user accepts; false when the user cancels, and nothing is to be printed.
  virtual bool Print(QWidget* owner, QPrinter& printer) = 0;
};

// The toolkit's print dialog, modal.
class QtPrintDialogs final : public PrintDialogs {
 public:
  bool Print(QWidget* owner, QPrinter& printer) override;
};

}  // namespace qkt
