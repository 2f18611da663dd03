// Runs the built qktplot-render and checks its pictures, messages and exit
// statuses against the plotting core drawing the same files.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QFile>
#include <QProcess>

#include "platform/file_system.h"
#include "platform/jpeg_image.h"
#include "platform/plot_surface.h"
#include "plot/analysis/region_table.h"
#include "plot/axes/view_fit.h"
#include "plot/axes/view_parameters.h"
#include "plot/commands/data_export.h"
#include "plot/io/spectrum_reader.h"
#include "plot/model/session_file.h"
#include "plot/render/geometry_view.h"
#include "plot/render/plot_rendering.h"
#include "plot/render/drawing_context.h"
#include "tests/support/fake_desktop.h"
#include "tests/support/test_files.h"
#include "tests/tools/render/render_program_run.h"
#include "tools/render/render_options.h"

namespace qkt::render {
namespace {

using test::ScratchDir;

using ProgramRun = test::RenderProgramRun;

ProgramRun RunProgram(const QStringList& arguments,
                      const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
  const ProgramRun run = test::RunRenderProgram(arguments, environment);
  EXPECT_TRUE(run.finished) << "the program did not finish";
  return run;
}

// A data file with the header line `header` and the counts `counts`.
QByteArray SpectrumText(const char* header, std::initializer_list<int> counts) {
  QByteArray text = QByteArray(header) + "\r\n";
  for (int count : counts) text += QByteArray::number(count) + "\r\n";
  return text;
}

// A longer curve: a peak over a falling background.
QByteArray PeakSpectrum(const char* header, int channels, int height) {
  QByteArray text = QByteArray(header) + '\n';
  for (int k = 0; k < channels; ++k) {
    const int distance = k - channels / 2;
    const int count = 20000 - 2 * k + height * 400 / (400 + distance * distance / 16) + (k * 7919) % 900;
    text += QByteArray::number(count) + '\n';
  }
  return text;
}

// The picture the plotting core draws for plot-all over `files`, with the
// view's drawing switches as `switches` has them and `regions` (the frame
// told the files to come, as plot-all tells it).
QImage CoreDrawing(const QStringList& files, QSize size, const QStringList& texts, const TViewParameters& switches = {},
                   const std::vector<RegionOfInterest>& regions = {}) {
  TViewParameters parameters;
  parameters.YLog = switches.YLog;
  parameters.NiceAxes = switches.NiceAxes;
  parameters.Steps = switches.Steps;
  parameters.LegendNames = switches.LegendNames;
  TakeViewParameters(parameters, texts[0], texts[1], texts[2], texts[3]);
  test::FakeDesktop desktop;
  PlotDocument session_document;
  DrawingContext session(session_document, desktop);  // as at the program's start
  session.Document().SetRegions(regions);
  PlotSurface surface([size] { return size; });
  ClearSurface(session, surface);
  std::vector<PictureFile> legend;
  for (const QString& file : files) legend.push_back({file, static_cast<std::int32_t>(legend.size())});
  PlotFrame(session, surface, parameters, legend);
  std::int32_t count = 0;
  for (const QString& file : files) {
    if (FileExists(file)) PlotFile(session, surface, parameters, file, count);
    ++count;
  }
  return surface.Bitmap();
}

// The geometry view's picture of `path` on a fresh surface.
QImage CoreGeometry(const QString& path, QSize size) {
  PlotSurface surface([size] { return size; });
  DrawGeometry(surface, ReadGeometry(path));
  return surface.Bitmap();
}

QStringList ViewOptions(const QStringList& texts) {
  return {"--x-shift", texts[0], "--x-zoom", texts[1], "--y-shift", texts[2], "--y-zoom", texts[3]};
}

void ExpectSamePicture(const QString& picture_path, const QImage& expected) {
  QImage written(picture_path);
  ASSERT_FALSE(written.isNull()) << "no picture at " << picture_path.toStdString();
  written = written.convertToFormat(QImage::Format_RGB32);
  EXPECT_TRUE(written == expected.convertToFormat(QImage::Format_RGB32))
      << test::FirstPictureDifference(written, expected).toStdString();
}

class RenderProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    green_ = dir_.Write("green.dat", PeakSpectrum("100 10 -5 4", 9000, 30000));
    olive_ = dir_.Write("olive.dat", PeakSpectrum("7 1.3 2.7 0.9", 4000, 90000));
    bad_ = dir_.Write("bad.dat", SpectrumText("1 2 3 4", {10, 20}) + "1,000\n30\n");
    missing_ = dir_.Path("missing.dat");
  }
  // Everything in the scratch folder, hidden files too.
  QStringList Entries() const {
    return QDir(dir_.Root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
  }

  ScratchDir dir_;
  QString green_, olive_, bad_, missing_;
};

TEST_F(RenderProgram, DrawsWholeFilesSilentlyWithStatusZero) {
  const QString out = dir_.Path("out.png");
  const ProgramRun run = RunProgram({"-o", out, green_, olive_});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.err, "");  // nothing from Qt either
  EXPECT_EQ(run.out, "");
  ExpectSamePicture(out, CoreDrawing({green_, olive_}, {913, 645}, {"0", "1.0", "0", "1.0"}));
}

