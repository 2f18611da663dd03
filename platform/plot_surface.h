#pragma once
// The drawing surface of a picture control: a bitmap with a pen, a brush and
// a font that persist between calls. Each new picture makes the bitmap afresh
// at the control's size at that moment, so it is drawn 1:1; the first drawing
// call makes it if no picture was started. Between new pictures the bitmap
// keeps its size, is shown scaled to the control, and every drawing maps with
// the bitmap's size, so what is added to a picture lines up with what is on
// it. Lines, rectangles and ellipses are rasterised here so their pixel rules
// are exact; text goes through Qt's painter onto the same bitmap. Everything
// outside the bitmap is clipped.

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <functional>

#include "platform/colour.h"
#include "platform/surface_recorder.h"

namespace qkt {

// The most pixels a bitmap holds (256 MiB at 4 bytes a pixel). A control
// larger than that gets a bitmap of its full width (at most this many columns)
// and as many rows as fit, drawn at that size and shown stretched to the control.
inline constexpr std::int64_t kMaxBitmapPixels = std::int64_t{1} << 26;

class PlotSurface {
 public:
  using SizeSource = std::function<QSize()>;

  // `control_size` answers the picture control's current client size.
  explicit PlotSurface(SizeSource control_size);
  PlotSurface(const PlotSurface&) = delete;
  PlotSurface& operator=(const PlotSurface&) = delete;

  // The picture control's current width and height, read afresh.
  int ControlWidth() const { return control_size_().width(); }
  int ControlHeight() const { return control_size_().height(); }

  // Begins a new picture: the bitmap is made afresh, white, at the control's
  // current size (or refilled white when it has that size already). Pen,
  // brush, font and pen position carry on.
  void StartPicture();

  // The picture's width W and height H, which all drawing maps with: the
  // bitmap's size once it is made; before that, the size that the first
  // drawing call will make it (the control's, within the cap; a negative side
  // counts as 0).
  QSize PictureSize() const { return created_ ? QSize(width_, height_) : BitmapSizeFor(control_size_()); }
  int PictureWidth() const { return PictureSize().width(); }
  int PictureHeight() const { return PictureSize().height(); }

  // The picture pixel shown under point `at` of the control: the bitmap is
  // shown scaled to the control, so each coordinate is scaled by picture size
  // over control size and truncated. Before the bitmap is made, or along a
  // side where the control is empty, the point is taken as it is.
  QPoint PicturePointAt(QPoint at) const;

  // True once a drawing call or a new picture has made the bitmap.
  bool HasBitmap() const { return created_; }
  // The bitmap (format RGB32); a null image before the first drawing call.
  const QImage& Bitmap() const { return image_; }

  void SetPenColour(Colour c) { pen_ = c; }
  Colour PenColour() const { return pen_; }
  void SetBrushColour(Colour c) { brush_ = c; }
  Colour BrushColour() const { return brush_; }
  void SetFontColour(Colour c) { font_colour_ = c; }
  Colour FontColour() const { return font_colour_; }
  // Font size in points at 96 dots per inch (8 points is an 11-pixel font).
  void SetFontSize(int points) { font_points_ = points; }
  int FontSize() const { return font_points_; }
  QPoint PenPosition() const { return {pen_x_, pen_y_}; }

