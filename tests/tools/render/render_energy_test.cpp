// The renderer on other programs' spectra: --list on the real reference
// files, pictures of their energies, --energy-shift, --charge-reference,
// --roi-energy and the table of points in view, and refusals naming the file.
#include <gtest/gtest.h>

#include <QImage>
#include <QStringList>

#include "plot/io/spectrum_entry.h"
#include "plot/model/curve_colours.h"
#include "plot/model/session_file.h"
#include "tests/plot/io/reference_files.h"
#include "tests/support/test_files.h"
#include "tests/tools/render/render_program_run.h"

namespace qkt::render {
namespace {

using test::ReferenceFile;

test::RenderProgramRun RunRenderer(const QStringList& arguments) {
  const test::RenderProgramRun run = test::RunRenderProgram(arguments);
  EXPECT_TRUE(run.finished) << "the program did not finish";
  return run;
}

// The fields of each line of standard output, split at tabs (or commas for CSV).
std::vector<QStringList> Lines(const QString& out, QChar separator = u'\t') {
  std::vector<QStringList> lines;
  for (QString line : out.split(u'\n', Qt::SkipEmptyParts)) {
    if (line.endsWith(u'\r')) line.chop(1);
    lines.push_back(line.split(separator));
  }
  return lines;
}

// The field under `column` of a CSV table's row.
QString Field(const std::vector<QStringList>& table, std::size_t row, const QString& column) {
  const qsizetype at = table.at(0).indexOf(column);
  EXPECT_GE(at, 0) << column.toStdString();
  return at < 0 ? QString() : table.at(row).at(at);
}

// --list: one line per block, checked against the reference files' facts.
TEST(RenderEnergies, ListTellsEachBlock) {
  const QString vamas = ReferenceFile("vamas_regular_survey.vms");
  const QString specs = ReferenceFile("specs_MgFe2O4_small.xy");
  const test::RenderProgramRun run = RunRenderer({QStringLiteral("--list"), vamas, specs});
  EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
  const std::vector<QStringList> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 3u) << run.out.toStdString();
  EXPECT_EQ(lines[0], (QStringList{vamas, "VAMAS", "kinetic", "136.61", "1486.61", "1351", "1486.61"}));
  EXPECT_EQ(lines[1], (QStringList{specs + " ▸ Survey", "SPECS", "binding", "1350", "0", "1351", "1486.61"}));
  EXPECT_EQ(lines[2], (QStringList{specs + " ▸ Fe2p", "SPECS", "binding", "750", "695", "56", "1486.61"}));
}

// A file it cannot read: status 1, the reason naming the file and the line; the others still listed.
TEST(RenderEnergies, ListRefusesAFileItCannotRead) {
  const test::ScratchDir dir;
  const QString bad = dir.Write(QStringLiteral("bad.txt"), "Binding Energy,Counts\n290,10\n289,abc\n");
  const QString dat = dir.Write(QStringLiteral("a.dat"), "1 2 3 4\n5\n6\n");
  const test::RenderProgramRun run =
      RunRenderer({QStringLiteral("--list"), bad, dat, dir.Path(QStringLiteral("none.vms"))});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(run.err.contains(QStringLiteral("qktplot-render: ") + bad)) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains(QStringLiteral("第 3 行"))) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains(QStringLiteral("none.vms: no such file"))) << run.err.toStdString();
  const std::vector<QStringList> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], (QStringList{dat, "native", "channel", "", "", "2", ""}));
}

// --roi-energy over the survey in both files: the same centroid in eV; the
// counts per second without Poisson errors; the blocks named by their captions.
TEST(RenderEnergies, RegionsInEnergyOverBothFiles) {
  const test::ScratchDir dir;
  const QString vamas = ReferenceFile("vamas_regular_survey.vms");
  const QString specs = ReferenceFile("specs_MgFe2O4_small.xy");
  const test::RenderProgramRun run =
      RunRenderer({QStringLiteral("-o"), dir.Path(QStringLiteral("p.png")), QStringLiteral("--roi-energy"),
                   QStringLiteral("300:312"), vamas, specs});
  EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
  const std::vector<QStringList> table = Lines(run.out, u',');
  ASSERT_EQ(table.size(), 4u) << run.out.toStdString();
  EXPECT_EQ(Field(table, 1, QStringLiteral("file")), vamas);
  EXPECT_EQ(Field(table, 2, QStringLiteral("file")), specs + QStringLiteral(" ▸ Survey"));
  EXPECT_EQ(Field(table, 1, QStringLiteral("from_energy")), QStringLiteral("312"));
  EXPECT_EQ(Field(table, 1, QStringLiteral("to_energy")), QStringLiteral("300"));
  const double vamas_centre = Field(table, 1, QStringLiteral("centroid_energy")).toDouble();
  const double specs_centre = Field(table, 2, QStringLiteral("centroid_energy")).toDouble();
  EXPECT_NEAR(vamas_centre, 305.86, 0.05);
  EXPECT_NEAR(specs_centre, vamas_centre, 0.01);
  EXPECT_FALSE(Field(table, 1, QStringLiteral("net_error")).isEmpty());
  EXPECT_TRUE(Field(table, 2, QStringLiteral("net_error")).isEmpty());
  EXPECT_TRUE(Field(table, 2, QStringLiteral("centroid_error")).isEmpty());
  EXPECT_FALSE(Field(table, 2, QStringLiteral("net")).isEmpty());
  // The Fe 2p block has no point there: an empty row.
  EXPECT_TRUE(Field(table, 3, QStringLiteral("net")).isEmpty());
}

