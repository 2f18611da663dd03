#pragma once
// The program's real window set for one test: created afresh with the
// process-wide state at its start values, the desktop and dialogs faked, and
// a scratch folder for spectrum files. Commands are triggered the way a
// user does it, by name: "plotAllButton" (a tool bar button of the file list
// window), "plot.plotAllButton" (a button of the plot window), "plotAllAction" (a context
// menu item chosen over the list), "plot.plotAllAction" (chosen over the plot
// window's picture), "Return", "Shift+Enter", "Delete" (keys in the list).

#include <QImage>
#include <QStringList>
#include <memory>
#include <optional>

#include "app/window_set.h"
#include "windows/file_list/file_list_window.h"
#include "windows/geometry/geometry_window.h"
#include "windows/plot/plot_window.h"
#include "platform/colour.h"
#include "tests/support/desktop_fakes.h"
#include "tests/support/picture_colours.h"
#include "tests/support/test_files.h"

class QAction;
class QPushButton;
class QTreeWidgetItem;

namespace qkt {
class LabeledEdit;
}

namespace qkt::test {

// The windows of the window set in being.
inline FileListWindow* ListWindow() { return &WindowSet::Current()->FileList(); }
inline PlotWindow* PlotWin() { return &WindowSet::Current()->Plot(); }
inline GeometryWindow* GeometryView() { return &WindowSet::Current()->Geometry(); }
// The plot window's edits by number, 1 to 4: X shift, X zoom, Y shift, Y zoom.
LabeledEdit* ViewEdit(int number);

class WindowFixture {
 public:
  WindowFixture();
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

  InstalledFakes fakes;
  ScratchDir dir;

 private:
  std::unique_ptr<WindowSet> windows_;
};

// A right-click at `at` in `over`, delivered through its window as the window system does.
void RightClick(QWidget* over, const QPoint& at);
// A left double-click (press, release, press, release), delivered the same way.
void DoubleClick(QWidget* over, const QPoint& at);


}  // namespace qkt::test
