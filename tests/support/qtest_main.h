#pragma once
// The entry of a Qt Test suite: the program's own application object (with
// its exception report) on the offscreen platform, named as the program is.

#include <QApplication>
#include <QtTest>

#include "platform/widgets/application.h"

#define QKT_QTEST_MAIN(TestClass)                                              \
  int main(int argc, char** argv) {                                            \
    qputenv("QT_QPA_PLATFORM", "offscreen");                                   \
    qkt::Application application(argc, argv);                                  \
    QApplication::setApplicationName(QStringLiteral("QKT数据绘图"));           \
    QStandardPaths::setTestModeEnabled(true);                                  \
    TestClass test;                                                            \
    return QTest::qExec(&test, argc, argv);                                    \
  }
