// The picture control: its bitmap's size, the scaled display, mouse presses.
#include <QSignalSpy>

#include "platform/colour.h"
#include "platform/widgets/picture_control.h"
#include "tests/support/qtest_main.h"

namespace qkt {

class TestPictureControl : public QObject {
  Q_OBJECT

 private slots:
  void bitmapTakesTheControlSizeAtTheFirstDrawing() {
    PictureControl control;
    control.resize(300, 200);
    QVERIFY(!control.Surface().HasBitmap());
    control.Surface().FillRect(0, 0, 10, 10);
    QCOMPARE(control.Surface().Bitmap().size(), QSize(300, 200));
    control.resize(500, 400);
    control.Surface().FillRect(0, 0, 10, 10);
    QCOMPARE(control.Surface().Bitmap().size(), QSize(300, 200));
  }

  void showsTheBitmapScaledToTheControl() {
    PictureControl control;
    control.resize(100, 50);
    control.Surface().SetBrushColour(colours::kRed);
    control.Surface().FillRect(0, 0, 50, 50);  // left half red, right half stays white
    control.resize(200, 100);
    const QImage shown = control.grab().toImage();
    QCOMPARE(shown.size(), QSize(200, 100));
    QCOMPARE(QColor(shown.pixel(98, 60)), QColor(255, 0, 0));
    QCOMPARE(QColor(shown.pixel(102, 60)), QColor(255, 255, 255));
    QCOMPARE(QColor(shown.pixel(199, 99)), QColor(255, 255, 255));
  }

  void drawingSchedulesARepaint() {
    PictureControl control;
    control.resize(40, 40);
    control.show();
    QVERIFY(QTest::qWaitForWindowExposed(&control));
    QCoreApplication::processEvents();
    control.Surface().SetBrushColour(colours::kBlue);
    control.Surface().FillRect(0, 0, 40, 40);
    // No explicit update: the surface's change asks for the repaint.
    QTRY_COMPARE(QColor(control.grab().toImage().pixel(20, 20)), QColor(0, 0, 255));
  }

  void mouseDown_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QPoint>("at");
    QTest::newRow("left") << Qt::LeftButton << QPoint(10, 625);
    QTest::newRow("right") << Qt::RightButton << QPoint(97, 615);
    QTest::newRow("middle") << Qt::MiddleButton << QPoint(1, 2);
  }
  void mouseDown() {
    QFETCH(Qt::MouseButton, button);
    QFETCH(QPoint, at);
    PictureControl control;
    control.resize(913, 645);
    control.show();
    QVERIFY(QTest::qWaitForWindowExposed(&control));
    QSignalSpy pressed(&control, &PictureControl::MouseDown);
    QTest::mousePress(&control, button, Qt::NoModifier, at);
    QTest::mouseRelease(&control, button, Qt::NoModifier, at);
    QCOMPARE(pressed.size(), 1);
    QCOMPARE(pressed[0][0].value<Qt::MouseButton>(), button);
    QCOMPARE(pressed[0][1].toInt(), at.x());
    QCOMPARE(pressed[0][2].toInt(), at.y());
  }
};

QKT_QTEST_SUITE(TestPictureControl);

}  // namespace qkt

#include "picture_control_test.moc"
