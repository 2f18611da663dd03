// The geometry view reached from the file list window: which file it shows,
// the window and its caption, and the picture drawn within the picture
// control's present size.
#include <QAction>
#include <QTreeWidget>

#include "platform/colour.h"
#include "platform/widgets/picture_control.h"
#include "tests/support/qtest_main.h"
#include "window_fixture.h"
#include "windows/filelist/unit1.h"
#include "windows/geometry/unit3.h"

namespace qkt {

using test::CountColour;
using test::WindowFixture;

namespace {

QImage GeometryPicture() { return Form3->Image1->Surface().Bitmap(); }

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

class TestGeometryViewWindow : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    fixture_ = std::make_unique<WindowFixture>();
    a_ = fixture_->Spectrum("a.dat");  // header 100 10 -5 4
    b_ = fixture_->dir.Write("b.dat", "7 -20 8 2\n5\n");
    fixture_->Add({b_, a_});
  }
  void cleanup() { fixture_.reset(); }

  void showsTheFirstSelectedFile_data() {
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QList<int>>("selected");  // rows, in the order selected
    QTest::newRow("查图") << "bbnV" << QList<int>{0};
    QTest::newRow("menu 查图") << "N9" << QList<int>{0};
    QTest::newRow("several selected: the first in list order") << "bbnV" << QList<int>{1, 0};
  }
  void showsTheFirstSelectedFile() {
    QFETCH(QString, trigger);
    QFETCH(QList<int>, selected);
    fixture_->Select(selected);
    fixture_->Trigger(trigger);
    QVERIFY(Form3->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(Form3));
    QCOMPARE(Form3->windowTitle(), QStringLiteral("图形相互关系：") + a_);
    QCOMPARE(Form3->Image1->size(), QSize(391, 307));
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
    fixture_->Trigger("bbnV");
    QVERIFY(!Form3->isVisible());
    QVERIFY(!Form3->Image1->Surface().HasBitmap());
  }

  void outlineBlackOnTheFirstViewGreenOnLaterOnes() {
    fixture_->Select({0});
    fixture_->Trigger("bbnV");
    QCOMPARE(At(GeometryPicture(), 245, 108), colours::kBlack);
    Form3->close();
    fixture_->Trigger("N9");
    QVERIFY(Form3->isVisible());
    QCOMPARE(At(GeometryPicture(), 245, 108), colours::kGreen);
    QCOMPARE(At(GeometryPicture(), 245, 128), colours::kBlue);
  }

  void theShownPictureFollowsEachView() {
    fixture_->Select({0});
    fixture_->Trigger("bbnV");
    QVERIFY(QTest::qWaitForWindowExposed(Form3));
    PaintCounter paints(Form3->Image1);
    fixture_->Select({1});  // b.dat: -20 8 2, the box (85, 183) to (105, 203)
    fixture_->Trigger("bbnV");
    QTRY_VERIFY(paints.count > 0);
    QCOMPARE(Form3->windowTitle(), QStringLiteral("图形相互关系：") + b_);
    const QImage shown = Form3->Image1->grab().toImage();
    QCOMPARE(At(shown, 95, 193), colours::kBlue);
    QCOMPARE(At(shown, 245, 128), colours::kWhite);  // the earlier disc is gone
  }

  void aViewAfterShrinkingKeepsTheRestOfTheEarlierDrawing() {
    fixture_->Select({0});
    fixture_->Trigger("bbnV");
    QVERIFY(QTest::qWaitForWindowExposed(Form3));
    Form3->resize(300, 200);
    QCOMPARE(Form3->Image1->size(), QSize(300, 200));
    fixture_->Trigger("bbnV");
    const QImage picture = GeometryPicture();
    QCOMPARE(picture.size(), QSize(391, 307));
    // The new view within 300 x 200: axes at row 100 and column 150, lower half from row 100.
    QCOMPARE(CountColour(picture, colours::kGreen, QRect(0, 100, 300, 1)), 300);
    QCOMPARE(At(picture, 150, 20), colours::kGreen);
    QCOMPARE(At(picture, 10, 150), colours::kCream);
    // Outside it the earlier drawing stays: its axis, its white upper and cream lower half.
    QCOMPARE(CountColour(picture, colours::kGreen, QRect(300, 153, 91, 1)), 91);
    QCOMPARE(At(picture, 350, 100), colours::kWhite);
    QCOMPARE(At(picture, 350, 250), colours::kCream);
    QCOMPARE(At(picture, 195, 250), colours::kGreen);  // the earlier vertical axis below row 200
  }

 private:
  std::unique_ptr<WindowFixture> fixture_;
  QString a_;
  QString b_;
};

QKT_QTEST_SUITE(TestGeometryViewWindow);

}  // namespace qkt

#include "geometry_view_window_test.moc"
