// The column menu: its columns, and acting like a menu with pointer and keys.
#include <QAction>
#include <QFontInfo>
#include <QScreen>
#include <QSignalSpy>
#include <memory>
#include <vector>

#include "platform/widgets/column_menu.h"
#include "tests/support/qtest_main.h"

namespace qkt {

// A menu of eleven items in three columns, 4 + 4 + 3, named after their order.
class MenuFixture {
 public:
  // Passing true for items 4 and 8 starts a new column there, which gives the columns 0 to 3, 4 to
  // 7 and 8 to 10. The actions belong to owner_; the vector only keeps pointers to them, by index.
  MenuFixture() {
    for (int i = 0; i < 11; ++i) {
      auto* action = new QAction(QStringLiteral("item %1").arg(i), &owner_);
      action->setObjectName(QString::number(i));
      menu_.AddItem(action, i == 4 || i == 8);
      actions_.push_back(action);
    }
  }
  ColumnMenu& Menu() { return menu_; }
  QAction* Action(int i) { return actions_[static_cast<std::size_t>(i)]; }
  void Open() {
    menu_.Popup(QPoint(100, 100));
    QVERIFY(QTest::qWaitForWindowExposed(&menu_));
  }

 private:
  // Declared before menu_ so that it is destroyed after it: the menu is gone before the actions it
  // shows are deleted.
  QObject owner_;
  ColumnMenu menu_;
  std::vector<QAction*> actions_;
};

class TestColumnMenu : public QObject {
  Q_OBJECT

 private slots:
  void itemsStandInColumns() {
    MenuFixture fixture;
    ColumnMenu& menu = fixture.Menu();
    const int columns[] = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2};
    for (int i = 0; i < 11; ++i) QCOMPARE(menu.ColumnOf(fixture.Action(i)), columns[i]);
    for (int i = 1; i < 11; ++i) {
      const QRect previous = menu.ItemRect(fixture.Action(i - 1));
      const QRect current = menu.ItemRect(fixture.Action(i));
      QVERIFY(!current.isEmpty());
      if (columns[i] == columns[i - 1]) {
        QCOMPARE(current.left(), previous.left());
        // QRect::bottom() is the last row inside the rectangle, so one more is the first row below
        // it: items in a column touch without gap or overlap.
        QCOMPARE(current.top(), previous.bottom() + 1);
      } else {
        // A new column starts at the top, right of the previous one with a gap for its bar.
        QCOMPARE(current.top(), menu.ItemRect(fixture.Action(0)).top());
        // right() + 1 would be a column placed directly beside the previous one; being strictly
        // greater leaves at least one pixel between them.
        QVERIFY(current.left() > previous.right() + 1);
      }
    }
    // Item 10 stands in the last column, so this shows that the menu's width takes in all three
    // columns.
    QVERIFY(menu.rect().contains(menu.ItemRect(fixture.Action(10))));
  }

  void clickingAnItemClosesTheMenuThenTriggersIt() {
    MenuFixture fixture;
    fixture.Open();
    // Starts as true so that the check below also fails if the handler never runs. It turns false
    // only when the menu is already hidden while the signal is being emitted.
    bool visible_when_triggered = true;
    QObject::connect(fixture.Action(5), &QAction::triggered, &fixture.Menu(),
                     [&] { visible_when_triggered = fixture.Menu().isVisible(); });
    QSignalSpy triggered(fixture.Action(5), &QAction::triggered);
    QTest::mouseClick(&fixture.Menu(), Qt::LeftButton, Qt::NoModifier,
                      fixture.Menu().ItemRect(fixture.Action(5)).center());
    QCOMPARE(triggered.size(), 1);
    QVERIFY(!visible_when_triggered);
    QVERIFY(!fixture.Menu().isVisible());
  }

  void hoveringHighlights() {
    MenuFixture fixture;
    fixture.Open();
    QTest::mouseMove(&fixture.Menu(), fixture.Menu().ItemRect(fixture.Action(9)).center());
    QTRY_COMPARE(fixture.Menu().ActiveItem(), fixture.Action(9));
  }

  // The release of the right-click that opened the menu chooses nothing.
  void aReleaseWithoutAPressChoosesNothing() {
    MenuFixture fixture;
    fixture.Open();
    QSignalSpy triggered(fixture.Action(0), &QAction::triggered);
    QTest::mouseRelease(&fixture.Menu(), Qt::RightButton, Qt::NoModifier,
                        fixture.Menu().ItemRect(fixture.Action(0)).center());
    QCOMPARE(triggered.size(), 0);
    QVERIFY(fixture.Menu().isVisible());
  }

  void aClickOutsideClosesWithoutChoosing() {
    MenuFixture fixture;
    QWidget beside;
    beside.setGeometry(600, 600, 100, 100);
    beside.show();
    QVERIFY(QTest::qWaitForWindowExposed(&beside));
    fixture.Open();
    QSignalSpy triggered(fixture.Action(0), &QAction::triggered);
    // The point is in the menu's own coordinates, so it lies above and to the left of the menu,
    // and far from the other window at 600, 600.
    QTest::mouseClick(&fixture.Menu(), Qt::LeftButton, Qt::NoModifier, QPoint(-50, -50));
    QTRY_VERIFY(!fixture.Menu().isVisible());
    QCOMPARE(triggered.size(), 0);
  }