// --charge-reference moves each spectrum's first region's centroid to the
// energy given; --energy-shift moves one entry by its eV; both show in the table.
TEST(RenderEnergies, ChargeReferenceAndEnergyShift) {
  const test::ScratchDir dir;
  const QString vamas = ReferenceFile("vamas_regular_survey.vms");
  const QString specs = ReferenceFile("specs_MgFe2O4_small.xy");
  const QString out = dir.Path(QStringLiteral("p.png"));
  // A wide region, so that the peak stays inside it once moved by 2 eV.
  const test::RenderProgramRun referred =
      RunRenderer({QStringLiteral("-o"), out, QStringLiteral("--roi-energy"), QStringLiteral("295:318"),
                   QStringLiteral("--charge-reference"), QStringLiteral("304"), vamas, specs});
  EXPECT_EQ(referred.exit_code, 0) << referred.err.toStdString();
  const std::vector<QStringList> table = Lines(referred.out, u',');
  ASSERT_EQ(table.size(), 4u) << referred.out.toStdString();
  EXPECT_NEAR(Field(table, 1, QStringLiteral("centroid_energy")).toDouble(), 304.0, 0.3);
  EXPECT_NEAR(Field(table, 2, QStringLiteral("centroid_energy")).toDouble(), 304.0, 0.3);
  // The second entry (the SPECS survey) 10 eV lower in binding energy: over
  // a region 10 eV lower, the same points and a centroid 10 eV lower; the
  // first entry's stays. The entry by its number, then by its file.
  const auto centroids = [&](const QString& region, const QStringList& shift) {
    const test::RenderProgramRun run =
        RunRenderer(QStringList{QStringLiteral("-o"), out, QStringLiteral("--roi-energy"), region} + shift +
                    QStringList{vamas, specs});
    EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
    const std::vector<QStringList> rows = Lines(run.out, u',');
    EXPECT_EQ(rows.size(), 4u) << run.out.toStdString();
    return std::pair{Field(rows, 1, QStringLiteral("centroid_energy")).toDouble(),
                     Field(rows, 2, QStringLiteral("centroid_energy")).toDouble()};
  };
  const auto [vamas_before, specs_before] = centroids(QStringLiteral("290:322"), {});
  for (const QString& entry : {QStringLiteral("2"), specs}) {
    const auto [vamas_after, specs_after] =
        centroids(QStringLiteral("280:312"), {QStringLiteral("--energy-shift"), entry + QStringLiteral("=-10")});
    EXPECT_NEAR(specs_after, specs_before - 10.0, 1e-6) << entry.toStdString();
    EXPECT_NE(vamas_after, vamas_before);  // the unshifted survey over another region
  }
  // An entry that is not there: refused with the range of numbers.
  const test::RenderProgramRun unknown =
      RunRenderer({QStringLiteral("-o"), out, QStringLiteral("--energy-shift"), QStringLiteral("9=1"), vamas});
  EXPECT_EQ(unknown.exit_code, 2);
  EXPECT_TRUE(unknown.err.contains(QStringLiteral("--energy-shift 9: no such entry"))) << unknown.err.toStdString();
  // --roi-energy with nothing of energies: refused.
  const QString dat = dir.Write(QStringLiteral("a.dat"), "1 2 3 4\n5\n6\n");
  const test::RenderProgramRun channels =
      RunRenderer({QStringLiteral("-o"), out, QStringLiteral("--roi-energy"), QStringLiteral("1:2"), dat});
  EXPECT_EQ(channels.exit_code, 2);
  EXPECT_TRUE(channels.err.contains(QStringLiteral("need an energy axis"))) << channels.err.toStdString();
}