// A session of green and olive (and a missing file in between, keeping its
// slot) draws what plot-all draws for those files; a bad one ends the run.
TEST_F(RenderProgram, DrawsASessionsPicture) {
  Session saved;
  saved.list = {green_, missing_, olive_};
  saved.picture = {{green_, 0, CurveColourFor(0)}, {missing_, 1, CurveColourFor(1)}, {olive_, 2, CurveColourFor(2)}};
  saved.edits = {"5", "1.5", "-20", "0.8"};
  const QString session = dir_.Path("s.qkt");
  WriteSessionFile(saved, session);
  const QString out = dir_.Path("session.png");
  const ProgramRun run = RunProgram({"--session", session, "-o", out});
  EXPECT_EQ(run.exit_code, 1);  // the missing file
  EXPECT_TRUE(run.err.contains("missing.dat")) << run.err.toStdString();
  ExpectSamePicture(out, CoreDrawing({green_, missing_, olive_}, {913, 645}, {"5", "1.5", "-20", "0.8"}));
  const ProgramRun vector = RunProgram({"--session", session, "-o", dir_.Path("session.svg")});
  EXPECT_EQ(vector.exit_code, 1);
  EXPECT_TRUE(test::ReadAll(dir_.Path("session.svg")).contains("<path"));

  const QString bad = dir_.Write("bad.qkt", "{}");
  const ProgramRun refused = RunProgram({"--session", bad, "-o", dir_.Path("no.png")});
  EXPECT_EQ(refused.exit_code, 2);
  EXPECT_TRUE(refused.err.contains("bad.qkt")) << refused.err.toStdString();
  EXPECT_FALSE(QFile::exists(dir_.Path("no.png")));
}

// -o x.csv: the counts of the channels in view, from the files or a session
// (whose calibration adds the energy), and no picture.
TEST_F(RenderProgram, WritesTheCountsInViewAsCsv) {
  // Channel k in column trunc(-903 + k * 100 / 11.5): 104 is the first inside the picture.
  QByteArray a_counts = "1 2 3 4\n", b_counts = "1 2 3 4\n";
  for (int k = 0; k < 110; ++k) {
    if (k < 106) a_counts += QByteArray::number(k) + ' ';
    b_counts += QByteArray::number(1000 + k) + '\n';
  }
  const QString a = dir_.Write("a.dat", a_counts + '\n');
  const QString b = dir_.Write("b.dat", b_counts);
  const QString out = dir_.Path("out.csv");
  const ProgramRun run = RunProgram({"-o", out, "--x-shift", "-913", "--x-zoom", "100", a, missing_, b});
  EXPECT_EQ(run.exit_code, 1) << run.err.toStdString();  // the missing file
  QByteArray expected = "channel,a.dat,missing.dat,b.dat\r\n104,104,,1104\r\n105,105,,1105\r\n";
  for (int k = 106; k < 110; ++k) expected += QByteArray::number(k) + ",,," + QByteArray::number(1000 + k) + "\r\n";
  EXPECT_EQ(test::ReadAll(out), expected);
  EXPECT_FALSE(QFile::exists(dir_.Path("out.png")));

  Session saved;
  saved.list = {a};
  saved.picture = {{a, 0, CurveColourFor(0)}};
  saved.edits = {"-913", "100", "0", "1.0"};
  saved.calibration = Calibration{1.0, 0.5, 0.0, QStringLiteral("eV"), false, 0.0, 0.0};
  const QString session = dir_.Path("s.qkt");
  WriteSessionFile(saved, session);
  const ProgramRun from_session = RunProgram({"--session", session, "-o", out});
  EXPECT_EQ(from_session.exit_code, 0) << from_session.err.toStdString();
  EXPECT_EQ(test::ReadAll(out), "channel,energy,a.dat\r\n104,53,104\r\n105,53.5,105\r\n");
}

// The table needs no picture: an X zoom of 0 puts every channel in one column
// (a picture of it fails at its tick labels, and still does), so every
// channel a file has is in view when that column is inside the picture.
TEST_F(RenderProgram, CountsInViewWithAZeroXZoomListEveryChannel) {
  QByteArray a_counts = "1 2 3 4\n";
  for (int k = 0; k < 3000; ++k) a_counts += QByteArray::number(k * 7 % 1000) + '\n';
  const QString a = dir_.Write("a.dat", a_counts);
  const QString out = dir_.Path("out.csv");
  const ProgramRun run = RunProgram({"--x-zoom", "0", "-o", out, a, bad_, missing_});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, FormatErrorMessage(bad_, 4).section(u'\n', 0, 0) + u'\n' +
                         QStringLiteral("qktplot-render: %1: no such file\n").arg(missing_));
  QByteArray expected = "channel,a.dat,bad.dat,missing.dat\r\n";
  const char* bad_counts[] = {"10", "20", "1"};  // "1,000": the 1 is read, then the comma is the error
  for (int k = 0; k < 3000; ++k) {
    expected +=
        QByteArray::number(k) + ',' + QByteArray::number(k * 7 % 1000) + ',' + (k < 3 ? bad_counts[k] : "") + ",\r\n";
  }
  EXPECT_EQ(test::ReadAll(out), expected);

  // Shifted so that the one column lies left of the picture: no channel is in view.
  const ProgramRun outside = RunProgram({"--x-zoom", "0", "--x-shift", "-11", "-o", out, a});
  EXPECT_EQ(outside.exit_code, 0) << outside.err.toStdString();
  EXPECT_EQ(test::ReadAll(out), "channel,a.dat\r\n");

  Session saved;
  saved.picture = {{a, 0, CurveColourFor(0)},
                   {bad_, 1, CurveColourFor(1)},
                   {missing_, 2, CurveColourFor(2)},
                   {bad_, 3, CurveColourFor(3)}};
  saved.edits = {"0", "0", "0", "1.0"};
  saved.calibration = Calibration{1.0, 0.5, 0.0, QStringLiteral("eV"), false, 0.0, 0.0};
  const QString session = dir_.Path("s.qkt");
  WriteSessionFile(saved, session);
  const ProgramRun from_session = RunProgram({"--session", session, "-o", out});
  EXPECT_EQ(from_session.exit_code, 1);
  // The missing file as the entries are taken, then each format error of the picture once, as a redraw shows them.
  EXPECT_EQ(from_session.err, QStringLiteral("qktplot-render: %1: no such file\n").arg(missing_) +
                                  FormatErrorMessage(bad_, 4).section(u'\n', 0, 0) + u'\n');
  const QList<QByteArray> lines = test::ReadAll(out).split('\n');
  ASSERT_EQ(lines.size(), 3002);  // the heading, 3000 rows and nothing after the last line end
  EXPECT_EQ(lines[0], "channel,energy,a.dat,bad.dat,missing.dat,bad.dat (2)\r");
  EXPECT_EQ(lines[1], "0,1,0,10,,10\r");
  EXPECT_EQ(lines[3000], "2999,1500.5,993,,,\r");
}

