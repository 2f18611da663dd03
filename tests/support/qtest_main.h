#pragma once
// Qt Test executables holding several test classes. Each class registers
// itself with QKT_QTEST_SUITE; the shared main (qtest_main.cpp) starts the
// program's own application object (with its exception report) on the
// offscreen platform, named as the program is, and runs the classes in turn.
// "--suite=Name" as the first argument runs only the class Name.

#include <QtTest>
#include <string>
#include <vector>

namespace qkt::test {

struct QtSuite {
  std::string name;
  int (*run)(int argc, char** argv);
};

std::vector<QtSuite>& QtSuites();

struct RegisterQtSuite {
  explicit RegisterQtSuite(QtSuite suite) { QtSuites().push_back(std::move(suite)); }
};

}  // namespace qkt::test

#define QKT_QTEST_SUITE(TestClass)                                                                         \
  static const qkt::test::RegisterQtSuite register_##TestClass({#TestClass, [](int argc, char** argv) {    \
                                                                  TestClass suite;                         \
                                                                  return QTest::qExec(&suite, argc, argv); \
                                                                }})
