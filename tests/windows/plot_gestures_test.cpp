// Zoom and pan with the mouse over the plot window's picture, written into the
// four edits and drawn again, and the status line that follows the pointer.
// The fixture's spectrum is a flat line of 1400 counts: row 615, columns 10 to
// 35 at the defaults, with the curve's first segment down column 10 from row 595.
#include <QApplication>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QMenu>
#include <QLabel>
#include <QPushButton>
#include <QRubberBand>
#include <QStatusBar>
#include <QWheelEvent>

#include "platform/widgets/bit_button.h"
#include "platform/widgets/column_menu.h"
#include "platform/widgets/labeled_edit.h"
#include "platform/widgets/picture_control.h"
#include "plot/axes/axis_mapping.h"
#include "plot/axes/calibration.h"
#include "plot/interaction/view_gestures.h"
#include "plot/model/view_switches.h"
#include "plot/render/drawing_context.h"
#include "tests/support/canvas.h"
#include "tests/support/qtest_main.h"
#include "tests/windows/window_fixture.h"
#include "windows/plot/plot_window.h"

namespace qkt {

using test::CountColour;

namespace {

QStringList EditTexts() {
  QStringList texts;
  for (int number = 1; number <= 4; ++number) texts << test::ViewEdit(number)->text();
  return texts;
}

void SetEditTexts(const QStringList& texts) {
  for (int number = 1; number <= 4; ++number) test::ViewEdit(number)->setText(texts[number - 1]);
}

PictureControl* Picture() { return PlotWin()->picture; }

// A drag with the left button from `from` to `to` over the picture, moving on the way.
void Drag(const QPoint& from, const QPoint& to) {
  QTest::mousePress(Picture(), Qt::LeftButton, Qt::NoModifier, from);
  QTest::mouseMove(Picture(), (from + to) / 2);
  QTest::mouseMove(Picture(), to);
  QTest::mouseRelease(Picture(), Qt::LeftButton, Qt::NoModifier, to);
}

// One turn of the wheel by `delta` eighths of a degree at `at` over the picture.
void Turn(int delta, Qt::KeyboardModifiers modifiers, const QPoint& at) {
  QWheelEvent wheel(at, Picture()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(Picture(), &wheel);
}

// The pointer moves to `at` over the picture with no button held.
void MoveTo(const QPoint& at) { QTest::mouseMove(Picture(), at); }

// The pointer leaves the picture, as the window system reports it.
void Leave() {
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(Picture(), &leave);
}

// The significant digits of an edit's number.
int SignificantDigits(const QString& text) {
  int digits = 0;
  for (const QChar c : text) {
    if (c.isDigit() && (digits > 0 || c != u'0')) ++digits;
  }
  return digits;
}

// The view the edits' texts convert to.
TViewParameters EditsView() {
  const QStringList texts = EditTexts();
  TViewParameters view;
  TakeViewParameters(view, texts[0], texts[1], texts[2], texts[3]);
  return view;
}

int GreenIn(const QRect& region) { return CountColour(Picture()->Surface().Bitmap(), colours::kGreen, region); }

// The green pixels of `picture` within `region`, as "(x,y)" texts in row order.
QStringList GreenPixels(const QImage& picture, const QRect& region) {
  QStringList pixels;
  for (int y = region.top(); y <= region.bottom(); ++y) {
    for (int x = region.left(); x <= region.right(); ++x) {
      if (CountColour(picture, colours::kGreen, QRect(x, y, 1, 1)) == 1)
        pixels << QStringLiteral("(%1,%2)").arg(x).arg(y);
    }
  }
  return pixels;
}

// The green pixels within `region` of the first legend line `text` alone on a blank picture.
QStringList LegendPixels(const QString& text, const QRect& region) {
  test::Canvas canvas;
  canvas.surface.SetFontColour(colours::kGreen);
  canvas.surface.TextOut(200, 25, text);
  return GreenPixels(canvas.surface.Bitmap(), region);
}

// Tells whether the picture was drawn on since it was made: every drawing call
// changes the bitmap's cache key.
class DrawWatch {
 public:
  DrawWatch() : key_(Picture()->Surface().Bitmap().cacheKey()) {}
  bool Drawn() const { return Picture()->Surface().Bitmap().cacheKey() != key_; }

 private:
  qint64 key_;
};

}  // namespace

class TestPlotGestures : public test::WindowTest {
  Q_OBJECT

 private slots:
  void init() {
    WindowTest::init();
    fixture_->Add({fixture_->Spectrum("a.dat")});
  }

  // The status line lies under the picture; the window grew by its height, so
  // the picture keeps 913 x 645 (the outer window 921 x 717).
  void statusLineKeepsThePictureSize() {
    QCOMPARE(PlotWin()->size(), QSize(913, 690));
    fixture_->Trigger("plotAllButton");
    QCOMPARE(PlotWin()->size(), QSize(913, 690));
    QCOMPARE(Picture()->geometry(), QRect(0, 25, 913, 645));
    QCOMPARE(fixture_->Picture().size(), QSize(913, 645));
    QCOMPARE(test::PlotControl<QStatusBar>("statusBar")->geometry(), QRect(0, 670, 913, 20));
    QCOMPARE(test::PlotControl<QLabel>("statusLine")->geometry(), QRect(0, 0, 913, 20));  // the whole bar
    PlotWin()->resize(1000, 800);
    QCOMPARE(Picture()->geometry(), QRect(0, 25, 1000, 755));
    QCOMPARE(test::PlotControl<QStatusBar>("statusBar")->geometry(), QRect(0, 780, 1000, 20));
    QCOMPARE(test::PlotControl<QLabel>("statusLine")->geometry(), QRect(0, 0, 1000, 20));
    QCOMPARE(test::PlotControl<QPushButton>("toolsButton")->geometry(), QRect(960, 0, 40, 20));
  }

