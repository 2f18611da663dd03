#include "plot_rendering.h"

#include <array>

#include "curve_trace.h"
#include "platform/curve_raster.h"
#include "platform/desktop.h"
#include "platform/plot_surface.h"
#include "platform/text_codec.h"
#include "plot_state.h"
#include "spectrum_reader.h"

namespace qkt {

namespace {

constexpr std::array<Colour, 7> kCurveColours = {colours::kGreen, colours::kOlive, colours::kPurple,
                                                 colours::kNavy,  colours::kRed,   colours::kBlue,
                                                 colours::kBlack};

}  // namespace

Colour CurveColourFor(std::int32_t n) {
  const std::int32_t index = n % 7;
  return kCurveColours[static_cast<std::size_t>(index < 0 ? index + 7 : index)];
}

void ClearSurface(PlotSurface& surface) {
  surface.SetBrushColour(colours::kWhite);
  const QSize size = surface.PictureSize();
  surface.FillRect(0, 0, size.width(), size.height());
}

void NewPicture(PlotSurface& surface) {
  surface.StartPicture();
  ClearSurface(surface);
}

void PlotFrame(PlotSurface& surface, const TViewParameters& parameters) {
  // The baseline, the tick labels and the curves all map with the picture's
  // size, so on a kept picture the labels reach exactly as far as the curves.
  const QSize size = surface.PictureSize();
  const PlotMapping mapping(parameters, size.width(), size.height());
  surface.SetFontColour(colours::kBlack);
  surface.TextOut(200, 10, QString::fromLatin1(kColumnCaption));
  surface.SetPenColour(colours::kBlack);
  const QPoint origin(mapping.CurveStart().x(), mapping.MapY(0));
  surface.MoveTo(origin.x(), origin.y());
  surface.LineTo(size.width(), origin.y());
  // The labels can show only in the bitmap's columns (a null bitmap has none).
  const int columns = surface.Bitmap().width();
  const TickLabelWidths widths =
      columns > 0 ? MeasureTickLabelWidths([&surface](const QString& text) { return surface.TextWidth(text); })
                  : TickLabelWidths{};
  for (const TickLabel& label : mapping.TickLabels(widths, columns)) {
    surface.TextOut(label.position.x(), label.position.y(), label.text);
  }
}

QString FormatErrorMessage(const QString& path, std::int64_t ordinal) {
  return QStringLiteral("出错文件为：") + path + QStringLiteral("，位置在第") + QString::number(ordinal) +
         QStringLiteral("行\n是否在继续进行的同时还查看这个文件?");
}

void ReportFormatError(const QString& path, std::int64_t ordinal) {
  MessageRequest request;
  request.text = FormatErrorMessage(path, ordinal);
  request.caption = QStringLiteral("数据格式错误");
  request.buttons = MessageButtons::OkCancel;
  request.icon = MessageIcon::None;
  request.default_answer = MessageAnswer::Ok;
  if (CurrentDesktop().ShowMessage(request) == MessageAnswer::Ok) CurrentDesktop().OpenDocument(path);
}

namespace {

// The curve's counts from the reader's next one on, traced from `from` (the
// curve's start, or the last point of the counts drawn before), painted a
// column's run at a time as they stream in: LineTo's pixels of the polyline
// through every count. The pen ends at the last point, as LineTo leaves it.
CurveOutcome TraceCounts(PlotSurface& surface, const PlotMapping& mapping, SpectrumReader& reader,
                         const TraceStart& from) {
  const QSize bitmap = surface.BitmapSize();
  CurveRaster raster(bitmap.width(), bitmap.height(),
                     [&surface](int x, int top, int bottom) { surface.PaintColumn(x, top, bottom); });
  const CurveTrace curve = TraceCurve(reader, mapping, raster, from);
  surface.MoveTo(curve.pen.x(), curve.pen.y());
  return {curve.end, curve.channels};
}

}  // namespace

CurveOutcome DrawCurve(PlotSurface& surface, const TViewParameters& parameters, SpectrumReader& reader,
                       std::int32_t n) {
  SharedState().CurveColour = CurveColourFor(n);
  surface.SetPenColour(SharedState().CurveColour);
  reader.ReadHeaderLine();
  const QSize size = surface.PictureSize();
  const PlotMapping mapping(parameters, size.width(), size.height());
  surface.SetFontColour(SharedState().CurveColour);
  const QPoint slot = mapping.LegendSlot(n);  // may throw; the reader closes itself
  surface.TextOut(slot.x(), slot.y(), DecodeFileText(SharedState().HeaderLine));
  return TraceCounts(surface, mapping, reader, {0, mapping.CurveStart()});
}

CurveOutcome ContinueCurve(PlotSurface& surface, const TViewParameters& parameters, SpectrumReader& reader,
                           std::int32_t n, std::int64_t first_channel) {
  SharedState().CurveColour = CurveColourFor(n);
  surface.SetPenColour(SharedState().CurveColour);
  surface.SetFontColour(SharedState().CurveColour);
  const QSize size = surface.PictureSize();
  const PlotMapping mapping(parameters, size.width(), size.height());
  return TraceCounts(surface, mapping, reader, {first_channel, surface.PenPosition()});
}

void PlotFile(PlotSurface& surface, const TViewParameters& parameters, const QString& path, std::int32_t n) {
  SpectrumReader reader;
  reader.Open(path);
  const CurveOutcome outcome = DrawCurve(surface, parameters, reader, n);
  reader.Close();  // the file is not held open while the user reads the message
  if (outcome.stop.kind == SampleResult::Kind::FormatError) ReportFormatError(path, outcome.stop.ordinal);
}

}  // namespace qkt
