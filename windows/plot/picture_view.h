#pragma once
// The plot window's picture and what happens over it: the readout of a
// press as the picture's tooltip, a rectangle dragged with the left button
// and the wheel (Ctrl+wheel up and down), which ask for the view they show,
// a left click (the calibration dialog takes its peak), the regions' Shift
// drags, shown as a band while they run and handed over at the release, a
// Ctrl drag where TakesControlDrag takes one (a fit component's top), the
// keys that act while the pointer is over the picture, whichever control of
// the window has the focus (Home, the picture menu's keys, the Menu key),
// and the menus a right-click opens. It changes nothing itself: it asks,
// and the window or the controllers carry out what it asks for.

#include <QKeySequence>
#include <QPoint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/widgets/picture_control.h"
#include "plot/axes/view_parameters.h"
#include "plot/interaction/region_gestures.h"
#include "plot/model/region_of_interest.h"

class QAction;
class QKeyEvent;
class QRubberBand;

namespace qkt {

struct Calibration;
class DrawingContext;

class PictureView final : public PictureControl {
  Q_OBJECT

 public:
  // `drawing` is not owned and must outlive the view.
  PictureView(DrawingContext& drawing, QWidget* parent);

  // `action` is triggered by `keys` while the pointer is over the picture.
  void AddKey(const QKeySequence& keys, QAction* action);
  // Keys pressed in `control` (an edit, a button) reach the picture's keys
  // first while the pointer is over the picture; an edit keeps its own undo and redo.
  void TakeKeysFrom(QWidget* control);
  // A key pressed anywhere in the window; false when it is not one of the picture's.
  bool HandleKey(const QKeyEvent& key);
  // The Menu key, as its key press or as the context menu the window system
  // sends for it to the control with the focus: the picture menu while the
  // pointer is over the picture (false otherwise: the control's own menu).
  bool HandleMenuKey();

  // The readout scale of the last plot command whose edits converted.
  const TReadoutScale& ReadoutScale() const { return readout_scale_; }
  void SetReadoutScale(const TReadoutScale& scale) { readout_scale_ = scale; }

  // The mapping the picture was drawn with, or nullptr while it shows no frame.
  const PlotMapping* ShownMapping() const;
  // A position in the control as a position in the picture's own pixels.
  QPoint ToPicture(QPoint at) const;
  // What the status line says of the point under the pointer: nothing away from the picture.
  QString PointerStatus() const;
  // Where over the picture (in its own pixels) the picture menu last opened, if it opened over it.
  std::optional<QPoint> MenuPoint() const;
  // Where in the control the last command of the picture was asked for:
  // the pointer when its key was pressed over the picture, or the point the
  // picture menu opened at (none when it opened away from the picture).
  std::optional<QPoint> CommandPoint() const { return command_point_; }
  // The picture menu opens at `global_position`.
  void NoteMenuAt(const QPoint& global_position);
  // The pointer over the picture in the picture's own pixels, if it is there.
  std::optional<QPoint> PointerPoint() const;
  // Whether a Ctrl + left press at a point (in the picture's pixels) starts
  // a Ctrl drag (ControlDragged); unset or false, the press is a plain one.
  std::function<bool(QPoint)> TakesControlDrag;
  // A new view or calibration: the click's readout, which read the picture
  // before, is no longer the picture's (the next click reads the new one).
  void ForgetReadout();

 signals:
  // A rectangle or the wheel asks for `view`.
  void ViewRequested(const TViewParameters& view);
  // A left click without a drag at `at` in the picture's pixels.
  void Clicked(QPoint at);
  // A Shift drag made, widened or moved a region: the regions as its release leaves them.
  void RegionsDragged(const std::vector<RegionOfInterest>& regions);
  // A Ctrl drag that TakesControlDrag took, from its press to its release, in the picture's pixels.
  void ControlDragged(QPoint from, QPoint to);
  // The pointer moved over the picture or left it.
  void PointerChanged();
  // The picture menu (the Menu key, Shift+right-click) / the file list
  // window's menu (a plain right-click) is asked for at `global_position`.
  void PictureMenuRequested(const QPoint& global_position);
  void ContextMenuRequested(const QPoint& global_position);

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct PictureKey {
    QKeySequence keys;
    QAction* action;
  };

  const Calibration* Calibrated() const;
  void ShowReadout(Qt::MouseButton button, int x, int y);
  void StartRectangle(Qt::MouseButton button, int x, int y);
  void TrackPointer(Qt::MouseButtons buttons, int x, int y);
  void FinishRectangle(Qt::MouseButton button, int x, int y);
  void ZoomByWheel(int delta, Qt::KeyboardModifiers modifiers, int x, int y);
  void PointerLeft();
  // While a left press is dragged: a rectangle (with width and height) is no
  // click, and the tooltip is the one before the press; else the press's readout.
  void ShowPressTooltip(bool rectangle);
  // Shift + a left press grabs a region's end, its inside or room for a new
  // one (GrabRegion); the drag shows the region's columns; the release hands
  // over the regions it leaves. Each says whether it took the event.
  bool StartRegionDrag(QPoint at);
  void TrackRegionDrag(QPoint at);
  bool FinishRegionDrag(QPoint at);
  // The regions' band being dragged, in the control's coordinates.
  void ShowRegionBand(const std::vector<RegionOfInterest>& regions, std::size_t index);

  DrawingContext& drawing_;
  TReadoutScale readout_scale_;
  std::vector<PictureKey> keys_;
  QRubberBand* rubber_band_;
  std::optional<QPoint> rectangle_from_;         // where a left press started a rectangle
  std::optional<QPoint> pointer_;                // the pointer over the picture, if it is
  std::optional<QString> tooltip_before_press_;  // the tooltip before a left press's readout
  QString press_tooltip_;                        // that readout
  std::optional<RegionDrag> region_drag_;        // a Shift drag under way
  std::optional<QPoint> menu_point_;             // where over the picture the picture menu last opened
  std::optional<QPoint> control_drag_from_;      // where a Ctrl drag that was taken started
  std::optional<QPoint> command_point_;          // see CommandPoint
};

}  // namespace qkt
