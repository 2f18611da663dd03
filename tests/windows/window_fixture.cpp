#include "tests/windows/window_fixture.h"

#include <QAction>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include "platform/widgets/bit_button.h"
#include "platform/widgets/column_menu.h"
#include "platform/widgets/labeled_edit.h"
#include "platform/widgets/picture_control.h"
#include "plot/axes/view_parameters.h"
#include "plot/commands/plot_commands.h"
#include "plot/io/spectrum_reader.h"
#include "plot/render/plot_rendering.h"
#include "windows/file_list/file_list_window.h"
#include "windows/plot/plot_window.h"
#include "windows/plot/region_table_window.h"

namespace qkt::test {

namespace {

WindowFixture* running = nullptr;

}  // namespace

WindowFixture& Fixture() {
  if (running == nullptr) qFatal("no window fixture");
  return *running;
}

FileListWindow* ListWindow() { return &Fixture().Windows().FileList(); }
PlotWindow* PlotWin() { return &Fixture().Windows().Plot(); }
GeometryWindow* GeometryView() { return &Fixture().Windows().Geometry(); }
PlotDocument& Document() { return Fixture().Windows().Document(); }
DrawingContext& Drawing() { return Fixture().Windows().Drawing(); }

WindowFixture::WindowFixture() : WindowFixture(fakes.desktop, fakes.dialogs) {}

WindowFixture::WindowFixture(Desktop& desktop, FileDialogs& dialogs)
    : windows_(std::make_unique<WindowSet>(desktop, dialogs, fakes.printing)) {
  running = this;
}

WindowFixture::~WindowFixture() {
  windows_.reset();
  running = nullptr;
}

void WindowTest::init() {
  fixture_ = std::make_unique<WindowFixture>();
  // Nothing of a test before stays: the pointer starts away from every
  // picture, at the list window's corner, so that a test's first move over
  // the picture is a move wherever the test before left the pointer.
  QTest::mouseMove(ListWindow(), QPoint(0, 0));
}

QString WindowFixture::Spectrum(const QString& name, int level) {
  QByteArray text = "100 10 -5 4\n";
  for (int i = 0; i < 300; ++i) text += QByteArray::number(level) + "\n";
  return dir.Write(name, text);
}

void WindowFixture::Add(const QStringList& paths) {
  fakes.dialogs.answers.push_back(paths);
  ListWindow()->addFilesButton->click();
}

QStringList WindowFixture::Listed() const {
  QStringList captions;
  const QString prefix = dir.Root() + u'/';
  for (int row = 0; row < ListWindow()->fileList->topLevelItemCount(); ++row) {
    QString caption = ListWindow()->fileList->topLevelItem(row)->text(0);
    if (caption.startsWith(prefix)) caption.remove(0, prefix.size());
    captions << caption;
  }
  return captions;
}

void WindowFixture::Select(const QList<int>& rows) {
  ListWindow()->fileList->clearSelection();
  for (int row : rows) ListWindow()->fileList->topLevelItem(row)->setSelected(true);
}

QTreeWidgetItem* WindowFixture::Item(int row) const { return ListWindow()->fileList->topLevelItem(row); }

QPushButton* WindowFixture::ListButton(const QString& name) const {
  return ListWindow()->findChild<QPushButton*>(name);
}

QPushButton* WindowFixture::PlotButton(const QString& name) const { return PlotWin()->findChild<QPushButton*>(name); }

LabeledEdit* ViewEdit(int number) {
  const char* const names[] = {"xShiftEdit", "xZoomEdit", "yShiftEdit", "yZoomEdit"};
  return PlotControl<LabeledEdit>(QLatin1String(names[number - 1]));
}

RegionTableWindow* RegionTable() { return PlotWin()->findChild<RegionTableWindow*>(); }

QAction* PlotAction(const QString& name) { return PlotControl<QAction>(name); }

QAction* WindowFixture::MenuItem(const QString& name) const { return ListWindow()->findChild<QAction*>(name); }

void RightClick(QWidget* over, const QPoint& at) {
  // Through the window, as the window system delivers it, so that the context menu event follows.
  QWidget* window = over->window();
  QTest::mouseClick(window->windowHandle(), Qt::RightButton, Qt::NoModifier, over->mapTo(window, at));
}

void DoubleClick(QWidget* over, const QPoint& at) {
  QWidget* window = over->window();
  QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, over->mapTo(window, at));
}

void WindowFixture::ChooseFromMenu(QWidget* over, const QPoint& at, QAction* item) {
  QVERIFY(item != nullptr);
  RightClick(over, at);
  QTRY_VERIFY(ListWindow()->contextMenu->isVisible());
  QTest::mouseClick(ListWindow()->contextMenu, Qt::LeftButton, Qt::NoModifier,
                    ListWindow()->contextMenu->ItemRect(item).center());
  QVERIFY(!ListWindow()->contextMenu->isVisible());
}

void WindowFixture::Trigger(const QString& how) {
  const bool on_plot_window = how.startsWith(QLatin1String("plot."));
  const QString name = on_plot_window ? how.mid(5) : how;
  if (on_plot_window && !PlotWin()->isVisible()) {
    PlotWin()->show();
    QVERIFY(QTest::qWaitForWindowExposed(PlotWin()));
  }
  if (name.endsWith(QLatin1String("Button"))) {
    QPushButton* button = on_plot_window ? PlotButton(name) : ListButton(name);
    QVERIFY2(button != nullptr, qPrintable(how));
    QTest::mouseClick(button, Qt::LeftButton);
  } else if (name.endsWith(QLatin1String("Action"))) {
    QWidget* over = on_plot_window ? static_cast<QWidget*>(PlotWin()->picture) : ListWindow()->fileList->viewport();
    ChooseFromMenu(over, QPoint(3, over->height() - 3), MenuItem(name));
  } else {
    const QKeySequence keys = QKeySequence::fromString(name);
    QVERIFY2(keys.count() == 1, qPrintable(how));
    ListWindow()->fileList->setFocus();
    QTest::keyClick(ListWindow()->fileList, keys[0].key(), keys[0].keyboardModifiers());
  }
}

QImage WindowFixture::Picture() const { return PlotWin()->picture->Surface().Bitmap(); }

}  // namespace qkt::test