  // Each row lists keys pressed on a freshly opened menu, where nothing has been chosen yet, and
  // the index of the item that must be highlighted afterwards.
  void keys_data() {
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("active");
    using Keys = QList<int>;
    QTest::newRow("Down takes the first") << Keys{Qt::Key_Down} << 0;
    QTest::newRow("Up takes the last") << Keys{Qt::Key_Up} << 10;
    // The first Down takes item 0 and the next four go through 1, 2 and 3 to 4, the top of the
    // second column.
    QTest::newRow("Down runs into the next column")
        << Keys{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down} << 4;
    QTest::newRow("Down wraps") << Keys{Qt::Key_End, Qt::Key_Down} << 0;
    // Two Downs reach item 1, the second row of the first column; the second row of the next
    // column is 4 + 1 = 5.
    QTest::newRow("Right keeps the row") << Keys{Qt::Key_Down, Qt::Key_Down, Qt::Key_Right} << 5;
    // From item 0 the four Ups go to 10, 9, 8 and 7. Item 7 is in the fourth row, which the last
    // column does not have, so Right takes that column's last item, 10.
    QTest::newRow("Right to a shorter column")
        << Keys{Qt::Key_Home, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Right} << 10;
    // Item 10 is in the third row of the last column, and the third row of the first column is
    // item 2.
    QTest::newRow("Right wraps to the first column") << Keys{Qt::Key_End, Qt::Key_Right} << 2;
    QTest::newRow("Left wraps to the last column") << Keys{Qt::Key_Home, Qt::Key_Left} << 8;
    QTest::newRow("Home and End") << Keys{Qt::Key_End, Qt::Key_Home} << 0;
  }
  void keys() {
    QFETCH(QList<int>, keys);
    QFETCH(int, active);
    MenuFixture fixture;
    fixture.Open();
    for (int key : keys) QTest::keyClick(&fixture.Menu(), static_cast<Qt::Key>(key));
    QCOMPARE(fixture.Menu().ActiveItem(), fixture.Action(active));
  }

  void enterTriggersTheHighlightedItem_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
  }
  void enterTriggersTheHighlightedItem() {
    QFETCH(int, key);
    MenuFixture fixture;
    fixture.Open();
    QSignalSpy triggered(fixture.Action(1), &QAction::triggered);
    QTest::keyClick(&fixture.Menu(), Qt::Key_Down);
    QTest::keyClick(&fixture.Menu(), Qt::Key_Down);
    QTest::keyClick(&fixture.Menu(), static_cast<Qt::Key>(key));
    QCOMPARE(triggered.size(), 1);
    QVERIFY(!fixture.Menu().isVisible());
  }

  void escapeCloses() {
    MenuFixture fixture;
    fixture.Open();
    QTest::keyClick(&fixture.Menu(), Qt::Key_Down);
    QTest::keyClick(&fixture.Menu(), Qt::Key_Escape);
    QVERIFY(!fixture.Menu().isVisible());
  }

  // The items are laid out when first needed, and again after the font changes.
  void layoutFollowsTheFont() {
    MenuFixture fixture;
    ColumnMenu& menu = fixture.Menu();
    // The menu has not been opened here, so asking for a rectangle must itself bring about the
    // layout.
    const QRect small = menu.ItemRect(fixture.Action(10));
    QCOMPARE(menu.size(), menu.sizeHint());
    QFont large = menu.font();
    // QFontInfo gives the pixel size really in use; QFont::pixelSize() is -1 for a font whose size
    // was set in points.
    large.setPixelSize(3 * QFontInfo(large).pixelSize());
    menu.setFont(large);
    const QRect grown = menu.ItemRect(fixture.Action(10));
    QVERIFY(grown.width() > small.width());
    QVERIFY(grown.height() > small.height());
    QCOMPARE(menu.size(), menu.sizeHint());
    QVERIFY(menu.rect().contains(grown));
  }

  void staysOnTheScreen() {
    MenuFixture fixture;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Opened at the bottom right corner, the menu would run off the screen both ways unless it is
    // moved.
    fixture.Menu().Popup(screen.bottomRight());
    QVERIFY(QTest::qWaitForWindowExposed(&fixture.Menu()));
    QVERIFY(screen.contains(fixture.Menu().frameGeometry()));
    // The eight pixels are a tolerance. Without this check a menu moved all the way to the top of
    // the screen would pass too.
    QVERIFY(fixture.Menu().frameGeometry().bottom() >= screen.bottom() - 8);  // moved just as far as needed
  }
};

QKT_QTEST_SUITE(TestColumnMenu);

}  // namespace qkt

#include "column_menu_test.moc"
