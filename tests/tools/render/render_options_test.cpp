#include "tools/render/render_options.h"

#include <gtest/gtest.h>

#include <QDir>

namespace qkt::render {
namespace {

RenderOptions Parse(std::initializer_list<const char*> arguments) {
  QStringList list;
  for (const char* argument : arguments) list.append(QString::fromUtf8(argument));
  return ParseRenderArguments(list);
}

TEST(RenderOptions, DefaultsAreThePlotWindowsPictureAndEditTexts) {
  const RenderOptions options = Parse({"-o", "out.png", "a.dat", "b.dat"});
  EXPECT_FALSE(options.help);
  EXPECT_EQ(options.kind, PictureKind::PlotAll);
  EXPECT_EQ(options.size, QSize(913, 645));
  EXPECT_EQ(options.x_shift, "0");
  EXPECT_EQ(options.x_zoom, "1.0");
  EXPECT_EQ(options.y_shift, "0");
  EXPECT_EQ(options.y_zoom, "1.0");
  EXPECT_EQ(options.output, "out.png");
  EXPECT_EQ(options.output_format, PictureFileFormat::Png);
  EXPECT_EQ(options.files, (QStringList{"a.dat", "b.dat"}));
  EXPECT_TRUE(options.readouts.empty());
}

// The picture menu's switches, off unless given; set on a view they leave its shifts and zooms.
TEST(RenderOptions, DrawingSwitches) {
  const RenderOptions none = Parse({"-o", "out.png"});
  EXPECT_FALSE(none.switches.YLog || none.switches.NiceAxes || none.switches.Steps);
  const RenderOptions all = Parse({"--steps", "-o", "out.png", "--log-y", "--nice-axes", "a.dat"});
  EXPECT_TRUE(all.switches.YLog && all.switches.NiceAxes && all.switches.Steps);
  EXPECT_EQ(all.files, QStringList{"a.dat"});
  const RenderOptions log = Parse({"--log-y", "-o", "out.png"});
  TViewParameters view{5, 2.5F, -3, 4.0F};
  view.Steps = true;
  ApplyDrawingSwitches(log, view);
  TViewParameters expected{5, 2.5F, -3, 4.0F};
  expected.YLog = true;
  EXPECT_EQ(view, expected);
}

TEST(RenderOptions, LegendNamesAreOffUnlessAsked) {
  EXPECT_FALSE(Parse({"-o", "out.png", "a.dat"}).switches.LegendNames);
  EXPECT_TRUE(Parse({"--legend-names", "-o", "out.png", "a.dat"}).switches.LegendNames);
  EXPECT_TRUE(Parse({"--each", "pictures", "a.dat", "--legend-names"}).switches.LegendNames);
}

TEST(RenderOptions, GeometryDefaultsToTheGeometryViewsPicture) {
  EXPECT_EQ(Parse({"--geometry", "-o", "g.png", "a.dat"}).size, QSize(391, 307));
  EXPECT_EQ(Parse({"--geometry", "--size", "50x60", "-o", "g.png", "a.dat"}).size, QSize(50, 60));
}

TEST(RenderOptions, ValuesMayFollowOrBeJoinedWithAnEqualsSign) {
  const RenderOptions options =
      Parse({"--size=640x480", "--x-shift", "-5", "--y-zoom=", "--x-zoom", "2,5", "--y-shift", "  7", "--readout",
             "10,-20", "--readout=+3,4", "a.dat", "-o", "x.JPEG", "--", "-b.dat", "--size"});
  EXPECT_EQ(options.size, QSize(640, 480));
  EXPECT_EQ(options.x_shift, "-5");
  EXPECT_EQ(options.x_zoom, "2,5");  // converted later, as the edit text is
  EXPECT_EQ(options.y_shift, "  7");
  EXPECT_EQ(options.y_zoom, "");
  ASSERT_EQ(options.readouts.size(), 2U);
  EXPECT_EQ(options.readouts[0], QPoint(10, -20));
  EXPECT_EQ(options.readouts[1], QPoint(3, 4));
  EXPECT_EQ(options.output_format, PictureFileFormat::Jpeg);
  EXPECT_EQ(options.files, (QStringList{"a.dat", "-b.dat", "--size"}));
}

TEST(RenderOptions, EachWritesJpegUnlessToldOtherwise) {
  const RenderOptions jpeg = Parse({"--each", "pictures", "a.dat"});
  EXPECT_EQ(jpeg.each_folder, "pictures");
  EXPECT_EQ(jpeg.each_format, PictureFileFormat::Jpeg);
  EXPECT_TRUE(jpeg.output.isEmpty());
  EXPECT_EQ(Parse({"--each", "pictures", "--format", "png"}).each_format, PictureFileFormat::Png);
}

TEST(RenderOptions, TheOutputNameOrFormatChoosesTheFormat) {
  const struct {
    const char* name;
    PictureFileFormat format;
  } names[] = {{"a.png", PictureFileFormat::Png},   {"a.JPG", PictureFileFormat::Jpeg},
               {"a.jpeg", PictureFileFormat::Jpeg}, {"a.svg", PictureFileFormat::Svg},
               {"a.SVG", PictureFileFormat::Svg},   {"a.pdf", PictureFileFormat::Pdf},
               {"d/b.Pdf", PictureFileFormat::Pdf}};
  for (const auto& row : names) EXPECT_EQ(Parse({"-o", row.name}).output_format, row.format) << row.name;
  EXPECT_EQ(Parse({"--each", "d", "--format", "svg"}).each_format, PictureFileFormat::Svg);
  EXPECT_EQ(Parse({"--each", "d", "--format", "pdf"}).each_format, PictureFileFormat::Pdf);
  EXPECT_EQ(EachPictureName("d", "x/a.dat", PictureFileFormat::Svg), "d/a.svg");
  EXPECT_EQ(EachPictureName("d", "x/a.dat", PictureFileFormat::Pdf), "d/a.pdf");
}

TEST(RenderOptions, HelpAndVersionWinOverEverythingElse) {
  EXPECT_TRUE(Parse({"--bogus", "--help"}).help);
  EXPECT_TRUE(Parse({"-h"}).help);
  EXPECT_FALSE(Parse({"-h"}).version);
  const RenderOptions version = Parse({"--size", "big", "--version"});
  EXPECT_TRUE(version.version);
  EXPECT_FALSE(version.help);
  EXPECT_TRUE(Parse({"--version", "--help"}).help);  // help, the longer answer, wins
  // After "--" they are file names.
  EXPECT_THROW(Parse({"--", "--help"}), UsageError);
  EXPECT_THROW(Parse({"--", "--version"}), UsageError);
}

TEST(RenderOptions, ShortOptionValuesMayBeJoined) {
  EXPECT_EQ(Parse({"-oout.png", "a.dat"}).output, "out.png");
  EXPECT_EQ(Parse({"-o=out.png", "a.dat"}).output, "out.png");
  EXPECT_EQ(Parse({"-o", "out.png", "-", "a.dat"}).files, (QStringList{"-", "a.dat"}));
}

TEST(RenderOptions, PictureNamesFollowTheDataFiles) {
  EXPECT_EQ(EachPictureName("out", "/data/run.1.dat", PictureFileFormat::Png), QDir("out").filePath("run.1.png"));
  EXPECT_EQ(EachPictureName("out", "spectrum", PictureFileFormat::Jpeg), QDir("out").filePath("spectrum.jpg"));
}

TEST(RenderOptions, CalibrationUnitAndBindingEnergy) {
  EXPECT_FALSE(Parse({"-o", "x.png", "a.dat"}).calibration);
  EXPECT_FALSE(Parse({"-o", "x.png", "a.dat"}).fit_view);
  const RenderOptions linear = Parse({"--calibration", "0.5,0.1", "-o", "x.png", "a.dat"});
  ASSERT_TRUE(linear.calibration);
  Calibration expected{0.5, 0.1, 0.0};
  EXPECT_EQ(*linear.calibration, expected);  // unit "eV", no binding energy
  const RenderOptions all = Parse({"--calibration=-3,0.25,1e-6", "--energy-unit", "keV", "--binding-energy",
                                   " 1486.6, 4.5", "-o", "x.png", "a.dat"});
  expected = {-3.0, 0.25, 1e-6, QStringLiteral("keV"), true, 1486.6, 4.5};
  EXPECT_EQ(*all.calibration, expected);
  const RenderOptions photon_only = Parse({"--calibration", "0,1", "--binding-energy", "1253.6", "-o", "x.png"});
  expected = {0.0, 1.0, 0.0, QStringLiteral("eV"), true, 1253.6, 0.0};
  EXPECT_EQ(*photon_only.calibration, expected);
  EXPECT_TRUE(Parse({"--fit-view", "-o", "x.png", "a.dat"}).fit_view);
  EXPECT_TRUE(Parse({"--fit-view", "--size", "300x200", "--readout", "5,5", "--each", "d", "a.dat"}).fit_view);
}

TEST(RenderOptions, RegionsInTheOrderGivenWithTheBackgroundChosen) {
  const RenderOptions linear = ParseRenderArguments({"-o", "a.png", "--roi", "120:180", "--roi=-5:+7", "--roi", "3:3"});
  ASSERT_EQ(linear.regions.size(), 3u);
  EXPECT_EQ(linear.regions[0], (RegionOfInterest{{120, 180}, analysis::BackgroundKind::Linear}));
  EXPECT_EQ(linear.regions[1], (RegionOfInterest{{-5, 7}, analysis::BackgroundKind::Linear}));
  EXPECT_EQ(linear.regions[2], (RegionOfInterest{{3, 3}, analysis::BackgroundKind::Linear}));
  const RenderOptions shirley = ParseRenderArguments({"--shirley", "-o", "a.png", "--roi", "120:180", "--roi", "1:9"});
  ASSERT_EQ(shirley.regions.size(), 2u);
  EXPECT_EQ(shirley.regions[1], (RegionOfInterest{{1, 9}, analysis::BackgroundKind::Shirley}));
  EXPECT_TRUE(ParseRenderArguments({"-o", "a.png"}).regions.empty());
}

struct UsageCase {
  std::vector<const char*> arguments;
  const char* message_part;
  friend void PrintTo(const UsageCase& c, std::ostream* os) {
    for (const char* argument : c.arguments) *os << '[' << argument << ']';
  }
};

class RenderUsageErrors : public ::testing::TestWithParam<UsageCase> {};

TEST_P(RenderUsageErrors, AreRefusedWithAReason) {
  QStringList arguments;
  for (const char* argument : GetParam().arguments) arguments.append(QString::fromUtf8(argument));
  try {
    ParseRenderArguments(arguments);
    FAIL() << "accepted: " << arguments.join(' ').toStdString();
  } catch (const UsageError& error) {
    EXPECT_TRUE(error.Message().contains(QString::fromUtf8(GetParam().message_part))) << error.Message().toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, RenderUsageErrors,
    ::testing::Values(
        UsageCase{{}, "-o OUT or --each DIR"}, UsageCase{{"a.dat"}, "-o OUT or --each DIR"},
        UsageCase{{"-o", "a.png", "--each", "d"}, "cannot be used together"},
        UsageCase{{"-o"}, "Missing value after '-o'"}, UsageCase{{"-o", ""}, "-o needs a file name"},
        UsageCase{{"-o", "picture.bmp"}, "must end in .png, .jpg, .jpeg, .svg, .pdf or .csv"},
        UsageCase{{"-o", "picture"}, "must end in .png, .jpg, .jpeg, .svg, .pdf or .csv"},
        UsageCase{{"--each", ""}, "--each needs a folder"},
        UsageCase{{"--geometry", "-o", "g.CSV", "a.dat"}, "--geometry draws no counts to list"},
        UsageCase{{"--session", "s.qkt", "-o", "a.png", "a.dat"}, "give no FILEs with it"},
        UsageCase{{"--session", "s.qkt", "--each", "d"}, "--session goes with -o"},
        UsageCase{{"--session", "", "-o", "a.png"}, "--session needs a session file"},
        UsageCase{{"--session", "s.qkt", "-o", "a.png", "--x-zoom", "2"}, "give no view parameters"},
        UsageCase{{"--session", "s.qkt", "-o", "a.png", "--log-y"}, "brings its own switches, calibration and regions"},
        UsageCase{{"--session", "s.qkt", "-o", "a.png", "--roi", "1:9"}, "brings its own switches"},
        UsageCase{{"--session", "s.qkt", "-o", "a.png", "--calibration", "0,1"}, "brings its own switches"},
        UsageCase{{"--session", "s.qkt", "-o", "a.png", "--session", "t.qkt"}, "--session is given more than once"},
        UsageCase{{"--each", "d", "--format", "gif"}, "--format 'gif' is not known"},
        UsageCase{{"-o", "a.png", "--format", "png"}, "--format goes with --each"},
        UsageCase{{"-o", "a.png", "--bogus"}, "Unknown option 'bogus'"},
        UsageCase{{"-o", "a.png", "--derive", "smooth(a.dat, 4, 2)", "a.dat"}, "column 15: 窗口点数须在 5 到 51 之间"},
        UsageCase{{"-o", "a.png", "--derive", "smooth(a.dat, 5, 2"}, "column 19: 配方在此意外结束"},
        UsageCase{{"--each", "d", "--derive", "smooth(a.dat, 5, 2)", "a.dat"}, "--derive goes with -o and FILEs"},
        UsageCase{{"--session", "s.qkt", "-o", "a.png", "--derive", "smooth(a.dat, 5, 2)"}, "--derive goes with -o"},
        UsageCase{{"-o", "a.csv", "--derive", "smooth(a.csv, 5, 2)"}, "would overwrite the input file"},
        UsageCase{{"-o", "a.png", "-x"}, "Unknown option 'x'"},
        UsageCase{{"-o", "a.png", "--geometry=1", "a.dat"}, "Unexpected value after '--geometry'"},
        UsageCase{{"-o", "a.png", "--size"}, "Missing value after '--size'"},
        UsageCase{{"-o", "a.png", "--size", "big"}, "--size 'big' is not a size"},
        UsageCase{{"-o", "a.png", "--size", "913x"}, "is not a size"},
        UsageCase{{"-o", "a.png", "--size", "-5x10"}, "is not a size"},
        UsageCase{{"-o", "a.png", "--size", "1234567890123x1"}, "is not a size"},
        UsageCase{{"-o", "a.png", "--size", "0x645"}, "at least 1 pixel wide and 1 pixel high"},
        UsageCase{{"-o", "a.png", "--size", "913x0"}, "at least 1 pixel wide and 1 pixel high"},
        UsageCase{{"-o", "a.png", "--size", "32768x1"}, "at most 32767 pixels"},
        UsageCase{{"-o", "a.png", "--size", "999999999999x999999999999"}, "at most 32767 pixels"},
        UsageCase{{"-o", "a.png", "--size", "10000x5001"}, "50010000 pixels are too many"},
        UsageCase{{"-o", "a.png", "--readout", "12"}, "--readout '12' is not a point"},
        UsageCase{{"-o", "a.png", "--readout", "1.5,2"}, "is not a point"},
        UsageCase{{"-o", "a.png", "--x-zoom", "2", "--x-zoom", "3"}, "--x-zoom is given more than once"},
        UsageCase{{"-o", "a.png", "-o", "b.png"}, "-o is given more than once"},
        UsageCase{{"-o", "a.png", "--geometry", "--geometry", "a.dat"}, "--geometry is given more than once"},
        UsageCase{{"-o", "a.png", "--geometry"}, "--geometry needs a data file"},
        UsageCase{{"-o", "a.png", "--geometry", "--y-zoom", "2", "a.dat"}, "view parameters do not apply"},
        UsageCase{{"-o", "a.png", "--geometry", "--readout", "1,2", "a.dat"}, "--readout does not apply"},
        UsageCase{{"-o", "a.png", "--roi", "12"}, "--roi '12' is not a region: write it as FROM:TO"},
        UsageCase{{"-o", "a.png", "--roi", "1x:20"}, "--roi '1x:20' is not a region"},
        UsageCase{{"-o", "a.png", "--roi", "10.5:20"}, "is not a region"},
        UsageCase{{"-o", "a.png", "--roi", "10:"}, "is not a region"},
        UsageCase{{"-o", "a.png", "--roi", "1:2:3"}, "is not a region"},
        UsageCase{{"-o", "a.png", "--roi", "1234567890123456:1234567890123457"}, "is not a region"},
        UsageCase{{"-o", "a.png", "--roi", "90:30"},
                  "--roi 90:30: the first channel comes after the last; write it as 30:90"},
        UsageCase{{"-o", "a.png", "--roi"}, "Missing value after '--roi'"},
        UsageCase{{"-o", "a.png", "--shirley"}, "--shirley goes with --roi"},
        UsageCase{{"-o", "a.png", "--roi", "1:9", "--shirley", "--shirley"}, "--shirley is given more than once"},
        UsageCase{{"-o", "a.png", "--geometry", "--roi", "1:9", "a.dat"}, "--roi and --roi-energy do not apply"},
        UsageCase{{"-o", "a.png", "--geometry", "--log-y", "a.dat"},
                  "--log-y, --nice-axes, --steps, --axis-titles and --residuals do not apply"},
        UsageCase{{"-o", "a.png", "--geometry", "--steps", "a.dat"}, "do not apply to --geometry"},
        UsageCase{{"-o", "a.png", "--geometry", "--axis-titles", "a.dat"},
                  "--axis-titles and --residuals do not apply to --geometry"},
        UsageCase{{"-o", "a.png", "--axis-titles", "--axis-titles"}, "--axis-titles is given more than once"},
        UsageCase{{"-o", "a.png", "--log-y", "--log-y"}, "--log-y is given more than once"},
        UsageCase{{"-o", "a.png", "--steps=1"}, "Unexpected value after '--steps'"},
        UsageCase{{"-o", "a.png", "--geometry", "--legend-names", "a.dat"}, "--legend-names does not apply"},
        UsageCase{{"-o", "a.png", "--legend-names", "--legend-names", "a.dat"},
                  "--legend-names is given more than once"},
        UsageCase{{"-o", "x.png", "x.png"}, "would overwrite the input file x.png"},
        UsageCase{{"-o", "./d/../x.png", "x.png"}, "would overwrite the input file"},
        UsageCase{{"--each", "d", "--format", "png", "d/x.png"}, "would overwrite the input file d/x.png"},
        UsageCase{{"--each", "d", "one/x.dat", "two/x.dat"}, "one/x.dat and two/x.dat would both be drawn into"},
        UsageCase{{"-o", "a.png", "--calibration", "1"}, "--calibration '1' is not A,B or A,B,C"},
        UsageCase{{"-o", "a.png", "--calibration", "1,2,3,4"}, "is not A,B or A,B,C"},
        UsageCase{{"-o", "a.png", "--calibration", "1,,2"}, "is not A,B or A,B,C"},
        UsageCase{{"-o", "a.png", "--calibration", "1;2"}, "is not A,B or A,B,C"},
        UsageCase{{"-o", "a.png", "--calibration", "a,b"}, "is not A,B or A,B,C"},
        UsageCase{{"-o", "a.png", "--calibration", "0,inf"}, "is not A,B or A,B,C"},
        UsageCase{{"-o", "a.png", "--calibration", "0,1e999"}, "is not A,B or A,B,C"},
        UsageCase{{"-o", "a.png", "--calibration", "0,1", "--calibration", "0,2"},
                  "--calibration is given more than once"},
        UsageCase{{"-o", "a.png", "--energy-unit", "keV"}, "--energy-unit goes with --calibration"},
        UsageCase{{"-o", "a.png", "--binding-energy", "1486.6"}, "--binding-energy goes with --calibration"},
        UsageCase{{"-o", "a.png", "--calibration", "0,1", "--binding-energy", "1,2,3"}, "is not HV or HV,PHI"},
        UsageCase{{"-o", "a.png", "--calibration", "0,1", "--binding-energy", "nan"}, "is not HV or HV,PHI"},
        UsageCase{{"-o", "a.png", "--fit-view", "--x-zoom", "2"}, "--fit-view sets the view itself"},
        UsageCase{{"-o", "a.png", "--fit-view", "--y-shift", ""}, "--fit-view sets the view itself"},
        UsageCase{{"-o", "a.png", "--fit-view", "--fit-view"}, "--fit-view is given more than once"},
        UsageCase{{"-o", "a.png", "--fit-view=1"}, "Unexpected value after '--fit-view'"},
        UsageCase{{"-o", "a.png", "--geometry", "--fit-view", "a.dat"}, "--fit-view does not apply"},
        UsageCase{{"-o", "a.png", "--geometry", "--calibration", "0,1", "a.dat"}, "--calibration does not apply"}));

}  // namespace
}  // namespace qkt::render