  // The rectangle around the flat line's left part fills the picture: the
  // edits show the view, and the picture is drawn again with it.
  void dragARectangle_data() {
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::newRow("down and right") << QPoint(20, 600) << QPoint(40, 630);
    QTest::newRow("up and left") << QPoint(40, 630) << QPoint(20, 600);
  }
  void dragARectangle() {
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    fixture_->Trigger("plotAllButton");
    DrawWatch redraws;
    Drag(from, to);
    QVERIFY(redraws.Drawn());
    // X zoom 913 / 20, Y zoom 645 / 30; channel 115 (column 20) to column 0, count 3500 (row 600) to row 0.
    QCOMPARE(EditTexts(), QStringList({"-467", "45.65", "88", "21.5"}));
    QCOMPARE(test::Document().View(), (TViewParameters{-467, 45.65F, 88, 21.5F}));
    // The flat line now runs along row 322 (old row 615, 15 rows below the
    // rectangle's top, times 21.5) from column 0 to 729 (channel 299).
    QCOMPARE(GreenIn(QRect(0, 322, 729, 1)), 729);
    QCOMPARE(GreenIn(QRect(0, 321, 913, 1)), 0);
    QCOMPARE(GreenIn(QRect(0, 323, 913, 1)), 0);
    QCOMPARE(GreenIn(QRect(11, 615, 25, 1)), 0);
    // The click readout reads the new view, with its whole zooms.
    QCOMPARE(PlotWin()->ReadoutScale().XShift, -467);
    QCOMPARE(PlotWin()->ReadoutScale().XZoomWhole, 45);
    QCOMPARE(PlotWin()->ReadoutScale().YShift, 88);
    QCOMPARE(PlotWin()->ReadoutScale().YZoomWhole, 21);
  }

  // A gesture writes short texts that show their beginning: zooms of at most
  // 7 significant digits, rounded down, and the cursor at the start of each
  // edit; the picture is drawn with exactly the view the texts convert to.
  void gestureTextsShowTheirBeginning_data() {
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<QString>("xZoom");
    QTest::addColumn<QString>("yZoom");
    // 913 / 7 = 130.428571..., 645 / 11 = 58.636363...
    QTest::newRow("rectangle") << "rectangle"
                               << "130.4285"
                               << "58.63636";
    // 1.25 ^ 4 = 2.44140625; up and down 1.25 ^ 3 = 1.953125 stays whole.
    QTest::newRow("wheel") << "wheel"
                           << "2.441406"
                           << "1.953125";
  }
  void gestureTextsShowTheirBeginning() {
    QFETCH(QString, gesture);
    QFETCH(QString, xZoom);
    QFETCH(QString, yZoom);
    fixture_->Trigger("plotAllButton");
    if (gesture == "rectangle") {
      Drag(QPoint(20, 600), QPoint(27, 611));
    } else {
      for (int i = 0; i < 4; ++i) Turn(120, Qt::NoModifier, QPoint(20, 615));
      for (int i = 0; i < 3; ++i) Turn(120, Qt::ControlModifier, QPoint(20, 615));
    }
    QCOMPARE(test::PlotControl<LabeledEdit>("xZoomEdit")->text(), xZoom);
    QCOMPARE(test::PlotControl<LabeledEdit>("yZoomEdit")->text(), yZoom);
    for (int number = 1; number <= 4; ++number) {
      QCOMPARE(test::ViewEdit(number)->cursorPosition(), 0);
      QVERIFY(SignificantDigits(test::ViewEdit(number)->text()) <= 7);
    }
    // The session's view, which the picture was drawn with, is what the texts convert to.
    const TViewParameters shown = EditsView();
    QCOMPARE(test::Document().View(), shown);
    QCOMPARE(test::Drawing().Pixels.Frame()->Parameters(), shown);
    // Redrawn from the edits, the picture stays as the gesture drew it.
    const QImage drawn = Picture()->Surface().Bitmap();
    test::PlotAction("redrawAction")->trigger();
    QCOMPARE(Picture()->Surface().Bitmap(), drawn);
    // Home writes the initial texts the same way (the pointer moves: a move to where it is sends nothing).
    MoveTo(QPoint(310, 290));
    MoveTo(QPoint(300, 300));
    QTest::keyClick(test::PlotControl<LabeledEdit>("xZoomEdit"), Qt::Key_Home);
    QCOMPARE(EditTexts(), QStringList({"0", "1.0", "0", "1.0"}));
    for (int number = 1; number <= 4; ++number) QCOMPARE(test::ViewEdit(number)->cursorPosition(), 0);
  }

  // A zoom whose shortest text is long is cut to 7 digits, never rounded up;
  // short ones, signs and zeros stay as they are.
  void gestureZoomTexts_data() {
    QTest::addColumn<float>("zoom");
    QTest::addColumn<QString>("text");
    QTest::newRow("short") << 45.65F << "45.65";
    QTest::newRow("seven digits") << 1.953125F << "1.953125";
    QTest::newRow("long") << 13.142858F << "13.14285";
    QTest::newRow("just below a round value") << 1.3799999F << "1.379999";
    QTest::newRow("negative") << -2.44140625F << "-2.441406";
    QTest::newRow("a third") << (1.0F / 3.0F) << "0.3333333";
    QTest::newRow("small") << 1e-6F << "0.0000009999999";
    QTest::newRow("large") << 123456789.0F << "123456700";
    QTest::newRow("zero") << 0.0F << "0";
    QTest::newRow("negative zero") << -0.0F << "-0";
  }
  void gestureZoomTexts() {
    QFETCH(float, zoom);
    QFETCH(QString, text);
    QCOMPARE(GestureZoomText(zoom, u'.'), text);
    const ShownView shown = GestureView(TViewParameters{3, zoom, -4, zoom}, u'.');
    QCOMPARE(shown.texts, (std::array<QString, 4>{"3", text, "-4", text}));
    QVERIFY(std::fabs(shown.view.XZoom) <= std::fabs(zoom));
  }

