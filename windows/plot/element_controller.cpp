// The periodic table's window and the identification of the peak under the pointer.
#include "windows/plot/element_controller.h"

#include <QAction>
#include <QMenu>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "platform/widgets/exception_report.h"
#include "platform/widgets/window_placement.h"
#include "plot/axes/calibration.h"
#include "plot/interaction/region_gestures.h"
#include "plot/render/drawing_context.h"
#include "plot/render/element_marks.h"
#include "plot/render/region_counts.h"
#include "windows/plot/periodic_table_window.h"
#include "windows/plot/picture_view.h"

namespace qkt {
namespace {

QString Utf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

QString IdentifiedLineText(const analysis::LineMatch& match, double peak_energy) {
  const double shift = peak_energy - match.position;
  // One decimal, signed; a shift that rounds to zero is "+0.0".
  const double rounded = std::round(shift * 10.0) / 10.0;
  const QString sign = rounded < 0.0 ? QStringLiteral("-") : QStringLiteral("+");
  return QStringLiteral("%1  %2%3 eV").arg(Utf8(match.line.name), sign, DecimalText(std::abs(rounded), 1));
}

ElementController::ElementController(DrawingContext& drawing, PictureView& picture, QWidget* owner)
    : QObject(owner), drawing_(drawing), picture_(picture), owner_(owner) {}

void ElementController::ShowTable() {
  if (table_ == nullptr) {
    table_ = new PeriodicTableWindow(drawing_.Document(), owner_);
    connect(table_, &PeriodicTableWindow::MarkedByUser, this, &ElementController::MarkedHere);
  }
  ShowToolWindow(table_, owner_);
}

std::optional<double> ElementController::PeakEnergyAt(int x) const {
  const PlotMapping* mapping = picture_.ShownMapping();
  const Calibration* axis = drawing_.Document().Axis();
  if (mapping == nullptr || axis == nullptr) return std::nullopt;
  const double pointer = axis->Shown(static_cast<double>(mapping->ChannelAt(x)));
  if (!std::isfinite(pointer)) return std::nullopt;
  const std::vector<RegionOfInterest>& regions = drawing_.Document().Regions();
  const std::optional<std::size_t> index = RegionAtColumn(regions, *mapping, x);
  if (!index) return pointer;
  const RegionOfInterest& region = regions[*index];
  // A fit's components stand in the axis's energies: the one nearest the pointer.
  if (region.fit && region.fit->result && region.fit->result->ok) {
    std::optional<double> nearest;
    for (const analysis::FitComponent& component : region.fit->result->model.components) {
      std::vector<double> positions{component.position.value};
      if (component.doublet) positions.push_back(component.position.value + component.doublet->splitting.value);
      for (const double position : positions) {
        if (!std::isfinite(position)) continue;
        if (!nearest || std::abs(position - pointer) < std::abs(*nearest - pointer)) nearest = position;
      }
    }
    if (nearest) return nearest;
  }
  // The centroid in the first curve drawn, in the picture's positions.
  for (const RegionRow& row : drawing_.RegionCounts.Rows(regions)) {
    if (row.analysis.region.from != region.channels.from || row.analysis.region.to != region.channels.to) continue;
    if (!row.analysis.centroid) break;
    const double centroid = axis->Shown(*row.analysis.centroid);
    return std::isfinite(centroid) ? std::optional<double>(centroid) : pointer;
  }
  return pointer;
}

void ElementController::IdentifyAt(std::optional<QPoint> at) {
  if (!at || picture_.ShownMapping() == nullptr) {
    drawing_.Note(tr("识别峰：把指针放在图上的峰上按 I"));
    return;
  }
  const std::optional<analysis::EnergyAxis> axis = LineAxisOf(drawing_.Document());
  const std::optional<double> energy = axis ? PeakEnergyAt(picture_.ToPicture(*at).x()) : std::nullopt;
  if (!axis || !energy) {
    drawing_.Note(tr("识别峰需要能量坐标和光子能量：这张图没有"));
    return;
  }
  const std::vector<analysis::LineMatch> matches = analysis::LinesNear(*energy, *axis);
  if (matches.empty()) {
    drawing_.Note(
        tr("%1 eV 附近 ±%2 eV 内没有谱线").arg(DecimalText(*energy, 1), DecimalText(analysis::kIdentifyHalfWidth, 1)));
    return;
  }
  if (popup_ == nullptr) {
    popup_ = new QMenu(owner_);
    popup_->setObjectName(QStringLiteral("identifyMenu"));
  }
  popup_->clear();
  QAction* title = popup_->addAction(tr("%1 eV 附近的谱线").arg(DecimalText(*energy, 1)));
  title->setEnabled(false);
  popup_->addSeparator();
  for (const analysis::LineMatch& match : matches) {
    QAction* action = popup_->addAction(IdentifiedLineText(match, *energy));
    const int z = match.line.atomic_number;
    action->setData(z);
    connect(action, &QAction::triggered, this, [this, z] { RunHandler([this, z] { Mark(z); }); });
  }
  popup_->popup(picture_.mapToGlobal(*at));
}

void ElementController::Mark(int atomic_number) {
  std::vector<int> marked = drawing_.Document().MarkedElements();
  if (std::find(marked.begin(), marked.end(), atomic_number) != marked.end()) return;
  marked.push_back(atomic_number);
  const analysis::Element* element = analysis::ElementOf(atomic_number);
  const QString symbol = element != nullptr ? Utf8(element->symbol) : QString::number(atomic_number);
  drawing_.Document().EditMarkedElements(std::move(marked), tr("标出 %1 谱线").arg(symbol));
  MarkedHere();
}

void ElementController::MarkedHere() {
  if (picture_.ShownMapping() != nullptr) emit RedrawRequested();
}

}  // namespace qkt
