#pragma once
// The regions of interest of the plot window: a Shift drag over the picture
// makes, widens or moves one, "删除区域" removes the one under the point the
// picture menu opened at, and the region table (a tool window, made when
// first shown) lists them; each change is one step of the document's undo
// stack. A change of the regions' ranges asks for the picture to be drawn
// again (a background chosen leaves the counts as they stand).

#include <QObject>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/widgets/file_dialogs.h"
#include "plot/analysis/region_analysis.h"
#include "plot/model/region_of_interest.h"

class QWidget;

namespace qkt {

class DrawingContext;
class PictureView;
class RegionTableWindow;

class RegionController final : public QObject {
  Q_OBJECT

 public:
  // The services and `picture` are not owned and must outlive the
  // controller; the region table is a tool window of `owner`.
  RegionController(DrawingContext& drawing, FileDialogs& dialogs, PictureView& picture, QWidget* owner);

  // The region table, or nullptr before it was first shown.
  RegionTableWindow* Table() const { return table_; }
  // "区域列表": shows the region table.
  void ShowTable();
  // The files the table's CSV must not overwrite (the list's and the picture's).
  std::function<QStringList()> InputFiles;
  // Whether a region lies under the point the picture menu opened at.
  bool RegionAtMenuPoint() const;
  // "删除区域": removes that region.
  void DeleteAtMenuPoint();
  // A Shift drag's regions: the first region made shows the table.
  void TakeDrag(const std::vector<RegionOfInterest>& regions);

 signals:
  // The regions' ranges changed while the picture shows a frame.
  void RedrawRequested();

 private:
  void RegionsChanged();

  DrawingContext& drawing_;
  FileDialogs& dialogs_;
  PictureView& picture_;
  QWidget* owner_;
  RegionTableWindow* table_ = nullptr;
  std::vector<analysis::Region> drawn_ranges_;  // the regions' ranges the picture was last drawn with
};

}  // namespace qkt