  // A left press that turns into a rectangle is not a click: the tooltip
  // goes back to what it was before the press.
  void aDragKeepsTheTooltip() {
    fixture_->Trigger("plotAllButton");
    QCOMPARE(Picture()->toolTip(), QString());
    Drag(QPoint(20, 600), QPoint(40, 630));
    QCOMPARE(Picture()->toolTip(), QString());
    QTest::mouseClick(Picture(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 615));
    const QString clicked = Picture()->toolTip();
    QVERIFY(!clicked.isEmpty());
    // Already while the rectangle is dragged.
    QTest::mousePress(Picture(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 300));
    QVERIFY(Picture()->toolTip() != clicked);
    QTest::mouseMove(Picture(), QPoint(150, 350));
    QCOMPARE(Picture()->toolTip(), clicked);
    QTest::mouseRelease(Picture(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 350));
    // The rectangle shows a new view: the click read the one before, and its readout goes.
    QCOMPARE(Picture()->toolTip(), QString());
    // A click still writes its readout.
    QTest::mouseClick(Picture(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 300));
    QVERIFY(Picture()->toolTip() != clicked);
  }

  // The click's readout is of the picture it clicked: a new view or
  // calibration takes it away (the status line reads the new picture), a
  // plot command with the same view keeps it, as it always did.
  void aNewViewForgetsTheReadout() {
    fixture_->Trigger("plotAllButton");
    const auto click = [] {
      QTest::mouseClick(Picture(), Qt::LeftButton, Qt::NoModifier, QPoint(97, 615));
      QVERIFY(!Picture()->toolTip().isEmpty());
    };
    click();
    QCOMPARE(Picture()->toolTip(), QStringLiteral("能量：1000  电子数：1400"));
    fixture_->Trigger("plotAllButton");
    QCOMPARE(Picture()->toolTip(), QStringLiteral("能量：1000  电子数：1400"));
    MoveTo(QPoint(300, 300));
    Turn(120, Qt::NoModifier, QPoint(300, 300));
    QCOMPARE(Picture()->toolTip(), QString());
    click();
    QTest::keyClick(test::ViewEdit(2), Qt::Key_Home);
    QCOMPARE(Picture()->toolTip(), QString());
    click();
    QTest::keyClick(test::ViewEdit(2), Qt::Key_A);
    QCOMPARE(Picture()->toolTip(), QString());
    click();
    QTest::keyClick(test::ViewEdit(2), Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(Picture()->toolTip(), QString());
    click();
    QTest::keyClick(test::ViewEdit(2), Qt::Key_L);
    QCOMPARE(Picture()->toolTip(), QString());
    QTest::keyClick(test::ViewEdit(2), Qt::Key_L);
    click();
    test::Document().EditCalibration(Calibration{0.0, 2.0, 0.0}, QStringLiteral("应用标定"));
    QCOMPARE(Picture()->toolTip(), QString());
  }

  // After a new picture the status line reads the pointer's present position
  // without waiting for it to move: F5, a gesture and Home.
  void statusLineAfterANewPicture() {
    PlotWin()->show();
    QVERIFY(QTest::qWaitForWindowExposed(PlotWin()));
    fixture_->Trigger("plotAllButton");
    const QPoint at(20, 615);
    MoveTo(QPoint(300, 300));
    MoveTo(at);
    QCOMPARE(test::PlotControl<QLabel>("statusLine")->text(),
             QStringLiteral("能量：115  电子数：1400  文件：a.dat  计数：1400"));
    // F5 with new edits: the flat line moves away from the still pointer.
    test::PlotControl<LabeledEdit>("yZoomEdit")->setText("2");
    test::PlotAction("redrawAction")->trigger();
    QCOMPARE(test::PlotControl<QLabel>("statusLine")->text(), QStringLiteral("能量：115  电子数：700"));
    // Home draws the initial view again: the line is back under the pointer.
    QTest::keyClick(test::PlotControl<LabeledEdit>("xZoomEdit"), Qt::Key_Home);
    QCOMPARE(test::PlotControl<QLabel>("statusLine")->text(),
             QStringLiteral("能量：115  电子数：1400  文件：a.dat  计数：1400"));
    // A new file's contents drawn by F5, the pointer still.
    fixture_->dir.Write("a.dat", QByteArray("100 10 -5 4\n") + QByteArray("700\n").repeated(300));
    test::PlotAction("redrawAction")->trigger();
    QCOMPARE(test::PlotControl<QLabel>("statusLine")->text(), QStringLiteral("能量：115  电子数：1400"));
  }

  // A note takes the status line's right part, before "工具", for its time;
  // the left part goes on following the pointer, and gives way when both do not fit.
  void aNoteInTheStatusLine() {
    PlotWin()->show();
    QVERIFY(QTest::qWaitForWindowExposed(PlotWin()));
    fixture_->Trigger("plotAllButton");
    MoveTo(QPoint(300, 300));
    MoveTo(QPoint(20, 615));
    const QString pointer = QStringLiteral("能量：115  电子数：1400  文件：a.dat  计数：1400");
    QCOMPARE(test::PlotControl<QLabel>("statusLine")->text(), pointer);
    QVERIFY(!test::PlotControl<QLabel>("statusRight")->isVisible());
    QVERIFY(!test::PlotControl<QTimer>("noteTimer")->isActive());

    const QString note = QStringLiteral("文件不存在：/tmp/b.dat");
    test::Drawing().Note(note);
    QCOMPARE(test::PlotControl<QLabel>("statusRight")->text(), note);
    QVERIFY(test::PlotControl<QLabel>("statusRight")->isVisible());
    QCOMPARE(test::PlotControl<QLabel>("statusLine")->text(), pointer);
    const QRect right = test::PlotControl<QLabel>("statusRight")->geometry();
    QVERIFY(right.right() < test::PlotControl<QPushButton>("toolsButton")->geometry().left());
    QVERIFY(right.left() > test::PlotControl<QLabel>("statusLine")->fontMetrics().horizontalAdvance(pointer));
    QVERIFY(test::PlotControl<QTimer>("noteTimer")->isActive());
    // Armed for the note's remaining time (its expiry itself is tested on a held clock).
    QVERIFY(test::PlotControl<QTimer>("noteTimer")->interval() > 0 &&
            test::PlotControl<QTimer>("noteTimer")->interval() <= 10000);

    // A long note keeps its width, the pointer's text is elided at its end.
    const QString long_note = QStringLiteral("文件不存在：/") + QStringLiteral("data/").repeated(18) + "b.dat";
    test::Drawing().Note(long_note);
    const QString left = test::PlotControl<QLabel>("statusLine")->text();
    QVERIFY2(left.endsWith(QChar(0x2026)) && pointer.startsWith(left.chopped(1)), qPrintable(left));
    QCOMPARE(test::PlotControl<QLabel>("statusRight")->text(), long_note);
  }

  // Near a curve the status line shows the file's count at the column's
  // channel, whatever the pointer's height; the pointer's own reading stays beside it.
  void theCountFollowsTheCurve() {
    QByteArray ramp = "100 10 -5 4\n";
    for (int i = 0; i < 300; ++i) ramp += QByteArray::number(10 * i) + "\n";
    fixture_->dir.Write("a.dat", ramp);
    SetEditTexts({"0", "1.0", "0", "5"});
    fixture_->Trigger("plotAllButton");
    for (const int x : {12, 20, 30}) {
      int top = -1;
      for (int y = 300; y < 645 && top < 0; ++y) {  // below the legend
        if (GreenIn(QRect(x, y, 1, 1)) == 1) top = y;
      }
      QVERIFY(top >= 3);
      for (const int dy : {0, -3}) {
        MoveTo(QPoint(x, top + dy));
        const QString status = test::PlotControl<QLabel>("statusLine")->text();
        const std::int64_t channel = test::Drawing().Pixels.Frame()->ChannelAt(x);
        QVERIFY2(status.endsWith(QStringLiteral("  文件：a.dat  计数：") + QString::number(10 * channel)),
                 qPrintable(status));
        QVERIFY(status.startsWith(QStringLiteral("能量：") + QString::number(channel) + QStringLiteral("  电子数：")));
      }
    }
    // 4 pixels above the curve: the pointer's reading alone.
    MoveTo(QPoint(20, 100));
    QVERIFY(!test::PlotControl<QLabel>("statusLine")->text().contains(QStringLiteral("计数")));
  }

  // A gesture draws the picture's own files again, also when the list has
  // been emptied since they were drawn; it asks for no files.
  void aGestureAfterTheListWasEmptied() {
    fixture_->Trigger("plotAllButton");
    fixture_->Trigger("clearListButton");
    QCOMPARE(fixture_->Listed(), QStringList());
    const std::size_t dialogs = fixture_->fakes.dialogs.requests.size();
    Drag(QPoint(20, 600), QPoint(40, 630));
    QCOMPARE(EditTexts(), QStringList({"-467", "45.65", "88", "21.5"}));
    QCOMPARE(fixture_->fakes.dialogs.requests.size(), dialogs);
    QCOMPARE(GreenIn(QRect(0, 322, 729, 1)), 729);
  }

  // While dragged, the rectangle shows over the picture; it goes with the release.
  void theRectangleShowsWhileDragged() {
    fixture_->Trigger("plotAllButton");
    auto* band = Picture()->findChild<QRubberBand*>();
    QVERIFY(band != nullptr);
    QTest::mousePress(Picture(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 630));
    QTest::mouseMove(Picture(), QPoint(43, 627));  // less than a drag yet
    QVERIFY(!band->isVisible());
    QTest::mouseMove(Picture(), QPoint(20, 600));
    QVERIFY(band->isVisible());
    QCOMPARE(band->geometry(), QRect(20, 600, 20, 30));
    QTest::mouseRelease(Picture(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 600));
    QVERIFY(!band->isVisible());
  }

  // The rectangle starts from what the picture shows, not from edits typed since.
  void aRectangleStartsFromThePicturesView() {
    fixture_->Trigger("plotAllButton");
    SetEditTexts({"5", "3", "7", "2"});
    Drag(QPoint(20, 600), QPoint(40, 630));
    QCOMPARE(EditTexts(), QStringList({"-467", "45.65", "88", "21.5"}));
  }

  // A press without a drag is the readout click it always was.
  void aPressWithoutADragIsAClick_data() {
    QTest::addColumn<QPoint>("to");
    QTest::newRow("released where pressed") << QPoint(97, 615);
    QTest::newRow("moved less than a drag") << QPoint(100, 618);
    QTest::newRow("a rectangle without height") << QPoint(197, 615);
    QTest::newRow("a rectangle without width") << QPoint(97, 415);
  }
  void aPressWithoutADragIsAClick() {
    QFETCH(QPoint, to);
    fixture_->Trigger("plotAllButton");
    const QImage before = fixture_->Picture();
    DrawWatch redraws;
    Drag(QPoint(97, 615), to);
    QVERIFY(!redraws.Drawn());
    QCOMPARE(EditTexts(), QStringList({"0", "1.0", "0", "1.0"}));
    QCOMPARE(Picture()->toolTip(), QStringLiteral("能量：1000  电子数：1400"));
    QCOMPARE(fixture_->Picture(), before);
  }

  // The wheel zooms across about the pointer; Ctrl+wheel up and down. The channel
  // (the count) at the centre of the pointer's column (row) stays in it.
  void wheel_data() {
    QTest::addColumn<int>("delta");
    QTest::addColumn<bool>("ctrl");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("a notch in") << 120 << false << QStringList({"-48", "1.25", "0", "1.0"});
    QTest::newRow("a notch out") << -120 << false << QStringList({"38", "0.8", "0", "1.0"});
    QTest::newRow("two notches in") << 240 << false << QStringList({"-107", "1.5625", "0", "1.0"});
    QTest::newRow("Ctrl, a notch in") << 120 << true << QStringList({"0", "1.0", "-2", "1.25"});
    QTest::newRow("Ctrl, a notch out") << -120 << true << QStringList({"0", "1.0", "2", "0.8"});
  }
  void wheel() {
    QFETCH(int, delta);
    QFETCH(bool, ctrl);
    QFETCH(QStringList, texts);
    fixture_->Trigger("plotAllButton");
    DrawWatch redraws;
    Turn(delta, ctrl ? Qt::ControlModifier : Qt::NoModifier, QPoint(200, 615));
    QVERIFY(redraws.Drawn());
    QCOMPARE(EditTexts(), texts);
    TViewParameters taken;
    TakeViewParameters(taken, texts[0], texts[1], texts[2], texts[3]);
    QCOMPARE(test::Document().View(), taken);  // drawn again with the edits
  }

  void wheelBeforeAnyPictureDoesNothing() {
    PlotWin()->show();
    DrawWatch redraws;
    Turn(120, Qt::NoModifier, QPoint(200, 615));
    Drag(QPoint(20, 600), QPoint(40, 630));
    QVERIFY(!redraws.Drawn());
    QCOMPARE(EditTexts(), QStringList({"0", "1.0", "0", "1.0"}));
  }

  // Home with the pointer over the picture puts the initial texts back and
  // draws again, whichever control has the focus; elsewhere Home is the edits' own.
  void homeOverThePicture() {
    SetEditTexts({"100", "2.5", "-40", "3"});
    fixture_->Trigger("plotAllButton");
    PlotWin()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(PlotWin()));
    test::ViewEdit(2)->setFocus();
    test::ViewEdit(2)->end(false);
    Leave();
    QTest::keyClick(test::ViewEdit(2), Qt::Key_Home);
    QCOMPARE(test::ViewEdit(2)->cursorPosition(), 0);  // not over the picture: the edit's Home
    QCOMPARE(EditTexts(), QStringList({"100", "2.5", "-40", "3"}));

    DrawWatch redraws;
    MoveTo(QPoint(300, 300));
    QTest::keyClick(test::ViewEdit(2), Qt::Key_Home);
    QVERIFY(redraws.Drawn());
    QCOMPARE(EditTexts(), QStringList({"0", "1.0", "0", "1.0"}));
    QCOMPARE(test::Document().View(), TViewParameters{});
    QCOMPARE(GreenIn(QRect(11, 615, 25, 1)), 25);  // the flat line is back at the defaults' place

    SetEditTexts({"1", "2", "3", "4"});
    fixture_->PlotButton("clearPlotButton")->setFocus();
    const DrawWatch from_a_button;
    QTest::keyClick(fixture_->PlotButton("clearPlotButton"), Qt::Key_Home);
    QCOMPARE(EditTexts(), QStringList({"0", "1.0", "0", "1.0"}));
    QVERIFY(from_a_button.Drawn());
    SetEditTexts({"1", "2", "3", "4"});
    const DrawWatch from_the_window;
    QTest::keyClick(PlotWin(), Qt::Key_Home);
    QCOMPARE(EditTexts(), QStringList({"0", "1.0", "0", "1.0"}));
    QVERIFY(from_the_window.Drawn());
  }

