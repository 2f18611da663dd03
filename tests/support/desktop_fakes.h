#pragma once
// Stand-ins for the file dialogs, beside the fake desktop, so that window
// tests never wait on a person: they record what was asked and answer from a script.

#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

#include "platform/desktop.h"
#include "platform/widgets/file_dialogs.h"
#include "platform/widgets/print_dialogs.h"
#include "tests/support/fake_desktop.h"

namespace qkt::test {

class FakeFileDialogs final : public FileDialogs {
 public:
  // Answers the next dialogs in turn (nullopt: cancelled); afterwards every dialog is cancelled.
  std::deque<std::optional<QStringList>> answers;
  std::vector<OpenFileRequest> requests;
  std::vector<QWidget*> owners;

  // Answers the next save dialogs in turn (nullopt: cancelled); afterwards every one is cancelled.
  std::deque<std::optional<QString>> save_answers;
  // The filter each answered save dialog says was chosen (its index), in
  // turn; 0, the first filter, when none is left.
  std::deque<int> save_filters;
  // The size part's choice each answered save dialog with a size part makes,
  // in turn; the choice it was shown with when none is left.
  std::deque<PictureSizeChoice> save_sizes;
  std::vector<SavePictureRequest> save_requests;
  std::vector<QWidget*> save_owners;

  std::optional<QStringList> OpenFiles(QWidget* owner, const OpenFileRequest& request) override;
  std::optional<QString> SavePicture(QWidget* owner, const SavePictureRequest& request) override;
};

// The print dialog's stand-in: an answer sets the printer up to write a PDF
// file of that name (as "print to file" does), with the page it has.
class FakePrintDialogs final : public PrintDialogs {
 public:
  // Answers the next print dialogs in turn (nullopt: cancelled); afterwards every one is cancelled.
  std::deque<std::optional<QString>> answers;
  std::vector<QWidget*> owners;

  bool Print(QWidget* owner, QPrinter& printer) override;
};

// A FakeDesktop, FakeFileDialogs and FakePrintDialogs, to be handed to what shows messages and
// dialogs; the desktop shows the exception reports too, for the fakes' lifetime.
class InstalledFakes {
 public:
  InstalledFakes();
  ~InstalledFakes();
  InstalledFakes(const InstalledFakes&) = delete;
  InstalledFakes& operator=(const InstalledFakes&) = delete;

  FakeDesktop desktop;
  FakeFileDialogs dialogs;
  FakePrintDialogs printing;

 private:
  Desktop* previous_;
};

}  // namespace qkt::test