// Views that can be drawn: the table's run reports what the picture's run
// reports (a missing file, a format error, before or after the view's far
// side, and the readouts) with the same status, and its table is the core's
// for that view, size and calibration.
TEST_F(RenderProgram, CountsInViewReportWhatTheDrawingReports) {
  QByteArray late_counts = "1 2 3 4\n";
  for (int k = 0; k < 400; ++k) late_counts += QByteArray::number(k) + '\n';
  const QString late = dir_.Write("late.dat", late_counts + "x\n");  // a format error at count 401
  const QStringList files{late, bad_, missing_, late, olive_};
  struct Case {
    const char* what;
    QStringList options;
    QStringList texts;  // the edits the options give
    std::optional<Calibration> calibration;
  };
  const Case cases[] = {
      {"the first view", {}, {"0", "1.0", "0", "1.0"}, std::nullopt},
      {"a view ending before the late error", {"--x-zoom", "100"}, {"0", "100", "0", "1.0"}, std::nullopt},
      {"a negative zoom", {"--x-zoom", "-3", "--x-shift", "-600"}, {"-600", "-3", "0", "1.0"}, std::nullopt},
      {"calibrated, with readouts",
       {"--calibration", "2,0.25", "--readout", "100,300", "--readout", "0,644", "--size", "700x400"},
       {"0", "1.0", "0", "1.0"},
       Calibration{2.0, 0.25, 0.0, QStringLiteral("eV"), false, 0.0, 0.0}},
      {"a readout that fails", {"--y-zoom", "0.5", "--readout", "100,300"}, {"0", "1.0", "0", "0.5"}, std::nullopt},
  };
  for (const Case& c : cases) {
    const ProgramRun drawn = RunProgram(c.options + QStringList{"-o", dir_.Path("out.png")} + files);
    const QString out = dir_.Path("out.csv");
    const ProgramRun listed = RunProgram(c.options + QStringList{"-o", out} + files);
    EXPECT_EQ(listed.exit_code, drawn.exit_code) << c.what;
    EXPECT_EQ(listed.err, drawn.err) << c.what;
    EXPECT_EQ(listed.out, drawn.out) << c.what;
    EXPECT_TRUE(drawn.err.contains(QStringLiteral("第401行"))) << c.what << ": " << drawn.err.toStdString();

    DataInView data;
    data.paths = files;
    TakeViewParameters(data.view, c.texts[0], c.texts[1], c.texts[2], c.texts[3]);
    const int at = static_cast<int>(c.options.indexOf(QStringLiteral("--size")));
    data.size = at >= 0 ? ParsePictureSize(c.options[at + 1]) : QSize(913, 645);
    data.calibration = c.calibration;
    QBuffer table;
    table.open(QIODevice::WriteOnly);
    WriteDataInView(data, table, QStringLiteral("table"));
    EXPECT_EQ(test::ReadAll(out), table.data()) << c.what;
  }
}

TEST_F(RenderProgram, WritesSvgAndPdfByTheExtension) {
  for (const char* name : {"out.svg", "out.pdf"}) {
    const QString out = dir_.Path(name);
    const ProgramRun run = RunProgram({"-o", out, green_, olive_});
    EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
    const QByteArray bytes = test::ReadAll(out);
    EXPECT_TRUE(bytes.startsWith(QByteArray(name).endsWith("svg") ? "<?xml" : "%PDF-")) << name;
  }
  const ProgramRun each = RunProgram({"--each", dir_.Path("v"), "--format", "pdf", green_, missing_});
  EXPECT_EQ(each.exit_code, 1);
  EXPECT_TRUE(test::ReadAll(dir_.Path("v/green.pdf")).startsWith("%PDF-"));
  EXPECT_FALSE(QFile::exists(dir_.Path("v/missing.pdf")));
}

struct PictureCase {
  const char* name;
  std::vector<const char*> files;  // green, olive, bad, missing
  QSize size;
  QStringList texts;
  friend void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }
};

class RenderPictures : public RenderProgram, public ::testing::WithParamInterface<PictureCase> {
 protected:
  QString FileFor(const char* key) const {
    const QString k = QString::fromLatin1(key);
    if (k == "green") return green_;
    if (k == "olive") return olive_;
    if (k == "bad") return bad_;
    return missing_;
  }
};

TEST_P(RenderPictures, EqualTheCoreDrawingPixelForPixel) {
  const PictureCase& c = GetParam();
  QStringList files;
  for (const char* key : c.files) files.append(FileFor(key));
  const QString out = dir_.Path("out.png");
  QStringList arguments = ViewOptions(c.texts);
  arguments << "--size" << QStringLiteral("%1x%2").arg(c.size.width()).arg(c.size.height()) << "-o" << out << files;
  const ProgramRun run = RunProgram(arguments);
  ASSERT_NE(run.exit_code, 2) << run.err.toStdString();
  ExpectSamePicture(out, CoreDrawing(files, c.size, c.texts));
}

INSTANTIATE_TEST_SUITE_P(
    Table, RenderPictures,
    ::testing::Values(
        PictureCase{
            "MissingAndBadKeepTheirSlots", {"green", "missing", "bad", "olive"}, {913, 645}, {"0", "1.0", "0", "1.0"}},
        PictureCase{"ColourCycleAndLegendColumns",
                    {"green", "olive", "green", "olive", "green", "olive", "green", "olive", "green", "olive"},
                    {640, 240},
                    {"-20", "2.5", "-5", "0.5"}},
        PictureCase{"SmallPictureLegendMovesLeft", {"olive", "green", "olive", "green"}, {300, 60}, {"", "", "", ""}},
        PictureCase{"NegativeZoomDrawsLeftward", {"green"}, {913, 645}, {"700", "-1", "100", "3"}},
        PictureCase{"OnePixel", {"green"}, {1, 1}, {"0", "1.0", "0", "1.0"}}),
    [](const ::testing::TestParamInfo<PictureCase>& case_info) { return std::string(case_info.param.name); });

