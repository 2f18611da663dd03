#include "plot_rendering.h"

#include <array>

#include "platform/desktop.h"
#include "platform/plot_surface.h"
#include "platform/text_codec.h"
#include "picture_trace.h"
#include "plot_state.h"
#include "spectrum_reader.h"

namespace qkt {

namespace {

constexpr std::array<Colour, 7> kCurveColours = {colours::kGreen, colours::kOlive, colours::kPurple,
                                                 colours::kNavy,  colours::kRed,   colours::kBlue,
                                                 colours::kBlack};

// Draws a curve point by point as LineTo would, with less work for the points
// that lie beside the picture, which are most points of a long spectrum.
class CurvePen {
 public:
  // Continues from the surface's pen position; the lines drawn go to `trace` too.
  CurvePen(PlotSurface& surface, const PlotMapping& mapping, float x_zoom, CurveTrace& trace)
      : surface_(surface),
        mapping_(mapping),
        x_zoom_(x_zoom),
        x_(surface.PenPosition().x()),
        trace_(trace),
        bitmap_width_(surface.Bitmap().width()),
        bitmap_height_(surface.Bitmap().height()) {}

  // The segment to the point of `count` at `channel`. A segment whose ends lie
  // both left or both right of the bitmap misses it whatever its rows, so a
  // point's row is worked out only when a segment that can show needs it.
  void LineTo(std::int64_t channel, std::int32_t count) {
    const std::int32_t x = mapping_.MapX(channel);
    if (surface_.MissesColumns(x_, x)) {
      MoveBeside(x, count);
    } else {
      if (row_pending_) surface_.MoveTo(x_, mapping_.MapY(count_));
      const QPoint from = surface_.PenPosition();
      const std::int32_t y = mapping_.MapY(count);
      surface_.LineTo(x, y);
      trace_.AddLine(from.x(), from.y(), x, y, bitmap_width_, bitmap_height_);
      row_pending_ = false;
      x_ = x;
    }
    // The columns run one way with the channel (MapX is monotonic): a point
    // beside the bitmap on the side they run toward has only such points after it.
    departed_ = x_zoom_ > 0.0F   ? surface_.RightOfBitmap(x)
                : x_zoom_ < 0.0F ? surface_.LeftOfBitmap(x)
                                 : surface_.MissesColumns(x, x);
  }
  // True once no later segment can show.
  bool Departed() const { return departed_; }
  // The last of the points after departure: its column and row are worked out by Settle.
  void SkipTo(std::int64_t channel, std::int32_t count) {
    skipped_channel_ = channel;
    count_ = count;
    column_pending_ = true;
  }
  // Leaves the surface's pen at the last point, as LineTo would have.
  void Settle() {
    if (column_pending_) MoveBeside(mapping_.MapX(skipped_channel_), count_);
    if (row_pending_) surface_.MoveTo(x_, mapping_.MapY(count_));
    column_pending_ = row_pending_ = false;
  }

 private:
  void MoveBeside(std::int32_t x, std::int32_t count) {
    x_ = x;
    count_ = count;
    row_pending_ = true;
  }

  PlotSurface& surface_;
  const PlotMapping& mapping_;
  float x_zoom_;
  std::int32_t x_;                  // the last point's column
  std::int32_t count_ = 0;          // the last point's count, while its row is pending
  bool row_pending_ = false;
  bool departed_ = false;
  std::int64_t skipped_channel_ = 0;
  bool column_pending_ = false;
  CurveTrace& trace_;
  int bitmap_width_;
  int bitmap_height_;
};

}  // namespace

Colour CurveColourFor(std::int32_t n) {
  const std::int32_t index = n % 7;
  return kCurveColours[static_cast<std::size_t>(index < 0 ? index + 7 : index)];
}

void ClearSurface(PlotSurface& surface) {
  surface.SetBrushColour(colours::kWhite);
  surface.FillRect(0, 0, surface.ControlWidth(), surface.ControlHeight());
  SharedState().Trace.Blanked(surface);
}

void PlotFrame(PlotSurface& surface, const TViewParameters& parameters) {
  const PlotMapping mapping(parameters, surface.ControlWidth(), surface.ControlHeight());
  SharedState().Trace.FrameDrawn(surface, mapping);
  surface.SetFontColour(colours::kBlack);
  surface.TextOut(200, 10, QString::fromLatin1(kColumnCaption));
  surface.SetPenColour(colours::kBlack);
  const QPoint origin(mapping.CurveStart().x(), mapping.MapY(0));
  surface.MoveTo(origin.x(), origin.y());
  surface.LineTo(surface.ControlWidth(), origin.y());
  for (const TickLabel& label : mapping.TickLabels()) {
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

void PlotFile(PlotSurface& surface, const TViewParameters& parameters, const QString& path, std::int32_t n) {
  SharedState().CurveColour = CurveColourFor(n);
  surface.SetPenColour(SharedState().CurveColour);
  SpectrumReader reader;
  reader.Open(path);
  reader.ReadHeaderLine();
  const PlotMapping mapping(parameters, surface.ControlWidth(), surface.ControlHeight());
  surface.SetFontColour(SharedState().CurveColour);
  const QPoint slot = mapping.LegendSlot(n);  // may throw; the reader closes itself
  surface.TextOut(slot.x(), slot.y(), DecodeFileText(SharedState().HeaderLine));
  const QPoint start = mapping.CurveStart();
  surface.MoveTo(start.x(), start.y());

  CurvePen pen(surface, mapping, parameters.XZoom, SharedState().Trace.CurveStarted(surface, path));
  std::int64_t k = 0;
  SampleResult sample;
  while ((sample = reader.NextSample(k + 1)).kind == SampleResult::Kind::Sample) {
    pen.LineTo(k, sample.value);
    ++k;
    if (pen.Departed()) {
      // No later segment can show: the counts are only read, for their errors
      // and for the point where the pen stops.
      std::int64_t skipped = 0;
      std::int32_t last = 0;
      sample = reader.SkipSamples(k + 1, skipped, last);
      if (skipped > 0) pen.SkipTo(k + skipped - 1, last);
      break;
    }
  }
  pen.Settle();
  reader.Close();  // the file is not held open while the user reads the message
  if (sample.kind == SampleResult::Kind::FormatError) ReportFormatError(path, sample.ordinal);
}

}  // namespace qkt