  // The picture menu holds the picture's commands with their keys; "工具" at
  // the status line's right end, Shift+right-click and the Menu key over the
  // picture open it, while a plain right-click keeps the file list window's menu.
  void pictureMenu() {
    fixture_->Trigger("plotAllButton");
    QMenu* menu = test::PlotControl<QMenu>("pictureMenu");
    QStringList items;
    for (QAction* action : menu->actions()) {
      items << (action->isSeparator() ? QStringLiteral("-") : action->text() + u'|' + action->shortcut().toString());
    }
    QCOMPARE(items, QStringList({"重绘|F5",
                                 "实时|Shift+F5",
                                 "跟随|",
                                 "复原视图\tHome|",
                                 "适合数据\tA|",
                                 "上一视图\tAlt+Left|",
                                 "能量标定…|",
                                 "荷电校正…|",
                                 "元素谱线…|",
                                 "派生谱…|",
                                 "识别峰\tI|",
                                 "定量…|",
                                 "-",
                                 "对数纵轴\tL|",
                                 "刻度随视图\tT|",
                                 "阶梯\tS|",
                                 "坐标轴标题\tX|",
                                 "残差\tR|",
                                 "图例显示文件名|",
                                 "-",
                                 "全体绘图|",
                                 "部分绘图|",
                                 "存储图像|",
                                 "导出数据…|",
                                 "打印…\tCtrl+P|",
                                 "清除图像|",
                                 "-",
                                 "删除区域|",
                                 "区域列表|",
                                 "峰拟合\tF|",
                                 "-",
                                 "撤销\tCtrl+Z|",
                                 "重做\tCtrl+Shift+Z|",
                                 "-",
                                 "保存会话|",
                                 "打开会话|"}));
    QCOMPARE(test::PlotControl<QPushButton>("toolsButton")->parentWidget(),
             static_cast<QWidget*>(test::PlotControl<QStatusBar>("statusBar")));
    QCOMPARE(test::PlotControl<QPushButton>("toolsButton")->geometry(), QRect(873, 0, 40, 20));
    QCOMPARE(test::PlotControl<QPushButton>("toolsButton")->text(), QStringLiteral("工具"));

    QTest::mouseClick(test::PlotControl<QPushButton>("toolsButton"), Qt::LeftButton);
    QTRY_VERIFY(menu->isVisible());
    QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_VERIFY(!menu->isVisible());

    QWidget* window = PlotWin();
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, Qt::ShiftModifier,
                      Picture()->mapTo(window, QPoint(300, 300)));
    QTRY_VERIFY(menu->isVisible());
    QVERIFY(!ListWindow()->contextMenu->isVisible());
    QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_VERIFY(!menu->isVisible());

