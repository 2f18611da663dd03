// The plot model's operations.
#include "plot/render/plot_session.h"

#include <utility>

namespace qkt {

PlotSession::PlotSession(Desktop& desktop, CurveSource* prepared, QObject* parent)
    : QObject(parent), desktop_(desktop), prepared_(prepared) {}

void PlotSession::TakeViewTexts(const std::array<QString, 4>& texts) {
  TViewParameters view = view_;
  try {
    TakeViewParameters(view, texts[0], texts[1], texts[2], texts[3]);
  } catch (...) {
    TakeTyped(view);  // what converted before the failing text is kept, as it always was
    throw;
  }
  TakeTyped(view);
}

void PlotSession::TakeTyped(const TViewParameters& view) {
  if (view == view_) return;
  view_ = view;
  emit ViewChanged(view, ViewOrigin::Typed);
}

void PlotSession::SetView(const TViewParameters& view) {
  view_ = view;
  emit ViewChanged(view, ViewOrigin::Gesture);
}

void PlotSession::StartPicture() {
  Picture.Start();
  emit PictureChanged();
}

void PlotSession::ClearPicture() {
  Picture.Clear();
  emit PictureChanged();
}

void PlotSession::AddEntry(const QString& path, std::int32_t n) {
  Picture.Add(path, n);
  emit PictureChanged();
}

void PlotSession::SetCalibration(const std::optional<qkt::Calibration>& calibration) {
  if (calibration == calibration_) return;
  calibration_ = calibration;
  emit CalibrationChanged();
}

void PlotSession::SetRegions(std::vector<RegionOfInterest> regions) {
  if (regions == regions_) return;
  regions_ = std::move(regions);
  emit RegionsChanged();
}

}  // namespace qkt
