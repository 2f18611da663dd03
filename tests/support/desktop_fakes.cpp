#include "tests/support/desktop_fakes.h"

#include <QPrinter>

#include "platform/widgets/exception_report.h"

namespace qkt::test {

std::optional<QStringList> FakeFileDialogs::OpenFiles(QWidget* owner, const OpenFileRequest& request) {
  requests.push_back(request);
  owners.push_back(owner);
  if (answers.empty()) return std::nullopt;
  const bool cancelled = !answers.front().has_value();
  const QStringList files = cancelled ? QStringList() : *answers.front();
  answers.pop_front();
  if (cancelled) return std::nullopt;
  return files;
}

std::optional<QString> FakeFileDialogs::SavePicture(QWidget* owner, const SavePictureRequest& request) {
  save_requests.push_back(request);
  save_owners.push_back(owner);
  if (save_answers.empty()) return std::nullopt;
  const std::optional<QString> answer = save_answers.front();
  save_answers.pop_front();
  if (answer && request.chosen_filter != nullptr) {
    *request.chosen_filter = save_filters.empty() ? 0 : save_filters.front();
    if (!save_filters.empty()) save_filters.pop_front();
  }
  if (answer && request.size_choice != nullptr && !save_sizes.empty()) {
    *request.size_choice = save_sizes.front();
    save_sizes.pop_front();
  }
  return answer;
}

bool FakePrintDialogs::Print(QWidget* owner, QPrinter& printer) {
  owners.push_back(owner);
  if (answers.empty()) return false;
  const std::optional<QString> answer = answers.front();
  answers.pop_front();
  if (!answer) return false;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(*answer);
  return true;
}

InstalledFakes::InstalledFakes() : previous_(SetReportDesktop(&desktop)) {}

InstalledFakes::~InstalledFakes() { SetReportDesktop(previous_); }

}  // namespace qkt::test
