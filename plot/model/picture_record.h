#pragma once
// What the present picture holds, kept by the plot commands as they draw it:
// the list entries it took, each with its path and its slot n (the PlotCount
// it was drawn with, which picks its colour and legend slot), in drawing
// order, and the view parameters of the last drawing. A redraw draws these
// again; live view watches their files. Beside them: the format errors
// already reported for this picture, so that redraws report each only once,
// and where the last-drawn curve of a redraw stopped, so that when only its
// file grows just the new bytes are read and drawn.

#include <QByteArray>
#include <QPoint>
#include <QSize>
#include <QString>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "platform/file_system.h"
#include "plot/axes/view_parameters.h"

namespace qkt {

// One list entry taken by the picture. Entries whose file was missing are
// kept too: they hold their slot, and their file is drawn there once it exists.
struct PictureFile {
  QString path;
  std::int32_t n = 0;
};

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
  std::uint64_t changes = 0;   // and the record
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

struct PictureRecord {
  // True from the start of a picture by a plot command until it is cleared.
  bool framed = false;
  std::vector<PictureFile> files;
  TViewParameters parameters;
  // Counts fresh pictures and clears: a follower of `files` starts over when it changes.
  std::uint64_t starts = 0;
  // Counts every change of the record.
  std::uint64_t changes = 0;
  // (path, ordinal) of the format errors already shown for this picture.
  std::set<std::pair<QString, std::int64_t>> reported;
  CurveTail tail;
  UndrawnEntries undrawn;

  // A plot command blanked the picture for a fresh one.
  void Start() {
    framed = true;
    files.clear();
    reported.clear();
    undrawn = {};
    ++starts;
    Changed();
  }
  // The picture was blanked with nothing drawn on it.
  void Clear() {
    Start();
    framed = false;
  }
  // A plot command drew its frame on the picture (fresh or kept), with `used`.
  void Frame(const TViewParameters& used) {
    framed = true;
    parameters = used;
    Changed();
  }
  // A plot command took a list entry as the n-th.
  void Add(const QString& path, std::int32_t n) {
    files.push_back({path, n});
    Changed();
  }
  void Changed() {
    ++changes;
    tail.valid = false;
  }
  // The frame a plot command drew failed before it took `paths`; not a change of the record.
  void FrameFailed(std::vector<QString> paths) { undrawn = {std::move(paths), changes, parameters}; }
  // The entries of the failed frame while nothing has changed the picture
  // since (a redraw with another view changes only the parameters); none otherwise.
  const std::vector<QString>& Undrawn() const {
    static const std::vector<QString> none;
    return framed && undrawn.changes == changes && undrawn.parameters == parameters ? undrawn.paths : none;
  }
};

}  // namespace qkt
