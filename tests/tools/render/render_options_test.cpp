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
  EXPECT_EQ(options.output_format, PictureFormat::Png);
  EXPECT_EQ(options.files, (QStringList{"a.dat", "b.dat"}));
  EXPECT_TRUE(options.readouts.empty());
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
  EXPECT_EQ(options.output_format, PictureFormat::Jpeg);
  EXPECT_EQ(options.files, (QStringList{"a.dat", "-b.dat", "--size"}));
}

TEST(RenderOptions, EachWritesJpegUnlessToldOtherwise) {
  const RenderOptions jpeg = Parse({"--each", "pictures", "a.dat"});
  EXPECT_EQ(jpeg.each_folder, "pictures");
  EXPECT_EQ(jpeg.each_format, PictureFormat::Jpeg);
  EXPECT_TRUE(jpeg.output.isEmpty());
  EXPECT_EQ(Parse({"--each", "pictures", "--format", "png"}).each_format, PictureFormat::Png);
}

TEST(RenderOptions, TheOutputNameOrFormatChoosesTheFormat) {
  const struct {
    const char* name;
    PictureFormat format;
  } names[] = {{"a.png", PictureFormat::Png},  {"a.JPG", PictureFormat::Jpeg}, {"a.jpeg", PictureFormat::Jpeg},
               {"a.svg", PictureFormat::Svg},  {"a.SVG", PictureFormat::Svg},  {"a.pdf", PictureFormat::Pdf},
               {"d/b.Pdf", PictureFormat::Pdf}};
  for (const auto& row : names) EXPECT_EQ(Parse({"-o", row.name}).output_format, row.format) << row.name;
  EXPECT_EQ(Parse({"--each", "d", "--format", "svg"}).each_format, PictureFormat::Svg);
  EXPECT_EQ(Parse({"--each", "d", "--format", "pdf"}).each_format, PictureFormat::Pdf);
  EXPECT_EQ(EachPictureName("d", "x/a.dat", PictureFormat::Svg), "d/a.svg");
  EXPECT_EQ(EachPictureName("d", "x/a.dat", PictureFormat::Pdf), "d/a.pdf");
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
  EXPECT_EQ(EachPictureName("out", "/data/run.1.dat", PictureFormat::Png), QDir("out").filePath("run.1.png"));
  EXPECT_EQ(EachPictureName("out", "spectrum", PictureFormat::Jpeg), QDir("out").filePath("spectrum.jpg"));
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
        UsageCase{{"--session", "s.qkt", "-o", "a.png", "--session", "t.qkt"}, "--session is given more than once"},
        UsageCase{{"--each", "d", "--format", "gif"}, "--format 'gif' is not known"},
        UsageCase{{"-o", "a.png", "--format", "png"}, "--format goes with --each"},
        UsageCase{{"-o", "a.png", "--bogus"}, "Unknown option 'bogus'"},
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
        UsageCase{{"-o", "x.png", "x.png"}, "would overwrite the input file x.png"},
        UsageCase{{"-o", "./d/../x.png", "x.png"}, "would overwrite the input file"},
        UsageCase{{"--each", "d", "--format", "png", "d/x.png"}, "would overwrite the input file d/x.png"},
        UsageCase{{"--each", "d", "one/x.dat", "two/x.dat"}, "one/x.dat and two/x.dat would both be drawn into"}));

}  // namespace
}  // namespace qkt::render
