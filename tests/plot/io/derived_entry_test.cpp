// Derived entries: their keys and captions, their values read through the
// spectrum opener as a file's are (worked out by hand or from the filter's
// exactness on polynomials), their inputs' absence, their recomputation when
// an input changes, their counts in view and their place in a session.
#include "plot/io/derived_entry.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "plot/commands/data_export.h"
#include "plot/io/spectrum_entry.h"
#include "plot/io/spectrum_formats.h"
#include "plot/model/curve_colours.h"
#include "plot/model/session_file.h"
#include "tests/support/test_files.h"

namespace qkt {
namespace {

// A native spectrum file's text: a header line, then the counts.
QByteArray Counts(const std::vector<int>& counts) {
  QByteArray text = "header line\r\n";
  for (const int count : counts) text += QByteArray::number(count) + "\r\n";
  return text;
}

// The key of the recipe `text` (which must parse).
QString Key(const std::string& text) {
  const analysis::RecipeParse parse = analysis::ParseRecipe(text);
  EXPECT_TRUE(parse.recipe.has_value()) << text << ": " << parse.error.Text();
  return parse.recipe ? DerivedEntryKey(*parse.recipe) : QString();
}

// What the drawing reads of an entry: its values and whether they are counts.
struct Read {
  bool opened = false;
  std::vector<double> values;
  bool counts = false;
  QByteArray header;
};
Read ReadEntry(const QString& key) {
  SpectrumOpener opener;
  Spectrum& spectrum = opener.Open(key);
  Read read;
  read.opened = spectrum.TakeHeaderLine(read.header);
  read.counts = spectrum.ValuesAreCounts();
  std::vector<double> block(100000);
  SampleResult stop;
  const std::size_t n = ReadValueBlock(spectrum, 1, block, stop);
  read.values.assign(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(n));
  spectrum.Close();
  return read;
}

TEST(DerivedEntry, TheKeyHoldsTheCanonicalRecipeAndNamesNoFile) {
  const QString key = Key("  smooth ( /data/c1s.dat ,11 ,2 )");
  EXPECT_TRUE(IsDerivedEntry(key));
  EXPECT_EQ(RecipeTextOfEntry(key), QStringLiteral("smooth(/data/c1s.dat, 11, 2)"));
  EXPECT_EQ(FileOfEntry(key), QString());
  EXPECT_FALSE(BlockOfEntry(key).has_value());
  EXPECT_EQ(CaptionOfEntry(key), QStringLiteral("平滑(SG 11/2) ▸ c1s.dat"));
  EXPECT_EQ(FilesOfEntry(Key("difference(a.dat, scale(b.dat, fit(a.dat, 1, 2)))")),
            (QStringList{QStringLiteral("a.dat"), QStringLiteral("b.dat")}));
  // A file and a block are no derived entries, and read their own file.
  const QString block = BlockEntryKey(QStringLiteral("/data/a.vms"), 2);
  EXPECT_FALSE(IsDerivedEntry(QStringLiteral("/data/a.dat")));
  EXPECT_FALSE(IsDerivedEntry(block));
  EXPECT_FALSE(RecipeOfEntry(block).has_value());
  EXPECT_EQ(FilesOfEntry(QStringLiteral("/data/a.dat")), QStringList{QStringLiteral("/data/a.dat")});
  EXPECT_EQ(FilesOfEntry(block), QStringList{QStringLiteral("/data/a.vms")});
}

TEST(DerivedEntry, ItsValuesAreTheRecipesOverItsInputs) {
  const test::ScratchDir dir;
  // y = i^2 + 3i + 7 on 12 channels: a Savitzky–Golay filter of order 2
  // gives a quadratic back exactly, edges included, and its slope per channel
  // is 2i + 3.
  std::vector<int> quadratic;
  for (int i = 0; i < 12; ++i) quadratic.push_back(i * i + 3 * i + 7);
  const std::string a = dir.Write(QStringLiteral("a.dat"), Counts(quadratic)).toStdString();
  const std::string b = dir.Write(QStringLiteral("b.dat"), Counts({5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5})).toStdString();

  const Read smoothed = ReadEntry(Key("smooth(" + a + ", 5, 2)"));
  ASSERT_TRUE(smoothed.opened);
  ASSERT_EQ(smoothed.values.size(), 12U);
  EXPECT_FALSE(smoothed.counts);  // a smoothed count is no Poisson count
  EXPECT_EQ(smoothed.header, QByteArray("平滑(SG 5/2) ▸ a.dat"));
  const Read slope = ReadEntry(Key("derivative(" + a + ", 7, 2)"));
  ASSERT_EQ(slope.values.size(), 12U);
  for (std::size_t i = 0; i < 12; ++i) {
    EXPECT_NEAR(smoothed.values[i], quadratic[i], 1e-9) << i;
    EXPECT_NEAR(slope.values[i], 2.0 * static_cast<double>(i) + 3.0, 1e-9) << i;
  }
  // a − b: i^2 + 3i + 2; a + b stays counts (independent counts, the same grid).
  const Read difference = ReadEntry(Key("difference(" + a + ", " + b + ")"));
  const Read sum = ReadEntry(Key("sum(" + a + ", " + b + ")"));
  ASSERT_EQ(difference.values.size(), 12U);
  EXPECT_EQ(difference.values[0], 2.0);
  EXPECT_EQ(difference.values[11], 121.0 + 33.0 + 2.0);
  EXPECT_FALSE(difference.counts);
  EXPECT_TRUE(sum.counts);
  EXPECT_EQ(sum.values[1], 16.0);
}

// The O 1s line of a real survey (kinetic energies, 1 eV apart; its values
// are not whole counts) with its Tougaard background taken off over
// 940–970 eV: the line stands above it, the background rises towards the loss
// side (lower kinetic energy), and on native channels it is refused.
TEST(DerivedEntry, ATougaardBackgroundOffARealSurvey) {
  const std::string survey = QKT_REFERENCE_DIR "/vamas_regular_survey.vms";
  const analysis::Recipe recipe =
      analysis::BackgroundRecipe(analysis::InputRecipe(survey), analysis::BackgroundModel::Tougaard, 940, 970);
  const FoundBlock found = FindDerivedBlock(DerivedEntryKey(recipe));
  ASSERT_NE(found.block, nullptr) << DerivedEntryProblem(DerivedEntryKey(recipe)).toStdString();
  EXPECT_EQ(found.block->abscissa.kind, AbscissaKind::KineticEnergy);
  const std::vector<double>& net = found.block->values;
  const std::vector<double>& energies = found.block->abscissa.energies;
  ASSERT_EQ(net.size(), 30U);  // 940.61 to 969.61 eV
  EXPECT_NEAR(energies.front(), 940.61, 1e-9);
  const analysis::Derivation input = ReadDerivationInput(survey);
  ASSERT_TRUE(input.spectrum) << input.error;
  const analysis::PointRange range = analysis::PointsWithin(input.spectrum->x, 940, 970);
  ASSERT_EQ(range.count, net.size());
  std::vector<double> background;
  for (std::size_t i = 0; i < net.size(); ++i) background.push_back(input.spectrum->y[range.first + i] - net[i]);
  // Beyond the line (above 958 eV) the values lie a little below the mean of
  // the no-loss end (2055–2146 against 2162), and their integral lowers the
  // background there by a few counts, well within the noise.
  for (std::size_t i = 0; i + 1 < background.size(); ++i) {
    EXPECT_GE(background[i], background[i + 1] - (energies[i + 1] < 958 ? 0.0 : 5.0)) << energies[i];
  }
  EXPECT_GT(background.front() - background.back(), 400.0);  // the step under the line, 2615 to 2162
  for (std::size_t i = 0; i < net.size(); ++i) {
    // Within the line (951–959 eV) the net is positive; elsewhere it is noise about zero (√y ≈ 50).
    if (energies[i] > 951 && energies[i] < 959) {
      EXPECT_GT(net[i], 0.0) << energies[i];
    }
    EXPECT_GT(net[i], -3.0 * std::sqrt(input.spectrum->y[range.first + i])) << energies[i];
  }
  EXPECT_GT(*std::max_element(net.begin(), net.end()), 4000.0);  // the line's top, 7910 on about 2300

  const test::ScratchDir dir;
  const QString native = dir.Write(QStringLiteral("a.dat"), Counts({1, 2, 3, 9, 3, 2, 1, 1}));
  const DerivedBlock channels = ComputeDerivedBlock(analysis::BackgroundRecipe(
      analysis::InputRecipe(native.toStdString()), analysis::BackgroundModel::Tougaard, 0, 7));
  EXPECT_EQ(channels.block, nullptr);
  EXPECT_TRUE(channels.error.contains(QStringLiteral("谱只有道址"))) << channels.error.toStdString();
}

TEST(DerivedEntry, AMissingInputIsNamedAndNothingIsRead) {
  const test::ScratchDir dir;
  const QString a = dir.Write(QStringLiteral("a.dat"), Counts({1, 2, 3, 4, 5, 6, 7, 8}));
  const QString gone = dir.Path(QStringLiteral("gone.dat"));
  const QString key = Key("difference(" + a.toStdString() + ", " + gone.toStdString() + ")");
  EXPECT_FALSE(EntryExists(key));
  EXPECT_EQ(MissingFileOfEntry(key), gone);
  EXPECT_FALSE(ReadEntry(key).opened);
  EXPECT_TRUE(EntryExists(Key("smooth(" + a.toStdString() + ", 5, 2)")));
  // A recipe the values refuse (a window longer than the spectrum) opens as a file that cannot be read.
  EXPECT_FALSE(ReadEntry(Key("smooth(" + a.toStdString() + ", 11, 2)")).opened);
}

TEST(DerivedEntry, AChangedInputGivesTheNewValues) {
  const test::ScratchDir dir;
  const QString a = dir.Write(QStringLiteral("a.dat"), Counts({10, 10, 10, 10, 10, 10}));
  const QString key = Key("scale(" + a.toStdString() + ", 2)");
  EXPECT_EQ(ReadEntry(key).values, (std::vector<double>{20, 20, 20, 20, 20, 20}));
  dir.Write(QStringLiteral("a.dat"), Counts({1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(ReadEntry(key).values, (std::vector<double>{2, 4, 6, 8, 10, 12, 14}));
}

TEST(DerivedEntry, ItsCountsInViewGoByItsCaption) {
  const test::ScratchDir dir;
  const QString a = dir.Write(QStringLiteral("a.dat"), Counts({10, 20, 30, 40, 50, 60}));
  DataInView data;
  data.paths = {a, Key("scale(" + a.toStdString() + ", 0.5)")};
  data.size = QSize(100, 100);
  EXPECT_EQ(DataColumnHeadings(data),
            (QStringList{QStringLiteral("channel"), QStringLiteral("a.dat"), QStringLiteral("倍数(×0.5) ▸ a.dat")}));
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  WriteDataInView(data, buffer, QStringLiteral("table"));
  const QByteArray table = buffer.data();
  EXPECT_TRUE(table.startsWith("channel,a.dat,倍数(×0.5) ▸ a.dat\r\n0,10,5\r\n1,20,10\r\n")) << table.toStdString();
}

TEST(DerivedEntry, ASessionSavesTheRecipeAndReadsItBack) {
  const test::ScratchDir dir;
  const QString a = dir.Write(QStringLiteral("a.dat"), Counts({1, 2, 3, 4, 5, 6}));
  const QString key = Key("smooth(" + a.toStdString() + ", 5, 2)");
  Session session;
  session.list = {a, key};
  session.picture = {{a, 0, CurveColourFor(0)}, {key, 1, CurveColourFor(1)}};
  EXPECT_EQ(SessionVersionFor(session), 2);
  const QString path = dir.Path(QStringLiteral("s.qkt"));
  WriteSessionFile(session, path);
  const QJsonObject top = QJsonDocument::fromJson(test::ReadAll(path)).object();
  const QString recipe = QStringLiteral("smooth(%1, 5, 2)").arg(a);
  EXPECT_EQ(top.value("list").toArray().at(1).toObject().value("recipe").toString(), recipe);
  EXPECT_EQ(top.value("picture").toArray().at(1).toObject().value("recipe").toString(), recipe);
  EXPECT_FALSE(top.value("picture").toArray().at(1).toObject().contains("file"));
  const SessionReading read = ReadSessionFile(path);
  ASSERT_TRUE(read.session.has_value()) << read.error.toStdString();
  EXPECT_EQ(read.session->list, session.list);
  EXPECT_EQ(read.session->picture, session.picture);

  // A recipe that is no recipe is refused with its place and column.
  QByteArray text = test::ReadAll(path);
  text.replace(QByteArray("smooth(") + a.toUtf8() + ", 5, 2)", QByteArray("smooth(") + a.toUtf8() + ", 4, 2)");
  const QString bad = dir.Write(QStringLiteral("bad.qkt"), text);
  const SessionReading refused = ReadSessionFile(bad);
  EXPECT_FALSE(refused.session.has_value());
  EXPECT_TRUE(refused.error.contains(QStringLiteral("recipe"))) << refused.error.toStdString();
  EXPECT_TRUE(refused.error.contains(QStringLiteral("窗口点数须在 5 到 51 之间"))) << refused.error.toStdString();
}

}  // namespace
}  // namespace qkt
