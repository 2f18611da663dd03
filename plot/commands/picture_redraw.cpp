// Redrawing the picture from its record, and the live update that reads only
// what was appended to the last-drawn file.
#include "plot/io/spectrum_entry.h"
#include "plot/commands/picture_redraw.h"

#include <QImage>
#include <algorithm>
#include <optional>
#include <vector>

#include "platform/file_system.h"
#include "platform/plot_surface.h"
#include "platform/scoped_flag.h"
#include "plot/commands/plot_commands.h"
#include "plot/io/derived_entry.h"
#include "plot/io/spectrum_formats.h"
#include "plot/render/plot_rendering.h"
#include "plot/render/drawing_context.h"

namespace qkt {

namespace {

// A fresh redraw makes its picture at the control's size: a live update
// draws on only while the control has the size it had at the last redraw.
QSize ControlSize(const PlotSurface& picture) { return {picture.ControlWidth(), picture.ControlHeight()}; }

// Shows a format error unless it was shown for this picture already.
void ReportOnce(DrawingContext& drawing, const QString& path, const CurveOutcome& outcome) {
  if (outcome.stop.kind != SampleResult::Kind::FormatError) return;
  if (!drawing.Reported.insert({path, outcome.stop.ordinal}).second) return;
  ReportFormatError(drawing.MessageDesktop(), path, outcome.stop.ordinal);
}

// Where the curve just drawn through `spectrum` (still open) stopped.
CurveTail TailOf(const Spectrum& spectrum, const PictureFile& entry, const CurveOutcome& outcome,
                 const PlotSurface& picture, const TViewParameters& parameters) {
  CurveTail tail;
  const std::optional<ContinuationPoint> point = spectrum.Continuation();
  if (point) {
    tail.file = point->file;
    tail.text_end = point->text_end;
    tail.signature = point->signature;
  }
  // A file that could not be read, has no complete line yet (its legend is
  // still to come) or is of a format that cannot go on from a point is drawn
  // afresh when it changes.
  tail.valid = point && tail.file.exists && tail.text_end > 0;
  tail.path = entry.path;
  tail.n = entry.n;
  tail.counts = outcome.counts;
  tail.closed = outcome.stop.kind == SampleResult::Kind::FormatError || spectrum.MetEndOfText();
  tail.pen = picture.PenPosition();
  tail.parameters = parameters;
  tail.control = ControlSize(picture);
  return tail;
}

}  // namespace

void DrawRecordedPicture(DrawingContext& drawing, PlotSurface& picture, const TViewParameters& parameters) {
  PlotDocument& document = drawing.Document();
  // A command run while a format message shows may change the record: the
  // redraw goes on with the entries it started with.
  const std::vector<PictureFile> files = document.Picture().files;
  drawing.Tail.valid = false;
  document.RedrawPicture(parameters);
  const std::uint64_t changes = document.Picture().changes;
  NewPicture(drawing, picture);  // at the control's present size, as a plot command's picture
  PlotFrame(drawing, picture, parameters, files);
  CurveTail tail;
  SpectrumOpener spectra;
  for (const PictureFile& entry : files) {
    if (!EntryExists(entry.path)) continue;
    Spectrum& spectrum = spectra.Open(entry.path, TextExtent::CompleteLines);
    const CurveOutcome outcome = DrawCurve(drawing, picture, parameters, spectrum, entry.path, entry.n);
    tail = TailOf(spectrum, entry, outcome, picture, parameters);
    spectrum.Close();  // not held open while a message shows
    ReportOnce(drawing, entry.path, outcome);
  }
  if (tail.valid && document.Picture().changes == changes) {
    tail.changes = changes;
    tail.bitmap_key = picture.Bitmap().cacheKey();
    drawing.Tail = tail;
  }
}

namespace {

// Draws on the last curve when only its file changed, by an append, and
// nothing else touched the picture since it was drawn; false when a redraw is needed.
bool ContinueLastCurve(DrawingContext& drawing, PlotSurface& picture, const QSet<QString>& changed,
                       const TViewParameters& parameters) {
  const PictureRecord& record = drawing.Document().Picture();
  CurveTail& tail = drawing.Tail;
  if (!tail.valid || tail.changes != record.changes || tail.parameters != parameters) return false;
  if (std::any_of(changed.begin(), changed.end(), [&tail](const QString& path) { return path != tail.path; })) {
    return false;
  }
  if (!picture.HasBitmap() || picture.Bitmap().cacheKey() != tail.bitmap_key || ControlSize(picture) != tail.control) {
    return false;
  }
  SpectrumOpener spectra;
  Spectrum& spectrum = spectra.DecoderOf(FormatOfFile(tail.path));
  if (!spectrum.OpenAfter(tail.path, {tail.file, tail.text_end, tail.signature, tail.closed})) {
    return false;  // replaced, cut or rewritten, or of a format read again whole
  }
  const std::optional<ContinuationPoint> opened = spectrum.Continuation();
  if (tail.closed || !opened || opened->text_end == tail.text_end) return true;  // nothing new shows
  picture.MoveTo(tail.pen.x(), tail.pen.y());
  const CurveOutcome outcome = ContinueCurve(drawing, picture, parameters, spectrum, tail.path, tail.n, tail.counts);
  const ContinuationPoint read = spectrum.Continuation().value_or(*opened);
  tail.file = read.file;
  tail.text_end = read.text_end;
  tail.signature = read.signature;
  tail.counts = outcome.counts;
  tail.closed = outcome.stop.kind == SampleResult::Kind::FormatError || spectrum.MetEndOfText();
  tail.pen = picture.PenPosition();
  tail.bitmap_key = picture.Bitmap().cacheKey();
  spectrum.Close();
  ReportOnce(drawing, tail.path, outcome);
  return true;
}

}  // namespace

void RedrawPlot(DrawingContext& drawing, PlotPictureSide& window) {
  // Asked for while a redraw's format message shows: that redraw draws the files as they are.
  if (drawing.Redrawing) return;
  if (!drawing.Document().Picture().framed) return;
  const ScopedFlag busy(drawing.Redrawing);
  TakeEdits(drawing, window);
  const TViewParameters parameters = drawing.Document().View();
  DrawRecordedPicture(drawing, PictureToDraw(drawing, window), parameters);
  // A file that has gone since it was plotted says so, as when it is plotted:
  // the last such file, in one note.
  const std::vector<PictureFile>& files = drawing.Document().Picture().files;
  const auto gone =
      std::find_if(files.rbegin(), files.rend(), [](const PictureFile& f) { return !EntryExists(f.path); });
  if (gone != files.rend()) drawing.Note(MissingFileNote(gone->path));
}

LiveUpdate UpdateLivePlot(DrawingContext& drawing, PlotPictureSide& window, const QSet<QString>& changed,
                          const QSet<QString>& kept) {
  if (drawing.Redrawing) return LiveUpdate::Busy;
  if (!drawing.Document().Picture().framed || changed.isEmpty()) return LiveUpdate::Nothing;
  const ScopedFlag busy(drawing.Redrawing);
  TakeEdits(drawing, window);
  const TViewParameters parameters = drawing.Document().View();
  PlotSurface& picture = PictureToDraw(drawing, window);
  if (!kept.isEmpty()) {
    // A redraw would leave the kept curves out: only the last curve grows.
    const QSet<QString> drawable = QSet<QString>(changed).subtract(kept);
    if (!drawable.isEmpty() && ContinueLastCurve(drawing, picture, drawable, parameters)) return LiveUpdate::Continued;
    return LiveUpdate::Kept;
  }
  if (ContinueLastCurve(drawing, picture, changed, parameters)) return LiveUpdate::Continued;
  DrawRecordedPicture(drawing, picture, parameters);
  return LiveUpdate::Redrawn;
}

}  // namespace qkt
