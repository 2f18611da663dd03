// The file list window: its controls, filling and editing the list by
// dialog, drops and keys, its context menu, View data and Exit.
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>

#include "platform/widgets/bit_button.h"
#include "platform/widgets/column_menu.h"
#include "platform/widgets/labeled_edit.h"
#include "platform/widgets/picture_control.h"
#include "plot/plot_commands.h"
#include "tests/support/qtest_main.h"
#include "window_fixture.h"
#include "windows/filelist/unit1.h"
#include "windows/geometry/unit3.h"
#include "windows/plot/unit2.h"

namespace qkt {

using test::WindowFixture;

namespace {

// Sends a drag over the file list window and drops it; true when the drag was accepted.
bool Drop(const QList<QUrl>& urls) {
  QMimeData data;
  data.setUrls(urls);
  const QPoint at(100, 100);
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(Form1, &enter);
  if (!enter.isAccepted()) return false;
  QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(Form1, &drop);
  return drop.isAccepted();
}

}  // namespace

class TestFileListWindow : public QObject {
  Q_OBJECT

 private slots:
  void init() { fixture_ = std::make_unique<WindowFixture>(); }
  void cleanup() { fixture_.reset(); }

  void toolBarButtons_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QColor>("colour");  // invalid: the window text colour
    const QColor green(0, 128, 0);
    const QColor fuchsia(255, 0, 255);
    QTest::newRow("bbnAdd") << "bbnAdd" << QStringLiteral("添加") << QColor();
    QTest::newRow("bbnDel") << "bbnDel" << QStringLiteral("删除") << QColor();
    QTest::newRow("bbnClr") << "bbnClr" << QStringLiteral("清空") << QColor();
    QTest::newRow("bbnAll") << "bbnAll" << QStringLiteral("全绘") << green;
    QTest::newRow("bbnPar") << "bbnPar" << QStringLiteral("分绘") << green;
    QTest::newRow("bbnadr") << "bbnadr" << QStringLiteral("加绘") << green;
    QTest::newRow("bbnClp") << "bbnClp" << QStringLiteral("清图") << fuchsia;
    QTest::newRow("bbnSp") << "bbnSp" << QStringLiteral("存图") << green;
    QTest::newRow("bbnV") << "bbnV" << QStringLiteral("查图") << green;
    QTest::newRow("bbnD") << "bbnD" << QStringLiteral("查数") << green;
  }
  void toolBarButtons() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QColor, colour);
    const auto buttons = Form1->ToolBar1->findChildren<BitButton*>();
    QCOMPARE(buttons.size(), 10);
    const auto* button = Form1->ToolBar1->findChild<BitButton*>(name);
    QVERIFY(button != nullptr);
    QCOMPARE(button->text(), caption);
    QCOMPARE(button->size(), QSize(40, 22));
    QCOMPARE(button->x(), 40 * int(buttons.indexOf(button)));
    const QColor expected = colour.isValid() ? colour : QApplication::palette().color(QPalette::ButtonText);
    QCOMPARE(button->palette().color(QPalette::ButtonText), expected);
    QCOMPARE(Form1->ToolBar1->geometry(), QRect(0, 0, Form1->width(), 26));
  }

  void popupMenuItems_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("column");
    QTest::newRow("N9") << "N9" << QStringLiteral("查图") << 0;
    QTest::newRow("N8") << "N8" << QStringLiteral("查数") << 0;
    QTest::newRow("N5") << "N5" << QStringLiteral("分绘") << 0;
    QTest::newRow("N11") << "N11" << QStringLiteral("清图") << 0;
    QTest::newRow("N1") << "N1" << QStringLiteral("添加") << 1;
    QTest::newRow("N2") << "N2" << QStringLiteral("删除") << 1;
    QTest::newRow("N3") << "N3" << QStringLiteral("清空") << 1;
    QTest::newRow("N6") << "N6" << QStringLiteral("存图") << 1;
    QTest::newRow("N4") << "N4" << QStringLiteral("全绘") << 2;
    QTest::newRow("N10") << "N10" << QStringLiteral("加绘") << 2;
    QTest::newRow("N7") << "N7" << QStringLiteral("退出") << 2;
  }
  void popupMenuItems() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(int, column);
    static const QStringList order{"N9", "N8", "N5", "N11", "N1", "N2", "N3", "N6", "N4", "N10", "N7"};
    const std::vector<QAction*> items = Form1->PopupMenu1->Items();
    QCOMPARE(items.size(), std::size_t{11});
    QAction* item = fixture_->MenuItem(name);
    QCOMPARE(items[std::size_t(order.indexOf(name))], item);
    QCOMPARE(item->text(), caption);  // no accelerator letters
    QCOMPARE(Form1->PopupMenu1->ColumnOf(item), column);
  }

  void listSettings() {
    QTreeWidget* list = Form1->ListView1;
    QCOMPARE(list->columnCount(), 1);
    QCOMPARE(list->headerItem()->text(0), QStringLiteral("文件名"));
    QCOMPARE(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(list->editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(!list->header()->sectionsClickable());
    QVERIFY(list->header()->stretchLastSection());
    QCOMPARE(list->font().pixelSize(), 13);
    QCOMPARE(list->toolTip(), QStringLiteral("双击直接添加绘图"));
    QCOMPARE(list->geometry(), QRect(0, 26, Form1->width(), Form1->height() - 26));
    // Dropped files go to the window, which alone takes them.
    QVERIFY(Form1->acceptDrops());
    QVERIFY(!list->acceptDrops());
    QVERIFY(!list->viewport()->acceptDrops());
    QVERIFY(!Form1->ToolBar1->acceptDrops());
  }

  void addByDialog_data() {
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QList<QStringList>>("answers");  // an empty answer cancels the dialog
    QTest::addColumn<QStringList>("listed");
    using Answers = QList<QStringList>;
    QTest::newRow("b then a lists a first") << "bbnAdd" << Answers{{"b.dat"}, {"a.dat"}} << QStringList{"a.dat", "b.dat"};
    QTest::newRow("B then a lists a first") << "N1" << Answers{{"B.dat"}, {"a.dat"}} << QStringList{"a.dat", "B.dat"};
    QTest::newRow("case separates equal names") << "bbnAdd" << Answers{{"B.dat", "b.dat"}}
                                                 << QStringList{"b.dat", "B.dat"};
    QTest::newRow("several at once, missing and other extensions")
        << "N1" << Answers{{"zz.dat", "c.txt", "a.dat"}} << QStringList{"a.dat", "c.txt", "zz.dat"};
    QTest::newRow("the same path twice") << "bbnAdd" << Answers{{"a.dat"}, {"a.dat"}} << QStringList{"a.dat", "a.dat"};
    QTest::newRow("cancelled") << "Form2.N1" << Answers{{}} << QStringList{};
  }
  void addByDialog() {
    QFETCH(QString, trigger);
    QFETCH(QList<QStringList>, answers);
    QFETCH(QStringList, listed);
    for (const QStringList& answer : answers) {
      QStringList paths;
      for (const QString& name : answer) paths << fixture_->dir.Path(name);
      if (answer.isEmpty()) {
        fixture_->fakes.dialogs.answers.push_back(std::nullopt);
      } else {
        fixture_->fakes.dialogs.answers.push_back(paths);
      }
      fixture_->Trigger(trigger);
    }
    QCOMPARE(fixture_->Listed(), listed);
    const auto& requests = fixture_->fakes.dialogs.requests;
    QCOMPARE(requests.size(), std::size_t(answers.size()));
    QCOMPARE(requests.front().filter, QStringLiteral("(*.dat)|*.dat"));
    QVERIFY(requests.front().multiple_selection);
    QVERIFY(!requests.front().must_exist);
    QCOMPARE(fixture_->fakes.dialogs.owners.front(), static_cast<QWidget*>(Form1));
  }

  void deleteSelected_data() {
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QStringList>("left");
    QTest::newRow("button, three of five") << "bbnDel" << QList<int>{0, 2, 3} << QStringList{"b.dat", "e.dat"};
    QTest::newRow("menu") << "N2" << QList<int>{4} << QStringList{"a.dat", "b.dat", "c.dat", "d.dat"};
    QTest::newRow("Delete key") << "Delete" << QList<int>{1, 2} << QStringList{"a.dat", "d.dat", "e.dat"};
    QTest::newRow("Delete with Shift") << "Shift+Delete" << QList<int>{0} << QStringList{"b.dat", "c.dat", "d.dat", "e.dat"};
    QTest::newRow("Delete with Ctrl+Alt") << "Ctrl+Alt+Delete" << QList<int>{0, 1, 2, 3, 4} << QStringList{};
    QTest::newRow("nothing selected") << "bbnDel" << QList<int>{} << QStringList{"a.dat", "b.dat", "c.dat", "d.dat", "e.dat"};
  }
  void deleteSelected() {
    QFETCH(QString, trigger);
    QFETCH(QList<int>, selected);
    QFETCH(QStringList, left);
    for (const char* name : {"e.dat", "d.dat", "c.dat", "b.dat", "a.dat"}) fixture_->Add({fixture_->dir.Path(name)});
    fixture_->Select(selected);
    fixture_->Trigger(trigger);
    QCOMPARE(fixture_->Listed(), left);
  }

  void clearList_data() {
    QTest::addColumn<QString>("trigger");
    QTest::newRow("button") << "bbnClr";
    QTest::newRow("menu") << "N3";
    QTest::newRow("menu over the picture") << "Form2.N3";
  }
  void clearList() {
    QFETCH(QString, trigger);
    fixture_->Add({fixture_->dir.Path("a.dat"), fixture_->dir.Path("b.dat")});
    Form1->PlotCount = 2;
    AddToPlotPending = true;
    fixture_->Trigger(trigger);
    QCOMPARE(fixture_->Listed(), QStringList{});
    // Editing the list leaves the picture's state alone.
    QCOMPARE(Form1->PlotCount, 2);
    QVERIFY(AddToPlotPending);
  }

  void drop_data() {
    QTest::addColumn<QStringList>("names");  // in the scratch folder; "http:" ones are remote
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("only .dat and .DAT")
        << QStringList{"x.dat", "y.DAT", "z.Dat", "w.txt"} << QStringList{"x.dat", "y.DAT"};
    QTest::newRow("extension from the last point") << QStringList{"a.dat.txt", "b.txt.dat", "c"} << QStringList{"b.txt.dat"};
    QTest::newRow("a folder named .dat") << QStringList{"folder.dat/"} << QStringList{"folder.dat"};
    QTest::newRow("a file in a folder named .dat") << QStringList{"folder.dat/readme"} << QStringList{};
    QTest::newRow("a hidden file named .dat") << QStringList{".dat"} << QStringList{".dat"};
    QTest::newRow("already listed is listed again") << QStringList{"a.dat", "a.dat"} << QStringList{"a.dat", "a.dat"};
    QTest::newRow("remote files ignored") << QStringList{"http://example.org/r.dat", "l.dat"} << QStringList{"l.dat"};
    const QString deep = QString(120, u'd') + u'/' + QString(120, u'e') + u'/' + QString(40, u'f') + ".dat";
    QTest::newRow("a long path listed whole") << QStringList{deep} << QStringList{deep};
  }
  void drop() {
    QFETCH(QStringList, names);
    QFETCH(QStringList, listed);
    QList<QUrl> urls;
    for (const QString& name : names) {
      urls << (name.startsWith(QLatin1String("http:")) ? QUrl(name) : QUrl::fromLocalFile(fixture_->dir.Path(name)));
    }
    QVERIFY(Drop(urls));
    QCOMPARE(fixture_->Listed(), listed);
  }

  void dragsWithoutLocalFilesAreRefused() {
    QVERIFY(!Drop({QUrl(QStringLiteral("http://example.org/a.dat"))}));
    QMimeData text;
    text.setText(QStringLiteral("/tmp/a.dat"));
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Form1, &enter);
    QVERIFY(!enter.isAccepted());
    QCOMPARE(fixture_->Listed(), QStringList{});
  }

  void enterPlotsAll_data() {
    QTest::addColumn<QString>("key");
    QTest::newRow("Return") << "Return";
    QTest::newRow("keypad Enter") << "Enter";
    QTest::newRow("Shift+Return") << "Shift+Return";
    QTest::newRow("Ctrl+Alt+Enter") << "Ctrl+Alt+Enter";
  }
  void enterPlotsAll() {
    QFETCH(QString, key);
    fixture_->Trigger(key);  // with an empty list: the open-file dialog
    QCOMPARE(fixture_->fakes.dialogs.requests.size(), std::size_t{1});
    QVERIFY(!Form2->isVisible());
    fixture_->Add({fixture_->Spectrum("a.dat"), fixture_->Spectrum("b.dat", 2800)});
    fixture_->Trigger(key);
    QVERIFY(Form2->isVisible());
    QCOMPARE(Form1->PlotCount, 2);
  }

  void otherKeysOnlyNavigate() {
    fixture_->Add({fixture_->Spectrum("a.dat"), fixture_->Spectrum("b.dat")});
    Form1->ListView1->setCurrentItem(fixture_->Item(0));
    fixture_->Trigger("Down");
    QCOMPARE(Form1->ListView1->currentItem(), fixture_->Item(1));
    fixture_->Trigger("Space");
    fixture_->Trigger("A");
    QCOMPARE(fixture_->Listed(), (QStringList{"a.dat", "b.dat"}));
    QVERIFY(!Form2->isVisible());
    QCOMPARE(fixture_->fakes.dialogs.requests.size(), std::size_t{1});  // the Add above
  }

  void doubleClickAddsTheClickedItemToThePlot() {
    fixture_->Add({fixture_->Spectrum("a.dat"), fixture_->Spectrum("b.dat"), fixture_->Spectrum("c.dat")});
    QTreeWidget* list = Form1->ListView1;
    test::DoubleClick(list->viewport(), list->visualItemRect(fixture_->Item(1)).center());
    QVERIFY(Form2->isVisible());
    QCOMPARE(Form1->PlotCount, 1);
    QCOMPARE(test::LegendColourAt(fixture_->Picture(), 0), colours::kGreen);
    QVERIFY(!AddToPlotPending);
    // Items cannot be edited in place.
    QVERIFY(list->findChild<QLineEdit*>() == nullptr || !list->findChild<QLineEdit*>()->isVisible());
  }

  void doubleClickOnEmptySpacePlotsNothing() {
    fixture_->Add({fixture_->Spectrum("a.dat")});
    QTreeWidget* list = Form1->ListView1;
    fixture_->Select({0});
    test::DoubleClick(list->viewport(), QPoint(50, list->viewport()->height() - 5));
    QVERIFY(!Form2->isVisible());
    QVERIFY(AddToPlotPending);  // waits for the next plot-selected that has a selection
  }

  void headerClickKeepsTheOrder() {
    fixture_->Add({fixture_->dir.Path("b.dat"), fixture_->dir.Path("a.dat")});
    QHeaderView* header = Form1->ListView1->header();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, header->height() / 2));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, header->height() / 2));
    QCOMPARE(fixture_->Listed(), (QStringList{"a.dat", "b.dat"}));
  }

  void widthStaysFixed_data() {
    QTest::addColumn<QSize>("requested");
    QTest::newRow("wider") << QSize(800, 300);
    QTest::newRow("narrower") << QSize(150, 120);
    QTest::newRow("taller only") << QSize(402, 500);
  }
  void widthStaysFixed() {
    QFETCH(QSize, requested);
    Form1->resize(requested);
    QCOMPARE(Form1->width(), 402);  // 410 with the frame
    QCOMPARE(Form1->height(), requested.height());
    QCOMPARE(Form1->ListView1->height(), requested.height() - 26);
  }

  void viewDataOpensSelectedExistingFilesInListOrder_data() {
    QTest::addColumn<QString>("trigger");
    QTest::newRow("button") << "bbnD";
    QTest::newRow("menu") << "N8";
    QTest::newRow("menu over the picture") << "Form2.N8";
  }
  void viewDataOpensSelectedExistingFilesInListOrder() {
    QFETCH(QString, trigger);
    const QString a = fixture_->Spectrum("a.dat");
    const QString c = fixture_->Spectrum("c.dat");
    fixture_->Add({c, fixture_->Missing("b.dat"), fixture_->Spectrum("d.dat"), a});
    fixture_->Trigger(trigger);  // nothing selected
    QVERIFY(fixture_->fakes.desktop.opened.isEmpty());
    fixture_->Select({0, 1, 2});
    fixture_->Trigger(trigger);
    QCOMPARE(fixture_->fakes.desktop.opened, (QStringList{a, c}));
  }

  void listTooltip() {
    fixture_->Add({fixture_->dir.Path("a.dat")});
    QWidget* viewport = Form1->ListView1->viewport();
    for (const QPoint& at : {Form1->ListView1->visualItemRect(fixture_->Item(0)).center(),
                             QPoint(20, viewport->height() - 10)}) {
      QHelpEvent help(QEvent::ToolTip, at, viewport->mapToGlobal(at));
      QCoreApplication::sendEvent(viewport, &help);
      QTRY_VERIFY(QToolTip::isVisible());
      QCOMPARE(QToolTip::text(), QStringLiteral("双击直接添加绘图"));
      QToolTip::hideText();
    }
  }

  void contextMenuOpensOver_data() {
    QTest::addColumn<QString>("over");
    QTest::newRow("list") << "list";
    QTest::newRow("list header") << "header";
    QTest::newRow("tool bar") << "toolbar";
    QTest::newRow("tool bar button") << "button";
    QTest::newRow("plot window's picture") << "picture";
  }
  void contextMenuOpensOver() {
    QFETCH(QString, over);
    QWidget* widget = nullptr;
    if (over == "list") widget = Form1->ListView1->viewport();
    if (over == "header") widget = Form1->ListView1->header()->viewport();
    if (over == "toolbar") widget = Form1->ToolBar1;
    if (over == "button") widget = fixture_->Form1Button("bbnAll");
    if (over == "picture") {
      Form2->show();
      QVERIFY(QTest::qWaitForWindowExposed(Form2));
      widget = Form2->Image1;
    }
    const QPoint at = over == "toolbar" ? QPoint(Form1->ToolBar1->width() - 1, 12) : QPoint(5, 5);
    test::RightClick(widget, at);
    QTRY_VERIFY(Form1->PopupMenu1->isVisible());
    // At the pointer, moved only as far as needed to stay on the screen (the offscreen
    // platform draws a two-pixel frame around the menu).
    const QPoint click = widget->mapToGlobal(at);
    const QRect menu = Form1->PopupMenu1->frameGeometry();
    const QRect screen = Form1->screen()->availableGeometry();
    QVERIFY(screen.contains(menu));
    QVERIFY2(qAbs(menu.top() - click.y()) <= 2, qPrintable(QString::number(menu.top())));
    QVERIFY(qAbs(menu.left() - std::min(click.x(), screen.right() + 1 - menu.width())) <= 2);
    QTest::keyClick(Form1->PopupMenu1, Qt::Key_Escape);
  }

  void listHasTheFocusWhenTheWindowBecomesActive() {
    Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Form1->ListView1));
  }

  void errorsReachTheExceptionReport() {
    fixture_->Add({fixture_->Spectrum("a.dat")});
    Form2->LabeledEdit1->setText(QStringLiteral("abc"));
    fixture_->Trigger("Return");
    QCOMPARE(fixture_->fakes.desktop.messages.size(), std::size_t{1});
    const MessageRequest& report = fixture_->fakes.desktop.messages.front();
    QCOMPARE(report.text, QStringLiteral("'abc' is not a valid integer value."));
    QCOMPARE(report.caption, QStringLiteral("QKT数据绘图"));
    QVERIFY(report.icon == MessageIcon::Error);
    QVERIFY(report.buttons == MessageButtons::Ok);
    // The window goes on: the next command works.
    Form2->LabeledEdit1->setText(QStringLiteral("0"));
    fixture_->Trigger("Return");
    QVERIFY(Form2->isVisible());
  }

  // Viewing the geometry needs a selected existing file; saving needs the plot window on show.
  void viewAndSaveNeedTheirInput_data() {
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("selected");  // a name in the list, or none
    QTest::newRow("查图, nothing selected") << "bbnV" << "";
    QTest::newRow("menu 查图, a missing file selected") << "N9" << "missing.dat";
    QTest::newRow("存图, plot window hidden") << "bbnSp" << "a.dat";
    QTest::newRow("menu 存图, plot window hidden") << "N6" << "";
  }
  void viewAndSaveNeedTheirInput() {
    QFETCH(QString, trigger);
    QFETCH(QString, selected);
    fixture_->Add({fixture_->Spectrum("a.dat"), fixture_->Missing("missing.dat")});
    fixture_->Select({});
    if (!selected.isEmpty()) fixture_->Select({int(fixture_->Listed().indexOf(selected))});
    fixture_->Trigger(trigger);
    QVERIFY(!Form2->isVisible());
    QVERIFY(!Form3->isVisible());
    QCOMPARE(fixture_->fakes.dialogs.requests.size(), std::size_t{1});  // the Add above
    QVERIFY(fixture_->fakes.desktop.messages.empty());
    QVERIFY(fixture_->fakes.desktop.opened.isEmpty());
  }

  void exitEndsTheProgram_data() {
    QTest::addColumn<QString>("trigger");
    QTest::newRow("menu over the list") << "N7";
    QTest::newRow("menu over the picture") << "Form2.N7";
    QTest::newRow("window closed") << "close";
  }
  void exitEndsTheProgram() {
    QFETCH(QString, trigger);
    fixture_->Add({fixture_->Spectrum("a.dat")});
    fixture_->Trigger("bbnAll");  // the plot window shows too: the program ends all the same
    QVERIFY(Form2->isVisible());
    // Both timers die with this test, so neither can fire in a later one.
    QTimer exit;
    exit.setSingleShot(true);
    QObject::connect(&exit, &QTimer::timeout, [this, trigger] {
      if (trigger == "close") {
        Form1->close();
      } else {
        fixture_->Trigger(trigger);
      }
    });
    bool timed_out = false;
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [&timed_out] {
      timed_out = true;
      QCoreApplication::quit();
    });
    exit.start(0);
    safety.start(10000);
    QApplication::exec();
    QVERIFY(!timed_out);
    QVERIFY(!Form1->isVisible());
  }

 private:
  std::unique_ptr<WindowFixture> fixture_;
};

QKT_QTEST_SUITE(TestFileListWindow);

}  // namespace qkt

#include "file_list_window_test.moc"
