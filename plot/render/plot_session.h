#pragma once
// The plot model: what one picture is, owned by whoever shows or writes it
// (the window set, the renderer's run, each test) and handed to every
// command as a parameter. It holds the view in force, the add-to-plot flag,
// the header line carried from one file to the next, the colour of the
// curve being drawn, the record of the picture's entries and the record of
// its pixels; and the services its drawing uses: the desktop that shows a
// format error and opens its file, and the curves worked out ahead, if any.
//
// Windows observe it through its signals and change it through its
// operations: the view changes by TakeViewTexts (a plot command reading the
// edits) or SetView (a gesture, whose view the edits then show); the record
// changes by StartPicture, ClearPicture and AddEntry, each followed by
// PictureChanged.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/colour.h"
#include "plot/axes/calibration.h"
#include "plot/axes/view_parameters.h"
#include "plot/model/picture_record.h"
#include "plot/model/region_of_interest.h"
#include "plot/render/picture_pixels.h"
#include "plot/render/region_counts.h"

namespace qkt {

class CurveSource;
class Desktop;

// Where a new view came from.
enum class ViewOrigin {
  Typed,    // the edits' texts, read by a plot command: the edits already show it
  Gesture,  // a gesture over the picture: the edits are to show it
};

class PlotSession final : public QObject {
  Q_OBJECT

 public:
  // `desktop` and `prepared` (nullptr: every file is read as it is drawn)
  // are not owned and must outlive the session.
  explicit PlotSession(Desktop& desktop, CurveSource* prepared = nullptr, QObject* parent = nullptr);

  Desktop& MessageDesktop() const { return desktop_; }
  CurveSource* PreparedCurves() const { return prepared_; }

  // The view of the next drawing, as the last plot command or gesture left it.
  const TViewParameters& View() const { return view_; }
  // Converts the four edit texts (X shift, X zoom, Y shift, Y zoom) into the
  // view as TakeViewParameters does: an empty text keeps its field, and at a
  // text that does not convert the fields before it keep their new values
  // and the PlatformError is thrown. Emits ViewChanged (Typed) when the view changed.
  void TakeViewTexts(const std::array<QString, 4>& texts);
  // A gesture's view. Emits ViewChanged (Gesture) even when it is the view in
  // force: the edits may hold texts typed since.
  void SetView(const TViewParameters& view);

  // A plot command blanked the picture for a fresh one / blanked it with
  // nothing on it / took the list entry at `path` as the n-th. Each emits PictureChanged.
  void StartPicture();
  void ClearPicture();
  void AddEntry(const QString& path, std::int32_t n);

  // Set by add-to-plot: the next plot-selected command that gets to its
  // drawing keeps the present picture and PlotCount.
  bool AddToPlotPending = false;
  // The text of the last header line read: at most 99 bytes, ending before
  // the line's first NUL if it has one. Deliberate: a read that fails (a file
  // that cannot be opened) leaves it as it was, so such a file's legend shows
  // the header of the file read before it, also across pictures.
  QByteArray HeaderLine;
  // The colour of the curve being drawn. Deliberate: it stays set after a
  // curve, so pen and font keep the last curve's colour until the next drawing sets them.
  Colour CurveColour = colours::kBlack;
  // What the picture holds, for redraws and live view. Changed through the
  // operations above; the redraw notes its own bookkeeping in it.
  PictureRecord Picture;
  // What the picture last drawn on shows (its frame's mapping and its curves'
  // pixels), kept by the drawing routines for the pointer status.
  PicturePixels Pixels;
  // The energy calibration of the picture's X axis; none: the axis shows
  // channels, as it always did. Set only with a calibration that
  // CalibrationRefusal accepts. Emits CalibrationChanged when it changes.
  const std::optional<qkt::Calibration>& Calibration() const { return calibration_; }
  void SetCalibration(const std::optional<qkt::Calibration>& calibration);

  // The picture's regions of interest, in the order they were made. Emits
  // RegionsChanged when they change.
  const std::vector<RegionOfInterest>& Regions() const { return regions_; }
  void SetRegions(std::vector<RegionOfInterest> regions);
  // The regions' counts of the curves drawn on the picture, gathered by the
  // drawing routines, and their analyses. The drawing emits
  // RegionCountsChanged after each curve it gathered counts for, and after
  // blanking a picture that had such curves.
  PictureRegionCounts RegionCounts;
  void NoteRegionCounts() { emit RegionCountsChanged(); }

  // A short note for the user (a file that does not exist, no program to
  // open a file): shown by the window in the status line's note part.
  void Note(const QString& text) { emit NoteShown(text); }

  // Raised while a redraw runs: one asked for from inside it (while its
  // format message shows) waits for it to end.
  bool Redrawing = false;

 signals:
  void ViewChanged(const TViewParameters& view, ViewOrigin origin);
  void PictureChanged();
  void CalibrationChanged();
  void RegionsChanged();
  void RegionCountsChanged();
  void NoteShown(const QString& text);

 private:
  void TakeTyped(const TViewParameters& view);

  Desktop& desktop_;
  CurveSource* prepared_;
  TViewParameters view_;
  std::optional<qkt::Calibration> calibration_;
  std::vector<RegionOfInterest> regions_;
};

}  // namespace qkt
