// Redrawing the picture from its record, and the live update that reads only
// what was appended to the last-drawn file.
#include "plot/commands/picture_redraw.h"

#include <QImage>
#include <algorithm>
#include <vector>

#include "platform/file_system.h"
#include "platform/plot_surface.h"
#include "platform/scoped_flag.h"
#include "plot/commands/plot_commands.h"
#include "plot/io/file_signature.h"
#include "plot/io/spectrum_reader.h"
#include "plot/render/plot_rendering.h"
#include "plot/render/plot_session.h"

namespace qkt {

namespace {

// A fresh redraw makes its picture at the control's size: a live update
// draws on only while the control has the size it had at the last redraw.
QSize ControlSize(const PlotSurface& picture) { return {picture.ControlWidth(), picture.ControlHeight()}; }

// Shows a format error unless it was shown for this picture already.
void ReportOnce(PlotSession& session, const QString& path, const CurveOutcome& outcome) {
  if (outcome.stop.kind != SampleResult::Kind::FormatError) return;
  if (!session.Picture.reported.insert({path, outcome.stop.ordinal}).second) return;
  ReportFormatError(session.MessageDesktop(), path, outcome.stop.ordinal);
}

// Where the curve just drawn through `reader` (still open) stopped.
CurveTail TailOf(const SpectrumReader& reader, const PictureFile& entry, const CurveOutcome& outcome,
                 const PlotSurface& picture, const TViewParameters& parameters) {
  CurveTail tail;
  tail.file = reader.File().Identity();
  tail.text_end = reader.TextEnd();
  // A file that could not be read, or has no complete line yet (its legend
  // is still to come), is drawn afresh when it changes.
  tail.valid = tail.file.exists && tail.text_end > 0;
  tail.path = entry.path;
  tail.n = entry.n;
  tail.signature = SignatureBefore(reader.File(), tail.text_end);
  tail.counts = outcome.counts;
  tail.closed = outcome.stop.kind == SampleResult::Kind::FormatError || reader.MetEndOfText();
  tail.pen = picture.PenPosition();
  tail.parameters = parameters;
  tail.control = ControlSize(picture);
  return tail;
}

}  // namespace

void DrawRecordedPicture(PlotSession& session, PlotSurface& picture, const TViewParameters& parameters) {
  PictureRecord& record = session.Picture;
  // A command run while a format message shows may change the record: the
  // redraw goes on with the entries it started with.
  const std::vector<PictureFile> files = record.files;
  record.tail.valid = false;
  record.parameters = parameters;
  const std::uint64_t changes = record.changes;
  NewPicture(session, picture);  // at the control's present size, as a plot command's picture
  PlotFrame(session, picture, parameters);
  CurveTail tail;
  for (const PictureFile& entry : files) {
    if (!FileExists(entry.path)) continue;
    SpectrumReader reader;
    reader.Open(entry.path, TextExtent::CompleteLines);
    const CurveOutcome outcome = DrawCurve(session, picture, parameters, reader, entry.path, entry.n);
    tail = TailOf(reader, entry, outcome, picture, parameters);
    reader.Close();  // not held open while a message shows
    ReportOnce(session, entry.path, outcome);
  }
  if (tail.valid && record.changes == changes) {
    tail.changes = changes;
    tail.bitmap_key = picture.Bitmap().cacheKey();
    record.tail = tail;
  }
}

namespace {

// Draws on the last curve when only its file changed, by an append, and
// nothing else touched the picture since it was drawn; false when a redraw is needed.
bool ContinueLastCurve(PlotSession& session, PlotSurface& picture, const QSet<QString>& changed,
                       const TViewParameters& parameters) {
  const PictureRecord& record = session.Picture;
  CurveTail& tail = session.Picture.tail;
  if (!tail.valid || tail.changes != record.changes || tail.parameters != parameters) return false;
  if (std::any_of(changed.begin(), changed.end(), [&tail](const QString& path) { return path != tail.path; })) {
    return false;
  }
  if (!picture.HasBitmap() || picture.Bitmap().cacheKey() != tail.bitmap_key || ControlSize(picture) != tail.control) {
    return false;
  }
  SpectrumReader reader;
  reader.OpenAt(tail.path, tail.text_end, TextExtent::CompleteLines);
  const FileIdentity now = reader.File().Identity();
  if (!now.SameFile(tail.file) || reader.TextEnd() < tail.text_end ||
      SignatureBefore(reader.File(), tail.text_end) != tail.signature) {
    return false;  // replaced, cut or rewritten
  }
  if (tail.closed || reader.TextEnd() == tail.text_end) return true;  // nothing new shows
  picture.MoveTo(tail.pen.x(), tail.pen.y());
  const CurveOutcome outcome = ContinueCurve(session, picture, parameters, reader, tail.path, tail.n, tail.counts);
  tail.file = now;
  tail.text_end = reader.TextEnd();
  tail.signature = SignatureBefore(reader.File(), tail.text_end);
  tail.counts = outcome.counts;
  tail.closed = outcome.stop.kind == SampleResult::Kind::FormatError || reader.MetEndOfText();
  tail.pen = picture.PenPosition();
  tail.bitmap_key = picture.Bitmap().cacheKey();
  reader.Close();
  ReportOnce(session, tail.path, outcome);
  return true;
}

}  // namespace

void RedrawPlot(PlotSession& session, PlotPictureSide& window) {
  // Asked for while a redraw's format message shows: that redraw draws the files as they are.
  if (session.Redrawing) return;
  if (!session.Picture.framed) return;
  const ScopedFlag busy(session.Redrawing);
  TakeEdits(session, window);
  const TViewParameters parameters = session.View();
  DrawRecordedPicture(session, window.PlotPicture(), parameters);
  // A file that has gone since it was plotted says so, as when it is plotted:
  // the last such file, in one note.
  const std::vector<PictureFile>& files = session.Picture.files;
  const auto gone =
      std::find_if(files.rbegin(), files.rend(), [](const PictureFile& f) { return !FileExists(f.path); });
  if (gone != files.rend()) session.Note(MissingFileNote(gone->path));
}

LiveUpdate UpdateLivePlot(PlotSession& session, PlotPictureSide& window, const QSet<QString>& changed,
                          const QSet<QString>& kept) {
  if (session.Redrawing) return LiveUpdate::Busy;
  if (!session.Picture.framed || changed.isEmpty()) return LiveUpdate::Nothing;
  const ScopedFlag busy(session.Redrawing);
  TakeEdits(session, window);
  const TViewParameters parameters = session.View();
  PlotSurface& picture = window.PlotPicture();
  if (!kept.isEmpty()) {
    // A redraw would leave the kept curves out: only the last curve grows.
    const QSet<QString> drawable = QSet<QString>(changed).subtract(kept);
    if (!drawable.isEmpty() && ContinueLastCurve(session, picture, drawable, parameters)) return LiveUpdate::Continued;
    return LiveUpdate::Kept;
  }
  if (ContinueLastCurve(session, picture, changed, parameters)) return LiveUpdate::Continued;
  DrawRecordedPicture(session, picture, parameters);
  return LiveUpdate::Redrawn;
}

}  // namespace qkt
