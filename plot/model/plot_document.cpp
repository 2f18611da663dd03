// The document's operations and its undoable edits.
#include "plot/model/plot_document.h"

#include <QUndoCommand>
#include <algorithm>
#include <cmath>
#include <utility>

#include "plot/analysis/element_lines.h"
#include "plot/io/spectrum_entry.h"

namespace qkt {

namespace {

// An edit that sets one part of the document to a value, and back.
template <typename Value, typename Setter>
class ValueEdit final : public QUndoCommand {
 public:
  ValueEdit(Value before, Value after, Setter set, const QString& text)
      : QUndoCommand(text), before_(std::move(before)), after_(std::move(after)), set_(std::move(set)) {}
  void redo() override { set_(after_); }
  void undo() override { set_(before_); }

 private:
  Value before_;
  Value after_;
  Setter set_;
};

template <typename Value, typename Setter>
void PushEdit(QUndoStack& stack, Value before, Value after, Setter set, const QString& text) {
  if (before == after) return;  // nothing to take back
  stack.push(new ValueEdit<Value, Setter>(std::move(before), std::move(after), std::move(set), text));
}

}  // namespace

PlotDocument::PlotDocument(QObject* parent) : QObject(parent) {}

void PlotDocument::TakeViewTexts(const std::array<QString, 4>& texts) {
  TViewParameters view = view_;
  try {
    TakeViewParameters(view, texts[0], texts[1], texts[2], texts[3]);
  } catch (...) {
    TakeTyped(view);  // what converted before the failing text is kept, as it always was
    throw;
  }
  TakeTyped(view);
}

void PlotDocument::TakeTyped(const TViewParameters& view) {
  if (view == view_) return;
  view_ = view;
  emit ViewChanged(view, ViewOrigin::Typed);
}

void PlotDocument::SetView(const TViewParameters& view) {
  view_ = view;
  emit ViewChanged(view, ViewOrigin::Gesture);
}

void PlotDocument::StartPicture() {
  picture_.Start();
  emit PictureChanged();
}

void PlotDocument::ClearPicture() {
  picture_.Clear();
  emit PictureChanged();
}

void PlotDocument::AddEntry(const QString& path, std::int32_t n) {
  picture_.Add(path, n);
  emit PictureChanged();
}

void PlotDocument::FramePicture(const TViewParameters& used) {
  picture_.Frame(used);
  emit PictureChanged();
}

void PlotDocument::RedrawPicture(const TViewParameters& used) {
  picture_.parameters = used;
  emit PictureChanged();
}

void PlotDocument::SetPicture(const PictureRecord& picture) {
  picture_ = picture;
  emit PictureChanged();
}

void PlotDocument::SetCalibration(const std::optional<qkt::Calibration>& calibration) {
  if (calibration == calibration_) return;
  calibration_ = calibration;
  emit CalibrationChanged();
}

void PlotDocument::SetEnergyAxis(const std::optional<qkt::Calibration>& axis, std::optional<double> photon_energy) {
  picture_.energy_axis = axis;
  picture_.photon_energy = photon_energy;
  emit PictureChanged();
}

double PlotDocument::EnergyShiftOf(const QString& key) const {
  const auto it = shifts_.find(key);
  return it == shifts_.end() ? 0.0 : it->second;
}

void PlotDocument::SetEnergyShifts(std::map<QString, double> shifts) {
  std::erase_if(shifts, [](const auto& shift) { return shift.second == 0.0 || !std::isfinite(shift.second); });
  if (shifts == shifts_) return;
  shifts_ = std::move(shifts);
  emit EnergyScalesChanged();
}

void PlotDocument::EditEnergyShifts(std::map<QString, double> shifts, const QString& text) {
  std::erase_if(shifts, [](const auto& shift) { return shift.second == 0.0 || !std::isfinite(shift.second); });
  PushEdit(
      undo_, shifts_, std::move(shifts), [this](const std::map<QString, double>& value) { SetEnergyShifts(value); },
      text);
}

void PlotDocument::SetAxisKind(const QString& path, AbscissaKind kind) {
  std::map<QString, AbscissaKind> kinds = axis_kinds_;
  kinds[path] = kind;
  SetAxisKinds(std::move(kinds));
}

void PlotDocument::SetAxisKinds(std::map<QString, AbscissaKind> kinds) {
  std::erase_if(kinds, [](const auto& kind) {
    return kind.second != AbscissaKind::BindingEnergy && kind.second != AbscissaKind::KineticEnergy;
  });
  if (kinds == axis_kinds_) return;
  axis_kinds_ = std::move(kinds);
  emit EnergyScalesChanged();
}

EntryEnergies PlotDocument::EnergiesOf(const QString& key, const SpectrumAbscissa& abscissa) const {
  EntryEnergies energies{abscissa.kind, abscissa.energies, abscissa.photon_energy, EnergyShiftOf(key)};
  if (abscissa.kind == AbscissaKind::Energy) {
    const auto given = axis_kinds_.find(FileOfEntry(key));
    if (given != axis_kinds_.end()) energies.kind = given->second;
  }
  return energies;
}

void PlotDocument::SetRegions(std::vector<RegionOfInterest> regions) {
  if (regions == regions_) return;
  regions_ = std::move(regions);
  emit RegionsChanged();
}

void PlotDocument::EditRegions(std::vector<RegionOfInterest> regions, const QString& text) {
  EditRegions(regions_, std::move(regions), text);
}

void PlotDocument::EditRegions(std::vector<RegionOfInterest> before, std::vector<RegionOfInterest> after,
                               const QString& text) {
  PushEdit(
      undo_, std::move(before), std::move(after),
      [this](const std::vector<RegionOfInterest>& regions) { SetRegions(regions); }, text);
}

void PlotDocument::EditRegionFit(std::size_t index, std::optional<RegionFit> fit, const QString& text) {
  if (index >= regions_.size()) return;
  std::vector<RegionOfInterest> after = regions_;
  after[index].fit = std::move(fit);
  EditRegions(std::move(after), text);
}

bool PlotDocument::HasUnsavedWork() const {
  return (!regions_.empty() || calibration_.has_value() || !marked_.empty() || quantification_.has_value()) &&
         !undo_.isClean();
}

namespace {

// Atomic numbers of the table's elements, ascending, each once.
std::vector<int> ElementSet(std::vector<int> elements) {
  std::erase_if(elements, [](int z) { return analysis::ElementOf(z) == nullptr; });
  std::sort(elements.begin(), elements.end());
  elements.erase(std::unique(elements.begin(), elements.end()), elements.end());
  return elements;
}

}  // namespace

void PlotDocument::SetMarkedElements(std::vector<int> elements) {
  elements = ElementSet(std::move(elements));
  if (elements == marked_) return;
  marked_ = std::move(elements);
  emit MarkedElementsChanged();
}

void PlotDocument::SetQuantification(std::optional<QuantificationSetup> setup) {
  if (setup == quantification_) return;
  quantification_ = std::move(setup);
  emit QuantificationChanged();
}

void PlotDocument::EditMarkedElements(std::vector<int> elements, const QString& text) {
  PushEdit(
      undo_, marked_, ElementSet(std::move(elements)),
      [this](const std::vector<int>& value) { SetMarkedElements(value); }, text);
}

void PlotDocument::EditQuantification(std::optional<QuantificationSetup> setup, const QString& text) {
  PushEdit(
      undo_, quantification_, std::move(setup),
      [this](const std::optional<QuantificationSetup>& value) { SetQuantification(value); }, text);
}

void PlotDocument::EditCalibration(const std::optional<qkt::Calibration>& calibration, const QString& text) {
  PushEdit(
      undo_, calibration_, calibration, [this](const std::optional<qkt::Calibration>& value) { SetCalibration(value); },
      text);
}

}  // namespace qkt
