// The legend with file names (LegendNames): the caption over the first
// column's header numbers, which stand past the widest name, pixel for pixel,
// in a picture drawn line by line, drawn again from its record, and kept for
// "加绘".
#include <gtest/gtest.h>

#include <QRect>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <vector>

#include "platform/plot_surface.h"
#include "plot/commands/picture_redraw.h"
#include "plot/model/curve_colours.h"
#include "plot/render/drawing_context.h"
#include "plot/render/plot_rendering.h"
#include "tests/support/canvas.h"
#include "tests/support/fake_desktop.h"
#include "tests/support/test_files.h"

namespace qkt {
namespace {

using test::Canvas;

class LegendNames : public testing::Test {
 protected:
  test::FakeDesktop desktop_;
  PlotDocument session_document_;
  DrawingContext session_{session_document_, desktop_};
  test::ScratchDir dir_;
  const TViewParameters defaults_{};
};

// With file names in the legend, the frame told the picture's entries puts
// the caption over the header numbers of the first column's lines: each
// line is its name (and two blanks) at 200, then its header at 200 + F, F
// the widest name and its blanks; the caption stands at 200 + F, where the
// caption stands over the header at 200 without names. A redraw of the
// record draws the same. On the kept picture (加绘) the frame drawn again
// keeps the caption where it was: a shorter name's numbers go under it, a
// longer one's follow its name.
TEST_F(LegendNames, TheCaptionStandsOverTheHeaderNumbers) {
  TViewParameters named;
  named.LegendNames = true;
  const QStringList names = {"a.dat", "a_longer_name_of_the_night_run.dat", "c.dat"};
  std::vector<PictureFile> entries;
  for (const QString& name : names) {
    entries.push_back({dir_.Write(name, "100 10 -5 4\r\n"), static_cast<std::int32_t>(entries.size())});
  }
  Canvas canvas;
  ClearSurface(session_, canvas.surface);
  PlotFrame(session_, canvas.surface, named, entries);
  for (const PictureFile& entry : entries) PlotFile(session_, canvas.surface, named, entry.path, entry.n);

  Canvas expected;
  int numbers = 0;
  for (const QString& name : names) numbers = std::max(numbers, expected.surface.TextWidth(name + "  "));
  ASSERT_GT(numbers, expected.surface.TextWidth("a.dat  "));
  expected.surface.SetFontColour(colours::kBlack);
  expected.surface.TextOut(200 + numbers, 10, QString::fromLatin1(kColumnCaption));
  for (int n = 0; n < 3; ++n) {
    expected.surface.SetFontColour(CurveColourFor(n));
    expected.surface.TextOut(200, 25 + 15 * n, names[n] + "  ");
    expected.surface.TextOut(200 + numbers, 25 + 15 * n, QStringLiteral("100 10 -5 4"));
  }
  const QRect legend(0, 0, 913, 100);
  EXPECT_EQ(test::FirstDifference(expected.surface.Bitmap().copy(legend), canvas.surface.Bitmap().copy(legend)), "");
  // Without names the caption is where it always was.
  Canvas plain;
  PlotFrame(session_, plain.surface, defaults_, entries);
  Canvas caption;
  caption.surface.SetFontColour(colours::kBlack);
  caption.surface.TextOut(200, 10, QString::fromLatin1(kColumnCaption));
  const QRect top(0, 0, 913, 25);
  EXPECT_EQ(test::FirstDifference(caption.surface.Bitmap().copy(top), plain.surface.Bitmap().copy(top)), "");

  // Redrawn from the record: the same picture.
  session_document_.StartPicture();
  session_document_.FramePicture(named);
  for (const PictureFile& entry : entries) session_document_.AddEntry(entry.path, entry.n);
  Canvas redrawn;
  DrawRecordedPicture(session_, redrawn.surface, named);
  EXPECT_EQ(test::FirstDifference(canvas.surface.Bitmap(), redrawn.surface.Bitmap()), "");

  // Kept, with two more lines: the frame's caption stays; "b.dat" goes under it, the long one after its name.
  const PictureFile more[] = {{dir_.Write("b.dat", "7 1.3 2.7 0.9\r\n"), 3},
                              {dir_.Write("an_even_longer_name_of_the_night_run.dat", "7 1.3 2.7 0.9\r\n"), 4}};
  PlotFrame(session_, redrawn.surface, named, more);
  for (const PictureFile& entry : more) PlotFile(session_, redrawn.surface, named, entry.path, entry.n);
  expected.surface.SetFontColour(CurveColourFor(3));
  expected.surface.TextOut(200, 70, QStringLiteral("b.dat  "));
  expected.surface.TextOut(200 + numbers, 70, QStringLiteral("7 1.3 2.7 0.9"));
  expected.surface.SetFontColour(CurveColourFor(4));
  expected.surface.TextOut(200, 85, QStringLiteral("an_even_longer_name_of_the_night_run.dat  7 1.3 2.7 0.9"));
  const QRect more_legend(0, 0, 913, 110);
  EXPECT_EQ(
      test::FirstDifference(expected.surface.Bitmap().copy(more_legend), redrawn.surface.Bitmap().copy(more_legend)),
      "");
}

}  // namespace
}  // namespace qkt