    test::RightClick(Picture(), QPoint(300, 300));
    QTRY_VERIFY(ListWindow()->contextMenu->isVisible());
    QVERIFY(!menu->isVisible());
    QTest::keyClick(ListWindow()->contextMenu, Qt::Key_Escape);

    PlotWin()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(PlotWin()));
    test::ViewEdit(1)->setFocus();
    MoveTo(QPoint(320, 310));  // somewhere else than the clicks: a move to the same place is no move
    QTest::keyClick(test::ViewEdit(1), Qt::Key_Menu);
    QTRY_VERIFY(menu->isVisible());
    QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_VERIFY(!menu->isVisible());

    // On X the window system follows the key with a context menu for the
    // control with the focus: over the picture it is the picture menu, not
    // the edit's own (undo, cut, copy...), and it opens once.
    const auto edit_menus = [] {
      int shown = 0;
      for (QWidget* shown_window : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMenu*>(shown_window) != nullptr &&
            shown_window != PlotWin()->findChild<QMenu*>("pictureMenu") && shown_window->isVisible()) {
          ++shown;
        }
      }
      return shown;
    };
    MoveTo(QPoint(330, 320));  // back over the picture: the closed menu's window had the pointer
    QContextMenuEvent by_key(QContextMenuEvent::Keyboard, QPoint(5, 5), test::ViewEdit(1)->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(test::ViewEdit(1), &by_key);
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(edit_menus(), 0);
    QTest::keyClick(test::ViewEdit(1), Qt::Key_Menu);  // the key itself, after its context menu
    QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_VERIFY(!menu->isVisible());
    // Away from the picture the edit keeps its own menu.
    Leave();
    QContextMenuEvent away(QContextMenuEvent::Keyboard, QPoint(5, 5), test::ViewEdit(1)->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(test::ViewEdit(1), &away);
    QTRY_COMPARE(edit_menus(), 1);
    QVERIFY(!menu->isVisible());
    for (QWidget* open_menu : QApplication::topLevelWidgets()) {
      if (qobject_cast<QMenu*>(open_menu) != nullptr && open_menu->isVisible()) open_menu->close();
    }
  }

  // L, T and S with the pointer over the picture, whichever control has the
  // focus, flip the view's switches and draw the picture again with them; the
  // menu shows each checked while on. Away from the picture they do nothing.
  void drawingSwitchesByKey() {
    fixture_->Trigger("plotAllButton");
    PlotWin()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(PlotWin()));
    test::ViewEdit(2)->setFocus();
    Leave();
    QTest::keyClick(test::ViewEdit(2), Qt::Key_L);
    QVERIFY(!test::Document().View().YLog);
    QCOMPARE(EditTexts(), QStringList({"0", "1.0", "0", "1.0"}));

    MoveTo(QPoint(300, 300));
    DrawWatch log_on;
    QTest::keyClick(test::ViewEdit(2), Qt::Key_L);
    QVERIFY(log_on.Drawn());
    QVERIFY(test::Document().View().YLog);
    QVERIFY(test::PlotAction("logYAction")->isChecked());
    QCOMPARE(EditTexts(), QStringList({"0", "1.0", "0", "1.0"}));
    // 1400 counts at 625 − 100 log10(1400) = 310.39; the decade 10 at row 525 on the count axis.
    QCOMPARE(GreenIn(QRect(11, 310, 25, 1)), 25);
    QCOMPARE(GreenIn(QRect(11, 615, 25, 1)), 0);
    const QImage& bitmap = Picture()->Surface().Bitmap();
    QCOMPARE(CountColour(bitmap, colours::kBlack, QRect(0, 525, 6, 1)), 5);

    QTest::keyClick(test::ViewEdit(2), Qt::Key_L);
    QVERIFY(!test::Document().View().YLog);
    QVERIFY(!test::PlotAction("logYAction")->isChecked());
    QCOMPARE(GreenIn(QRect(11, 615, 25, 1)), 25);

    QTest::keyClick(test::ViewEdit(2), Qt::Key_T);
    QVERIFY(test::Document().View().NiceAxes);
    QVERIFY(test::PlotAction("niceAxesAction")->isChecked());
    QCOMPARE(CountColour(Picture()->Surface().Bitmap(), colours::kBlack, QRect(0, 625, 6, 1)), 5);
    test::PlotAction("niceAxesAction")->trigger();  // the menu item does the same
    QVERIFY(!test::Document().View().NiceAxes);
    QCOMPARE(CountColour(Picture()->Surface().Bitmap(), colours::kBlack, QRect(0, 625, 6, 1)), 0);

    // A zoom typed but not drawn yet is drawn with the switch, not written over.
    test::ViewEdit(2)->setText(QStringLiteral("46"));
    const DrawWatch steps_on;
    QTest::keyClick(test::ViewEdit(1), Qt::Key_S);
    QVERIFY(steps_on.Drawn());
    QVERIFY(test::Document().View().Steps);
    QVERIFY(test::PlotAction("stepsAction")->isChecked());
    QCOMPARE(test::Document().View().XZoom.value, 46.0F);
    QCOMPARE(EditTexts(), QStringList({"0", "46", "0", "1.0"}));
    QCOMPARE(GreenIn(QRect(11, 615, 902, 1)), 902);  // the flat line's steps across the picture

    // A typed zoom of more digits than a gesture writes is kept as typed.
    test::ViewEdit(2)->setText(QStringLiteral("46.123456789"));
    QTest::keyClick(test::ViewEdit(1), Qt::Key_S);
    QVERIFY(!test::Document().View().Steps);
    QCOMPARE(EditTexts(), QStringList({"0", "46.123456789", "0", "1.0"}));
    QCOMPARE(test::Document().View().XZoom.value, 46.123456789F);
  }

