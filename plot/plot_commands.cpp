#include "plot_commands.h"

#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QPersistentModelIndex>
#include <limits>

#include "platform/file_system.h"
#include "platform/plot_surface.h"
#include "plot_rendering.h"
#include "plot_state.h"
#include "view_parameters.h"

namespace qkt {

namespace {

QString PathAt(const QModelIndex& index) { return index.data(Qt::DisplayRole).toString(); }

// PlotCount + 1 in 32-bit arithmetic.
void CountOne(std::int32_t& count) {
  count = count == std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::min()
                                                             : count + 1;
}

// Converts the edits into the shared view parameters, then copies them into the readout
// scale; a conversion error leaves the scale as it was.
void TakeEdits(PlotPictureSide& window) {
  const std::array<QString, 4> texts = window.ViewParameterTexts();
  TakeViewParameters(SharedState().ViewParameters, texts[0], texts[1], texts[2], texts[3]);
  window.SetReadoutScale(ReadoutScaleOf(SharedState().ViewParameters));
}

// The first selected row after `row` (-1 for the first of all), or -1.
int NextSelectedRow(const QItemSelectionModel& selection, int row) {
  int next = -1;
  for (const QItemSelectionRange& range : selection.selection()) {
    if (range.parent().isValid() || range.bottom() <= row) continue;
    const int candidate = std::max(range.top(), row + 1);
    if (next < 0 || candidate < next) next = candidate;
  }
  return next;
}

QPersistentModelIndex SelectedAfter(const PlotListSide& list, int row) {
  const int next = NextSelectedRow(list.ListSelection(), row);
  if (next < 0) return {};
  return QPersistentModelIndex(list.ListModel().index(next, 0));
}

}  // namespace

void PlotAll(PlotListSide& list, PlotPictureSide& window) {
  list.PlotCounter() = 0;
  TakeEdits(window);
  if (list.ListModel().rowCount() == 0) {
    list.RunAdd();
    return;
  }
  window.ShowPlotWindow();
  PlotSurface& picture = window.PlotPicture();
  NewPicture(picture);
  PlotFrame(picture, SharedState().ViewParameters);
  for (int row = 0; row < list.ListModel().rowCount(); ++row) {
    const QString path = PathAt(list.ListModel().index(row, 0));
    if (FileExists(path)) PlotFile(picture, SharedState().ViewParameters, path, list.PlotCounter());
    CountOne(list.PlotCounter());
    list.ProcessEvents();
  }
}

void PlotSelected(PlotListSide& list, PlotPictureSide& window) {
  if (list.ListModel().rowCount() == 0) list.RunAdd();
  TakeEdits(window);
  if (!list.ListSelection().hasSelection()) return;
  window.ShowPlotWindow();
  PlotSurface& picture = window.PlotPicture();
  // Adding to the plot keeps the picture at its size, so the new curves map
  // like the ones on it; otherwise the picture starts afresh at the control's size.
  if (!SharedState().AddToPlotPending) {
    NewPicture(picture);
    list.PlotCounter() = 0;
  }
  SharedState().AddToPlotPending = false;
  PlotFrame(picture, SharedState().ViewParameters);
  QPersistentModelIndex item = SelectedAfter(list, -1);
  while (item.isValid()) {
    const QString path = PathAt(item);
    if (FileExists(path)) PlotFile(picture, SharedState().ViewParameters, path, list.PlotCounter());
    // A format message lets events run too: the item may be gone by now.
    const QPersistentModelIndex next = item.isValid() ? SelectedAfter(list, item.row()) : QPersistentModelIndex();
    CountOne(list.PlotCounter());
    list.ProcessEvents();
    item = next;
  }
}

void AddToPlot(PlotListSide& list) {
  SharedState().AddToPlotPending = true;
  list.ClickPlotSelected();
}

void ClearPlot(PlotListSide& list, PlotPictureSide& window) {
  NewPicture(window.PlotPicture());
  list.PlotCounter() = 0;
}

}  // namespace qkt
