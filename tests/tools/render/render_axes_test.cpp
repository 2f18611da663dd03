// The renderer's axes that follow the view, drawn by the built
// qktplot-render: the labels across stay whole inside the picture whatever
// the shift of the baseline.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <QString>

#include "platform/plot_surface.h"
#include "plot/axes/axis_ticks.h"
#include "plot/axes/calibration.h"
#include "plot/axes/view_parameters.h"
#include "tests/support/test_files.h"
#include "tests/tools/render/render_program_run.h"

namespace qkt::render {
namespace {

// --nice-axes with a binding-energy calibration and a negative --y-shift:
// the labels across stay whole at the picture's bottom edge (at -15 they
// were cut there, at -23 they were gone): each pixel a label paints alone
// is painted in the picture.
TEST(RenderAxes, LabelsAcrossStayAtTheBottomEdgeBelowAShiftedBaseline) {
  test::ScratchDir dir;
  QByteArray counts = "100 10 -5 4\n";
  for (int k = 0; k < 9000; ++k) counts += QByteArray::number(20000 + (k * 7919) % 900) + '\n';
  const QString spectrum = dir.Write("spectrum.dat", counts);
  Calibration binding;
  binding.B = 0.19;
  binding.binding = true;
  binding.photon_energy = 1486.6;
  const QSize size(913, 645);
  for (const char* y_shift : {"-15", "-23", "-60"}) {
    SCOPED_TRACE(y_shift);
    const QString out = dir.Path("axes.png");
    const test::RenderProgramRun run =
        test::RunRenderProgram({"--nice-axes", "--calibration", "0,0.19", "--binding-energy", "1486.6", "--y-shift",
                                y_shift, "-o", out, spectrum});
    ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
    const QImage picture = QImage(out).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(picture.size(), size);
    TViewParameters view{0, 1.0F, QString::fromLatin1(y_shift).toInt(), 1.0F};
    view.NiceAxes = true;
    PlotSurface alone([size] { return size; });
    const int top = size.height() - alone.TextHeight();
    int labels = 0;
    for (const AxisTick& tick : ChannelAxisTicks(PlotMapping(view, size.width(), size.height()), &binding, size.width(),
                                                 [&alone](const QString& text) { return alone.TextWidth(text); })) {
      if (tick.text_left < 0 || tick.text_left + alone.TextWidth(tick.text) > size.width()) continue;
      alone.TextOverPicture(tick.text_left, top, tick.text);
      ++labels;
    }
    EXPECT_GE(labels, 5);
    int missing = 0;
    for (int y = 0; y < size.height(); ++y) {
      for (int x = 0; x < size.width(); ++x) {
        if (alone.Bitmap().pixel(x, y) != qRgb(255, 255, 255) && picture.pixel(x, y) == qRgb(255, 255, 255)) {
          ++missing;
        }
      }
    }
    EXPECT_EQ(missing, 0) << "label pixels left white";
  }
}

}  // namespace
}  // namespace qkt::render
