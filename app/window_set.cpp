// Creating the windows in start-up order, the hidden ones at their first use, and connecting them.
#include "app/window_set.h"

#include <QPushButton>
#include <QTreeWidget>

#include "platform/widgets/bit_button.h"
#include "platform/widgets/handlers.h"
#include "platform/widgets/picture_control.h"
#include "windows/file_list/file_list_window.h"
#include "windows/geometry/geometry_window.h"
#include "windows/plot/plot_window.h"

namespace qkt {
namespace {

WindowSet* current = nullptr;

// A click of `repeater` performs a click of `original`, so that the command
// runs exactly as if it had been started there.
void Repeat(QPushButton* repeater, QPushButton* original) {
  QObject::connect(repeater, &QPushButton::clicked, original, [original] { original->click(); });
}

}  // namespace

WindowSet::WindowSet() {
  file_list_ = std::make_unique<FileListWindow>();
  file_list_->show();
  file_list_->Connect({
      .plot = [this]() -> PlotPictureSide& { return Plot(); },
      // A plot window not yet created is hidden.
      .shown_picture = [this]() -> const PlotSurface* {
        return plot_ != nullptr && plot_->isVisible() ? &plot_->picture->Surface() : nullptr;
      },
      .show_geometry = [this](const QString& path, const HeaderNumbers& numbers) {
        Geometry().ShowGeometry(path, numbers);
      },
      // The picture's own commands live in the plot window; the file list
      // window's keys reach them. Before the plot window exists there is no
      // picture to draw again, but live view may be switched on for the next one.
      .redraw = [this] {
        if (plot_ != nullptr) plot_->RedrawPicture();
      },
      .toggle_live_view = [this] { Plot().ToggleLiveView(); },
  });
  current = this;
}

WindowSet::~WindowSet() {
  current = nullptr;
  geometry_.reset();
  plot_.reset();
  file_list_.reset();
}

WindowSet* WindowSet::Current() { return current; }

PlotWindow& WindowSet::Plot() {
  if (plot_ == nullptr) {
    plot_ = std::make_unique<PlotWindow>();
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
  FileListWindow& list = *file_list_;
  PlotWindow& plot = *plot_;
  Repeat(plot.plotAllButton, list.plotAllButton);
  Repeat(plot.plotSelectedButton, list.plotSelectedButton);
  Repeat(plot.savePictureButton, list.savePictureButton);
  Repeat(plot.clearPlotButton, list.clearPlotButton);
  ConnectHandler(&plot, &PlotWindow::ContextMenuRequested, &list, &FileListWindow::ShowContextMenu);
}

}  // namespace qkt