  // A switch flipped before any picture is drawn holds for the first one.
  void aSwitchBeforeAnyPicture() {
    test::PlotAction("logYAction")->trigger();
    QVERIFY(test::Document().View().YLog);
    fixture_->Trigger("plotAllButton");
    QCOMPARE(GreenIn(QRect(11, 310, 25, 1)), 25);
  }

  // On the log axis the rectangle, the wheel and Home keep the axis: the
  // rectangle between the rows of 10 and 10^4 spans the picture, and Home
  // puts the initial texts back with the axis still logarithmic.
  void gesturesOnTheLogAxis() {
    fixture_->Trigger("plotAllButton");
    test::PlotAction("logYAction")->trigger();
    Drag(QPoint(20, 225), QPoint(400, 525));
    QVERIFY(test::Document().View().YLog);
    const CountScale scale(PlotMapping(test::Document().View(), 913, 645), CountAxis::Log);
    QCOMPARE(scale.Row(10000), 0);
    QVERIFY(scale.Row(10) >= 644);
    // 1400 counts: 3.146 decades, 0.854 below 10^4 at 215 rows a decade.
    const int row = scale.Row(1400);
    QCOMPARE(row, 183);
    QCOMPARE(GreenIn(QRect(0, row, 30, 1)), 30);  // the 300 channels reach column 38
    Turn(120, Qt::ControlModifier, QPoint(300, row));
    QVERIFY(test::Document().View().YLog);
    QCOMPARE(CountScale(PlotMapping(test::Document().View(), 913, 645), CountAxis::Log).Row(1400), row);
    test::PlotAction("resetViewAction")->trigger();
    QCOMPARE(EditTexts(), QStringList({"0", "1.0", "0", "1.0"}));
    QVERIFY(test::Document().View().YLog);
    QCOMPARE(GreenIn(QRect(11, 310, 25, 1)), 25);
  }

