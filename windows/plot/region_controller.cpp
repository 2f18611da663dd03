// The regions' gestures, commands and table, with their undo steps.
#include "windows/plot/region_controller.h"

#include <QWidget>
#include <optional>

#include "platform/widgets/exception_report.h"
#include "platform/widgets/window_placement.h"
#include "plot/interaction/region_gestures.h"
#include "plot/render/drawing_context.h"
#include "plot/render/region_counts.h"
#include "windows/plot/picture_view.h"
#include "windows/plot/region_table_window.h"

namespace qkt {

RegionController::RegionController(DrawingContext& drawing, FileDialogs& dialogs, PictureView& picture, QWidget* owner)
    : QObject(owner), drawing_(drawing), dialogs_(dialogs), picture_(picture), owner_(owner) {
  connect(&drawing_.Document(), &PlotDocument::RegionsChanged, this,
          [this] { RunHandler([this] { RegionsChanged(); }); });
}

void RegionController::ShowTable() {
  if (table_ == nullptr) {
    table_ = new RegionTableWindow(drawing_, dialogs_, owner_);
    table_->InputFiles = InputFiles;
  }
  ShowToolWindow(table_, owner_);
}

bool RegionController::RegionAtMenuPoint() const {
  const PlotMapping* shown = picture_.ShownMapping();
  const std::optional<QPoint> at = picture_.MenuPoint();
  return at && shown != nullptr && RegionAtColumn(drawing_.Document().Regions(), *shown, at->x()).has_value();
}

void RegionController::DeleteAtMenuPoint() {
  const PlotMapping* shown = picture_.ShownMapping();
  const std::optional<QPoint> at = picture_.MenuPoint();
  if (!at || shown == nullptr) return;
  const std::optional<std::size_t> index = RegionAtColumn(drawing_.Document().Regions(), *shown, at->x());
  if (!index) return;
  std::vector<RegionOfInterest> regions = drawing_.Document().Regions();
  regions.erase(regions.begin() + static_cast<std::ptrdiff_t>(*index));
  drawing_.Document().EditRegions(std::move(regions), tr("删除区域"));
}

void RegionController::TakeDrag(const std::vector<RegionOfInterest>& regions) {
  const bool first = drawing_.Document().Regions().empty();
  const bool made = regions.size() > drawing_.Document().Regions().size();
  drawing_.Document().EditRegions(regions, made ? tr("新建区域") : tr("改变区域"));
  if (made && (first || table_ == nullptr)) ShowTable();
}

void RegionController::RegionsChanged() {
  const std::vector<analysis::Region> ranges = RegionRanges(drawing_.Document().Regions());
  if (ranges == drawn_ranges_) return;  // a background chosen: the counts stand
  drawn_ranges_ = ranges;
  if (picture_.ShownMapping() == nullptr) return;  // nothing drawn to draw again
  emit RedrawRequested();
}

}  // namespace qkt
