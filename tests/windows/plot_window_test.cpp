// The plot window: its panel, key filters, buttons, tab order, the readout
// tooltip of its picture, its placement and hiding.
#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QToolTip>

#include "platform/widgets/bit_button.h"
#include "platform/widgets/column_menu.h"
#include "platform/widgets/labeled_edit.h"
#include "platform/widgets/picture_control.h"
#include "tests/support/qtest_main.h"
#include "tests/windows/window_fixture.h"
#include "windows/file_list/file_list_window.h"
#include "windows/plot/plot_window.h"

namespace qkt {

namespace {

LabeledEdit* Edit(int number) { return test::ViewEdit(number); }

// The tooltip the picture shows now, or an empty text when it shows none.
QString ShownTooltip() {
  const QPoint at(300, 300);
  QHelpEvent help(QEvent::ToolTip, at, PlotWin()->picture->mapToGlobal(at));
  QCoreApplication::sendEvent(PlotWin()->picture, &help);
  QCoreApplication::processEvents();
  const QString text = QToolTip::isVisible() ? QToolTip::text() : QString();
  QToolTip::hideText();
  return text;
}

}  // namespace

class TestPlotWindow : public test::WindowTest {
  Q_OBJECT

 private slots:

  void panelEdits_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("left");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    QTest::newRow("xShiftEdit") << 1 << 48 << QStringLiteral("X右移") << "0";
    QTest::newRow("xZoomEdit") << 2 << 146 << QStringLiteral("X放大") << "1.0";
    QTest::newRow("yShiftEdit") << 3 << 245 << QStringLiteral("Y上移") << "0";
    QTest::newRow("yZoomEdit") << 4 << 343 << QStringLiteral("Y放大") << "1.0";
  }
  void panelEdits() {
    QFETCH(int, number);
    QFETCH(int, left);
    QFETCH(QString, label);
    QFETCH(QString, text);
    PlotWin()->show();
    QVERIFY(QTest::qWaitForWindowExposed(PlotWin()));
    LabeledEdit* edit = Edit(number);
    QCOMPARE(edit->parentWidget(), static_cast<QWidget*>(test::PlotControl<QFrame>("panel")));
    QCOMPARE(edit->x(), left);
    QCOMPARE(edit->size(), QSize(57, 21));
    QCOMPARE(edit->text(), text);
    QCOMPARE(edit->EditLabel()->text(), label);
    QCOMPARE(edit->EditLabel()->geometry().right() + 1 + 3, left);
    QCOMPARE(test::PlotControl<QFrame>("panel")->geometry(), QRect(0, 0, PlotWin()->width(), 25));
  }

