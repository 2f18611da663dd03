// The calibration dialog's work on the document and the picture.
#include "windows/plot/calibration_controller.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

#include "platform/widgets/exception_report.h"
#include "platform/widgets/window_placement.h"
#include "plot/axes/view_fit.h"
#include "plot/io/spectrum_formats.h"
#include "plot/render/drawing_context.h"
#include "plot/render/energy_entries.h"
#include "windows/plot/calibration_dialog.h"
#include "windows/plot/picture_view.h"

namespace qkt {

namespace {

// A click on a peak takes the counts of the channels within this many pixels of it.
constexpr int kPeakReach = 5;

}  // namespace

CalibrationController::CalibrationController(DrawingContext& drawing, PictureView& picture, QWidget* owner)
    : QObject(owner), drawing_(drawing), picture_(picture), owner_(owner) {}

CalibrationDialog& CalibrationController::MadeDialog() {
  if (dialog_ == nullptr) {
    dialog_ = new CalibrationDialog(owner_);
    connect(dialog_, &CalibrationDialog::Applied, this,
            [this](const std::optional<Calibration>& c) { RunHandler([&] { Apply(c); }); });
  }
  return *dialog_;
}

std::vector<CalibrationPair> CalibrationController::Pairs() const {
  return dialog_ != nullptr ? dialog_->Pairs() : std::vector<CalibrationPair>{};
}

void CalibrationController::ShowSession(const std::optional<Calibration>& calibration,
                                        std::span<const CalibrationPair> pairs) {
  if (pairs.empty() && dialog_ == nullptr) return;
  CalibrationDialog& dialog = MadeDialog();
  dialog.ShowCalibration(calibration);
  dialog.ShowPairs(pairs);
}

void CalibrationController::Open() {
  MadeDialog();
  if (!dialog_->isVisible()) dialog_->ShowCalibration(drawing_.Document().Calibration());
  // Beside the plot window, off the peaks to be clicked.
  ShowToolWindow(dialog_, owner_);
  dialog_->activateWindow();
}

void CalibrationController::Apply(const std::optional<Calibration>& calibration) {
  if (calibration) {
    // Checked over the channels of the picture's longest curve.
    std::vector<QString> paths;
    for (const PictureFile& file : drawing_.Document().Picture().files) paths.push_back(file.path);
    const std::int64_t last_channel = LastChannel(MeasureFiles(paths));
    if (const std::optional<QString> refusal = CalibrationRefusal(*calibration, last_channel)) {
      if (dialog_ != nullptr) dialog_->ShowMessage(*refusal);
      return;
    }
  }
  drawing_.Document().EditCalibration(calibration, calibration ? tr("应用标定") : tr("取消标定"));
  if (dialog_ != nullptr) {
    dialog_->ShowMessage(calibration ? tr("标定已应用") : tr("标定已取消"));
  }
  emit RedrawRequested();
}

void CalibrationController::PictureClicked(QPoint at) {
  if (dialog_ != nullptr && dialog_->isVisible()) AddPeakAt(at);
}

void CalibrationController::AddPeakAt(QPoint at) {
  const PlotMapping* shown = picture_.ShownMapping();
  if (shown == nullptr) return;
  const CurvePixels* curve = drawing_.Pixels.CurveRecordNear(at.x(), at.y(), kPeakReach);
  if (curve == nullptr) {
    dialog_->ShowMessage(tr("单击处 %1 像素内没有曲线").arg(kPeakReach));
    return;
  }
  // A spectrum with energies of its own is placed by them: its points are no channels to calibrate.
  if (const auto block = ImportedBlockOfEntry(curve->Path()); block != nullptr && HasEnergies(block->abscissa.kind)) {
    dialog_->ShowMessage(tr("这条曲线带有自己的能量，不按道标定：请单击 .dat 文件的曲线"));
    return;
  }
  const auto [first, last] = ChannelsNearColumn(*shown, at.x(), kPeakReach, PlotMapping::kLastChannel);
  // The counts of those channels, read from the curve's file as its drawing read them.
  const std::vector<std::int32_t> counts = CountsOfChannels(curve->Path(), first, last);
  const std::optional<double> vertex = PeakVertex(counts, first);
  if (!vertex) {
    dialog_->ShowMessage(tr("单击处没有计数"));
    return;
  }
  dialog_->AddChannel(*vertex);
}

}  // namespace qkt
