#include "plot_commands.h"

#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QPersistentModelIndex>
#include <limits>

#include "platform/file_system.h"
#include "platform/plot_surface.h"
#include "plot_rendering.h"
#include "view_parameters.h"

namespace qkt {

bool AddToPlotPending = false;

namespace {

QString PathAt(const QModelIndex& index) { return index.data(Qt::DisplayRole).toString(); }

// PlotCount + 1 in 32-bit arithmetic.
void CountOne(std::int32_t& count) {
  count = count == std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::min()
                                                             : count + 1;
}

// Converts the edits into ViewParameters, then copies them into the readout
// scale; a conversion error leaves the scale as it was.
void TakeEdits(PlotCommandHost& host) {
  const std::array<QString, 4> texts = host.ViewParameterTexts();
  TakeViewParameters(ViewParameters, texts[0], texts[1], texts[2], texts[3]);
  host.SetReadoutScale(ReadoutScaleOf(ViewParameters));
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

QPersistentModelIndex SelectedAfter(const PlotCommandHost& host, int row) {
  const int next = NextSelectedRow(host.ListSelection(), row);
  if (next < 0) return {};
  return QPersistentModelIndex(host.ListModel().index(next, 0));
}

}  // namespace

void PlotAll(PlotCommandHost& host) {
  host.PlotCounter() = 0;
  TakeEdits(host);
  if (host.ListModel().rowCount() == 0) {
    host.RunAdd();
    return;
  }
  host.ShowPlotWindow();
  PlotSurface& picture = host.PlotPicture();
  ClearSurface(picture);
  PlotFrame(picture, ViewParameters);
  for (int row = 0; row < host.ListModel().rowCount(); ++row) {
    const QString path = PathAt(host.ListModel().index(row, 0));
    if (FileExists(path)) PlotFile(picture, ViewParameters, path, host.PlotCounter());
    CountOne(host.PlotCounter());
    host.ProcessEvents();
  }
}

void PlotSelected(PlotCommandHost& host) {
  if (host.ListModel().rowCount() == 0) host.RunAdd();
  TakeEdits(host);
  if (!host.ListSelection().hasSelection()) return;
  host.ShowPlotWindow();
  PlotSurface& picture = host.PlotPicture();
  if (!AddToPlotPending) {
    ClearSurface(picture);
    host.PlotCounter() = 0;
  }
  AddToPlotPending = false;
  PlotFrame(picture, ViewParameters);
  QPersistentModelIndex item = SelectedAfter(host, -1);
  while (item.isValid()) {
    const QString path = PathAt(item);
    if (FileExists(path)) PlotFile(picture, ViewParameters, path, host.PlotCounter());
    // A format message lets events run too: the item may be gone by now.
    const QPersistentModelIndex next = item.isValid() ? SelectedAfter(host, item.row()) : QPersistentModelIndex();
    CountOne(host.PlotCounter());
    host.ProcessEvents();
    item = next;
  }
}

void AddToPlot(PlotCommandHost& host) {
  AddToPlotPending = true;
  host.ClickPlotSelected();
}

void ClearPlot(PlotCommandHost& host) {
  ClearSurface(host.PlotPicture());
  host.PlotCounter() = 0;
}

}  // namespace qkt