// --legend-names: the legend's lines start with the files' names, in columns
// as wide as their longest line, as the core draws them with the switch on.
TEST_F(RenderProgram, LegendNamesAsTheCoreDrawsThem) {
  const QString long_name = dir_.Write("a_spectrum_with_a_rather_long_name.dat", PeakSpectrum("1 2 3 4", 500, 9000));
  QStringList files;
  for (int k = 0; k < 6; ++k) files << green_ << long_name;
  const QSize size(640, 240);
  const QStringList texts = {"-20", "2.5", "-5", "0.5"};
  const QString out = dir_.Path("named.png");
  QStringList arguments = ViewOptions(texts);
  arguments << "--legend-names"
            << "--size"
            << "640x240"
            << "-o" << out << files;
  const ProgramRun run = RunProgram(arguments);
  ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
  TViewParameters names;
  names.LegendNames = true;
  ExpectSamePicture(out, CoreDrawing(files, size, texts, names));
  EXPECT_NE(QImage(out).convertToFormat(QImage::Format_RGB32),
            CoreDrawing(files, size, texts).convertToFormat(QImage::Format_RGB32));
}

TEST_F(RenderProgram, JpegIsThePlotWindowsJpegOfTheSamePicture) {
  const QStringList texts{"3", "1.5", "-2", "0.8"};
  const QString expected = dir_.Path("expected.jpg");
  SaveJpeg(CoreDrawing({green_, olive_}, {700, 500}, texts), expected);
  for (const char* name : {"out.jpg", "out.JPEG"}) {
    const QString out = dir_.Path(QString::fromLatin1(name));
    QStringList arguments = ViewOptions(texts);
    arguments << "--size"
              << "700x500"
              << "-o" << out << green_ << olive_;
    const ProgramRun run = RunProgram(arguments);
    EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
    EXPECT_EQ(test::ReadAll(out), test::ReadAll(expected)) << name;
  }
}

TEST_F(RenderProgram, GeometryViewOfTheFirstFile) {
  const QString out = dir_.Path("geometry.png");
  const ProgramRun run = RunProgram({"--geometry", "-o", out, olive_, green_});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.err, "");
  ExpectSamePicture(out, CoreGeometry(olive_, {391, 307}));
  const ProgramRun sized = RunProgram({"--geometry", "--size", "200x120", "-o", out, green_});
  EXPECT_EQ(sized.exit_code, 0);
  ExpectSamePicture(out, CoreGeometry(green_, {200, 120}));
}

TEST_F(RenderProgram, GeometryOfEachFileWithItsProblemsReported) {
  const QString header_only = dir_.Write("partial.dat", "12 3.5\n100\n");
  const QString folder = dir_.Path("views");
  const ProgramRun run = RunProgram({"--geometry", "--each", folder, "--format", "png", green_, missing_, header_only});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, QStringLiteral("qktplot-render: %1: no such file\n"
                                    "qktplot-render: %2: the header line does not begin with F, X, Z and R\n")
                         .arg(missing_, header_only));
  EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), (QStringList{"green.png", "partial.png"}));
  ExpectSamePicture(QDir(folder).filePath("green.png"), CoreGeometry(green_, {391, 307}));
  ExpectSamePicture(QDir(folder).filePath("partial.png"), CoreGeometry(header_only, {391, 307}));
}

TEST_F(RenderProgram, GeometryOfAMissingFileWritesNothing) {
  const QString out = dir_.Path("geometry.png");
  const ProgramRun run = RunProgram({"--geometry", "-o", out, missing_, green_});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, QStringLiteral("qktplot-render: %1: no such file\n").arg(missing_));
  EXPECT_FALSE(QFile::exists(out));
}

TEST_F(RenderProgram, EachFileBecomesItsOwnPicture) {
  const QString folder = dir_.Path("pictures/new");
  const ProgramRun run = RunProgram({"--each", folder, "--format", "png", "--y-zoom", "2", green_, missing_, olive_});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, QStringLiteral("qktplot-render: %1: no such file\n").arg(missing_));
  EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), (QStringList{"green.png", "olive.png"}));
  const QStringList texts{"0", "1.0", "0", "2"};
  ExpectSamePicture(QDir(folder).filePath("green.png"), CoreDrawing({green_}, {913, 645}, texts));
  ExpectSamePicture(QDir(folder).filePath("olive.png"), CoreDrawing({olive_}, {913, 645}, texts));
}

TEST_F(RenderProgram, EachFolderThatCannotBeMadeEndsTheRun) {
  const QString taken = dir_.Write("taken", "a file, not a folder");
  const ProgramRun run = RunProgram({"--each", taken, green_});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.err, QStringLiteral("qktplot-render: cannot create the folder %1: Not a directory\n").arg(taken));
  EXPECT_EQ(test::ReadAll(taken), "a file, not a folder");
}

TEST_F(RenderProgram, MissingFileIsNamedAndTheRunGoesOn) {
  const QString out = dir_.Path("out.png");
  const ProgramRun run = RunProgram({"-o", out, missing_, green_, dir_.Root()});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, QStringLiteral("qktplot-render: %1: no such file\n"
                                    "qktplot-render: %2: a folder, not a data file\n")
                         .arg(missing_, dir_.Root()));
  ExpectSamePicture(out, CoreDrawing({missing_, green_, dir_.Root()}, {913, 645}, {"0", "1.0", "0", "1.0"}));
}

TEST_F(RenderProgram, NeedsNoDisplay) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"}) {
    environment.remove(QString::fromLatin1(name));
  }
  const QString out = dir_.Path("out.png");
  const ProgramRun run = RunProgram({"-o", out, green_}, environment);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.err, "");
  ExpectSamePicture(out, CoreDrawing({green_}, {913, 645}, {"0", "1.0", "0", "1.0"}));
}