  void panelButtonsRunTheFileListCommands_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("left");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("clicked");
    QTest::newRow("plotAllButton") << "plotAllButton" << 442 << QStringLiteral("全体绘图") << "plotAllButton";
    QTest::newRow("plotSelectedButton") << "plotSelectedButton" << 540 << QStringLiteral("部分绘图")
                                        << "plotSelectedButton";
    QTest::newRow("savePictureButton") << "savePictureButton" << 639 << QStringLiteral("存储图像")
                                       << "savePictureButton";
    QTest::newRow("clearPlotButton") << "clearPlotButton" << 738 << QStringLiteral("清除图像") << "clearPlotButton";
  }
  void panelButtonsRunTheFileListCommands() {
    QFETCH(QString, name);
    QFETCH(int, left);
    QFETCH(QString, caption);
    QFETCH(QString, clicked);
    auto* button = PlotWin()->findChild<BitButton*>(name);
    QVERIFY(button != nullptr);
    QCOMPARE(button->parentWidget(), static_cast<QWidget*>(test::PlotControl<QFrame>("panel")));
    QCOMPARE(button->geometry(), QRect(left, 1, 75, 22));
    QCOMPARE(button->text(), caption);
    QCOMPARE(button->palette().color(QPalette::ButtonText), QColor(0, 128, 0));
    // The same tooltip as the button it repeats, which says what it does.
    QVERIFY(!button->toolTip().isEmpty());
    QCOMPARE(button->toolTip(), fixture_->ListButton(clicked)->toolTip());
    // The same command runs, not a click of the other window's button. On an
    // empty list plotting asks for files (plot-all resets PlotCount first);
    // saving asks for a name; clearing resets PlotCount.
    QSignalSpy file_list_clicks(fixture_->ListButton(clicked), &QPushButton::clicked);
    ListWindow()->PlotCount = 3;
    fixture_->Trigger("plot." + name);
    QCOMPARE(file_list_clicks.size(), 0);
    const auto& dialogs = fixture_->fakes.dialogs;
    QCOMPARE(dialogs.owners.size(), std::size_t{name.startsWith(QLatin1String("plot")) ? 1U : 0U});
    QCOMPARE(dialogs.save_owners.size(), std::size_t{name == QLatin1String("savePictureButton") ? 1U : 0U});
    for (QWidget* owner : dialogs.owners) QCOMPARE(owner, static_cast<QWidget*>(ListWindow()));
    for (QWidget* owner : dialogs.save_owners) QCOMPARE(owner, static_cast<QWidget*>(ListWindow()));
    const bool resets = name == QLatin1String("plotAllButton") || name == QLatin1String("clearPlotButton");
    QCOMPARE(ListWindow()->PlotCount, resets ? 0 : 3);
  }

  void keyFilters_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("typed");  // "^V" is Ctrl+V, "\b" Backspace, "\r" Return
    QTest::addColumn<QString>("text");   // the edit starts with its initial text, cursor at the end
    QTest::newRow("letter into the shift filter") << 1 << "a"
                                                  << "0";
    QTest::newRow("comma into the zoom filter") << 2 << ","
                                                << "1.0";
    QTest::newRow("point into the shift filter") << 1 << "."
                                                 << "0";
    QTest::newRow("point into the zoom filter") << 2 << "."
                                                << "1.0.";
    QTest::newRow("point into Y zoom") << 4 << "5"
                                       << "1.05";
    QTest::newRow("signs and digits, position unchecked") << 3 << "-5+2"
                                                          << "0-5+2";
    QTest::newRow("Backspace") << 3 << "\b\b"
                               << "";
    QTest::newRow("Return") << 1 << "\r"
                            << "0";
    QTest::newRow("blank") << 1 << " "
                           << "0";
    QTest::newRow("Ctrl+V does not paste") << 1 << "^V"
                                           << "0";
    QTest::newRow("full-width digit") << 1 << QStringLiteral("１") << "0";
  }
  void keyFilters() {
    QFETCH(int, number);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QGuiApplication::clipboard()->setText(QStringLiteral("77"));
    LabeledEdit* edit = Edit(number);
    edit->end(false);
    if (typed == "^V") {
      QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    } else {
      for (QChar character : typed) {
        if (character == u'\b') {
          QTest::keyClick(edit, Qt::Key_Backspace);
        } else if (character == u'\r') {
          QTest::keyClick(edit, Qt::Key_Return);
        } else if (character.unicode() < 0x80) {
          QTest::keyClick(edit, character.toLatin1());
        } else {
          QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(character), Qt::NoModifier);
        }
      }
    }
    QCOMPARE(edit->text(), text);
  }

  void textPastedThroughTheContextMenuIsNotFiltered() {
    QGuiApplication::clipboard()->setText(QStringLiteral("ab,c"));
    LabeledEdit* edit = Edit(1);
    edit->end(false);
    std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
    QAction* paste = nullptr;
    for (QAction* action : menu->actions()) {
      if (action->text().startsWith(QLatin1String("&Paste"))) paste = action;
    }
    QVERIFY(paste != nullptr);
    paste->trigger();
    QCOMPARE(edit->text(), QStringLiteral("0ab,c"));
  }

  void tabOrder() {
    PlotWin()->show();
    PlotWin()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(PlotWin()));
    Edit(1)->setFocus();
    const QStringList expected{"xZoomEdit",         "yShiftEdit",         "yZoomEdit",       "plotAllButton",
                               "savePictureButton", "plotSelectedButton", "clearPlotButton", "xShiftEdit"};
    QStringList visited;
    for (int i = 0; i < expected.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, expected);
  }

  void readout_data() {
    QTest::addColumn<QString>("x_zoom");
    QTest::addColumn<int>("button");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("tooltip");
    QTest::newRow("origin") << "1.0" << int(Qt::LeftButton) << QPoint(10, 625) << QStringLiteral("能量：0  电子数：0");
    QTest::newRow("channel 1000") << "1.0" << int(Qt::LeftButton) << QPoint(97, 615)
                                  << QStringLiteral("能量：1000  电子数：1400");
    QTest::newRow("middle button") << "1.0" << int(Qt::MiddleButton) << QPoint(97, 615)
                                   << QStringLiteral("能量：1000  电子数：1400");
    QTest::newRow("left of the origin, below the baseline")
        << "1.0" << int(Qt::LeftButton) << QPoint(5, 640) << QStringLiteral("能量：-57  电子数：-2100");
    QTest::newRow("zoom 1.7 reads with 1")
        << "1.7" << int(Qt::LeftButton) << QPoint(97, 615) << QStringLiteral("能量：1000  电子数：1400");
    QTest::newRow("zoom 2.5 reads with 2")
        << "2.5" << int(Qt::LeftButton) << QPoint(97, 615) << QStringLiteral("能量：500  电子数：1400");
  }
  void readout() {
    QFETCH(QString, x_zoom);
    QFETCH(int, button);
    QFETCH(QPoint, at);
    QFETCH(QString, tooltip);
    fixture_->Add({fixture_->Spectrum("a.dat")});
    Edit(2)->setText(x_zoom);
    fixture_->Trigger("plotAllButton");
    QCOMPARE(PlotWin()->picture->height(), 645);
    QVERIFY(ShownTooltip().isEmpty());  // no tooltip before the first click
    QTest::mouseClick(PlotWin()->picture, Qt::MouseButton(button), Qt::NoModifier, at);
    QCOMPARE(PlotWin()->picture->toolTip(), tooltip);
    QCOMPARE(ShownTooltip(), tooltip);
  }

  void rightClickUpdatesTheReadoutAndOpensTheMenu() {
    fixture_->Add({fixture_->Spectrum("a.dat")});
    fixture_->Trigger("plotAllButton");
    test::RightClick(PlotWin()->picture, QPoint(97, 615));
    QCOMPARE(PlotWin()->picture->toolTip(), QStringLiteral("能量：1000  电子数：1400"));
    QTRY_VERIFY(ListWindow()->contextMenu->isVisible());
    QTest::keyClick(ListWindow()->contextMenu, Qt::Key_Escape);
  }

  void aFailingReadoutKeepsTheTooltip_data() {
    QTest::addColumn<QString>("x_zoom");
    QTest::addColumn<QString>("y_zoom");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("report");
    QTest::newRow("Y zoom below 1") << "1.0"
                                    << "0.5" << QPoint(97, 615) << "Division by zero.";
    QTest::newRow("X zoom below 1") << "0.5"
                                    << "1.0" << QPoint(97, 615) << "Floating point division by zero.";
    QTest::newRow("X zoom below 1 at the origin column")
        << "0.5"
        << "1.0" << QPoint(10, 615) << "Floating point division by zero.";
  }
  void aFailingReadoutKeepsTheTooltip() {
    QFETCH(QString, x_zoom);
    QFETCH(QString, y_zoom);
    QFETCH(QPoint, at);
    QFETCH(QString, report);
    fixture_->Add({fixture_->Spectrum("a.dat")});
    fixture_->Trigger("plotAllButton");
    QTest::mouseClick(PlotWin()->picture, Qt::LeftButton, Qt::NoModifier, QPoint(97, 615));
    const QString before = PlotWin()->picture->toolTip();
    Edit(2)->setText(x_zoom);
    Edit(4)->setText(y_zoom);
    fixture_->Trigger("plotAllButton");
    QTest::mouseClick(PlotWin()->picture, Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(fixture_->fakes.desktop.messages.size(), std::size_t{1});
    QCOMPARE(fixture_->fakes.desktop.messages.front().text, report);
    QCOMPARE(PlotWin()->picture->toolTip(), before);
  }

  void centredOnTheDesktopWhenFirstShownThenWhereLeft() {
    QVERIFY(!PlotWin()->isVisible());
    fixture_->Add({fixture_->Spectrum("a.dat")});
    fixture_->Trigger("plotAllButton");
    QVERIFY(PlotWin()->isVisible());
    const QRect desktop = PlotWin()->screen()->virtualGeometry();
    const QPoint centred(std::max(0, desktop.left() + (desktop.width() - 921) / 2),
                         std::max(0, desktop.top() + (desktop.height() - 717) / 2));
    QCOMPARE(PlotWin()->pos(), centred);
    PlotWin()->move(40, 30);
    const QImage picture = fixture_->Picture();
    QPointer<PlotWindow> window = PlotWin();
    PlotWin()->close();
    QVERIFY(window != nullptr);
    QVERIFY(!PlotWin()->isVisible());
    fixture_->Trigger("plotSelectedButton");  // nothing selected: stays hidden
    QVERIFY(!PlotWin()->isVisible());
    fixture_->Select({0});
    Edit(1)->setText(QString());
    fixture_->Trigger("addToPlotAction");  // add to plot: shown again where it was left, its picture kept
    QVERIFY(PlotWin()->isVisible());
    QCOMPARE(PlotWin()->pos(), QPoint(40, 30));
    QCOMPARE(test::LegendColourAt(fixture_->Picture(), 0), colours::kGreen);
    QCOMPARE(test::LegendColourAt(fixture_->Picture(), 1), colours::kOlive);
    QCOMPARE(picture.size(), fixture_->Picture().size());
  }

  void pictureFillsTheWindowScaled() {
    fixture_->Add({fixture_->Spectrum("a.dat")});
    fixture_->Trigger("plotAllButton");
    QCOMPARE(PlotWin()->size(), QSize(913, 690));  // with the status line's 20 pixels under the picture
    QCOMPARE(PlotWin()->picture->geometry(), QRect(0, 25, 913, 645));
    QCOMPARE(fixture_->Picture().size(), QSize(913, 645));
    PlotWin()->resize(913 * 2, 690 + 645);
    QCOMPARE(PlotWin()->picture->size(), QSize(913 * 2, 645 * 2));
    QCOMPARE(fixture_->Picture().size(), QSize(913, 645));  // the bitmap keeps its size
    // The baseline at row 625 of the bitmap shows at rows 1250 and 1251, scaled.
    const QImage shown = PlotWin()->picture->grab().toImage();
    QCOMPARE(shown.size(), QSize(913 * 2, 645 * 2));
    QCOMPARE(QColor(shown.pixel(1000, 1250)), QColor(0, 0, 0));
    QCOMPARE(QColor(shown.pixel(1000, 1251)), QColor(0, 0, 0));
    QCOMPARE(QColor(shown.pixel(1000, 1252)), QColor(255, 255, 255));
  }

  // The picture follows the window: a plot after the window was resized
  // draws a new picture at the control's size, shown 1:1. Enlarged, the
  // baseline, the tick labels and the low counts stand at the new bottom;
  // shrunk, a flat curve is a solid run of pixels on screen.
  void aPlotAfterResizingDrawsAtTheNewSize_data() {
    QTest::addColumn<QSize>("window");
    QTest::newRow("enlarged") << QSize(1213, 870);
    QTest::newRow("shrunk") << QSize(900, 400);
    QTest::newRow("the smallest") << QSize(900, 195);
  }
  void aPlotAfterResizingDrawsAtTheNewSize() {
    QFETCH(QSize, window);
    // 10 000 counts of 1400: a flat line 10 pixels above the baseline, across the picture.
    QByteArray flat = "100 10 -5 4\n";
    for (int k = 0; k < 10000; ++k) flat += "1400\n";
    fixture_->Add({fixture_->dir.Write("flat.dat", flat)});
    fixture_->Trigger("plotAllButton");
    QVERIFY(QTest::qWaitForWindowExposed(PlotWin()));
    PlotWin()->resize(window);
    const QSize control = PlotWin()->picture->size();
    QCOMPARE(control, window - QSize(0, 25 + 20));  // the panel above, the status line below
    fixture_->Trigger("plot.plotAllButton");
    const QImage picture = fixture_->Picture();
    QCOMPARE(picture.size(), control);
    QVERIFY(fixture_->fakes.desktop.messages.empty());
    const int w = control.width();
    const int h = control.height();
    // The baseline at row H - 20 from the origin column to the right edge.
    QCOMPARE(test::CountColour(picture, colours::kBlack, QRect(0, h - 20, w, 1)), w - 10);
    // The curve at row H - 30 from channel 0 to channel 9999 (column 879, not painted).
    QCOMPARE(test::CountColour(picture, colours::kGreen, QRect(0, h - 30, w, 1)), 879 - 10);
    // The tick labels under the baseline, "0" at column 10 to "10000" at 879.
    const int labels = h - 18;
    QVERIFY(test::CountColour(picture, colours::kWhite, QRect(10, labels, 10, 15)) < 10 * 15);
    QVERIFY(test::CountColour(picture, colours::kWhite, QRect(879, labels, 21, 15)) < 21 * 15);
    QCOMPARE(test::CountColour(picture, colours::kWhite, QRect(0, labels - 1, 10, 19)), 10 * 19);
    // Shown 1:1, so the screen shows the same solid runs.
    QTRY_COMPARE(PlotWin()->picture->grab().toImage().convertToFormat(QImage::Format_RGB32), picture);
  }

  // The picture is shown scaled to the control between new pictures; a
  // click reads the picture's pixel under the pointer, with the picture's height.
  void readoutThroughTheShownScale_data() {
    QTest::addColumn<QSize>("window");
    QTest::addColumn<bool>("plotted_again");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("tooltip");
    const QString channel_1000 = QStringLiteral("能量：1000  电子数：1400");
    // Window heights hold the panel (25) and the status line (20) besides the picture.
    QTest::newRow("twice as large, not plotted since")
        << QSize(1826, 1335) << false << QPoint(195, 1231) << channel_1000;
    QTest::newRow("twice as large, channel 5050")
        << QSize(1826, 1335) << false << QPoint(898, 1231) << QStringLiteral("能量：5048  电子数：1400");
    QTest::newRow("twice as large and plotted again") << QSize(1826, 1335) << true << QPoint(97, 1260) << channel_1000;
    QTest::newRow("shrunk, not plotted since") << QSize(900, 420) << false << QPoint(96, 358) << channel_1000;
    QTest::newRow("shrunk and plotted again") << QSize(900, 420) << true << QPoint(97, 345) << channel_1000;
  }
  void readoutThroughTheShownScale() {
    QFETCH(QSize, window);
    QFETCH(bool, plotted_again);
    QFETCH(QPoint, at);
    QFETCH(QString, tooltip);
    fixture_->Add({fixture_->Spectrum("a.dat")});
    fixture_->Trigger("plotAllButton");
    PlotWin()->resize(window);
    if (plotted_again) fixture_->Trigger("plotAllButton");
    QTest::mouseClick(PlotWin()->picture, Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(PlotWin()->picture->toolTip(), tooltip);
  }

  // The window cannot be made so small that its panel is cut off or that the
  // picture has 100 rows or fewer (where the legend slot divides by zero).
  void theWindowKeepsItsPanelWhole() {
    QCOMPARE(PlotWin()->minimumSize(), QSize(900, 195));  // the status line's 20 rows included
    PlotWin()->show();
    QVERIFY(QTest::qWaitForWindowExposed(PlotWin()));
    PlotWin()->resize(300, 100);
    QCOMPARE(PlotWin()->size(), QSize(900, 195));
    QCOMPARE(test::PlotControl<QFrame>("panel")->geometry(), QRect(0, 0, 900, 25));
    for (const QWidget* child : test::PlotControl<QFrame>("panel")->findChildren<QWidget*>()) {
      QVERIFY2(test::PlotControl<QFrame>("panel")->rect().contains(child->geometry()), qPrintable(child->objectName()));
    }
    QVERIFY(test::PlotControl<QPushButton>("clearPlotButton")->geometry().right() + 75 <
            900);  // room for one more button
    QCOMPARE(PlotWin()->picture->geometry(), QRect(0, 25, 900, 150));
  }
};

QKT_QTEST_SUITE(TestPlotWindow);

}  // namespace qkt

#include "plot_window_test.moc"
