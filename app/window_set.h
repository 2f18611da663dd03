#pragma once
// The program's three windows and the wiring between them: the plot window's
// buttons and picture menu lead to the file list window's commands, whose
// plot commands draw on the plot window and whose geometry command shows the
// geometry view; the file list window's F5 and Shift+F5 lead to the plot
// window's redraw and live view. Start-up creates and shows only the file
// list window; the two hidden windows are created when first needed, always
// in start-up order (the plot window before the geometry view), so that
// nothing they cost delays the main window's first frame.

#include <memory>

namespace qkt {

class FileListWindow;
class PlotWindow;
class GeometryWindow;

// The application's title: its task-bar text and the caption of its exception report.
inline constexpr char kApplicationTitle[] = "QKT数据绘图";

class WindowSet {
 public:
  // Creates the file list window and shows it at once.
  WindowSet();
  // Destroys the windows in reverse order.
  ~WindowSet();
  WindowSet(const WindowSet&) = delete;
  WindowSet& operator=(const WindowSet&) = delete;

  FileListWindow& FileList() const { return *file_list_; }
  // The plot window and the geometry view, hidden until a command shows
  // them; each is created, connected, at its first use here.
  PlotWindow& Plot();
  GeometryWindow& Geometry();

  // The window set of the run, while it exists (for tests and benchmarks).
  static WindowSet* Current();

 private:
  void ConnectPlot();

  std::unique_ptr<FileListWindow> file_list_;
  std::unique_ptr<PlotWindow> plot_;
  std::unique_ptr<GeometryWindow> geometry_;
};

}  // namespace qkt