// The program loads its drawing part from beside itself or from its installed
// place; without it the run ends with a message, and help needs no drawing.
TEST_F(RenderProgram, WithoutItsDrawingPartTheRunEndsWithStatusTwo) {
  const QString alone = dir_.Path("qktplot-render");
  ASSERT_TRUE(QFile::copy(QStringLiteral(QKT_RENDER_PROGRAM), alone));
  const QString out = dir_.Path("out.png");
  QProcess process;
  process.start(alone, {"-o", out, green_});
  ASSERT_TRUE(process.waitForFinished(60000));
  EXPECT_EQ(process.exitCode(), 2);
  const QString err = QString::fromUtf8(process.readAllStandardError());
  EXPECT_TRUE(
      err.startsWith(QStringLiteral("qktplot-render: cannot load the drawing part: qktplot-render-drawing.so is "
                                    "neither beside the program nor in ")))
      << err.toStdString();
  EXPECT_FALSE(QFile::exists(out));
  process.start(alone, {"--help"});
  ASSERT_TRUE(process.waitForFinished(60000));
  EXPECT_EQ(process.exitCode(), 0);
  EXPECT_TRUE(QString::fromUtf8(process.readAllStandardOutput()).contains(QStringLiteral("--each")));
  process.start(alone, {"--version"});
  ASSERT_TRUE(process.waitForFinished(60000));
  EXPECT_EQ(process.exitCode(), 0);
  EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()),
            QStringLiteral("qktplot-render " QKT_PROJECT_VERSION "\n"));
  EXPECT_EQ(process.readAllStandardError(), QByteArray());
}

TEST_F(RenderProgram, FormatErrorPrintsTheMessagesFirstLine) {
  const QString out = dir_.Path("out.png");
  const ProgramRun run = RunProgram({"-o", out, bad_, green_});
  EXPECT_EQ(run.exit_code, 1);
  const QString first_line = FormatErrorMessage(bad_, 4).section(u'\n', 0, 0);
  EXPECT_EQ(run.err, first_line + u'\n');
  EXPECT_TRUE(first_line.startsWith(QStringLiteral("出错文件为：")));
  EXPECT_TRUE(QFile::exists(out));
}

struct FailureCase {
  const char* name;
  QStringList arguments;  // before -o OUT and the files
  bool with_file;
  const char* message;  // the whole of standard error, OUT standing for the output's path
  friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

class RenderFailures : public RenderProgram, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(RenderFailures, EndTheRunWithStatusTwoAndLeaveTheOutputAlone) {
  const FailureCase& c = GetParam();
  const QString out = dir_.Write("out.png", "earlier picture");
  const QStringList before = Entries();
  QStringList arguments = c.arguments;
  arguments << "-o" << out;
  if (c.with_file) arguments << green_;
  const ProgramRun run = RunProgram(arguments);
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.err, QString::fromUtf8(c.message).replace(QStringLiteral("OUT"), out));
  EXPECT_EQ(test::ReadAll(out), "earlier picture");
  EXPECT_EQ(Entries(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RenderFailures,
    ::testing::Values(
        FailureCase{"IntegerText",
                    {"--x-shift", "abc"},
                    true,
                    "qktplot-render: --x-shift: 'abc' is not a valid integer value\n"},
        FailureCase{"ExpressionText",
                    {"--y-shift", "1-2"},
                    true,
                    "qktplot-render: --y-shift: '1-2' is not a valid integer value\n"},
        FailureCase{"RealText",
                    {"--x-zoom", "2..5"},
                    true,
                    "qktplot-render: --x-zoom: '2..5' is not a valid floating point value\n"},
        FailureCase{
            "RealOverflow", {"--y-zoom", "1e39"}, true, "qktplot-render: --y-zoom 1e39: Floating point overflow\n"},
        FailureCase{"XZoomOverflow",
                    {"--x-zoom", "3.5e38"},
                    true,
                    "qktplot-render: --x-zoom 3.5e38: Floating point overflow\n"},
        // The first text that does not convert, in the plot window's order.
        FailureCase{"FirstOfTwo",
                    {"--y-zoom", "x", "--x-zoom", "1e39"},
                    true,
                    "qktplot-render: --x-zoom 1e39: Floating point overflow\n"},
        FailureCase{
            "ZeroXZoom", {"--x-zoom", "0"}, true, "qktplot-render: cannot draw OUT: Floating point division by zero\n"},
        FailureCase{
            "LegendDivisionByZero", {"--size", "913x100"}, true, "qktplot-render: cannot draw OUT: Division by zero\n"},
        FailureCase{"UsageError",
                    {"--size", "huge"},
                    true,
                    "qktplot-render: --size 'huge' is not a size: write it as WIDTHxHEIGHT in pixels, for "
                    "example 913x645\nTry 'qktplot-render --help'.\n"},
        FailureCase{"UnknownOption",
                    {"--bogus"},
                    true,
                    "qktplot-render: Unknown option 'bogus'.\nTry 'qktplot-render --help'.\n"}),
    [](const ::testing::TestParamInfo<FailureCase>& case_info) { return std::string(case_info.param.name); });

TEST_F(RenderProgram, PictureThatCannotBeCreatedIsReported) {
  QDir(dir_.Root()).mkdir("taken.png");
  QDir(dir_.Root()).mkdir("taken.jpg");
  const QStringList before = Entries();
  const std::pair<QString, const char*> cases[] = {{dir_.Path("taken.png"), "it is a folder"},
                                                   {dir_.Path("taken.jpg"), "it is a folder"},
                                                   {dir_.Path("no/such/folder/out.jpg"), "No such file or directory"}};
  for (const auto& [out, reason] : cases) {
    const ProgramRun run = RunProgram({"-o", out, green_});
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.err, QStringLiteral("qktplot-render: Cannot create file %1: %2\n").arg(out, QLatin1String(reason)));
    EXPECT_EQ(Entries(), before);  // no temporary file left behind
  }
}

TEST_F(RenderProgram, NewPictureReplacesTheOldOneWhole) {
  const QString out = dir_.Write("out.png", "earlier picture");
  const ProgramRun run = RunProgram({"-o", out, olive_});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(Entries(), (QStringList{"bad.dat", "green.dat", "olive.dat", "out.png"}));
  ExpectSamePicture(out, CoreDrawing({olive_}, {913, 645}, {"0", "1.0", "0", "1.0"}));
}

TEST_F(RenderProgram, ReadoutIsPrintedAsTheTooltipShowsIt) {
  const QString out = dir_.Path("out.png");
  const ProgramRun run = RunProgram({"--x-shift", "15", "--x-zoom", "1.7", "--y-zoom", "3", "--size", "800x500",
                                     "--readout", "100,300", "--readout", "0,499", "-o", out, green_});
  EXPECT_EQ(run.exit_code, 0);
  TViewParameters parameters;
  TakeViewParameters(parameters, "15", "1.7", "0", "3");
  const TReadoutScale scale = ReadoutScaleOf(parameters);
  EXPECT_EQ(run.out,
            ReadoutText(ReadoutAt(scale, 500, 100, 300)) + u'\n' + ReadoutText(ReadoutAt(scale, 500, 0, 499)) + u'\n');
  EXPECT_TRUE(run.out.startsWith(QStringLiteral("能量：")));
}

TEST_F(RenderProgram, ReadoutWithAZoomBelowOneFailsAfterThePicture) {
  const QString out = dir_.Path("out.png");
  const ProgramRun run = RunProgram({"--y-zoom", "0.5", "--readout", "100,300", "-o", out, green_});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.err, "qktplot-render: --readout 100,300: Division by zero\n");
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(QFile::exists(out));
}

