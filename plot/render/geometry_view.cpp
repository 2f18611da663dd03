#include "plot/render/geometry_view.h"

#include "platform/colour.h"
#include "platform/number_conversion.h"
#include "platform/number_format.h"
#include "platform/plot_surface.h"

namespace qkt {
namespace {

// The four header numbers in reading order: F, X, Z, R.
constexpr int kAllNumbers = 4;
constexpr int kTextFontSize = 10;
constexpr int kTextLeft = 20;
constexpr int kTextTop = 20;
constexpr int kTextLineStep = 15;

// The box coordinate `half + (centre + offset) * scale`, worked out in double
// from the single-precision values and truncated into the pixel range.
int BoxEdge(int half, float centre, double offset) {
  return TruncSaturated(half + (static_cast<double>(centre) + offset) * kGeometryScale);
}

}  // namespace

HeaderNumbers ReadGeometry(const QString& path) {
  SpectrumReader reader;
  reader.Open(path);
  const HeaderNumbers numbers = reader.ReadHeaderNumbers();
  reader.Close();
  return numbers;
}

// A header that does not hold an integer and three reals (or a file that
// cannot be opened) leaves some of X, Z and R unread. Rather than draw a disc
// from made-up values, the picture then shows the background and the axes,
// no disc, the values that were read, and "?" for each one that was not, so
// the user sees at once which numbers the header lacks.
void DrawGeometry(PlotSurface& surface, const HeaderNumbers& numbers) {
  // Each view is a new picture at the control's present size, drawn 1:1.
  surface.StartPicture();
  const int width = surface.PictureWidth();
  const int height = surface.PictureHeight();
  const int half_width = width / 2;
  const int half_height = height / 2;
  const bool complete = numbers.numbers_read >= kAllNumbers;

  surface.SetBrushColour(colours::kWhite);
  surface.FillRect(0, 0, width, height);
  surface.SetBrushColour(colours::kCream);
  surface.FillRect(0, half_height, width, height);

  if (complete) {
    const double radius = static_cast<double>(numbers.r);
    surface.SetBrushColour(colours::kBlue);
    surface.Ellipse(BoxEdge(half_width, numbers.x, -radius), BoxEdge(half_height, numbers.z, -radius),
                    BoxEdge(half_width, numbers.x, radius), BoxEdge(half_height, numbers.z, radius));
  }

  surface.SetPenColour(colours::kGreen);
  surface.MoveTo(0, half_height);
  surface.LineTo(width, half_height);
  surface.MoveTo(half_width, 0);
  surface.LineTo(half_width, height);

  surface.SetFontColour(colours::kRed);
  surface.SetFontSize(kTextFontSize);
  surface.SetBrushColour(colours::kWhite);
  struct Line {
    const char* caption;
    float value;
    int position;  // the value's place in reading order (F is 1)
  };
  const Line lines[] = {{"X: ", numbers.x, 2}, {"Z: ", numbers.z, 3}, {"R: ", numbers.r, 4}};
  int top = kTextTop;
  for (const Line& line : lines) {
    const QString value = numbers.numbers_read >= line.position ? FixedText(line.value) : QStringLiteral("?");
    surface.TextOut(kTextLeft, top, QString::fromLatin1(line.caption) + value);
    top += kTextLineStep;
  }
}

}  // namespace qkt
