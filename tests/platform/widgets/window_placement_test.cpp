// Where the program's own windows open: the tool windows' rule, worked out by
// hand for a screen of 1600 x 1000, and the owners of message boxes and
// dialogs among real windows, one of which stays on top. (The window
// manager's part, the stacking and frames: tests/app/dialogs_x_test.sh.)
#include <QDialog>
#include <QTest>

#include "platform/widgets/form.h"
#include "platform/widgets/window_placement.h"
#include "tests/support/qtest_main.h"

namespace qkt {

class TestWindowPlacement : public QObject {
  Q_OBJECT

 private slots:
  void toolWindowPlace_data() {
    QTest::addColumn<QRect>("anchor");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("avoid");  // empty: none
    QTest::addColumn<QPoint>("place");
    const QRect plot(0, 0, 915, 715);
    // Room to the right: there, level with the anchor's top.
    QTest::newRow("right") << plot << QSize(422, 505) << QRect() << QPoint(915, 0);
    // The anchor low on the screen: the right side's top moves up until the frame's bottom is the screen's.
    QTest::newRow("right, moved up onto the screen")
        << QRect(0, 700, 915, 715) << QSize(422, 505) << QRect() << QPoint(915, 495);
    // Room on the left only.
    QTest::newRow("left") << QRect(685, 100, 915, 715) << QSize(422, 505) << QRect() << QPoint(263, 100);
    // No room at either side (760 + 915 > 1600): above the anchor, clear of it.
    QTest::newRow("above") << QRect(0, 285, 915, 715) << QSize(762, 265) << QRect() << QPoint(0, 20);
    QTest::newRow("below") << QRect(0, 0, 915, 715) << QSize(762, 265) << QRect() << QPoint(0, 715);
    // Nowhere clear of it: the side that covers the least of it (the right, by 77 columns).
    QTest::newRow("least covered") << QRect(0, 100, 915, 800) << QSize(762, 265) << QRect() << QPoint(838, 100);
    // Clear of the anchor at both sides: the one clear of a window that stays on top.
    QTest::newRow("clear of the window on top")
        << QRect(500, 100, 600, 600) << QSize(400, 300) << QRect(1100, 50, 410, 223) << QPoint(100, 100);
    // Larger than the screen: at its top-left corner.
    QTest::newRow("larger than the screen") << plot << QSize(2000, 1200) << QRect() << QPoint(0, 0);
  }
  void toolWindowPlace() {
    QFETCH(QRect, anchor);
    QFETCH(QSize, size);
    QFETCH(QRect, avoid);
    QFETCH(QPoint, place);
    const std::vector<QRect> others = avoid.isEmpty() ? std::vector<QRect>{} : std::vector<QRect>{avoid};
    QCOMPARE(ToolWindowPlace(anchor, size, QRect(0, 0, 1600, 1000), others), place);
  }

  // A message box is owned by a window that stays on top, also when the
  // active window does not, and when no window is active at all (start-up).
  void dialogOwners() {
    Form main(QStringLiteral("main"), true);
    Form plot(QStringLiteral("plot"), false);
    QCOMPARE(DialogOwner(), static_cast<QWidget*>(nullptr));  // nothing shows, nothing is active
    plot.show();
    QCOMPARE(DialogOwner(&plot), static_cast<QWidget*>(&plot));  // none stays on top
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QCOMPARE(DialogOwner(&plot), static_cast<QWidget*>(&main));
    QCOMPARE(DialogOwner(&main), static_cast<QWidget*>(&main));
    plot.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&plot));
    QCOMPARE(DialogOwner(), static_cast<QWidget*>(&main));
    QVERIFY(!StaysAbove(&plot));
    QVERIFY(StaysAbove(&main));

    // A dialog of the plot window's is owned by the main window.
    QDialog tool(&plot);
    QVERIFY(!StaysAbove(&tool));
    QCOMPARE(DialogOwner(&tool), static_cast<QWidget*>(&main));
  }
};

QKT_QTEST_SUITE(TestWindowPlacement);

}  // namespace qkt

#include "window_placement_test.moc"