// Channel 230 lies at column 30, 1400 counts at row 615 (zoom 1, 913 x 645).
TEST_F(RenderProgram, CalibratedReadoutLines) {
  const QString out = dir_.Path("out.png");
  const struct {
    QStringList options;
    const char* line;
  } cases[] = {
      {{"--calibration", "100,0.5"}, "能量：215.0 eV  道：230  电子数：1400"},
      {{"--calibration", "280,0.0123", "--energy-unit", "keV"}, "能量：282.83 keV  道：230  电子数：1400"},
      {{"--calibration", "0,2,0.001"}, "能量：513 eV  道：230  电子数：1400"},
      {{"--calibration", "0,1", "--binding-energy", "1486.6,4.5"}, "结合能：1252 eV  道：230  电子数：1400"},
      {{"--calibration", "0,1", "--binding-energy", "1486.6"}, "结合能：1257 eV  道：230  电子数：1400"},
  };
  for (const auto& c : cases) {
    const ProgramRun run = RunProgram(c.options + QStringList{"--readout", "30,615", "-o", out, olive_});
    EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QString::fromUtf8(c.line) + u'\n');
  }
  // A zoom below 1 reads at the real zoom, with no error.
  const ProgramRun zoomed =
      RunProgram({"--calibration", "100,0.5", "--x-zoom", "0.5", "--y-zoom", "0.5", "--readout", "110,615", "-o", out});
  EXPECT_EQ(zoomed.exit_code, 0) << zoomed.err.toStdString();
  EXPECT_EQ(zoomed.out, QStringLiteral("能量：1250.0 eV  道：2300  电子数：2800\n"));
}

// Refused over the channels of the longest file, before any picture: the
// energy of E = ch - 0.0001 ch² turns at channel 5000, beyond olive's 3999
// and before green's 8999.
TEST_F(RenderProgram, CalibrationRefusedWithStatusTwo) {
  const QString out = dir_.Path("out.png");
  const ProgramRun accepted = RunProgram({"--calibration", "0,1,-0.0001", "-o", out, olive_});
  EXPECT_EQ(accepted.exit_code, 0) << accepted.err.toStdString();
  ASSERT_TRUE(QFile::remove(out));
  const ProgramRun turning = RunProgram({"--calibration", "0,1,-0.0001", "-o", out, olive_, green_});
  EXPECT_EQ(turning.exit_code, 2);
  EXPECT_EQ(turning.err,
            QStringLiteral("qktplot-render: --calibration: 能量在道 0 至 8999 之间不是严格单调的，标定未被采用\n"));
  EXPECT_FALSE(QFile::exists(out));
  const ProgramRun flat = RunProgram({"--calibration", "5,0", "--each", dir_.Path("each"), olive_});
  EXPECT_EQ(flat.exit_code, 2);
  EXPECT_EQ(flat.err,
            QStringLiteral("qktplot-render: --calibration: B 和 C 不能同时为 0（能量不随道变化），标定未被采用\n"));
  EXPECT_FALSE(QFile::exists(dir_.Path("each/olive.jpg")));
}

