#include "tests/support/qtest_main.h"

#include <QApplication>
#include <QStandardPaths>
#include <cstring>

#include "platform/widgets/application.h"

namespace qkt::test {

std::vector<QtSuite>& QtSuites() {
  static std::vector<QtSuite> suites;
  return suites;
}

}  // namespace qkt::test

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  std::string only;
  constexpr const char kSuite[] = "--suite=";
  if (argc > 1 && std::strncmp(argv[1], kSuite, sizeof kSuite - 1) == 0) {
    only = argv[1] + sizeof kSuite - 1;
    for (int i = 1; i + 1 < argc; ++i) argv[i] = argv[i + 1];
    --argc;
  }
  qkt::Application application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("QKT数据绘图"));
  // The toolkit's file dialog keeps its settings under the test folders, not the user's.
  QStandardPaths::setTestModeEnabled(true);
  int failures = 0;
  for (const qkt::test::QtSuite& suite : qkt::test::QtSuites()) {
    if (only.empty() || only == suite.name) failures += suite.run(argc, argv);
  }
  return failures;
}