// -o x.csv of a picture with energies: a row per point in view, its energy and value.
TEST(RenderEnergies, TheTableOfPointsInView) {
  const test::ScratchDir dir;
  const QString specs = ReferenceFile("specs_MgFe2O4_small.xy");
  const QString csv = dir.Path(QStringLiteral("points.csv"));
  const test::RenderProgramRun run =
      RunRenderer({QStringLiteral("-o"), csv, QStringLiteral("--x-zoom"), QStringLiteral("7.5"), specs});
  EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
  const std::vector<QStringList> table = Lines(QString::fromUtf8(test::ReadAll(csv)), u',');
  ASSERT_GT(table.size(), 100u);
  EXPECT_EQ(table[0], (QStringList{"entry", "point", "energy", "value"}));
  EXPECT_EQ(table[1], (QStringList{"specs_MgFe2O4_small.xy ▸ Survey", "0", "1350", "15598.679"}));
  // The Fe 2p block's points lie in view too, after the survey's.
  EXPECT_EQ(table.back().at(0), QStringLiteral("specs_MgFe2O4_small.xy ▸ Fe2p"));
  EXPECT_EQ(table.back().at(2), QStringLiteral("695"));
}

// A session of blocks with a shift and the picture's energy axis: --session
// draws it on that axis (its table of points), with the shift.
TEST(RenderEnergies, ASessionOfBlocksAndShifts) {
  const test::ScratchDir dir;
  const QString specs = ReferenceFile("specs_MgFe2O4_small.xy");
  const QString survey = BlockEntryKey(specs, 0);
  Session session;
  session.list = {survey, BlockEntryKey(specs, 1)};
  session.picture = {{survey, 0, CurveColourFor(0)}};
  session.edits[1] = QStringLiteral("7.5");
  session.block_names = {{survey, QStringLiteral("Survey")}};
  session.energy_shifts = {{survey, -2.0}};
  Calibration axis;  // 1352 eV at position 0, 1 eV a position
  axis.A = 1486.61 - 1352.0;
  axis.B = 1.0;
  axis.binding = true;
  axis.photon_energy = 1486.61;
  session.energy_axis = axis;
  const QString path = dir.Path(QStringLiteral("s.qkt"));
  WriteSessionFile(session, path);
  const QString csv = dir.Path(QStringLiteral("s.csv"));
  const test::RenderProgramRun run = RunRenderer({QStringLiteral("--session"), path, QStringLiteral("-o"), csv});
  EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
  const std::vector<QStringList> table = Lines(QString::fromUtf8(test::ReadAll(csv)), u',');
  ASSERT_GT(table.size(), 2u);
  EXPECT_EQ(table[0], (QStringList{"entry", "point", "energy", "value"}));
  EXPECT_EQ(table[1], (QStringList{"specs_MgFe2O4_small.xy ▸ Survey", "0", "1348", "15598.679"}));
  const QString png = dir.Path(QStringLiteral("s.png"));
  const test::RenderProgramRun picture = RunRenderer({QStringLiteral("--session"), path, QStringLiteral("-o"), png,
                                                      QStringLiteral("--readout"), QStringLiteral("30,600")});
  EXPECT_EQ(picture.exit_code, 0) << picture.err.toStdString();
  EXPECT_TRUE(picture.out.startsWith(QStringLiteral("结合能："))) << picture.out.toStdString();
}

// The picture: binding energy increasing to the left, the survey drawn.
TEST(RenderEnergies, APictureOfBindingEnergies) {
  const test::ScratchDir dir;
  const QString specs = ReferenceFile("specs_MgFe2O4_small.xy");
  const QString png = dir.Path(QStringLiteral("p.png"));
  const test::RenderProgramRun run =
      RunRenderer({QStringLiteral("-o"), png, QStringLiteral("--fit-view"), QStringLiteral("--readout"),
                   QStringLiteral("100,600"), QStringLiteral("--readout"), QStringLiteral("800,600"), specs});
  EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
  EXPECT_FALSE(QImage(png).isNull());
  const QStringList readouts = run.out.split(u'\n', Qt::SkipEmptyParts);
  ASSERT_EQ(readouts.size(), 2);
  const auto energy = [](const QString& line) {
    return line.section(QStringLiteral("结合能："), 1).section(u' ', 0, 0).toDouble();
  };
  EXPECT_TRUE(readouts[0].startsWith(QStringLiteral("结合能："))) << readouts[0].toStdString();
  EXPECT_GT(energy(readouts[0]), energy(readouts[1]));
  EXPECT_GT(energy(readouts[0]), 1000.0);
  EXPECT_LT(energy(readouts[1]), 300.0);
}

}  // namespace
}  // namespace qkt::render
