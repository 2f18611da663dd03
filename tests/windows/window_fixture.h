#pragma once
// The program's real window set for one test: created afresh for each test
// function with its own document and drawing context, the desktop and
// dialogs faked, and a scratch folder for spectrum files; the pointer starts
// away from every picture. Controls of the plot window are found by their
// object names (PlotControl, PlotAction). Commands are triggered the way a
// user does it, by name: "plotAllButton" (a tool bar button of the file list
// window), "plot.plotAllButton" (a button of the plot window), "plotAllAction" (a context
// menu item chosen over the list), "plot.plotAllAction" (chosen over the plot
// window's picture), "Return", "Shift+Enter", "Delete" (keys in the list).

#include <QImage>
#include <QObject>
#include <QStringList>
#include <memory>
#include <optional>

#include "app/window_set.h"
#include "platform/colour.h"
#include "tests/support/desktop_fakes.h"
#include "tests/support/picture_colours.h"
#include "tests/support/test_files.h"
#include "windows/file_list/file_list_window.h"
#include "windows/geometry/geometry_window.h"
#include "windows/plot/picture_view.h"
#include "windows/plot/plot_window.h"

class QAction;
class QPushButton;
class QTreeWidgetItem;

namespace qkt {
class LabeledEdit;
class RegionTableWindow;
}  // namespace qkt

namespace qkt::test {

class WindowFixture;

// The fixture of the test that runs (tests run one at a time), and its
// window set's windows, document and drawing context.
WindowFixture& Fixture();
FileListWindow* ListWindow();
PlotWindow* PlotWin();
GeometryWindow* GeometryView();
PlotDocument& Document();
DrawingContext& Drawing();
// The plot window's edits by number, 1 to 4: X shift, X zoom, Y shift, Y zoom.
LabeledEdit* ViewEdit(int number);
// The plot window's action or control of that object name; a name it does not have ends the test program.
QAction* PlotAction(const QString& name);
// The plot window's region table, or nullptr before it was first shown.
RegionTableWindow* RegionTable();
template <class Control>
Control* PlotControl(const QString& name) {
  Control* found = PlotWin()->findChild<Control*>(name);
  if (found == nullptr) qFatal("the plot window has no %s", qPrintable(name));
  return found;
}

class WindowFixture {
 public:
  WindowFixture();
  // The windows on other services than the fakes (which still show the exception reports).
  WindowFixture(Desktop& desktop, FileDialogs& dialogs);
  ~WindowFixture();
  WindowFixture(const WindowFixture&) = delete;
  WindowFixture& operator=(const WindowFixture&) = delete;

  // Writes a spectrum file: the header "100 10 -5 4" (as legend) and 300
  // counts of `level`, a flat line at row 625 - level / 140 with the defaults.
  QString Spectrum(const QString& name, int level = 1400);
  // A path in the scratch folder with no file behind it.
  QString Missing(const QString& name) const { return dir.Path(name); }

  // Adds `paths` through the open-file dialog, answered by the fake.
  void Add(const QStringList& paths);
  // The captions of the list in list order, with the scratch folder left out.
  QStringList Listed() const;
  // Selects exactly the items at `rows`.
  void Select(const QList<int>& rows);
  QTreeWidgetItem* Item(int row) const;

  // Carries out a command the way named in the class comment.
  void Trigger(const QString& how);
  // Opens the context menu over `over` at `at` and clicks `item` in it.
  void ChooseFromMenu(QWidget* over, const QPoint& at, QAction* item);

  QPushButton* ListButton(const QString& name) const;
  QPushButton* PlotButton(const QString& name) const;
  QAction* MenuItem(const QString& name) const;

  // The plot window's picture.
  QImage Picture() const;

  WindowSet& Windows() { return *windows_; }

  InstalledFakes fakes;
  ScratchDir dir;

 private:
  std::unique_ptr<WindowSet> windows_;
};

// The window tests' common start: each test function runs on a fresh fixture.
// A test class with an init() of its own calls WindowTest::init() first.
class WindowTest : public QObject {
  Q_OBJECT

 protected slots:
  void init();
  void cleanup() { fixture_.reset(); }

 protected:
  std::unique_ptr<WindowFixture> fixture_;
};

// A right-click at `at` in `over`, delivered through its window as the window system does.
void RightClick(QWidget* over, const QPoint& at);
// A left double-click (press, release, press, release), delivered the same way.
void DoubleClick(QWidget* over, const QPoint& at);

}  // namespace qkt::test

namespace qkt {
// The names every window test uses.
using test::GeometryView;
using test::ListWindow;
using test::PlotWin;
using test::WindowFixture;
}  // namespace qkt
