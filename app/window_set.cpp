// Creating the three windows in start-up order and connecting them.
#include "app/window_set.h"

#include <QPushButton>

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
  plot_ = std::make_unique<PlotWindow>();
  geometry_ = std::make_unique<GeometryWindow>();
  Connect();
  current = this;
}

WindowSet::~WindowSet() {
  current = nullptr;
  geometry_.reset();
  plot_.reset();
  file_list_.reset();
}

WindowSet* WindowSet::Current() { return current; }

void WindowSet::Connect() {
  FileListWindow& list = *file_list_;
  PlotWindow& plot = *plot_;
  GeometryWindow& geometry = *geometry_;
  list.Connect({
      .plot = &plot,
      .shown_picture = [&plot]() -> const PlotSurface* {
        return plot.isVisible() ? &plot.picture->Surface() : nullptr;
      },
      .show_geometry = [&geometry](const QString& path, const HeaderNumbers& numbers) {
        geometry.ShowGeometry(path, numbers);
      },
      // The picture's own commands live in the plot window; the file list window's keys reach them.
      .redraw = [&plot] { plot.RedrawPicture(); },
      .toggle_live_view = [&plot] { plot.ToggleLiveView(); },
  });
  Repeat(plot.plotAllButton, list.plotAllButton);
  Repeat(plot.plotSelectedButton, list.plotSelectedButton);
  Repeat(plot.savePictureButton, list.savePictureButton);
  Repeat(plot.clearPlotButton, list.clearPlotButton);
  ConnectHandler(&plot, &PlotWindow::ContextMenuRequested, &list, &FileListWindow::ShowContextMenu);
}

}  // namespace qkt
