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
#include "plot/commands/plot_commands.h"
#include "plot/render/drawing_context.h"
#include "tests/support/qtest_main.h"
#include "tests/windows/window_fixture.h"
#include "windows/file_list/file_list_window.h"
#include "windows/geometry/geometry_window.h"
#include "windows/plot/plot_window.h"

namespace qkt {

namespace {

// Sends a drag over the file list window and drops it; true when the drag was accepted.
bool Drop(const QList<QUrl>& urls) {
  QMimeData data;
  data.setUrls(urls);
  const QPoint at(100, 100);
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(ListWindow(), &enter);
  if (!enter.isAccepted()) return false;
  QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(ListWindow(), &drop);
  return drop.isAccepted();
}

}  // namespace

class TestFileListWindow : public test::WindowTest {
  Q_OBJECT

 private slots:

  void toolBarButtons_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QColor>("colour");  // invalid: the window text colour
    QTest::addColumn<QString>("key");    // which its tooltip names, if it has one
    const QColor green(0, 128, 0);
    const QColor fuchsia(255, 0, 255);
    QTest::newRow("addFilesButton") << "addFilesButton" << QStringLiteral("添加") << QColor() << QString();
    QTest::newRow("deleteFilesButton") << "deleteFilesButton" << QStringLiteral("删除") << QColor()
                                       << QStringLiteral("Delete");
    QTest::newRow("clearListButton") << "clearListButton" << QStringLiteral("清空") << QColor() << QString();
    QTest::newRow("plotAllButton") << "plotAllButton" << QStringLiteral("全绘") << green << QStringLiteral("Enter");
    QTest::newRow("plotSelectedButton") << "plotSelectedButton" << QStringLiteral("分绘") << green << QString();
    QTest::newRow("addToPlotButton") << "addToPlotButton" << QStringLiteral("加绘") << green << QStringLiteral("双击");
    QTest::newRow("clearPlotButton") << "clearPlotButton" << QStringLiteral("清图") << fuchsia << QString();
    QTest::newRow("savePictureButton") << "savePictureButton" << QStringLiteral("存图") << green << QString();
    QTest::newRow("viewGeometryButton") << "viewGeometryButton" << QStringLiteral("查图") << green << QString();
    QTest::newRow("viewDataButton") << "viewDataButton" << QStringLiteral("查数") << green << QString();
  }
  void toolBarButtons() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QColor, colour);
    QFETCH(QString, key);
    const auto buttons = ListWindow()->toolBar->findChildren<BitButton*>();
    QCOMPARE(buttons.size(), 10);
    const auto* button = ListWindow()->toolBar->findChild<BitButton*>(name);
    QVERIFY(button != nullptr);
    QCOMPARE(button->text(), caption);
    QCOMPARE(button->size(), QSize(40, 22));
    QCOMPARE(button->x(), 40 * int(buttons.indexOf(button)));
    const QColor expected = colour.isValid() ? colour : QApplication::palette().color(QPalette::ButtonText);
    QCOMPARE(button->palette().color(QPalette::ButtonText), expected);
    // A tooltip says what it does, with its key.
    QVERIFY(!button->toolTip().isEmpty());
    QVERIFY2(button->toolTip().contains(key), qPrintable(button->toolTip()));
    QCOMPARE(ListWindow()->toolBar->geometry(), QRect(0, 0, ListWindow()->width(), 26));
  }

  void popupMenuItems_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("column");
    QTest::newRow("viewGeometryAction") << "viewGeometryAction" << QStringLiteral("查图") << 0;
    QTest::newRow("viewDataAction") << "viewDataAction" << QStringLiteral("查数") << 0;
    QTest::newRow("plotSelectedAction") << "plotSelectedAction" << QStringLiteral("分绘") << 0;
    QTest::newRow("clearPlotAction") << "clearPlotAction" << QStringLiteral("清图") << 0;
    QTest::newRow("addFilesAction") << "addFilesAction" << QStringLiteral("添加") << 1;
    QTest::newRow("deleteFilesAction") << "deleteFilesAction" << QStringLiteral("删除") << 1;
    QTest::newRow("clearListAction") << "clearListAction" << QStringLiteral("清空") << 1;
    QTest::newRow("savePictureAction") << "savePictureAction" << QStringLiteral("存图") << 1;
    QTest::newRow("plotAllAction") << "plotAllAction" << QStringLiteral("全绘") << 2;
    QTest::newRow("addToPlotAction") << "addToPlotAction" << QStringLiteral("加绘") << 2;
    QTest::newRow("exitAction") << "exitAction" << QStringLiteral("退出") << 2;
  }
  void popupMenuItems() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(int, column);
    static const QStringList order{"viewGeometryAction", "viewDataAction",    "plotSelectedAction", "clearPlotAction",
                                   "addFilesAction",     "deleteFilesAction", "clearListAction",    "savePictureAction",
                                   "plotAllAction",      "addToPlotAction",   "exitAction"};
    const std::vector<QAction*> items = ListWindow()->contextMenu->Items();
    QCOMPARE(items.size(), std::size_t{11});
    QAction* item = fixture_->MenuItem(name);
    QCOMPARE(items[std::size_t(order.indexOf(name))], item);
    QCOMPARE(item->text(), caption);  // no accelerator letters
    QCOMPARE(ListWindow()->contextMenu->ColumnOf(item), column);
  }

  void listSettings() {
    QTreeWidget* list = ListWindow()->fileList;
    QCOMPARE(list->columnCount(), 1);
    QCOMPARE(list->headerItem()->text(0), QStringLiteral("文件名"));
    QCOMPARE(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(list->editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(!list->header()->sectionsClickable());
    QVERIFY(list->header()->stretchLastSection());
    QCOMPARE(list->font().pixelSize(), 13);
    // Shown, with its header, by the time the window set is made: before the first frame.
    QVERIFY(list->isVisible());
    QVERIFY(!list->isHeaderHidden());
    QCOMPARE(ListWindow()->focusWidget(), list);
    QCOMPARE(list->toolTip(), QStringLiteral("双击直接添加绘图"));
    QCOMPARE(list->geometry(), QRect(0, 26, ListWindow()->width(), ListWindow()->height() - 26));
    // Dropped files go to the window, which alone takes them.
    QVERIFY(ListWindow()->acceptDrops());
    QVERIFY(!list->acceptDrops());
    QVERIFY(!list->viewport()->acceptDrops());
    QVERIFY(!ListWindow()->toolBar->acceptDrops());
  }

  void addByDialog_data() {
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QList<QStringList>>("answers");  // an empty answer cancels the dialog
    QTest::addColumn<QStringList>("listed");
    using Answers = QList<QStringList>;
    QTest::newRow("b then a lists a first")
        << "addFilesButton" << Answers{{"b.dat"}, {"a.dat"}} << QStringList{"a.dat", "b.dat"};
    QTest::newRow("B then a lists a first")
        << "addFilesAction" << Answers{{"B.dat"}, {"a.dat"}} << QStringList{"a.dat", "B.dat"};
    QTest::newRow("case separates equal names")
        << "addFilesButton" << Answers{{"B.dat", "b.dat"}} << QStringList{"b.dat", "B.dat"};
    QTest::newRow("several at once, missing and other extensions")
        << "addFilesAction" << Answers{{"zz.dat", "c.txt", "a.dat"}} << QStringList{"a.dat", "c.txt", "zz.dat"};
    QTest::newRow("the same path twice") << "addFilesButton" << Answers{{"a.dat"}, {"a.dat"}}
                                         << QStringList{"a.dat", "a.dat"};
    QTest::newRow("cancelled") << "plot.addFilesAction" << Answers{{}} << QStringList{};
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
    QVERIFY(requests.front().remembered_folder.isEmpty());  // it starts where it always did
    QCOMPARE(fixture_->fakes.dialogs.owners.front(), static_cast<QWidget*>(ListWindow()));
  }

  void deleteSelected_data() {
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QStringList>("left");
    QTest::newRow("button, three of five")
        << "deleteFilesButton" << QList<int>{0, 2, 3} << QStringList{"b.dat", "e.dat"};
    QTest::newRow("menu") << "deleteFilesAction" << QList<int>{4} << QStringList{"a.dat", "b.dat", "c.dat", "d.dat"};
    QTest::newRow("Delete key") << "Delete" << QList<int>{1, 2} << QStringList{"a.dat", "d.dat", "e.dat"};
    QTest::newRow("Delete with Shift") << "Shift+Delete" << QList<int>{0}
                                       << QStringList{"b.dat", "c.dat", "d.dat", "e.dat"};
    QTest::newRow("Delete with Ctrl+Alt") << "Ctrl+Alt+Delete" << QList<int>{0, 1, 2, 3, 4} << QStringList{};
    QTest::newRow("nothing selected") << "deleteFilesButton" << QList<int>{}
                                      << QStringList{"a.dat", "b.dat", "c.dat", "d.dat", "e.dat"};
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
    QTest::newRow("button") << "clearListButton";
    QTest::newRow("menu") << "clearListAction";
    QTest::newRow("menu over the picture") << "plot.clearListAction";
  }
  void clearList() {
    QFETCH(QString, trigger);
    fixture_->Add({fixture_->dir.Path("a.dat"), fixture_->dir.Path("b.dat")});
    ListWindow()->PlotCount = 2;
    test::Drawing().AddToPlotPending = true;
    fixture_->Trigger(trigger);
    QCOMPARE(fixture_->Listed(), QStringList{});
    // Editing the list leaves the picture's state alone.
    QCOMPARE(ListWindow()->PlotCount, 2);
    QVERIFY(test::Drawing().AddToPlotPending);
  }

  void drop_data() {
    QTest::addColumn<QStringList>("names");  // in the scratch folder; "http:" ones are remote
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("only .dat and .DAT") << QStringList{"x.dat", "y.DAT", "z.Dat", "w.txt"}
                                        << QStringList{"x.dat", "y.DAT"};
    QTest::newRow("extension from the last point")
        << QStringList{"a.dat.txt", "b.txt.dat", "c"} << QStringList{"b.txt.dat"};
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
    QCoreApplication::sendEvent(ListWindow(), &enter);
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
    QVERIFY(!PlotWin()->isVisible());
    fixture_->Add({fixture_->Spectrum("a.dat"), fixture_->Spectrum("b.dat", 2800)});
    fixture_->Trigger(key);
    QVERIFY(PlotWin()->isVisible());
    QCOMPARE(ListWindow()->PlotCount, 2);
  }

  void otherKeysOnlyNavigate() {
    fixture_->Add({fixture_->Spectrum("a.dat"), fixture_->Spectrum("b.dat")});
    ListWindow()->fileList->setCurrentItem(fixture_->Item(0));
    fixture_->Trigger("Down");
    QCOMPARE(ListWindow()->fileList->currentItem(), fixture_->Item(1));
    fixture_->Trigger("Space");
    fixture_->Trigger("A");
    QCOMPARE(fixture_->Listed(), (QStringList{"a.dat", "b.dat"}));
    QVERIFY(!PlotWin()->isVisible());
    QCOMPARE(fixture_->fakes.dialogs.requests.size(), std::size_t{1});  // the Add above
  }

  void doubleClickAddsTheClickedItemToThePlot() {
    fixture_->Add({fixture_->Spectrum("a.dat"), fixture_->Spectrum("b.dat"), fixture_->Spectrum("c.dat")});
    QTreeWidget* list = ListWindow()->fileList;
    test::DoubleClick(list->viewport(), list->visualItemRect(fixture_->Item(1)).center());
    QVERIFY(PlotWin()->isVisible());
    QCOMPARE(ListWindow()->PlotCount, 1);
    QCOMPARE(test::LegendColourAt(fixture_->Picture(), 0), colours::kGreen);
    QVERIFY(!test::Drawing().AddToPlotPending);
    // Items cannot be edited in place.
    QVERIFY(list->findChild<QLineEdit*>() == nullptr || !list->findChild<QLineEdit*>()->isVisible());
  }

  void doubleClickOnEmptySpacePlotsNothing() {
    fixture_->Add({fixture_->Spectrum("a.dat")});
    QTreeWidget* list = ListWindow()->fileList;
    fixture_->Select({0});
    test::DoubleClick(list->viewport(), QPoint(50, list->viewport()->height() - 5));
    QVERIFY(!PlotWin()->isVisible());
    QVERIFY(test::Drawing().AddToPlotPending);  // waits for the next plot-selected that has a selection
  }

  void headerClickKeepsTheOrder() {
    fixture_->Add({fixture_->dir.Path("b.dat"), fixture_->dir.Path("a.dat")});
    QHeaderView* header = ListWindow()->fileList->header();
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
    ListWindow()->resize(requested);
    QCOMPARE(ListWindow()->width(), 402);  // 410 with the frame
    QCOMPARE(ListWindow()->height(), requested.height());
    QCOMPARE(ListWindow()->fileList->height(), requested.height() - 26);
  }

  void viewDataOpensSelectedExistingFilesInListOrder_data() {
    QTest::addColumn<QString>("trigger");
    QTest::newRow("button") << "viewDataButton";
    QTest::newRow("menu") << "viewDataAction";
    QTest::newRow("menu over the picture") << "plot.viewDataAction";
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
    QWidget* viewport = ListWindow()->fileList->viewport();
    for (const QPoint& at :
         {ListWindow()->fileList->visualItemRect(fixture_->Item(0)).center(), QPoint(20, viewport->height() - 10)}) {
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
    if (over == "list") widget = ListWindow()->fileList->viewport();
    if (over == "header") widget = ListWindow()->fileList->header()->viewport();
    if (over == "toolbar") widget = ListWindow()->toolBar;
    if (over == "button") widget = fixture_->ListButton("plotAllButton");
    if (over == "picture") {
      PlotWin()->show();
      QVERIFY(QTest::qWaitForWindowExposed(PlotWin()));
      widget = PlotWin()->picture;
    }
    const QPoint at = over == "toolbar" ? QPoint(ListWindow()->toolBar->width() - 1, 12) : QPoint(5, 5);
    test::RightClick(widget, at);
    QTRY_VERIFY(ListWindow()->contextMenu->isVisible());
    // At the pointer, moved only as far as needed to stay on the screen (the offscreen
    // platform draws a two-pixel frame around the menu).
    const QPoint click = widget->mapToGlobal(at);
    const QRect menu = ListWindow()->contextMenu->frameGeometry();
    const QRect screen = ListWindow()->screen()->availableGeometry();
    QVERIFY(screen.contains(menu));
    QVERIFY2(qAbs(menu.top() - click.y()) <= 2, qPrintable(QString::number(menu.top())));
    QVERIFY(qAbs(menu.left() - std::min(click.x(), screen.right() + 1 - menu.width())) <= 2);
    QTest::keyClick(ListWindow()->contextMenu, Qt::Key_Escape);
  }

  void listHasTheFocusWhenTheWindowBecomesActive() {
    ListWindow()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(ListWindow()));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(ListWindow()->fileList));
  }

  void errorsReachTheExceptionReport() {
    fixture_->Add({fixture_->Spectrum("a.dat")});
    test::PlotControl<LabeledEdit>("xShiftEdit")->setText(QStringLiteral("abc"));
    fixture_->Trigger("Return");
    QCOMPARE(fixture_->fakes.desktop.messages.size(), std::size_t{1});
    const MessageRequest& report = fixture_->fakes.desktop.messages.front();
    QCOMPARE(report.text, QStringLiteral("'abc' is not a valid integer value."));
    QCOMPARE(report.caption, QStringLiteral("QKT数据绘图"));
    QVERIFY(report.icon == MessageIcon::Error);
    QVERIFY(report.buttons == MessageButtons::Ok);
    // The window goes on: the next command works.
    test::PlotControl<LabeledEdit>("xShiftEdit")->setText(QStringLiteral("0"));
    fixture_->Trigger("Return");
    QVERIFY(PlotWin()->isVisible());
  }

  // Viewing the geometry needs a selected existing file; saving needs the plot window on show.
  void viewAndSaveNeedTheirInput_data() {
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("selected");  // a name in the list, or none
    QTest::newRow("查图, nothing selected") << "viewGeometryButton"
                                            << "";
    QTest::newRow("menu 查图, a missing file selected") << "viewGeometryAction"
                                                        << "missing.dat";
    QTest::newRow("存图, plot window hidden") << "savePictureButton"
                                              << "a.dat";
    QTest::newRow("menu 存图, plot window hidden") << "savePictureAction"
                                                   << "";
  }
  void viewAndSaveNeedTheirInput() {
    QFETCH(QString, trigger);
    QFETCH(QString, selected);
    fixture_->Add({fixture_->Spectrum("a.dat"), fixture_->Missing("missing.dat")});
    fixture_->Select({});
    if (!selected.isEmpty()) fixture_->Select({int(fixture_->Listed().indexOf(selected))});
    fixture_->Trigger(trigger);
    QVERIFY(!PlotWin()->isVisible());
    QVERIFY(!GeometryView()->isVisible());
    QCOMPARE(fixture_->fakes.dialogs.requests.size(), std::size_t{1});  // the Add above
    QVERIFY(fixture_->fakes.desktop.messages.empty());
    QVERIFY(fixture_->fakes.desktop.opened.isEmpty());
  }

  void exitEndsTheProgram_data() {
    QTest::addColumn<QString>("trigger");
    QTest::newRow("menu over the list") << "exitAction";
    QTest::newRow("menu over the picture") << "plot.exitAction";
    QTest::newRow("window closed") << "close";
  }
  void exitEndsTheProgram() {
    QFETCH(QString, trigger);
    fixture_->Add({fixture_->Spectrum("a.dat")});
    fixture_->Trigger("plotAllButton");  // the plot window shows too: the program ends all the same
    QVERIFY(PlotWin()->isVisible());
    // Both timers die with this test, so neither can fire in a later one.
    QTimer exit;
    exit.setSingleShot(true);
    QObject::connect(&exit, &QTimer::timeout, [this, trigger] {
      if (trigger == "close") {
        ListWindow()->close();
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
    QVERIFY(!ListWindow()->isVisible());
  }
};

QKT_QTEST_SUITE(TestFileListWindow);

}  // namespace qkt

#include "file_list_window_test.moc"
