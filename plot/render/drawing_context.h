#pragma once
// What drawing a picture needs beside its document: the services it draws
// with (the desktop that shows a format error and opens its file, the curves
// worked out ahead, if any) and what the drawing notes as it goes, owned with
// the picture it draws on (by the window set, the renderer's run, each test):
// the header line carried from one file to the next, the colour of the curve
// being drawn, the pixel record, the regions' counts gathered from the curves,
// the format errors already shown, where the last curve of a redraw stopped
// (live view's continuation point), the entries of a frame that failed, and
// the guard of a running redraw.
//
// The document (plot/model/plot_document.h) says what the picture is; this
// says what was drawn of it. Windows observe both: the document's signals for
// the view, the entries, the calibration and the regions; these for the
// regions' counts, notes for the user and each picture drawn.

#include <QByteArray>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <QString>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "platform/colour.h"
#include "platform/file_system.h"
#include "plot/axes/view_parameters.h"
#include "plot/model/plot_document.h"
#include "plot/render/picture_pixels.h"
#include "plot/render/region_counts.h"

namespace qkt {

class CurveSource;
class Desktop;

// Where the last-drawn curve of a redraw stopped reading and drawing.
struct CurveTail {
  bool valid = false;
  QString path;
  std::int32_t n = 0;
  FileIdentity file;           // as it was read
  std::int64_t text_end = 0;   // the bytes read, up to just after a line end: the next reading starts here
  QByteArray signature;        // the last bytes before text_end, to tell an append from a rewrite
  std::int64_t counts = 0;     // the curve's points so far
  bool closed = false;         // a format error or a Ctrl-Z ended it: nothing written later shows
  QPoint pen;                  // its last point, where the pen stands
  TViewParameters parameters;  // the picture's drawing, which must not have changed since:
  QSize control;               // the picture control's size (a fresh redraw's picture size),
  qint64 bitmap_key = 0;       // the bitmap's contents (QImage::cacheKey changes with every change),
  std::uint64_t changes = 0;   // and the document's record (PictureRecord::changes)
};

// The list entries a plot command was to take when its frame failed (a zero
// X zoom divides by zero at the tick labels), with the record as the failure
// left it. Only the counts in view read them: the record's files and
// changes, redraws, live view and PlotCount stay as the failure leaves them.
struct UndrawnEntries {
  std::vector<QString> paths;
  std::uint64_t changes = 0;   // the record's, at the failure
  TViewParameters parameters;  // the view that failed
};

class DrawingContext final : public QObject {
  Q_OBJECT

 public:
  // `document`, `desktop` and `prepared` (nullptr: every file is read as it
  // is drawn) are not owned and must outlive the context.
  DrawingContext(PlotDocument& document, Desktop& desktop, CurveSource* prepared = nullptr, QObject* parent = nullptr);

  PlotDocument& Document() const { return document_; }
  Desktop& MessageDesktop() const { return desktop_; }
  CurveSource* PreparedCurves() const { return prepared_; }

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
  // What the picture last drawn on shows (its frame's mapping and its curves'
  // pixels), kept by the drawing routines for the pointer status.
  PicturePixels Pixels;
  // The regions' counts of the curves drawn on the picture, gathered by the
  // drawing routines, and their analyses. The drawing calls NoteRegionCounts
  // after each curve it gathered counts for, and after blanking a picture
  // that had such curves.
  PictureRegionCounts RegionCounts;
  // (path, ordinal) of the format errors already shown for this picture
  // (emptied when the document's picture starts afresh), so that redraws show each only once.
  std::set<std::pair<QString, std::int64_t>> Reported;
  // Where the last curve of the last redraw stopped, for a live update that
  // reads only what was appended; it holds while the document's record has
  // the `changes` it notes.
  CurveTail Tail;
  // Raised while a redraw runs: one asked for from inside it (while its
  // format message shows) waits for it to end.
  bool Redrawing = false;

  // The frame a plot command drew failed before it took `paths`.
  void FrameFailed(std::vector<QString> paths);
  // The entries of the failed frame while nothing has changed the picture
  // since (a redraw with another view changes only the parameters); none otherwise.
  const std::vector<QString>& Undrawn() const;

  void NoteRegionCounts() { emit RegionCountsChanged(); }
  // A short note for the user (a file that does not exist, no program to
  // open a file): shown by the window in the status line's note part.
  void Note(const QString& text) { emit NoteShown(text); }
  // A command that took the view starts drawing the picture with it (a plot
  // command, a redraw, a live update, a session opened, a clear).
  void NoteDrawn() { emit Drawn(); }

 signals:
  void RegionCountsChanged();
  void NoteShown(const QString& text);
  void Drawn();

 private:
  void PictureChanged();

  PlotDocument& document_;
  Desktop& desktop_;
  CurveSource* prepared_;
  std::uint64_t starts_ = 0;  // the document's picture starts that Reported and the failed frame belong to
  UndrawnEntries undrawn_;
};

}  // namespace qkt