  // "图例显示文件名" starts the legend's line with the file's name and draws
  // the picture again; unchecked, the legend is the header line alone again.
  void legendNamesFromThePictureMenu() {
    fixture_->Trigger("plotAllButton");
    QAction* names = test::PlotAction("legendNamesAction");
    QVERIFY(names->isCheckable());
    QVERIFY(!names->isChecked());
    const QRect legend(200, 20, 713, 30);
    QCOMPARE(GreenPixels(fixture_->Picture(), legend), LegendPixels("100 10 -5 4", legend));
    const DrawWatch watch;
    names->trigger();
    QVERIFY(watch.Drawn());
    QVERIFY(names->isChecked());
    QVERIFY(test::Document().View().LegendNames);
    QCOMPARE(GreenPixels(fixture_->Picture(), legend), LegendPixels("a.dat  100 10 -5 4", legend));
    QCOMPARE(GreenIn(QRect(11, 615, 25, 1)), 25);  // the curve as before
    // The edits keep their texts; a plot command keeps the switch.
    QCOMPARE(EditTexts(), QStringList({"0", "1.0", "0", "1.0"}));
    fixture_->Trigger("plotAllButton");
    QCOMPARE(GreenPixels(fixture_->Picture(), legend), LegendPixels("a.dat  100 10 -5 4", legend));
    names->trigger();
    QVERIFY(!names->isChecked());
    QVERIFY(!test::Document().View().LegendNames);
    QCOMPARE(GreenPixels(fixture_->Picture(), legend), LegendPixels("100 10 -5 4", legend));
  }

