#pragma once
// The energy calibration of the plot window: its dialog (made when first
// opened), a click on a peak while the dialog shows (the channel of the
// peak's top joins the dialog's pairs) and the dialog's "应用" and "取消标定",
// each one step of the document's undo stack. A calibration the picture's
// curves refuse leaves the one before, with the reason in the dialog.

#include <QObject>
#include <QPoint>
#include <optional>
#include <span>
#include <vector>

#include "plot/axes/calibration.h"

class QWidget;

namespace qkt {

class CalibrationDialog;
class DrawingContext;
class PictureView;

class CalibrationController final : public QObject {
  Q_OBJECT

 public:
  // `drawing` and `picture` are not owned and must outlive the controller;
  // the dialog is `owner`'s.
  CalibrationController(DrawingContext& drawing, PictureView& picture, QWidget* owner);

  // The dialog, or nullptr before it was first opened.
  CalibrationDialog* Dialog() const { return dialog_; }
  // Opens the dialog, or brings it to the front.
  void Open();
  // The dialog's pairs that a session keeps (CalibrationDialog::Pairs); none before it was first opened.
  std::vector<CalibrationPair> Pairs() const;
  // A session opened: the dialog shows its calibration and pairs (an empty
  // table for none). With pairs the dialog is made for them, not shown; with
  // none and no dialog yet nothing changes.
  void ShowSession(const std::optional<Calibration>& calibration, std::span<const CalibrationPair> pairs);
  // The dialog's "应用" (a calibration) or "取消标定" (none): one the
  // picture's curves accept becomes the document's and the picture is drawn again.
  void Apply(const std::optional<Calibration>& calibration);
  // A click at `at` (in the picture's pixels) while the dialog shows: the
  // channel of the top of the peak of the curve there, from the counts of
  // the channels within 5 pixels of the click, joins the dialog's pairs.
  void PictureClicked(QPoint at);

 signals:
  void RedrawRequested();

 private:
  // The dialog, made (not shown) if it is not yet.
  CalibrationDialog& MadeDialog();
  void AddPeakAt(QPoint at);

  DrawingContext& drawing_;
  PictureView& picture_;
  QWidget* owner_;
  CalibrationDialog* dialog_ = nullptr;
};

}  // namespace qkt
