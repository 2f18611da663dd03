#include "plot/render/plot_rendering.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "platform/curve_raster.h"
#include "platform/desktop.h"
#include "platform/file_names.h"
#include "platform/plot_surface.h"
#include "platform/text_codec.h"
#include "plot/analysis/count_gatherer.h"
#include "plot/axes/axis_mapping.h"
#include "plot/axes/axis_ticks.h"
#include "plot/axes/calibration.h"
#include "plot/axes/energy_axis.h"
#include "plot/io/derived_entry.h"
#include "plot/io/spectrum_entry.h"
#include "plot/io/spectrum_formats.h"
#include "plot/render/axis_titles.h"
#include "plot/render/curve_trace.h"
#include "plot/render/picture_pixels.h"
#include "plot/render/drawing_context.h"
#include "plot/render/element_marks.h"
#include "plot/render/energy_entries.h"
#include "plot/render/fit_drawing.h"
#include "plot/render/prepared_curve.h"

namespace qkt {

void ClearSurface(DrawingContext& drawing, PlotSurface& surface) {
  surface.SetBrushColour(colours::kWhite);
  const QSize size = surface.PictureSize();
  surface.FillRect(0, 0, size.width(), size.height());
  drawing.Pixels.Blanked(surface);
  const bool had_counts = drawing.RegionCounts.HasCurves();
  drawing.RegionCounts.Blanked();
  if (had_counts) drawing.NoteRegionCounts();
}

void NewPicture(DrawingContext& drawing, PlotSurface& surface) {
  surface.StartPicture();
  ClearSurface(drawing, surface);
}

namespace {

// With file names in the legend, a column is as wide as its longest line
// and a gap, and never narrower than the usual pitch.
constexpr int kLegendLeft = 200;
constexpr int kLegendPitch = 150;
constexpr int kLegendGap = 10;

// What stands before the header numbers of the legend line of the file at
// `path`, with file names in the legend: its name without the folder and two blanks.
// (For a block of a file of several, the file's name: the header line is the block's name.)
// A derived entry's header line is its caption, which names its inputs: nothing stands before it.
QString LegendNamePrefix(const QString& path) {
  return IsDerivedEntry(path) ? QString() : QFileInfo(FileOfEntry(path)).fileName() + QStringLiteral("  ");
}

// The legend line of the file at `path`: its name without the folder, then the header line.
QString NamedLegendLine(const QString& path, const QString& header) {
  if (IsDerivedEntry(path)) return header;
  return header.isEmpty() ? QFileInfo(FileOfEntry(path)).fileName() : LegendNamePrefix(path) + header;
}

// With file names in the legend, where the first legend column's header
// numbers start, from its left edge: past the widest name of the entries of
// `legend` whose slots lie in that column. Set by a picture's first frame;
// a frame drawn again on the kept picture keeps it.
int LegendNumbersFor(DrawingContext& drawing, PlotSurface& surface, const PlotMapping& mapping,
                     std::span<const PictureFile> legend) {
  if (const std::optional<int>& set = drawing.Pixels.LegendNumbers()) return *set;
  int offset = 0;
  if (mapping.Height() != 100) {  // the slots divide by H − 100
    for (const PictureFile& entry : legend) {
      if (mapping.LegendSlot(entry.n).x() == kLegendLeft) {
        offset = std::max(offset, surface.TextWidth(LegendNamePrefix(entry.path)));
      }
    }
  }
  drawing.Pixels.LegendNumbersSet(surface, offset);
  return offset;
}

// Each region's columns, from its first channel's to its last's, over the
// whole height, wherever the picture is still blank: on a kept picture the
// curves already drawn stay in front.
void DrawRegionBands(const DrawingContext& drawing, PlotSurface& surface, const PlotMapping& mapping) {
  if (drawing.Document().Regions().empty()) return;
  const Colour brush = surface.BrushColour();
  surface.SetBrushColour(kRegionBandColour);
  for (const RegionOfInterest& region : drawing.Document().Regions()) {
    const std::int32_t a = mapping.MapX(region.channels.from);
    const std::int32_t b = mapping.MapX(region.channels.to);
    const std::int64_t right = std::int64_t{std::max(a, b)} + 1;
    surface.FillBehind(std::min(a, b), 0, static_cast<int>(std::min<std::int64_t>(right, INT32_MAX)),
                       surface.PictureHeight(), colours::kWhite);
  }
  surface.SetBrushColour(brush);
}

// Marks of the axes that follow the view: a tick across rises this many rows
// from the baseline; a major count tick reaches this many columns in from the
// left edge, a minor one fewer.
constexpr int kChannelTickRows = 4;
constexpr int kCountTickColumns = 5;
constexpr int kMinorCountTickColumns = 3;
// The count labels' left column, beside their ticks' start.
constexpr int kCountLabelLeft = 1;

// A tick as a one-pixel line from (x0, y0) through (x1, y1), both painted.
void DrawTick(PlotSurface& surface, int x0, int y0, int x1, int y1) {
  surface.MoveTo(x0, y0);
  surface.LineTo(x1 + (x1 > x0 ? 1 : 0), y1 + (y1 < y0 ? -1 : 0));
}

// The row the labels across stand on, kept inside the picture's `rows`: a
// view that shifts the baseline down to the bottom edge or past it (a
// negative Y上移) leaves the labels at the bottom edge, and one that shifts
// it past the top at the top edge.
int LabelRow(const PlotMapping& mapping, int rows, int text_height) {
  return std::clamp(TruncSaturated(static_cast<double>(mapping.Height()) - 18.0 - mapping.Parameters().YShift), 0,
                    std::max(rows - text_height, 0));
}

// Where the axes' titles stand in the picture's bitmap, with their texts.
struct PlacedTitles {
  AxisTitleTexts texts;
  AxisTitleBoxes boxes;
};

PlacedTitles PlaceTitles(const DrawingContext& drawing, PlotSurface& surface, const PlotMapping& mapping) {
  return {AxisTitlesFor(drawing.Document().AxisCalibration()), AxisTitlePlaces(drawing, surface, mapping)};
}

void WriteTitles(PlotSurface& surface, const PlacedTitles& titles) {
  if (titles.boxes.energy)
    surface.TextOverPicture(titles.boxes.energy->x(), titles.boxes.energy->y(), titles.texts.energy);
  if (titles.boxes.count) surface.TextOverPicture(titles.boxes.count->x(), titles.boxes.count->y(), titles.texts.count);
}

// The labels across at round channels or energies, each below its tick on
// the baseline, and the count axis at the left edge, each label just above
// its tick so that the lowest one clears the labels across. The labels have
// no box: every label is whole inside the picture and apart from the others,
// and none hides a curve drawn before or after it.
void DrawViewAxes(const DrawingContext& drawing, PlotSurface& surface, const PlotMapping& mapping, QPoint origin,
                  const AxisTitleBoxes& titles) {
  const QImage& bitmap = surface.Bitmap();
  const int columns = bitmap.width();
  const int rows = bitmap.height();
  if (columns <= 0 || rows <= 0) return;
  const int text_height = surface.TextHeight();
  const TextWidth width_of = [&surface](const QString& text) { return surface.TextWidth(text); };
  const Calibration* calibration = drawing.Document().Axis();
  // The labels' row, inside the picture; a picture lower than a label shows none.
  const int label_top = LabelRow(mapping, rows, text_height);
  const bool labels_fit = rows >= text_height;
  for (const AxisTick& tick : ChannelAxisTicks(mapping, calibration, columns, width_of)) {
    DrawTick(surface, tick.position, origin.y() - 1, tick.position, origin.y() - kChannelTickRows);
    const int width = width_of(tick.text);
    if (labels_fit && tick.text_left >= 0 && tick.text_left + width <= columns &&
        !titles.Crowd(QRect(tick.text_left, label_top, width, text_height))) {
      surface.TextOverPicture(tick.text_left, label_top, tick.text);
    }
  }
  const CountScale scale(mapping, CountAxisOf(mapping.Parameters()));
  const std::vector<AxisTick> ticks = CountAxisTicks(scale, rows, text_height);
  // The labels that show: whole inside the picture and clear of the labels across.
  std::vector<const AxisTick*> labelled;
  for (const AxisTick& tick : ticks) {
    const int top = tick.position - text_height;
    const bool clear = top + text_height <= label_top || top >= label_top + text_height;
    if (!tick.text.isEmpty() && top >= 0 && clear &&
        !titles.Crowd(QRect(kCountLabelLeft, top, surface.TextWidth(tick.text), text_height))) {
      labelled.push_back(&tick);
    }
  }
  // A minor tick under a label's box is left out, so that no tick crosses a label.
  const auto under_label = [&](int row) {
    return std::any_of(labelled.begin(), labelled.end(), [&](const AxisTick* label) {
      return row >= label->position - text_height && row < label->position;
    });
  };
  for (const AxisTick& tick : ticks) {
    if (!tick.major && under_label(tick.position)) continue;
    if (titles.count && tick.position >= titles.count->top() && tick.position <= titles.count->bottom()) continue;
    DrawTick(surface, 0, tick.position, (tick.major ? kCountTickColumns : kMinorCountTickColumns) - 1, tick.position);
  }
  for (const AxisTick* tick : labelled) {
    surface.TextOverPicture(kCountLabelLeft, tick->position - text_height, tick->text);
  }
}

}  // namespace

AxisTitleBoxes AxisTitlePlaces(const DrawingContext& drawing, PlotSurface& surface, const PlotMapping& mapping) {
  const QSize bitmap = surface.BitmapSize();
  if (bitmap.isEmpty()) return {};
  const AxisTitleTexts texts = AxisTitlesFor(drawing.Document().AxisCalibration());
  const int text_height = surface.TextHeight();
  return PlaceAxisTitles(bitmap, LabelRow(mapping, bitmap.height(), text_height),
                         QSize(surface.TextWidth(texts.energy), text_height),
                         QSize(surface.TextWidth(texts.count), text_height));
}

bool DrawsViewAxes(const DrawingContext& drawing, const TViewParameters& parameters) {
  return parameters.NiceAxes || parameters.YLog || drawing.Document().AxisCalibration().has_value();
}

void PlotFrame(DrawingContext& drawing, PlotSurface& surface, const TViewParameters& parameters,
               std::span<const PictureFile> legend) {
  // The baseline, the tick labels and the curves all map with the picture's
  // size, so on a kept picture the labels reach exactly as far as the curves.
  const QSize size = surface.PictureSize();
  const PlotMapping mapping(parameters, size.width(), size.height());
  drawing.Pixels.FrameDrawn(surface, mapping);
  DrawRegionBands(drawing, surface, mapping);
  DrawMarkedLines(drawing, surface, mapping);
  surface.SetFontColour(colours::kBlack);
  // Over the legend lines' header numbers, which file names move right.
  const int numbers = parameters.LegendNames ? LegendNumbersFor(drawing, surface, mapping, legend) : 0;
  surface.TextOut(kLegendLeft + numbers, 10, QString::fromLatin1(kColumnCaption));
  surface.SetPenColour(colours::kBlack);
  const QPoint origin(mapping.CurveStart().x(), mapping.MapY(0));
  surface.MoveTo(origin.x(), origin.y());
  surface.LineTo(size.width(), origin.y());
  // The titles' places are known before the labels, so that no label comes near them.
  const PlacedTitles titles = parameters.AxisTitles ? PlaceTitles(drawing, surface, mapping) : PlacedTitles{};
  if (DrawsViewAxes(drawing, parameters)) {
    DrawViewAxes(drawing, surface, mapping, origin, titles.boxes);
    WriteTitles(surface, titles);
    surface.MoveTo(size.width(), origin.y());  // where the baseline left the pen
    return;
  }
  // The labels can show only in the bitmap's columns (a null bitmap has none).
  const int columns = surface.Bitmap().width();
  const TickLabelWidths widths =
      columns > 0 ? MeasureTickLabelWidths([&surface](const QString& text) { return surface.TextWidth(text); })
                  : TickLabelWidths{};
  for (const TickLabel& label : mapping.TickLabels(widths, columns)) {
    if (parameters.AxisTitles &&
        titles.boxes.Crowd(QRect(label.position, QSize(surface.TextWidth(label.text), surface.TextHeight())))) {
      continue;
    }
    surface.TextOut(label.position.x(), label.position.y(), label.text);
  }
  WriteTitles(surface, titles);
}

QString ChargeShiftText(double shift) {
  return QStringLiteral("  （荷电校正 %1%2 eV）")
      .arg(shift > 0 ? QStringLiteral("+") : QString(), DecimalText(shift, 2));
}

QString FormatErrorMessage(const QString& path, std::int64_t ordinal) {
  // A name holding a line feed stays on the message's first line, which the renderer prints.
  // One arg() call for both, so a "%2" inside the path stays as it is.
  return QCoreApplication::translate("qkt::PlotRendering",
                                     "出错文件为：%1，位置在第%2行\n是否在继续进行的同时还查看这个文件?")
      .arg(ReadablePath(FileOfEntry(path)), QString::number(ordinal));
}

void ReportFormatError(Desktop& desktop, const QString& path, std::int64_t ordinal) {
  MessageRequest request;
  if (IsDerivedEntry(path)) {
    // No file to look at: the recipe's refusal (or its input's) is the message.
    request.text = QCoreApplication::translate("qkt::PlotRendering", "派生谱“%1”无法计算：%2")
                       .arg(CaptionOfEntry(path), DerivedEntryProblem(path));
    request.caption = QCoreApplication::translate("qkt::PlotRendering", "派生谱错误");
    request.buttons = MessageButtons::Ok;
    request.icon = MessageIcon::Warning;
    desktop.ShowMessage(request);
    return;
  }
  request.text = FormatErrorMessage(path, ordinal);
  request.caption = QCoreApplication::translate("qkt::PlotRendering", "数据格式错误");
  request.buttons = MessageButtons::OkCancel;
  request.icon = MessageIcon::None;
  request.default_answer = MessageAnswer::Ok;
  if (desktop.ShowMessage(request) == MessageAnswer::Ok) desktop.OpenDocument(FileOfEntry(path));
}

namespace {

// Takes the n-th curve's colour, and the pen with it.
void TakeCurveColour(DrawingContext& drawing, PlotSurface& surface, std::int32_t n) {
  drawing.CurveColour = CurveColourFor(n);
  surface.SetPenColour(drawing.CurveColour);
}

// Where the legend line at `slot` goes with file names: its column moved
// right past the longest lines of the columns before it. A slot that is not
// at a column of the usual pitch (saturated, or left of the first) stays.
QPoint NamedLegendSlot(const std::vector<int>& widths, QPoint slot, std::int64_t& column) {
  const std::int64_t offset = std::int64_t{slot.x()} - kLegendLeft;
  column = -1;
  if (offset < 0 || offset % kLegendPitch != 0) return slot;
  column = offset / kLegendPitch;
  std::int64_t x = kLegendLeft;
  for (std::int64_t k = 0; k < column; ++k) {
    const int widest = k < static_cast<std::int64_t>(widths.size()) ? widths[static_cast<std::size_t>(k)] : 0;
    x += std::max(kLegendPitch, widest + kLegendGap);
    if (x > std::numeric_limits<int>::max()) break;
  }
  slot.setX(static_cast<int>(std::min<std::int64_t>(x, std::numeric_limits<int>::max())));
  return slot;
}

// Writes the n-th curve's legend entry, the session's header line in the
// curve's colour (after the name of the file at `path`, with file names in
// the legend), and returns the mapping of the picture it is drawn on.
// Throws PlatformError for H = 100.
PlotMapping DrawLegend(DrawingContext& drawing, PlotSurface& surface, const TViewParameters& parameters,
                       const QString& path, std::int32_t n) {
  const QSize size = surface.PictureSize();
  const PlotMapping mapping(parameters, size.width(), size.height());
  surface.SetFontColour(drawing.CurveColour);
  const QPoint slot = mapping.LegendSlot(n);
  QString header = DecodeFileText(drawing.HeaderLine);
  if (const double shift = drawing.Document().EnergyShiftOf(path); shift != 0.0) header += ChargeShiftText(shift);
  if (!parameters.LegendNames) {
    surface.TextOut(slot.x(), slot.y(), header);
    return mapping;
  }
  const QString line = NamedLegendLine(path, header);
  std::int64_t column = -1;
  // The widths of this picture's columns; a surface the record does not follow has none yet.
  const std::vector<int> none;
  const bool follows = drawing.Pixels.Follows(surface);
  const QPoint named = NamedLegendSlot(follows ? drawing.Pixels.LegendWidths() : none, slot, column);
  // In the first column the numbers stand under the caption, past the widest name its frame knew of.
  const int numbers = follows && column == 0 ? drawing.Pixels.LegendNumbers().value_or(0) : 0;
  const QString prefix = LegendNamePrefix(path);
  if (!header.isEmpty() && numbers > 0 && surface.TextWidth(prefix) <= numbers) {
    surface.TextOut(named.x(), named.y(), prefix);
    surface.TextOut(named.x() + numbers, named.y(), header);
    drawing.Pixels.LegendLineWritten(surface, column, numbers + surface.TextWidth(header));
    return mapping;
  }
  surface.TextOut(named.x(), named.y(), line);
  drawing.Pixels.LegendLineWritten(surface, column, surface.TextWidth(line));
  return mapping;
}

// The curve's counts from the reader's next one on, traced from `from` (the
// curve's start, or the last point of the counts drawn before), painted a
// column's run at a time as they stream in: LineTo's pixels of the polyline
// through every count. The pen ends at the last point, as LineTo leaves it.
CurveOutcome TraceCounts(PlotSurface& surface, const PlotMapping& mapping, Spectrum& spectrum, const TraceStart& from,
                         CurvePixels& pixels, analysis::CountGatherer* regions) {
  const QSize bitmap = surface.BitmapSize();
  // The picture's pixel record keeps the runs too, for the curve under the pointer.
  CurveRaster raster(bitmap.width(), bitmap.height(), [&surface, &pixels](int x, int top, int bottom) {
    surface.PaintColumn(x, top, bottom);
    pixels.AddRun(x, top, bottom);
  });
  const CurveTrace curve = TraceCurve(
      spectrum, mapping, raster, from,
      [&pixels](std::int64_t channel, std::int32_t count) { pixels.AddCount(channel, count); }, regions);
  surface.MoveTo(curve.pen.x(), curve.pen.y());
  return {curve.end, curve.channels};
}

}  // namespace

CurveOutcome DrawCurve(DrawingContext& drawing, PlotSurface& surface, const TViewParameters& parameters,
                       Spectrum& spectrum, const QString& path, std::int32_t n) {
  TakeCurveColour(drawing, surface, n);
  spectrum.TakeHeaderLine(drawing.HeaderLine);  // a failed reading leaves the header before it
  const PlotMapping mapping = DrawLegend(drawing, surface, parameters, path, n);  // may throw; the owner closes it
  // A spectrum of energies stands where the picture's axis puts its energies.
  CurvePoints points;
  points.counts = spectrum.ValuesAreCounts();
  if (!points.counts && !drawing.Document().Regions().empty()) {
    if (const std::shared_ptr<const SpectrumBlock> block = ImportedBlockOfEntry(path)) {
      double largest = 0.0;
      for (const double value : block->values) largest = std::max(largest, std::abs(value));
      points.value_scale = ValueScaleFor(largest);
    }
  }
  if (HasEnergies(spectrum.Abscissa().kind)) {
    if (const std::optional<Calibration> axis = drawing.Document().AxisCalibration()) {
      points.positions = PointPositions(drawing.Document().EnergiesOf(path, spectrum.Abscissa()), *axis);
    }
  }
  const std::vector<double> positions = points.positions;
  const double value_scale = points.value_scale;
  analysis::CountGatherer* const regions =
      drawing.RegionCounts.CurveStarted(path, n, drawing.Document().Regions(), std::move(points));
  const CurveOutcome outcome =
      TraceCounts(surface, mapping, spectrum, {0, mapping.CurveStart(), positions, value_scale},
                  drawing.Pixels.CurveStarted(surface, path), regions);
  if (const std::optional<std::size_t> curve = drawing.RegionCounts.CurveOf(regions)) {
    DrawRegionFits(drawing, surface, parameters, *regions, path, *curve);
  }
  if (regions != nullptr) drawing.NoteRegionCounts();
  return outcome;
}

CurveOutcome ContinueCurve(DrawingContext& drawing, PlotSurface& surface, const TViewParameters& parameters,
                           Spectrum& spectrum, const QString& path, std::int32_t n, std::int64_t first_channel) {
  TakeCurveColour(drawing, surface, n);
  surface.SetFontColour(drawing.CurveColour);
  const QSize size = surface.PictureSize();
  const PlotMapping mapping(parameters, size.width(), size.height());
  analysis::CountGatherer* const regions = drawing.RegionCounts.CurveContinued(path, n);
  const CurveOutcome outcome = TraceCounts(surface, mapping, spectrum, {first_channel, surface.PenPosition(), {}},
                                           drawing.Pixels.CurveContinued(surface, path), regions);
  if (regions != nullptr) drawing.NoteRegionCounts();
  return outcome;
}

namespace {

// DrawCurve's drawing of the n-th curve from the curve of `path` worked out
// ahead by the session's CurveSource (see prepared_curve.h), with the same
// pixels, legend and session state; nullopt, having drawn nothing, when the
// session has no source or it has no such curve.
std::optional<CurveOutcome> DrawPreparedCurve(DrawingContext& drawing, PlotSurface& surface,
                                              const TViewParameters& parameters, const QString& path, std::int32_t n) {
  CurveSource* const source = drawing.PreparedCurves();
  if (source == nullptr) return std::nullopt;
  const std::optional<PreparedCurve> curve =
      source->Take(path, parameters, surface.PictureSize(), surface.BitmapSize());
  if (!curve || curve->energies) return std::nullopt;
  // Counts gathered for other regions than the picture's (or none, where it
  // has some): the file is read as it is drawn.
  const bool gathered = curve->gathered.has_value();
  if (gathered != !drawing.Document().Regions().empty() ||
      (gathered && curve->regions != RegionRanges(drawing.Document().Regions()))) {
    return std::nullopt;
  }
  // DrawCurve's steps in the same order, the reading left out.
  TakeCurveColour(drawing, surface, n);
  if (curve->header_read) drawing.HeaderLine = curve->header;
  DrawLegend(drawing, surface, parameters, path, n);  // may throw
  if (gathered)
    drawing.RegionCounts.CurveGathered(path, n, drawing.Document().Regions(), curve->regions, *curve->gathered);
  CurvePixels& pixels = drawing.Pixels.CurveStarted(surface, path);
  for (const ColumnRun& run : curve->runs) {
    surface.PaintColumn(run.x, run.top, run.bottom);
    pixels.AddRun(run.x, run.top, run.bottom);
  }
  if (const std::optional<std::size_t> place =
          gathered ? drawing.RegionCounts.CurveOf(drawing.RegionCounts.LastCurve()) : std::nullopt) {
    DrawRegionFits(drawing, surface, parameters, *drawing.RegionCounts.LastCurve(), path, *place);
  }
  surface.MoveTo(curve->outcome.pen.x(), curve->outcome.pen.y());
  if (gathered) drawing.NoteRegionCounts();
  return CurveOutcome{curve->outcome.end, curve->outcome.channels};
}

}  // namespace

CurveOutcome DrawFileCurve(DrawingContext& drawing, PlotSurface& surface, const TViewParameters& parameters,
                           const QString& path, std::int32_t n) {
  if (const std::optional<CurveOutcome> prepared = DrawPreparedCurve(drawing, surface, parameters, path, n)) {
    return *prepared;
  }
  SpectrumOpener opener;
  Spectrum& spectrum = opener.Open(path);
  const CurveOutcome outcome = DrawCurve(drawing, surface, parameters, spectrum, path, n);
  spectrum.Close();  // the file is not held open while the user reads a message
  return outcome;
}

void PlotFile(DrawingContext& drawing, PlotSurface& surface, const TViewParameters& parameters, const QString& path,
              std::int32_t n) {
  const CurveOutcome outcome = DrawFileCurve(drawing, surface, parameters, path, n);
  if (outcome.stop.kind == SampleResult::Kind::FormatError) {
    ReportFormatError(drawing.MessageDesktop(), path, outcome.stop.ordinal);
  }
}

}  // namespace qkt