  // Every row of the switch table has its checkable item in the picture
  // menu, between the view's commands and the plot commands, captioned with
  // its key when it has one; the item and the key over the picture flip the
  // row's field alone and draw the picture again.
  void everySwitchHasItsItemAndKey() {
    fixture_->Trigger("plotAllButton");
    PlotWin()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(PlotWin()));
    test::ViewEdit(1)->setFocus();
    MoveTo(QPoint(300, 300));
    const QList<QAction*> items = test::PlotControl<QMenu>("pictureMenu")->actions();
    const qsizetype first = items.indexOf(test::PlotAction(QLatin1String(kViewSwitches[0].action)));
    QVERIFY(first > 0);
    QVERIFY(items[first - 1]->isSeparator());
    QVERIFY(items[first + qsizetype(kViewSwitches.size())]->isSeparator());
    for (std::size_t i = 0; i < kViewSwitches.size(); ++i) {
      const ViewSwitch& row = kViewSwitches[i];
      QAction* item = test::PlotAction(QLatin1String(row.action));
      QCOMPARE(items[first + qsizetype(i)], item);
      QVERIFY(item->isCheckable());
      const QString caption = QString::fromUtf8(row.caption);
      QCOMPARE(item->text(), row.key != 0 ? caption + u'\t' + QKeySequence(row.key).toString() : caption);
      const TViewParameters before = test::Document().View();
      TViewParameters flipped = before;
      flipped.*row.field = !(before.*row.field);
      DrawWatch by_item;
      item->trigger();
      QVERIFY(by_item.Drawn());
      QCOMPARE(test::Document().View(), flipped);
      QCOMPARE(item->isChecked(), flipped.*row.field);
      if (row.key == 0) continue;
      QCOMPARE(row.scope, KeyScope::OverPicture);
      DrawWatch by_key;
      QTest::keyClick(test::ViewEdit(1), static_cast<Qt::Key>(row.key));
      QVERIFY(by_key.Drawn());
      QCOMPARE(test::Document().View(), before);
      QCOMPARE(item->isChecked(), before.*row.field);
    }
  }

  // The picture menu's items run the same commands as the keys and the buttons.
  void pictureMenuItemsRunTheCommands() {
    SetEditTexts({"100", "2.5", "-40", "3"});
    fixture_->Trigger("plotAllButton");
    const DrawWatch reset;
    test::PlotAction("resetViewAction")->trigger();
    QVERIFY(reset.Drawn());
    QCOMPARE(EditTexts(), QStringList({"0", "1.0", "0", "1.0"}));
    QCOMPARE(GreenIn(QRect(11, 615, 25, 1)), 25);

    QCOMPARE(ListWindow()->PlotCount, 1);
    test::PlotAction("clearPlotAction")->trigger();
    QCOMPARE(ListWindow()->PlotCount, 0);
    QCOMPARE(GreenIn(QRect(0, 0, 913, 645)), 0);
    test::PlotAction("plotAllAction")->trigger();
    QCOMPARE(ListWindow()->PlotCount, 1);
    QCOMPARE(GreenIn(QRect(11, 615, 25, 1)), 25);

    fixture_->fakes.dialogs.save_answers.push_back(fixture_->dir.Path("menu.jpg"));
    test::PlotAction("savePictureAction")->trigger();
    QCOMPARE(fixture_->fakes.dialogs.save_owners, std::vector<QWidget*>{ListWindow()});
    QVERIFY(QFileInfo::exists(fixture_->dir.Path("menu.jpg")));
  }

  // While the pointer moves over the picture, the status line shows the
  // channel and the count there by the picture's own mapping and the file
  // whose curve passes within 3 pixels, with its count at that channel.
  void statusLineFollowsThePointer_data() {
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("status");
    QTest::newRow("on the line") << QPoint(20, 615)
                                 << QStringLiteral("能量：115  电子数：1400  文件：a.dat  计数：1400");
    QTest::newRow("3 above") << QPoint(20, 612) << QStringLiteral("能量：115  电子数：1820  文件：a.dat  计数：1400");
    QTest::newRow("4 above") << QPoint(20, 611) << QStringLiteral("能量：115  电子数：1960");
    QTest::newRow("3 below") << QPoint(20, 618) << QStringLiteral("能量：115  电子数：980  文件：a.dat  计数：1400");
    QTest::newRow("4 below") << QPoint(20, 619) << QStringLiteral("能量：115  电子数：840");
    QTest::newRow("3 right of its end") << QPoint(38, 615) << QStringLiteral("能量：322  电子数：1400  文件：a.dat");
    QTest::newRow("4 right of its end") << QPoint(39, 615) << QStringLiteral("能量：334  电子数：1400");
    QTest::newRow("2 right and 2 below its end")
        << QPoint(37, 617) << QStringLiteral("能量：311  电子数：1120  文件：a.dat");
    QTest::newRow("3 left of its first segment")
        << QPoint(7, 600) << QStringLiteral("能量：-34  电子数：3500  文件：a.dat");
    QTest::newRow("4 left of its first segment") << QPoint(6, 600) << QStringLiteral("能量：-46  电子数：3500");
  }
  void statusLineFollowsThePointer() {
    QFETCH(QPoint, at);
    QFETCH(QString, status);
    PlotWin()->show();
    QVERIFY(QTest::qWaitForWindowExposed(PlotWin()));
    MoveTo(at);
    QCOMPARE(test::PlotControl<QLabel>("statusLine")->text(), QString());  // nothing drawn yet
    fixture_->Trigger("plotAllButton");
    MoveTo(at);
    QCOMPARE(test::PlotControl<QLabel>("statusLine")->text(), status);
    Leave();
    QCOMPARE(test::PlotControl<QLabel>("statusLine")->text(), QString());
  }

  // The status line reads the real zooms, as the curves are drawn; the click
  // readout keeps its whole zooms.
  void statusLineUsesTheRealZooms() {
    SetEditTexts({"0", "2.5", "0", "2.5"});
    fixture_->Trigger("plotAllButton");
    MoveTo(QPoint(12, 600));  // the flat line, now at row 600
    QCOMPARE(test::PlotControl<QLabel>("statusLine")->text(),
             QStringLiteral("能量：10  电子数：1400  文件：a.dat  计数：1400"));
    QTest::mouseClick(Picture(), Qt::LeftButton, Qt::NoModifier, QPoint(12, 600));
    QCOMPARE(Picture()->toolTip(), QStringLiteral("能量：11  电子数：1750"));
  }
};

QKT_QTEST_SUITE(TestPlotGestures);

}  // namespace qkt

#include "plot_gestures_test.moc"
