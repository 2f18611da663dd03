// Creating the windows in start-up order, the hidden ones at their first use, and connecting them.
#include "app/window_set.h"

#include <QAction>
#include <QPushButton>

#include "platform/widgets/bit_button.h"
#include "platform/widgets/handlers.h"
#include "platform/widgets/picture_control.h"
#include "windows/file_list/file_list_window.h"
#include "windows/geometry/geometry_window.h"
#include "windows/plot/plot_window.h"

namespace qkt {

WindowSet::WindowSet(Desktop& desktop, FileDialogs& dialogs) : dialogs_(dialogs), session_(desktop) {
  file_list_ = std::make_unique<FileListWindow>(session_, desktop, dialogs);
  file_list_->show();
  file_list_->Connect({
      .plot = [this]() -> PlotPictureSide& { return Plot(); },
      .show_geometry = [this](const QString& path,
                              const HeaderNumbers& numbers) { Geometry().ShowGeometry(path, numbers); },
      // The picture's own commands live in the plot window. Before it exists
      // there is no picture to save or draw again (a window not yet created is
      // hidden), but live view may be switched on for the next one.
      .save_picture =
          [this] {
            if (plot_ != nullptr) plot_->SavePicture();
          },
      .redraw =
          [this] {
            if (plot_ != nullptr) plot_->RedrawPicture();
          },
      .toggle_live_view = [this] { Plot().ToggleLiveView(); },
  });
}

WindowSet::~WindowSet() {
  geometry_.reset();
  plot_.reset();
  file_list_.reset();
}

PlotWindow& WindowSet::Plot() {
  if (plot_ == nullptr) {
    // The save dialog stays the file list window's, which stays on top.
    plot_ = std::make_unique<PlotWindow>(session_, dialogs_, file_list_.get());
    ConnectPlot();
  }
  return *plot_;
}

GeometryWindow& WindowSet::Geometry() {
  if (geometry_ == nullptr) {
    Plot();  // start-up order: the plot window first
    geometry_ = std::make_unique<GeometryWindow>();
  }
  return *geometry_;
}

void WindowSet::ConnectPlot() {
  FileListWindow* list = file_list_.get();
  PlotWindow& plot = *plot_;
  // The plot window's buttons and picture menu items run the same commands as the file list window's.
  ConnectHandler(plot.plotAllButton, &QPushButton::clicked, list, &FileListWindow::PlotAllFiles);
  ConnectHandler(plot.plotSelectedButton, &QPushButton::clicked, list, &FileListWindow::PlotSelectedFiles);
  ConnectHandler(plot.clearPlotButton, &QPushButton::clicked, list, &FileListWindow::ClearPicture);
  ConnectHandler(plot.plotAllAction, &QAction::triggered, list, &FileListWindow::PlotAllFiles);
  ConnectHandler(plot.plotSelectedAction, &QAction::triggered, list, &FileListWindow::PlotSelectedFiles);
  ConnectHandler(plot.clearPlotAction, &QAction::triggered, list, &FileListWindow::ClearPicture);
  ConnectHandler(&plot, &PlotWindow::ContextMenuRequested, list, &FileListWindow::ShowContextMenu);
}

}  // namespace qkt
