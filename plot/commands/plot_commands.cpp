#include "plot/commands/plot_commands.h"

#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QPersistentModelIndex>
#include <functional>
#include <limits>
#include <vector>

#include "platform/errors.h"
#include "platform/file_system.h"
#include "platform/plot_surface.h"
#include "plot/axes/view_parameters.h"
#include "plot/io/spectrum_reader.h"
#include "plot/render/plot_rendering.h"
#include "plot/render/plot_session.h"

namespace qkt {

namespace {

QString PathAt(const QModelIndex& index) { return index.data(Qt::DisplayRole).toString(); }

// PlotCount + 1 in 32-bit arithmetic.
void CountOne(std::int32_t& count) {
  count = count == std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::min() : count + 1;
}

// A fresh picture at the control's size, and a fresh record.
void StartPicture(PlotSession& session, PlotSurface& picture) {
  NewPicture(session, picture);
  session.StartPicture();
}

// The frame, recorded first: a frame that fails (a zero zoom) fails again
// when redrawn. The entries the command was to take, `entries()`, are then
// noted beside the record, so that the counts in view still list them.
void DrawFrame(PlotSession& session, PlotSurface& picture, const std::function<std::vector<QString>()>& entries) {
  session.Picture.Frame(session.View());
  try {
    PlotFrame(session, picture, session.View());
  } catch (const PlatformError&) {
    session.Picture.FrameFailed(entries());
    throw;
  }
}

// Takes the list entry at `path` as the n-th of the picture: records it and
// draws its file if it exists, as PlotFile does; false when it does not. A
// format error is recorded as reported before it is shown, so that a redraw
// run while the message shows does not show it again.
bool TakeEntry(PlotSession& session, PlotSurface& picture, const QString& path, std::int32_t n) {
  session.AddEntry(path, n);
  if (!FileExists(path)) return false;
  const CurveOutcome outcome = DrawFileCurve(session, picture, session.View(), path, n);
  if (outcome.stop.kind != SampleResult::Kind::FormatError) return true;
  session.Picture.reported.insert({path, outcome.stop.ordinal});
  ReportFormatError(session.MessageDesktop(), path, outcome.stop.ordinal);
  return true;
}

// One note for a command, of the last file it found missing: a note costs
// the status line a layout, and a list of thousands of missing files would
// pay it for each.
void NoteMissing(PlotSession& session, const QString& last_missing) {
  if (!last_missing.isNull()) session.Note(MissingFileNote(last_missing));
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

QString MissingFileNote(const QString& path) { return QStringLiteral("文件不存在：") + path; }

QString NoProgramNote(const QString& path) { return QStringLiteral("没有打开此文件的程序：") + path; }

void TakeEdits(PlotSession& session, PlotPictureSide& window) {
  session.TakeViewTexts(window.ViewParameterTexts());
  window.SetReadoutScale(ReadoutScaleOf(session.View()));
}

void PlotAll(PlotSession& session, PlotListSide& list, PlotPictureSide& window) {
  list.PlotCounter() = 0;
  TakeEdits(session, window);
  if (list.ListModel().rowCount() == 0) {
    list.RunAdd();
    return;
  }
  window.ShowPlotWindow();
  PlotSurface& picture = window.PlotPicture();
  StartPicture(session, picture);
  DrawFrame(session, picture, [&list] {
    std::vector<QString> paths;
    for (int row = 0; row < list.ListModel().rowCount(); ++row) paths.push_back(PathAt(list.ListModel().index(row, 0)));
    return paths;
  });
  QString missing;
  for (int row = 0; row < list.ListModel().rowCount(); ++row) {
    const QString path = PathAt(list.ListModel().index(row, 0));
    if (!TakeEntry(session, picture, path, list.PlotCounter())) missing = path;
    CountOne(list.PlotCounter());
    list.ProcessEvents();
  }
  NoteMissing(session, missing);
}

void PlotSelected(PlotSession& session, PlotListSide& list, PlotPictureSide& window) {
  if (list.ListModel().rowCount() == 0) list.RunAdd();
  TakeEdits(session, window);
  if (!list.ListSelection().hasSelection()) return;
  window.ShowPlotWindow();
  PlotSurface& picture = window.PlotPicture();
  // Adding to the plot keeps the picture at its size, so the new curves map
  // like the ones on it; otherwise the picture starts afresh at the control's size.
  if (!session.AddToPlotPending) {
    StartPicture(session, picture);
    list.PlotCounter() = 0;
  }
  session.AddToPlotPending = false;
  DrawFrame(session, picture, [&list] {
    std::vector<QString> paths;
    for (int row = NextSelectedRow(list.ListSelection(), -1); row >= 0;
         row = NextSelectedRow(list.ListSelection(), row)) {
      paths.push_back(PathAt(list.ListModel().index(row, 0)));
    }
    return paths;
  });
  QPersistentModelIndex item = SelectedAfter(list, -1);
  QString missing;
  while (item.isValid()) {
    const QString path = PathAt(item);
    if (!TakeEntry(session, picture, path, list.PlotCounter())) missing = path;
    // A format message lets events run too: the item may be gone by now.
    const QPersistentModelIndex next = item.isValid() ? SelectedAfter(list, item.row()) : QPersistentModelIndex();
    CountOne(list.PlotCounter());
    list.ProcessEvents();
    item = next;
  }
  NoteMissing(session, missing);
}

void AddToPlot(PlotSession& session, PlotListSide& list) {
  session.AddToPlotPending = true;
  list.ClickPlotSelected();
}

void ClearPlot(PlotSession& session, PlotListSide& list, PlotPictureSide& window) {
  NewPicture(session, window.PlotPicture());
  list.PlotCounter() = 0;
  session.ClearPicture();
}

}  // namespace qkt
