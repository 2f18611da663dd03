#include "plot/commands/plot_commands.h"

#include <QCoreApplication>
#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QPersistentModelIndex>
#include <functional>
#include <limits>
#include <vector>

#include "platform/errors.h"
#include "platform/file_names.h"
#include "platform/file_system.h"
#include "platform/plot_surface.h"
#include "plot/axes/view_parameters.h"
#include "plot/io/derived_entry.h"
#include "plot/io/spectrum_entry.h"
#include "plot/io/spectrum_reader.h"
#include "plot/render/energy_entries.h"
#include "plot/render/element_marks.h"
#include "plot/render/plot_rendering.h"
#include "plot/render/drawing_context.h"

namespace qkt {

namespace {

// The entry's key (spectrum_entry.h): kept apart from its caption where they differ.
QString PathAt(const QModelIndex& index) {
  const QVariant key = index.data(kEntryKeyRole);
  return key.isValid() ? key.toString() : index.data(Qt::DisplayRole).toString();
}

// PlotCount + 1 in 32-bit arithmetic.
void CountOne(std::int32_t& count) {
  count = count == std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::min() : count + 1;
}

// A fresh picture at the control's size, and a fresh record.
void StartPicture(DrawingContext& drawing, PlotSurface& picture) {
  NewPicture(drawing, picture);
  drawing.Document().StartPicture();
}

// The frame, recorded first: a frame that fails (a zero zoom) fails again
// when redrawn. The entries the command was to take, `entries()`, are then
// noted beside the record, so that the counts in view still list them. With
// file names in the legend the frame is told those entries, from slot
// `first_slot` on, to stand the caption over their lines' numbers. A picture
// of spectra with energies gets its energy axis once, from the entries it is
// started with (or first given): the curves on it stay put.
void DrawFrame(DrawingContext& drawing, PlotSurface& picture, std::int32_t first_slot,
               const std::function<std::vector<QString>()>& entries) {
  if (!drawing.Document().Picture().energy_axis) {
    const std::vector<QString> keys = entries();
    if (std::optional<Calibration> axis = EnergyAxisOfEntries(drawing.Document(), keys)) {
      drawing.Document().SetEnergyAxis(axis, PhotonEnergyOfEntries(keys));
    }
  }
  drawing.Document().FramePicture(drawing.Document().View());
  try {
    std::vector<PictureFile> legend;
    if (drawing.Document().View().LegendNames) {
      std::int32_t n = first_slot;
      for (QString& path : entries()) {
        legend.push_back({std::move(path), n});
        CountOne(n);
      }
    }
    PlotFrame(drawing, picture, drawing.Document().View(), legend);
  } catch (const PlatformError&) {
    drawing.FrameFailed(entries());
    throw;
  }
}

// Takes the list entry at `path` as the n-th of the picture: records it and
// draws its file if it exists, as PlotFile does; false when it does not. A
// format error is recorded as reported before it is shown, so that a redraw
// run while the message shows does not show it again.
bool TakeEntry(DrawingContext& drawing, PlotSurface& picture, const QString& path, std::int32_t n) {
  drawing.Document().AddEntry(path, n);
  if (!EntryExists(path)) return false;
  const CurveOutcome outcome = DrawFileCurve(drawing, picture, drawing.Document().View(), path, n);
  if (outcome.stop.kind != SampleResult::Kind::FormatError) return true;
  drawing.Reported.insert({path, outcome.stop.ordinal});
  ReportFormatError(drawing.MessageDesktop(), path, outcome.stop.ordinal);
  return true;
}

// One note for a command, of the last file it found missing: a note costs
// the status line a layout, and a list of thousands of missing files would
// pay it for each.
void NoteMissing(DrawingContext& drawing, const QString& last_missing) {
  if (!last_missing.isNull()) drawing.Note(MissingFileNote(last_missing));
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

// The status line is one line: a name holding a line feed is written readably.
QString MissingFileNote(const QString& path) {
  // A derived entry names the input it misses.
  return QCoreApplication::translate("qkt::PlotCommands", "文件不存在：") +
         ReadablePath(IsDerivedEntry(path) ? MissingFileOfEntry(path) : path);
}

QString NoProgramNote(const QString& path) {
  return QCoreApplication::translate("qkt::PlotCommands", "没有打开此文件的程序：") + ReadablePath(path);
}

PlotSurface& PictureToDraw(DrawingContext& drawing, PlotPictureSide& window) {
  PlotSurface& picture = window.PlotPicture();
  drawing.NoteDrawn();
  return picture;
}

void TakeEdits(DrawingContext& drawing, PlotPictureSide& window) {
  drawing.Document().TakeViewTexts(window.ViewParameterTexts());
  window.SetReadoutScale(ReadoutScaleOf(drawing.Document().View()));
}

void PlotAll(DrawingContext& drawing, PlotListSide& list, PlotPictureSide& window) {
  list.PlotCounter() = 0;
  TakeEdits(drawing, window);
  if (list.ListModel().rowCount() == 0) {
    list.RunAdd();
    return;
  }
  window.ShowPlotWindow();
  PlotSurface& picture = PictureToDraw(drawing, window);
  StartPicture(drawing, picture);
  DrawFrame(drawing, picture, list.PlotCounter(), [&list] {
    std::vector<QString> paths;
    for (int row = 0; row < list.ListModel().rowCount(); ++row) paths.push_back(PathAt(list.ListModel().index(row, 0)));
    return paths;
  });
  QString missing;
  for (int row = 0; row < list.ListModel().rowCount(); ++row) {
    const QString path = PathAt(list.ListModel().index(row, 0));
    if (!TakeEntry(drawing, picture, path, list.PlotCounter())) missing = path;
    CountOne(list.PlotCounter());
    list.ProcessEvents();
  }
  NoteMissing(drawing, missing);
}

void PlotSelected(DrawingContext& drawing, PlotListSide& list, PlotPictureSide& window) {
  if (list.ListModel().rowCount() == 0) list.RunAdd();
  TakeEdits(drawing, window);
  if (!list.ListSelection().hasSelection()) return;
  window.ShowPlotWindow();
  PlotSurface& picture = PictureToDraw(drawing, window);
  // Adding to the plot keeps the picture at its size, so the new curves map
  // like the ones on it; otherwise the picture starts afresh at the control's size.
  if (!drawing.AddToPlotPending) {
    StartPicture(drawing, picture);
    list.PlotCounter() = 0;
  }
  drawing.AddToPlotPending = false;
  DrawFrame(drawing, picture, list.PlotCounter(), [&list] {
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
    if (!TakeEntry(drawing, picture, path, list.PlotCounter())) missing = path;
    // A format message lets events run too: the item may be gone by now.
    const QPersistentModelIndex next = item.isValid() ? SelectedAfter(list, item.row()) : QPersistentModelIndex();
    CountOne(list.PlotCounter());
    list.ProcessEvents();
    item = next;
  }
  NoteMissing(drawing, missing);
}

void AddToPlot(DrawingContext& drawing, PlotListSide& list) {
  drawing.AddToPlotPending = true;
  list.ClickPlotSelected();
}

void ClearPlot(DrawingContext& drawing, PlotListSide& list, PlotPictureSide& window) {
  NewPicture(drawing, PictureToDraw(drawing, window));
  list.PlotCounter() = 0;
  drawing.Document().ClearPicture();
}

}  // namespace qkt
