// The geometry view reached from the file list window: which file it shows,
// the window and its caption, and each view a new picture at the picture
// control's present size.
#include <QAction>
#include <QTreeWidget>

#include "platform/colour.h"
#include "platform/widgets/picture_control.h"
#include "tests/support/qtest_main.h"
#include "tests/windows/window_fixture.h"
#include "windows/file_list/file_list_window.h"
#include "windows/geometry/geometry_window.h"

namespace qkt {

using test::CountColour;

namespace {

QImage GeometryPicture() { return GeometryView()->picture->Surface().Bitmap(); }

Colour At(const QImage& picture, int x, int y) {
  const QRgb p = picture.pixel(x, y);
  return {static_cast<std::uint8_t>(qRed(p)), static_cast<std::uint8_t>(qGreen(p)),
          static_cast<std::uint8_t>(qBlue(p))};
}

// The smallest rectangle holding every pixel of the disc drawn on the first
// view: blue inside, outlined in black, the only black in the picture.
QRect DiscBounds(const QImage& picture) {
  QRect bounds;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const Colour c = At(picture, x, y);
      if (c == colours::kBlue || c == colours::kBlack) bounds |= QRect(x, y, 1, 1);
    }
  }
  return bounds;
}

// Counts the paint events a widget receives.
class PaintCounter final : public QObject {
 public:
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++count;
    return false;
  }
};

}  // namespace

class TestGeometryViewWindow : public test::WindowTest {
  Q_OBJECT

 private slots:
  void init() {
    WindowTest::init();
    a_ = fixture_->Spectrum("a.dat");  // header 100 10 -5 4
    b_ = fixture_->dir.Write("b.dat", "7 -20 8 2\n5\n");
    fixture_->Add({b_, a_});
  }

  void showsTheFirstSelectedFile_data() {
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QList<int>>("selected");  // rows, in the order selected
    QTest::newRow("查图") << "viewGeometryButton" << QList<int>{0};
    QTest::newRow("menu 查图") << "viewGeometryAction" << QList<int>{0};
    QTest::newRow("several selected: the first in list order") << "viewGeometryButton" << QList<int>{1, 0};
  }
  void showsTheFirstSelectedFile() {
    QFETCH(QString, trigger);
    QFETCH(QList<int>, selected);
    fixture_->Select(selected);
    fixture_->Trigger(trigger);
    QVERIFY(GeometryView()->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(GeometryView()));
    QCOMPARE(GeometryView()->windowTitle(), QStringLiteral("图形相互关系：") + a_);
    QCOMPARE(GeometryView()->picture->size(), QSize(391, 307));
    const QImage picture = GeometryPicture();
    QCOMPARE(picture.size(), QSize(391, 307));
    // 100 10 -5 4: the box (225, 108) to (265, 148), right and bottom edges outside.
    QCOMPARE(DiscBounds(picture), QRect(225, 108, 40, 40));
    QCOMPARE(At(picture, 245, 108), colours::kBlack);  // the outline, top middle
    // The axes at row 153 and column 195, across the whole picture.
    QCOMPARE(CountColour(picture, colours::kGreen, QRect(0, 153, 391, 1)), 391);
    QCOMPARE(CountColour(picture, colours::kGreen, QRect(195, 0, 1, 307)), 307);
    QCOMPARE(At(picture, 10, 152), colours::kWhite);
    QCOMPARE(At(picture, 10, 154), colours::kCream);
    QVERIFY(CountColour(picture, colours::kRed, QRect(20, 20, 80, 45)) > 0);  // the values
    QVERIFY(fixture_->fakes.desktop.messages.empty());
  }

  void nothingSelectedLeavesTheWindowHidden() {
    fixture_->Select({});
    fixture_->Trigger("viewGeometryButton");
    QVERIFY(!GeometryView()->isVisible());
    QVERIFY(!GeometryView()->picture->Surface().HasBitmap());
  }

  void outlineBlackOnTheFirstViewGreenOnLaterOnes() {
    fixture_->Select({0});
    fixture_->Trigger("viewGeometryButton");
    QCOMPARE(At(GeometryPicture(), 245, 108), colours::kBlack);
    GeometryView()->close();
    fixture_->Trigger("viewGeometryAction");
    QVERIFY(GeometryView()->isVisible());
    QCOMPARE(At(GeometryPicture(), 245, 108), colours::kGreen);
    QCOMPARE(At(GeometryPicture(), 245, 128), colours::kBlue);
  }

  void theShownPictureFollowsEachView() {
    fixture_->Select({0});
    fixture_->Trigger("viewGeometryButton");
    QVERIFY(QTest::qWaitForWindowExposed(GeometryView()));
    PaintCounter paints(GeometryView()->picture);
    fixture_->Select({1});  // b.dat: -20 8 2, the box (85, 183) to (105, 203)
    fixture_->Trigger("viewGeometryButton");
    QTRY_VERIFY(paints.count > 0);
    QCOMPARE(GeometryView()->windowTitle(), QStringLiteral("图形相互关系：") + b_);
    const QImage shown = GeometryView()->picture->grab().toImage();
    QCOMPARE(At(shown, 95, 193), colours::kBlue);
    QCOMPARE(At(shown, 245, 128), colours::kWhite);  // the earlier disc is gone
  }

  // Each view is a new picture at the window's present size, drawn 1:1 and
  // shown without scaling; between views the picture stays, shown scaled.
  void aViewAfterResizingIsANewPictureAtTheNewSize_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("smaller") << QSize(300, 200);
    QTest::newRow("larger") << QSize(600, 450);
  }
  void aViewAfterResizingIsANewPictureAtTheNewSize() {
    QFETCH(QSize, size);
    fixture_->Select({0});
    fixture_->Trigger("viewGeometryButton");
    QVERIFY(QTest::qWaitForWindowExposed(GeometryView()));
    GeometryView()->resize(size);
    QCOMPARE(GeometryView()->picture->size(), size);
    QCOMPARE(GeometryPicture().size(), QSize(391, 307));  // kept until the next view
    fixture_->Trigger("viewGeometryButton");
    const QImage picture = GeometryPicture();
    QCOMPARE(picture.size(), size);
    // Axes through the middle of the new picture, across all of it; the lower half cream.
    const int wh = size.width() / 2;
    const int hh = size.height() / 2;
    QCOMPARE(CountColour(picture, colours::kGreen, QRect(0, hh, size.width(), 1)), size.width());
    QCOMPARE(CountColour(picture, colours::kGreen, QRect(wh, 0, 1, size.height())), size.height());
    QCOMPARE(At(picture, size.width() - 1, size.height() - 1), colours::kCream);
    QCOMPARE(At(picture, size.width() - 1, hh - 1), colours::kWhite);
    // The disc of 100 10 -5 4 around (wh + 50, hh - 25), radius 20, outlined in green now.
    QCOMPARE(At(picture, wh + 50, hh - 25), colours::kBlue);
    QCOMPARE(At(picture, wh + 50, hh - 45), colours::kGreen);
    QCOMPARE(CountColour(picture, colours::kBlack, picture.rect()), 0);
    // Shown 1:1: the control shows exactly the picture.
    QTRY_COMPARE(GeometryView()->picture->grab().toImage().convertToFormat(QImage::Format_RGB32), picture);
  }

 private:
  QString a_;
  QString b_;
};

QKT_QTEST_SUITE(TestGeometryViewWindow);

}  // namespace qkt

#include "geometry_view_window_test.moc"
