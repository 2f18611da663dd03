// Start-up's window set: the three windows, their settings, and which show.
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

#include "app/window_set.h"
#include "platform/widgets/bit_button.h"
#include "platform/widgets/form.h"
#include "platform/widgets/picture_control.h"
#include "tests/support/desktop_fakes.h"
#include "tests/support/qtest_main.h"
#include "windows/file_list/file_list_window.h"
#include "windows/geometry/geometry_window.h"
#include "windows/plot/plot_window.h"

namespace qkt {

class TestWindowSet : public QObject {
  Q_OBJECT

 private slots:
  void init() { windows_ = std::make_unique<WindowSet>(fakes_.desktop, fakes_.dialogs, fakes_.printing); }
  void cleanup() { windows_.reset(); }

  void windows_data() {
    QTest::addColumn<int>("form");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QPoint>("position");  // the outer top-left; none for the plot window (centred when shown)
    QTest::addColumn<QSize>("client");     // the outer size less a 4-pixel frame and a 23-pixel caption
    QTest::addColumn<bool>("on_top");
    QTest::addColumn<bool>("visible");
    QTest::newRow("file list window") << 1 << QStringLiteral("QKT数据绘图") << QPoint(576, 227) << QSize(402, 196)
                                      << true << true;
    QTest::newRow("plot window") << 2 << QStringLiteral("QKT数据作图") << QPoint() << QSize(913, 690) << false << false;
    QTest::newRow("geometry view") << 3 << QStringLiteral("图形相互关系") << QPoint(283, 165) << QSize(391, 307) << true
                                   << false;
  }
  void windows() {
    QFETCH(int, form);
    QFETCH(QString, caption);
    QFETCH(QPoint, position);
    QFETCH(QSize, client);
    QFETCH(bool, on_top);
    QFETCH(bool, visible);
    Form* window = form == 1   ? static_cast<Form*>(ListWindow())
                   : form == 2 ? static_cast<Form*>(PlotWin())
                               : GeometryView();
    QVERIFY(window != nullptr);
    QCOMPARE(window->windowTitle(), caption);
    if (!position.isNull()) QCOMPARE(window->pos(), position);
    QCOMPARE(window->size(), client);
    QCOMPARE(window->isVisible(), visible);
    const Qt::WindowFlags flags = window->windowFlags();
    QCOMPARE(flags.testFlag(Qt::WindowStaysOnTopHint), on_top);
    QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(window->palette().color(window->backgroundRole()), QApplication::palette().color(QPalette::Button));
    QCOMPARE(window->font().pixelSize(), 11);
  }

  void geometryViewPictureFillsIt() {
    QCOMPARE(GeometryView()->picture->geometry(), QRect(0, 0, 391, 307));
    GeometryView()->show();
    QVERIFY(QTest::qWaitForWindowExposed(GeometryView()));
    GeometryView()->resize(500, 400);
    QCOMPARE(GeometryView()->picture->geometry(), QRect(0, 0, 500, 400));
  }

  void closingTheOtherWindowsOnlyHidesThem() {
    for (Form* window : {static_cast<Form*>(PlotWin()), static_cast<Form*>(GeometryView())}) {
      QPointer<Form> guard = window;
      window->show();
      QVERIFY(QTest::qWaitForWindowExposed(window));
      window->close();
      QCoreApplication::processEvents();
      QVERIFY(guard != nullptr);
      QVERIFY(!window->isVisible());
    }
    QVERIFY(ListWindow()->isVisible());
  }

  // The hidden windows come into being at their first use; the plot window is
  // connected however it is first reached, here through the geometry view.
  // Its button runs the file list window's command itself, not a click of
  // the other window's button.
  void plotWindowRunsTheListCommandsWhenFirstReachedThroughTheGeometryView() {
    QVERIFY(GeometryView() != nullptr);
    QSignalSpy clicked(ListWindow()->clearPlotButton, &QPushButton::clicked);
    ListWindow()->PlotCount = 5;
    PlotWin()->findChild<QPushButton*>(QStringLiteral("clearPlotButton"))->click();
    QCOMPARE(ListWindow()->PlotCount, 0);
    QVERIFY(!windows_->Document().Picture().framed);
    QCOMPARE(clicked.size(), 0);
  }

 private:
  FileListWindow* ListWindow() const { return &windows_->FileList(); }
  PlotWindow* PlotWin() const { return &windows_->Plot(); }
  GeometryWindow* GeometryView() const { return &windows_->Geometry(); }

  test::InstalledFakes fakes_;
  std::unique_ptr<WindowSet> windows_;
};

QKT_QTEST_SUITE(TestWindowSet);

}  // namespace qkt

#include "window_set_test.moc"
