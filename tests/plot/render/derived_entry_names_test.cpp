// How the picture's status line and the region table name a derived entry,
// which names no file of its own: by its caption, and by its recipe where the
// table would give a file's full path; a block of a file of several is no
// derived entry, nor a derived entry a block.
#include <gtest/gtest.h>

#include <QByteArray>

#include "platform/plot_surface.h"
#include "plot/analysis/derive_recipe.h"
#include "plot/io/derived_entry.h"
#include "plot/io/spectrum_entry.h"
#include "plot/render/drawing_context.h"
#include "plot/render/picture_pixels.h"
#include "plot/render/plot_rendering.h"
#include "plot/render/region_display.h"
#include "tests/support/canvas.h"
#include "tests/support/fake_desktop.h"
#include "tests/support/test_files.h"

namespace qkt {
namespace {

// 300 channels of 1400 counts: a smooth of it is 1400 everywhere.
QString FlatSpectrum(const test::ScratchDir& dir) {
  QByteArray text = "100 10 -5 4\n";
  for (int i = 0; i < 300; ++i) text += "1400\n";
  return dir.Write("flat.dat", text);
}

QString SmoothKey(const QString& path) {
  return DerivedEntryKey(analysis::SmoothRecipe(analysis::InputRecipe(path.toStdString()), {5, 2}));
}

TEST(DerivedEntryNames, ItsKeyIsNoBlocksAndABlocksKeyIsNoDerivedEntrys) {
  const QString key = SmoothKey(QStringLiteral("/data/a.vms"));
  EXPECT_FALSE(IsBlockEntry(key));
  EXPECT_FALSE(BlockOfEntry(key).has_value());
  EXPECT_TRUE(IsBlockEntry(BlockEntryKey(QStringLiteral("/data/a.vms"), 1)));
  EXPECT_FALSE(IsBlockEntry(QStringLiteral("/data/a.vms")));
}

// The status line's "文件：" near a derived entry's curve gives its caption (it gave nothing).
TEST(DerivedEntryNames, TheStatusLineNamesItByItsCaption) {
  test::FakeDesktop desktop;
  PlotDocument document;
  DrawingContext drawing(document, desktop);
  test::ScratchDir dir;
  const QString key = SmoothKey(FlatSpectrum(dir));
  test::Canvas canvas;
  NewPicture(drawing, canvas.surface);
  PlotFrame(drawing, canvas.surface, {});
  PlotFile(drawing, canvas.surface, {}, key, 0);
  EXPECT_EQ(PointerStatusText(drawing.Pixels, 20, 615),
            QStringLiteral("能量：115  电子数：1400  文件：平滑(SG 5/2) ▸ flat.dat  计数：1400"));
}

// The region table's row names it by its caption and gives its recipe as the
// tooltip, where a file's row gives its full path (it gave an empty tooltip).
TEST(DerivedEntryNames, TheRegionTableGivesItsRecipeForTheFullName) {
  const QString file = QStringLiteral("/data/flat.dat");
  const QString key = SmoothKey(file);
  RegionRow derived;
  derived.path = key;
  derived.analysis.region = {10, 20};
  RegionRow plain = derived;
  plain.path = file;
  const std::vector<RegionDisplayRow> rows =
      RegionDisplayRows({plain, derived}, {RegionOfInterest{{10, 20}, analysis::BackgroundKind::Linear}}, std::nullopt);
  ASSERT_EQ(rows.size(), std::size_t{2});
  EXPECT_EQ(rows[0].fields.at(0), QStringLiteral("flat.dat"));
  EXPECT_EQ(rows[0].tooltip, file);
  EXPECT_EQ(rows[1].fields.at(0), QStringLiteral("平滑(SG 5/2) ▸ flat.dat"));
  EXPECT_EQ(rows[1].tooltip, QStringLiteral("smooth(/data/flat.dat, 5, 2)"));
}

}  // namespace
}  // namespace qkt
