#pragma once
// The four commands that make and clear the picture: plot all listed files,
// plot the selected files, add the selected files to the present picture, and
// blank the picture. They run on a host, the file list window, which gives
// them the list, its selection, the plot window's edits and picture, and a
// way to let pending events run between files.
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

class PlotSurface;
struct TReadoutScale;

// Set by AddToPlot: the next plot-selected command that gets to its drawing
// keeps the present picture and PlotCount. False at start.
extern bool AddToPlotPending;

class PlotCommandHost {
 public:
  virtual ~PlotCommandHost() = default;

  // The file list, one row per item in list order, the path in column 0.
  virtual const QAbstractItemModel& ListModel() const = 0;
  // The list's selection (over ListModel()).
  virtual const QItemSelectionModel& ListSelection() const = 0;
  // The texts of the plot window's four edits, LabeledEdit1 to LabeledEdit4.
  virtual std::array<QString, 4> ViewParameterTexts() const = 0;
  // Replaces the plot window's ReadoutScale.
  virtual void SetReadoutScale(const TReadoutScale& scale) = 0;
  // The file list window's PlotCount.
  virtual std::int32_t& PlotCounter() = 0;
  // The file list window's Add command (its open-file dialog).
  virtual void RunAdd() = 0;
  // A click of the file list window's plot-selected button.
  virtual void ClickPlotSelected() = 0;
  // Shows the plot window and brings it to the front.
  virtual void ShowPlotWindow() = 0;
  // The plot window's picture.
  virtual PlotSurface& PlotPicture() = 0;
  // Lets the event loop run all pending events.
  virtual void ProcessEvents() = 0;
};

// Draws every listed file on a fresh picture; with an empty list, runs Add instead.
void PlotAll(PlotCommandHost& host);
// Draws the selected files, on a fresh picture unless AddToPlotPending; with
// an empty list, runs Add first.
void PlotSelected(PlotCommandHost& host);
// Sets AddToPlotPending and clicks the plot-selected button.
void AddToPlot(PlotCommandHost& host);
// Blanks the picture and resets PlotCount.
void ClearPlot(PlotCommandHost& host);

}  // namespace qkt
