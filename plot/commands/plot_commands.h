#pragma once
// The four commands that make and clear the picture: plot all listed files,
// plot the selected files, add the selected files to the present picture, and
// blank the picture. They work on a plot session (plot_session.h), between
// two sides: the list side (the file list window: the list, its selection,
// PlotCount, its open-file dialog and a way to let pending events run
// between files) and the picture side (the plot window: the four edits, the
// readout scale, showing the window, the picture).
//
// While a command lets events run, the list may change. Plot-all re-reads the
// number of items on every pass. Plot-selected holds the item it visits and
// the one it will visit next as persistent model indexes, which follow their
// items when the list is re-sorted: when the item held has been deleted
// (alone, or with the whole list), the command ends there.

#include <QString>
#include <array>
#include <cstdint>

class QAbstractItemModel;
class QItemSelectionModel;

namespace qkt {

class DrawingContext;
class PlotSurface;
struct TReadoutScale;

// The file list window as the plot commands see it.
class PlotListSide {
 public:
  virtual ~PlotListSide() = default;

  // The file list, one row per item in list order, the path in column 0.
  virtual const QAbstractItemModel& ListModel() const = 0;
  // The list's selection (over ListModel()).
  virtual const QItemSelectionModel& ListSelection() const = 0;
  // The file list window's PlotCount.
  virtual std::int32_t& PlotCounter() = 0;
  // The file list window's Add command (its open-file dialog).
  virtual void RunAdd() = 0;
  // A click of the file list window's plot-selected button.
  virtual void ClickPlotSelected() = 0;
  // Lets the event loop run all pending events.
  virtual void ProcessEvents() = 0;
};

// The plot window as the plot commands see it.
class PlotPictureSide {
 public:
  virtual ~PlotPictureSide() = default;

  // The texts of the four edits: X shift, X zoom, Y shift, Y zoom.
  virtual std::array<QString, 4> ViewParameterTexts() const = 0;
  // Replaces the window's ReadoutScale.
  virtual void SetReadoutScale(const TReadoutScale& scale) = 0;
  // Shows the window and brings it to the front.
  virtual void ShowPlotWindow() = 0;
  // The picture.
  virtual PlotSurface& PlotPicture() = 0;
};

// Both sides in one object: a headless host such as the renderer's.
class PlotCommandHost : public PlotListSide, public PlotPictureSide {};

// A fresh picture (plot-all, plot-selected without AddToPlotPending, clear)
// is made at the picture control's current size (NewPicture); adding to the
// plot draws on the picture as it is, at the size it was made.

// Draws every listed file on a fresh picture; with an empty list, runs Add instead.
void PlotAll(DrawingContext& drawing, PlotListSide& list, PlotPictureSide& picture);
// Draws the selected files, on a fresh picture unless AddToPlotPending; with
// an empty list, runs Add first.
void PlotSelected(DrawingContext& drawing, PlotListSide& list, PlotPictureSide& picture);
// Sets AddToPlotPending and clicks the plot-selected button.
void AddToPlot(DrawingContext& drawing, PlotListSide& list);
// Blanks the picture (a fresh one, at the control's current size) and resets PlotCount.
void ClearPlot(DrawingContext& drawing, PlotListSide& list, PlotPictureSide& picture);

// The status line's notes: a file that is not there when it is plotted or
// drawn again, and a file the desktop has no program to open.
QString MissingFileNote(const QString& path);
QString NoProgramNote(const QString& path);

// The picture a command draws on, once it has taken the edits (a clear, a
// session opened and a live update too): the picture side's, with the
// drawing's Drawn signal, which the window notes its view history by.
PlotSurface& PictureToDraw(DrawingContext& drawing, PlotPictureSide& picture);

// Converts the four edits into the document's view and copies it into the
// readout scale, as every command that draws does first; throws the
// conversion error.
void TakeEdits(DrawingContext& drawing, PlotPictureSide& picture);

inline void PlotAll(DrawingContext& drawing, PlotCommandHost& host) { PlotAll(drawing, host, host); }
inline void PlotSelected(DrawingContext& drawing, PlotCommandHost& host) { PlotSelected(drawing, host, host); }
inline void AddToPlot(DrawingContext& drawing, PlotCommandHost& host) {
  AddToPlot(drawing, static_cast<PlotListSide&>(host));
}
inline void ClearPlot(DrawingContext& drawing, PlotCommandHost& host) { ClearPlot(drawing, host, host); }

}  // namespace qkt