// The fitted texts are those of the fit to each picture's own files, under
// the legend's lines of those files: one picture of both, and one each with
// --each. No pixel of a curve lies in the legend's rows beside its lines.
TEST_F(RenderProgram, FitViewDrawsWithTheFittedTexts) {
  const auto fitted = [](const std::vector<QString>& files, QSize size) {
    const LegendLines legend{static_cast<std::int32_t>(files.size())};
    const std::array<QString, 4> texts =
        FitView(MeasureFiles(files), size.width(), size.height(), CountAxis::Linear, legend).texts;
    return QStringList(texts.begin(), texts.end());
  };
  const QString out = dir_.Path("fit.png");
  const ProgramRun both = RunProgram({"--fit-view", "-o", out, olive_, green_});
  EXPECT_EQ(both.exit_code, 0) << both.err.toStdString();
  const QStringList texts = fitted({olive_, green_}, {913, 645});
  EXPECT_NE(texts, (QStringList{"0", "1.0", "0", "1.0"}));
  ExpectSamePicture(out, CoreDrawing({olive_, green_}, {913, 645}, texts));
  const QImage picture = QImage(out).convertToFormat(QImage::Format_RGB32);
  const int below = RowBelowLegend(LegendLines{2}, 913, 645);
  EXPECT_EQ(below, 55);  // lines at rows 25 and 40
  PlotSurface measure([] { return QSize(913, 645); });
  const int legend_right = 200 + std::max(measure.TextWidth("100 10 -5 4"), measure.TextWidth("7 1.3 2.7 0.9"));
  int curve_pixels = 0;
  for (int y = 0; y < below; ++y) {
    for (int x = 0; x < 913; ++x) {
      const QRgb pixel = picture.pixel(x, y);
      if (x >= 200 && x < legend_right) continue;  // the legend's own lines, in the curves' colours
      if (pixel == qRgb(0, 128, 0) || pixel == qRgb(128, 128, 0)) ++curve_pixels;
    }
  }
  EXPECT_EQ(curve_pixels, 0) << "a curve in the legend's rows";

  const QString folder = dir_.Path("each");
  const ProgramRun each =
      RunProgram({"--fit-view", "--size", "600x400", "--each", folder, "--format", "png", olive_, green_});
  EXPECT_EQ(each.exit_code, 0) << each.err.toStdString();
  ExpectSamePicture(QDir(folder).filePath("olive.png"),
                    CoreDrawing({olive_}, {600, 400}, fitted({olive_}, {600, 400})));
  ExpectSamePicture(QDir(folder).filePath("green.png"),
                    CoreDrawing({green_}, {600, 400}, fitted({green_}, {600, 400})));
  EXPECT_NE(fitted({olive_}, {600, 400}), fitted({green_}, {600, 400}));

  // A missing file and a bad one are reported as always; the bad one's counts before its error fit.
  const ProgramRun problems = RunProgram({"--fit-view", "-o", out, missing_, bad_});
  EXPECT_EQ(problems.exit_code, 1);
  ExpectSamePicture(out, CoreDrawing({missing_, bad_}, {913, 645}, fitted({missing_, bad_}, {913, 645})));
}

TEST_F(RenderProgram, WithoutFilesThePictureHoldsTheFrame) {
  const QString out = dir_.Path("frame.png");
  const ProgramRun run = RunProgram({"-o", out});
  EXPECT_EQ(run.exit_code, 0);
  ExpectSamePicture(out, CoreDrawing({}, {913, 645}, {"0", "1.0", "0", "1.0"}));
}

// The switches draw as the core draws with them, the prepared curves
// included (the files are worked out ahead with the switches on).
TEST_F(RenderProgram, DrawingSwitchesDrawAsTheCore) {
  struct Case {
    QStringList options;
    QStringList texts;
    bool log, nice, steps;
  };
  const Case cases[] = {
      {{"--log-y"}, {"0", "1.0", "0", "1.0"}, true, false, false},
      {{"--nice-axes"}, {"-20", "0.3", "10", "0.5"}, false, true, false},
      {{"--steps", "--log-y"}, {"-4000", "46", "0", "0.8"}, true, false, true},
      {{"--steps"}, {"-4000", "46", "-300", "3"}, false, false, true},
  };
  for (const Case& c : cases) {
    const QString out = dir_.Path("switches.png");
    const ProgramRun run = RunProgram(ViewOptions(c.texts) + c.options + QStringList{"-o", out, green_, olive_});
    EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
    TViewParameters switches;
    switches.YLog = c.log;
    switches.NiceAxes = c.nice;
    switches.Steps = c.steps;
    const QImage expected = CoreDrawing({green_, olive_}, {913, 645}, c.texts, switches);
    ExpectSamePicture(out, expected);
    EXPECT_FALSE(expected == CoreDrawing({green_, olive_}, {913, 645}, c.texts)) << c.options.join(' ').toStdString();
  }
}

