#include "plot_commands.h"

#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QPersistentModelIndex>
#include <limits>

#include "platform/file_system.h"
#include "platform/plot_surface.h"
#include "plot_rendering.h"
#include "plot_state.h"
#include "spectrum_reader.h"
#include "view_parameters.h"

namespace qkt {

namespace {

QString PathAt(const QModelIndex& index) { return index.data(Qt::DisplayRole).toString(); }

// PlotCount + 1 in 32-bit arithmetic.
void CountOne(std::int32_t& count) {
  count = count == std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::min()
                                                             : count + 1;
}

// A fresh picture at the control's size, and a fresh record.
void StartPicture(PlotPictureSide& window, PlotSurface& picture) {
  NewPicture(picture);
  SharedState().Picture.Start();
  window.PictureChanged();
}

// The frame, recorded first: a frame that fails (a zero zoom) fails again when redrawn.
void DrawFrame(PlotSurface& picture) {
  SharedState().Picture.Frame(SharedState().ViewParameters);
  PlotFrame(picture, SharedState().ViewParameters);
}

// Takes the list entry at `path` as the n-th of the picture: records it and
// draws its file if it exists, as PlotFile does. A format error is recorded
// as reported before it is shown, so that a redraw run while the message
// shows does not show it again.
void TakeEntry(PlotPictureSide& window, PlotSurface& picture, const QString& path, std::int32_t n) {
  SharedState().Picture.Add(path, n);
  window.PictureChanged();
  if (!FileExists(path)) return;
  const CurveOutcome outcome = DrawFileCurve(picture, SharedState().ViewParameters, path, n);
  if (outcome.stop.kind != SampleResult::Kind::FormatError) return;
  SharedState().Picture.reported.insert({path, outcome.stop.ordinal});
  ReportFormatError(path, outcome.stop.ordinal);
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

void TakeEdits(PlotPictureSide& window) {
  const std::array<QString, 4> texts = window.ViewParameterTexts();
  TakeViewParameters(SharedState().ViewParameters, texts[0], texts[1], texts[2], texts[3]);
  window.SetReadoutScale(ReadoutScaleOf(SharedState().ViewParameters));
}

void PlotAll(PlotListSide& list, PlotPictureSide& window) {
  list.PlotCounter() = 0;
  TakeEdits(window);
  if (list.ListModel().rowCount() == 0) {
    list.RunAdd();
    return;
  }
  window.ShowPlotWindow();
  PlotSurface& picture = window.PlotPicture();
  StartPicture(window, picture);
  DrawFrame(picture);
  for (int row = 0; row < list.ListModel().rowCount(); ++row) {
    const QString path = PathAt(list.ListModel().index(row, 0));
    TakeEntry(window, picture, path, list.PlotCounter());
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
    StartPicture(window, picture);
    list.PlotCounter() = 0;
  }
  SharedState().AddToPlotPending = false;
  DrawFrame(picture);
  QPersistentModelIndex item = SelectedAfter(list, -1);
  while (item.isValid()) {
    const QString path = PathAt(item);
    TakeEntry(window, picture, path, list.PlotCounter());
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
  SharedState().Picture.Clear();
  window.PictureChanged();
}

}  // namespace qkt