  // Fills columns left..right-1 and rows top..bottom-1 with the brush colour.
  void FillRect(int left, int top, int right, int bottom);
  // Fills the pixels of that rectangle that still show `background` with the
  // brush colour, so whatever was drawn there stays in front.
  void FillBehind(int left, int top, int right, int bottom, Colour background);
  // Sets the pen position.
  void MoveTo(int x, int y) {
    EnsureBitmap();
    pen_x_ = x;
    pen_y_ = y;
  }
  // Draws a one-pixel line in the pen colour from the pen position to (x, y),
  // not painting (x, y) itself, which becomes the pen position.
  void LineTo(int x, int y) {
    EnsureBitmap();
    const int x0 = pen_x_;
    const int y0 = pen_y_;
    pen_x_ = x;
    pen_y_ = y;
    // Most segments of a long curve lie wholly beside the bitmap.
    if (MissesColumns(x0, x) || (y0 < 0 && y < 0) || (y0 >= height_ && y >= height_)) return;
    if (x0 == x && y0 == y) return;  // no pixel: the end point is not painted
    DrawLine(x0, y0, x, y);
    if (recorder_ != nullptr) recorder_->Line({x0, y0}, {x, y}, pen_);
  }
  // Paints rows top..bottom of column x in the pen colour, clipped to the
  // bitmap: a run of a curve's pixels (see CurveRaster).
  void PaintColumn(int x, int top, int bottom);
  // The size of the bitmap made for a control of `control` size (before an
  // allocation that fails, which leaves an empty bitmap). Here in the header:
  // the renderer's program, which has no use for Qt's GUI library, needs it.
  static QSize BitmapSizeFor(QSize control) {
    const int width = static_cast<int>(std::min<std::int64_t>(std::max(0, control.width()), kMaxBitmapPixels));
    int height = std::max(0, control.height());
    if (width > 0) height = static_cast<int>(std::min<std::int64_t>(height, kMaxBitmapPixels / width));
    return {width, height};
  }
  // The bitmap's size, making the bitmap if need be.
  QSize BitmapSize() {
    EnsureBitmap();
    return {width_, height_};
  }
  // Whether column x lies left of the bitmap, or right of it.
  bool LeftOfBitmap(int x) const { return x < 0; }
  bool RightOfBitmap(int x) {
    EnsureBitmap();
    return x >= width_;
  }
  // Whether a line between columns x0 and x1 misses the bitmap whatever its
  // rows: both ends lie left of it, or both right of it.
  bool MissesColumns(int x0, int x1) {
    return (LeftOfBitmap(x0) && LeftOfBitmap(x1)) || (RightOfBitmap(x0) && RightOfBitmap(x1));
  }
  // Writes `text` with its top-left corner at (x, y), in the font colour on
  // an opaque background of the brush colour.
  void TextOut(int x, int y, const QString& text);
  // The width of the background box TextOut gives `text` in the current font.
  int TextWidth(const QString& text) const;
  // Writes `text` as TextOut does but without the background box: the pixels
  // between the glyphs keep what lies under them, so a label over a curve
  // hides none of it.
  void TextOverPicture(int x, int y, const QString& text);
  // The height of TextOut's box in the current font.
  int TextHeight() const;
  // The ellipse inscribed in the box (same convention as FillRect), outlined
  // with the pen and filled with the brush.
  void Ellipse(int left, int top, int right, int bottom);

  // `callback` runs at the first change after each AcknowledgeChanges(), so a
  // window can schedule one repaint however many calls follow.
  void SetChangedCallback(std::function<void()> callback) { changed_ = std::move(callback); }
  void AcknowledgeChanges() { change_reported_ = false; }

  // Hands every drawing call from now on to `recorder` as well (nullptr:
  // to none), after the surface's own clipping. Not owned.
  void SetRecorder(SurfaceRecorder* recorder) { recorder_ = recorder; }

 private:
  void EnsureBitmap() {
    if (!created_) CreateBitmap();
  }
  void CreateBitmap();
  // TextOut's drawing, with the background box or without it.
  void WriteText(int x, int y, const QString& text, bool opaque);
  void DrawLine(int x0, int y0, int x1, int y1);
  void NoteChange() {
    if (!change_reported_ && changed_) {
      change_reported_ = true;
      changed_();
    }
  }
  std::uint32_t* Row(int y) { return reinterpret_cast<std::uint32_t*>(image_.scanLine(y)); }

  SizeSource control_size_;
  QImage image_;
  bool created_ = false;
  int width_ = 0;
  int height_ = 0;
  Colour pen_ = colours::kBlack;
  Colour brush_ = colours::kWhite;
  Colour font_colour_ = colours::kBlack;
  int font_points_ = 8;
  int pen_x_ = 0;
  int pen_y_ = 0;
  std::function<void()> changed_;
  bool change_reported_ = false;
  SurfaceRecorder* recorder_ = nullptr;
};

}  // namespace qkt
