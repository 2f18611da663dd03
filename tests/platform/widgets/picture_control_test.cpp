// The picture control: its bitmap's size, the scaled display, the mouse over it.
#include <QSignalSpy>
#include <QWheelEvent>

#include "platform/colour.h"
#include "platform/widgets/picture_control.h"
#include "tests/support/qtest_main.h"

namespace qkt {

// Checks the picture control from both sides: what its Surface() draws and shows, and which mouse
// signals it emits. Drawing goes into a bitmap whose size is fixed once, and painting stretches
// that bitmap over the control's current size. The mouse tests show the control, attach a
// QSignalSpy before sending events, and then read the recorded arguments by position. Coordinates
// are expected in the control's own system, even outside its edges.
class TestPictureControl : public QObject {
  Q_OBJECT

 private slots:
  void bitmapTakesTheControlSizeAtTheFirstDrawing() {
    PictureControl control;
    control.resize(300, 200);
    // Resizing alone creates no bitmap, so the size that counts is the one at the first drawing
    // call.
    QVERIFY(!control.Surface().HasBitmap());
    control.Surface().FillRect(0, 0, 10, 10);
    QCOMPARE(control.Surface().Bitmap().size(), QSize(300, 200));
    control.resize(500, 400);
    control.Surface().FillRect(0, 0, 10, 10);
    // The second drawing must reuse the 300 by 200 bitmap. A new one would lose what had been
    // drawn before.
    QCOMPARE(control.Surface().Bitmap().size(), QSize(300, 200));
  }

  void showsTheBitmapScaledToTheControl() {
    PictureControl control;
    control.resize(100, 50);
    control.Surface().SetBrushColour(colours::kRed);
    control.Surface().FillRect(0, 0, 50, 50);  // left half red, right half stays white
    control.resize(200, 100);
    // grab() paints the control into a pixmap, so the window need not be shown.
    const QImage shown = control.grab().toImage();
    QCOMPARE(shown.size(), QSize(200, 100));
    // Doubling the width moves the red edge from 50 to 100. Sampling at 98 and 102 keeps clear of
    // pixels that smooth scaling may blend.
    QCOMPARE(QColor(shown.pixel(98, 60)), QColor(255, 0, 0));
    QCOMPARE(QColor(shown.pixel(102, 60)), QColor(255, 255, 255));
    // The bottom right pixel proves that the scaled picture fills the control to its last row and
    // column.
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
    // The release must not count as another MouseDown, and it leaves no button held for the next
    // row.
    QTest::mouseRelease(&control, button, Qt::NoModifier, at);
    QCOMPARE(pressed.size(), 1);
    QCOMPARE(pressed[0][0].value<Qt::MouseButton>(), button);
    QCOMPARE(pressed[0][1].toInt(), at.x());
    QCOMPARE(pressed[0][2].toInt(), at.y());
  }

  // Moves (with or without a button), releases, the wheel and leaving, with positions in the control.
  void movesReleasesWheelAndLeaving() {
    PictureControl control;
    control.resize(913, 645);
    control.show();
    QVERIFY(QTest::qWaitForWindowExposed(&control));
    QSignalSpy moved(&control, &PictureControl::MouseMove);
    QSignalSpy released(&control, &PictureControl::MouseUp);
    QSignalSpy turned(&control, &PictureControl::Wheel);
    QSignalSpy left(&control, &PictureControl::MouseLeave);
    QTest::mouseMove(&control, QPoint(5, 6));  // no button held: reported too
    QTest::mousePress(&control, Qt::LeftButton, Qt::NoModifier, QPoint(7, 8));
    QTest::mouseMove(&control, QPoint(-3, 700));  // dragged beyond the control
    QTest::mouseRelease(&control, Qt::LeftButton, Qt::NoModifier, QPoint(-3, 700));
    // The press and the release must not be reported as moves of their own.
    QCOMPARE(moved.size(), 2);
    // Qt sends moves without a button only to widgets with mouse tracking on, so this fails if the
    // control loses it.
    QCOMPARE(moved[0][0].value<Qt::MouseButtons>(), Qt::MouseButtons(Qt::NoButton));
    QCOMPARE(moved[0][1].toInt(), 5);
    QCOMPARE(moved[0][2].toInt(), 6);
    QCOMPARE(moved[1][0].value<Qt::MouseButtons>(), Qt::MouseButtons(Qt::LeftButton));
    // Positions are not clipped during a drag: -3 lies left of the control and 700 below its 645
    // rows.
    QCOMPARE(moved[1][1].toInt(), -3);
    QCOMPARE(moved[1][2].toInt(), 700);
    QCOMPARE(released.size(), 1);
    QCOMPARE(released[0][0].value<Qt::MouseButton>(), Qt::LeftButton);
    QCOMPARE(released[0][1].toInt(), -3);

    // The position has fractions on purpose: 10.5 and 20.75 must arrive as 10 and 20, where
    // rounding would give 11 and 21. An angle of -240 is two ordinary wheel steps of 120.
    QWheelEvent wheel(QPointF(10.5, 20.75), control.mapToGlobal(QPoint(10, 20)), QPoint(), QPoint(0, -240),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&control, &wheel);
    // QWidget's own wheel handler ignores the event, which would pass it on to a parent.
    // Acceptance shows that the control kept it.
    QVERIFY(wheel.isAccepted());
    QCOMPARE(turned.size(), 1);
    QCOMPARE(turned[0][0].toInt(), -240);
    QCOMPARE(turned[0][1].value<Qt::KeyboardModifiers>(), Qt::KeyboardModifiers(Qt::ControlModifier));
    QCOMPARE(turned[0][2].toInt(), 10);
    QCOMPARE(turned[0][3].toInt(), 20);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&control, &leave);
    // Exactly one also means that the drag beyond the edge raised no MouseLeave.
    QCOMPARE(left.size(), 1);
  }
};

QKT_QTEST_SUITE(TestPictureControl);

}  // namespace qkt

#include "picture_control_test.moc"