TEST_F(RenderProgram, HelpDescribesTheUsage) {
  const ProgramRun run = RunProgram({"--help"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_TRUE(run.out.startsWith("Usage: qktplot-render [options] -o OUT FILE..."));
  for (const char* part : {"--each DIR", "--size WxH", "--x-shift", "--readout X,Y", "--geometry", "--log-y",
                           "--nice-axes", "--steps", "Exit status"}) {
    EXPECT_TRUE(run.out.contains(QString::fromLatin1(part))) << part;
  }
}

// All the counts of the file at `path` up to its end or first error, read on their own.
std::vector<std::int32_t> AllCounts(const QString& path) {
  SpectrumReader reader;
  reader.Open(path);
  QByteArray header;
  reader.TakeHeaderLine(header);
  std::vector<std::int32_t> counts;
  for (;;) {
    const SampleResult sample = reader.NextSample(static_cast<std::int64_t>(counts.size()) + 1);
    if (sample.kind != SampleResult::Kind::Sample) break;
    counts.push_back(sample.value);
  }
  return counts;
}

// The table the renderer prints for `regions` over `files`, each file's counts analysed whole.
QString ExpectedTable(const QStringList& files, const std::vector<RegionOfInterest>& regions) {
  std::string table = analysis::RegionTableHeader() + "\r\n";
  for (const RegionOfInterest& region : regions) {
    for (const QString& file : files) {
      const std::vector<std::int32_t> counts = AllCounts(file);
      table += analysis::RegionTableRow(file.toStdString(),
                                        analysis::AnalyseRegion({counts, 0}, region.channels, region.background));
      table += "\r\n";
    }
  }
  return QString::fromStdString(table);
}

TEST_F(RenderProgram, RegionTableFollowsThePictureRegionsThenFiles) {
  const QString comma = dir_.Write("peak, copy.dat", PeakSpectrum("1 2 3 4", 6000, 50000));
  const QString out = dir_.Path("regions.png");
  const ProgramRun run = RunProgram({"--roi", "4400:4600", "--roi", "1950:2050", "--roi", "8990:9100", "--roi", "0:3",
                                     "-o", out, green_, missing_, olive_, comma});
  EXPECT_EQ(run.exit_code, 1);  // the missing file
  const std::vector<RegionOfInterest> regions = {{{4400, 4600}}, {{1950, 2050}}, {{8990, 9100}}, {{0, 3}}};
  EXPECT_EQ(run.out, ExpectedTable({green_, missing_, olive_, comma}, regions));
  EXPECT_TRUE(run.out.contains(QStringLiteral("\"%1\",").arg(comma)));  // quoted by RFC 4180
  EXPECT_TRUE(run.out.contains(missing_ + ",4400,4600,,,,,,,,,,,,,,,linear,none\r\n"));
  EXPECT_FALSE(run.out.contains("nan", Qt::CaseInsensitive));
  EXPECT_FALSE(run.out.contains("inf", Qt::CaseInsensitive));
  const QImage expected =
      CoreDrawing({green_, missing_, olive_, comma}, {913, 645}, {"0", "1.0", "0", "1.0"}, {}, regions);
  ExpectSamePicture(out, expected);
  // The bands show: the first region's columns 392..410 at zoom 1, white beside them.
  const QImage written(out);
  EXPECT_EQ(written.pixel(400, 5), kRegionBandColour.Argb());
  EXPECT_EQ(written.pixel(411, 5), colours::kWhite.Argb());
  EXPECT_EQ(written.pixel(391, 5), colours::kWhite.Argb());
}

// Calibrated, the energies of each region's ends follow its channels, as in
// the plot window's region table: E = 100 + 0.5 ch gives 2300 and 2400 at
// channels 4400 and 4600; the binding energy 1486.6 − E falls.
TEST_F(RenderProgram, CalibratedRegionTableHasTheEnergiesOfItsEnds) {
  const QString out = dir_.Path("calibrated.png");
  ProgramRun run = RunProgram({"--calibration", "100,0.5", "--roi", "4400:4600", "-o", out, green_});
  EXPECT_EQ(run.exit_code, 0);
  const QStringList lines = run.out.split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.size(), 3);  // the header, one row, the last line end
  const QString plain = ExpectedTable({green_}, {{{4400, 4600}}}).split(QStringLiteral("\r\n"))[1];
  EXPECT_EQ(
      lines[0],
      QString::fromStdString(analysis::RegionTableHeader()).replace("to,gross", "to,from_energy,to_energy,gross"));
  EXPECT_EQ(lines[1], QString(plain).replace(",4400,4600,", ",4400,4600,2300,2400,"));
  run = RunProgram({"--calibration", "100,0.5", "--binding-energy", "1486.6", "--roi", "4400:4600", "-o", out, green_});
  EXPECT_TRUE(run.out.split(QStringLiteral("\r\n"))[1].contains(",4400,4600,-813.4,-913.4,")) << run.out.toStdString();
}

TEST_F(RenderProgram, RegionsBeyondThePictureAreGatheredAsWell) {
  // At X zoom 60 the curve leaves the picture after some 170 channels.
  const QString out = dir_.Path("zoomed.png");
  const ProgramRun run =
      RunProgram({"--x-zoom", "60", "--shirley", "--roi", "4400:4600", "--roi", "1000:1300", "-o", out, green_});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, ExpectedTable({green_}, {{{4400, 4600}, analysis::BackgroundKind::Shirley},
                                              {{1000, 1300}, analysis::BackgroundKind::Shirley}}));
  EXPECT_TRUE(run.out.contains(",shirley,ok\r\n"));
}

TEST_F(RenderProgram, EachPictureAddsItsFileToTheRegionTable) {
  const QString folder = dir_.Path("each");
  const ProgramRun run = RunProgram({"--each", folder, "--roi", "1950:2050", "--roi", "4400:4600", green_, olive_});
  EXPECT_EQ(run.exit_code, 0);
  const std::vector<RegionOfInterest> regions = {{{1950, 2050}}, {{4400, 4600}}};
  EXPECT_EQ(run.out, ExpectedTable({green_, olive_}, regions));
  EXPECT_TRUE(QFile::exists(QDir(folder).filePath("green.jpg")));
  EXPECT_TRUE(QFile::exists(QDir(folder).filePath("olive.jpg")));
}

TEST_F(RenderProgram, BadRegionsGiveEmptyFieldsNeverNanOrInfinity) {
  const QString zeros = dir_.Write("zeros.dat", SpectrumText("1 2 3 4", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  const QString negative = dir_.Write("negative.dat", SpectrumText("1 2 3 4", {-5, -9, -3, -7, -1, -4, -8, -2}));
  const QString out = dir_.Path("bad.png");
  const ProgramRun run =
      RunProgram({"--roi", "0:9", "--roi", "0:1", "--roi", "-4:3", "--roi", "2:7", "-o", out, zeros, negative, bad_});
  EXPECT_EQ(run.exit_code, 1);  // the format error
  const std::vector<RegionOfInterest> regions = {{{0, 9}}, {{0, 1}}, {{-4, 3}}, {{2, 7}}};
  EXPECT_EQ(run.out, ExpectedTable({zeros, negative, bad_}, regions));
  EXPECT_TRUE(run.out.contains(bad_ + ",0,1,30,,,,,,,,,,,,,,linear,none\r\n"));
  EXPECT_TRUE(run.out.contains(zeros + ",0,9,0,0,0,0,,,,,,,,,,,linear,none\r\n")) << run.out.toStdString();
  EXPECT_FALSE(run.out.contains("nan", Qt::CaseInsensitive));
  EXPECT_FALSE(run.out.contains("inf", Qt::CaseInsensitive));
}

TEST_F(RenderProgram, AMalformedRegionEndsTheRunBeforeItDraws) {
  const QString out = dir_.Path("never.png");
  const ProgramRun run = RunProgram({"--roi", "120-180", "-o", out, green_});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "qktplot-render: --roi '120-180' is not a region: write it as FROM:TO in channels, for example 120:180\n"
            "Try 'qktplot-render --help'.\n");
  EXPECT_FALSE(QFile::exists(out));
}

}  // namespace
}  // namespace qkt::render
