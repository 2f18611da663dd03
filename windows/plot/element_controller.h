#pragma once
// The elements' lines in the plot window: "元素谱线…" shows the periodic
// table (a tool window, made when first shown) whose clicks mark an
// element's lines on the picture, and "识别峰" (I over a peak) lists the
// lines near the peak under the pointer in a small popup at the pointer,
// nearest first with their distances, where a click marks that element.
// The peak's energy is the pointer's; over a region, the region's centroid
// in the first curve, or, when the region has a fit, the fitted component's
// position nearest the pointer. Each marking is one undo step; a change made
// here asks for the picture to be drawn again.

#include <QObject>
#include <QPoint>
#include <QString>
#include <optional>
#include <vector>

#include "plot/analysis/element_lines.h"

class QMenu;
class QWidget;

namespace qkt {

class DrawingContext;
class PeriodicTableWindow;
class PictureView;

// A line found near a peak as the popup lists it: "C 1s  +0.6 eV", the peak's
// energy less the line's position on the axis.
QString IdentifiedLineText(const analysis::LineMatch& match, double peak_energy);

class ElementController final : public QObject {
  Q_OBJECT

 public:
  // The services and `picture` are not owned and must outlive the
  // controller; the periodic table is a tool window of `owner`.
  ElementController(DrawingContext& drawing, PictureView& picture, QWidget* owner);

  // "元素谱线…": shows the periodic table.
  void ShowTable();
  // The periodic table, or nullptr before it was first shown.
  PeriodicTableWindow* Table() const { return table_; }
  // "识别峰" at `at` in the picture control (none: the pointer is not over
  // the picture): the popup of the lines near the peak there, or a note in
  // the status line when the picture has no energies or no line is near.
  void IdentifyAt(std::optional<QPoint> at);
  // The popup last shown, or nullptr before the first.
  QMenu* Popup() const { return popup_; }
  // The energy "识别峰" takes at column `x` of the picture: see the file's comment.
  std::optional<double> PeakEnergyAt(int x) const;

 signals:
  // The marked elements changed here while the picture shows a frame.
  void RedrawRequested();

 private:
  void Mark(int atomic_number);
  void MarkedHere();

  DrawingContext& drawing_;
  PictureView& picture_;
  QWidget* owner_;
  PeriodicTableWindow* table_ = nullptr;
  QMenu* popup_ = nullptr;
};

}  // namespace qkt
