#pragma once
// The program's three windows, created once in start-up order, and the wiring
// between them: the plot window's buttons and picture menu lead to the file
// list window's commands, whose plot commands draw on the plot window and
// whose geometry command shows the geometry view; the file list window's F5
// and Shift+F5 lead to the plot window's redraw and live view.

#include <memory>

namespace qkt {

class FileListWindow;
class PlotWindow;
class GeometryWindow;

// The application's title: its task-bar text and the caption of its exception report.
inline constexpr char kApplicationTitle[] = "QKT数据绘图";

class WindowSet {
 public:
  // Creates the file list window and shows it at once, then the plot window
  // and the geometry view, hidden, and connects them.
  WindowSet();
  // Destroys the windows in reverse order.
  ~WindowSet();
  WindowSet(const WindowSet&) = delete;
  WindowSet& operator=(const WindowSet&) = delete;

  FileListWindow& FileList() const { return *file_list_; }
  PlotWindow& Plot() const { return *plot_; }
  GeometryWindow& Geometry() const { return *geometry_; }

  // The window set of the run, while it exists (for tests and benchmarks).
  static WindowSet* Current();

 private:
  void Connect();

  std::unique_ptr<FileListWindow> file_list_;
  std::unique_ptr<PlotWindow> plot_;
  std::unique_ptr<GeometryWindow> geometry_;
};

}  // namespace qkt
