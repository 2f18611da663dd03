#include "plot/io/spectrum_formats.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "plot/io/memory_spectrum.h"
#include "plot/io/native_spectrum.h"
#include "tests/support/test_files.h"

namespace qkt {
namespace {

TEST(SpectrumFormats, DropRule) {
  struct Case {
    const char* path;
    const char* listed;  // nullptr: not listed
  };
  const Case cases[] = {
      {"/d/x.dat", "/d/x.dat"},
      {"/d/y.DAT", "/d/y.DAT"},
      {"/d/z.Dat", nullptr},
      {"/d/w.txt", nullptr},
      {"/d/x.dat/", "/d/x.dat"},  // a folder's URL: listed like the folder itself
      {"/d/x.dat///", "/d/x.dat"},
      {"/d.dat/x", nullptr},   // the "." of a folder does not count
      {"/d/.dat", "/d/.dat"},  // a name that is all extension
      {"/d/x.dat.txt", nullptr},
      {"/d/x.txt.dat", "/d/x.txt.dat"},
      {"/d/x.dat ", nullptr},
      {"/d/x.datx", nullptr},
      {"/d/x\xef\xbc\x8e"
       "dat",
       nullptr},  // a full-width point
      {"/", nullptr},
      {"", nullptr},
      {".dat", ".dat"},
      {"/.dat/", "/.dat"},
  };
  for (const Case& c : cases) {
    const std::optional<QString> got = ListedDropPath(QString::fromUtf8(c.path));
    EXPECT_EQ(got ? std::optional<std::string>(got->toStdString()) : std::nullopt,
              c.listed ? std::optional<std::string>(c.listed) : std::nullopt)
        << c.path;
  }
}

// The native format is the first and, today, the only one: the open
// dialog's filter, the usage's FILE names and the choice of a file's format
// are those of the program before there were others.
TEST(SpectrumFormats, TheNativeFormatFirst) {
  ASSERT_FALSE(SpectrumFormats().empty());
  EXPECT_EQ(&SpectrumFormats().front(), &NativeFormat());
  EXPECT_EQ(OpenDialogFilter().left(13), QStringLiteral("(*.dat)|*.dat"));
  EXPECT_EQ(FileArgumentNames().left(8), QStringLiteral("FILE.dat"));
  for (const char* path : {"/d/x.dat", "/d/x.DAT"}) {
    EXPECT_EQ(FormatOfExtension(QString::fromUtf8(path)), &NativeFormat()) << path;
  }
  for (const char* path : {"/d/x.Dat", "/d/x", "/d.dat/x", ""}) {
    EXPECT_EQ(FormatOfExtension(QString::fromUtf8(path)), nullptr) << path;
  }
}

// A file whose extension no format has, and whose content none claims, is
// read as the native format: the renderer and the command line draw any file.
TEST(SpectrumFormats, AnUnknownFileReadsAsNative) {
  test::ScratchDir dir;
  const QString path = dir.Write("counts.txt", "header\n5\n7\n");
  EXPECT_EQ(&FormatOfFile(path), &NativeFormat());
  EXPECT_EQ(&FormatOfFile(dir.Path("missing")), &NativeFormat());
  SpectrumOpener spectra;
  Spectrum& spectrum = spectra.Open(path);
  QByteArray header;
  ASSERT_TRUE(spectrum.TakeHeaderLine(header));
  EXPECT_EQ(header, "header");
  std::vector<double> values(4);
  SampleResult stop;
  ASSERT_EQ(ReadValueBlock(spectrum, 1, values, stop), 2u);
  EXPECT_EQ(values[0], 5.0);
  EXPECT_EQ(values[1], 7.0);
  EXPECT_EQ(stop.kind, SampleResult::Kind::End);
  EXPECT_TRUE(spectrum.ValuesAreCounts());
  EXPECT_EQ(spectrum.Abscissa().kind, AbscissaKind::Channel);
  spectrum.Close();
  // One decoder per format, reused for the next file.
  EXPECT_EQ(&spectra.Open(path), &spectrum);
}

// The native spectrum reads on from where a reading of complete lines
// stopped, and refuses a file that was rewritten before that point.
TEST(NativeSpectrum, ReadsOnAfterAppends) {
  test::ScratchDir dir;
  const QString path = dir.Write("grow.dat", "h\n1\n2\n3");
  NativeSpectrum spectrum;
  spectrum.Open(path, TextExtent::CompleteLines);
  QByteArray header;
  spectrum.TakeHeaderLine(header);
  std::vector<double> values(8);
  SampleResult stop;
  EXPECT_EQ(ReadValueBlock(spectrum, 1, values, stop), 2u);  // "3" has no line end yet
  const std::optional<ContinuationPoint> point = spectrum.Continuation();
  ASSERT_TRUE(point.has_value());
  EXPECT_EQ(point->text_end, 6);
  spectrum.Close();
  dir.Write("grow.dat", "h\n1\n2\n34\n5\n");
  ASSERT_TRUE(spectrum.OpenAfter(path, *point));
  EXPECT_EQ(ReadValueBlock(spectrum, 3, values, stop), 2u);
  EXPECT_EQ(values[0], 34.0);
  EXPECT_EQ(values[1], 5.0);
  spectrum.Close();
  dir.Write("grow.dat", "h\n9\n2\n34\n5\n");  // rewritten before the point
  EXPECT_FALSE(spectrum.OpenAfter(path, *point));
}

SpectrumBlock BlockOf(std::vector<double> values) {
  SpectrumBlock block;
  block.values = std::move(values);
  return block;
}

// A spectrum held in memory: its header as the native legend line, its
// values, abscissa and metadata as given, and where it stops.
TEST(MemorySpectrum, GivesItsBlock) {
  auto block = std::make_shared<SpectrumBlock>(BlockOf({1.5, -2.0, 1e9}));
  block->header = QByteArray(120, 'h');
  block->header[5] = '\0';
  block->abscissa = {AbscissaKind::BindingEnergy, {285.0, 284.9, 284.8}, 1486.6};
  block->metadata = {{QStringLiteral("region"), QStringLiteral("C 1s")}};
  MemorySpectrum spectrum(block);
  spectrum.Open(QStringLiteral("/any"));
  QByteArray header;
  ASSERT_TRUE(spectrum.TakeHeaderLine(header));
  EXPECT_EQ(header, "hhhhh");  // up to the NUL, as the native header line
  EXPECT_FALSE(spectrum.ValuesAreCounts());
  EXPECT_FALSE(spectrum.Continues());
  EXPECT_EQ(spectrum.Abscissa(), block->abscissa);
  EXPECT_EQ(spectrum.Metadata(), block->metadata);
  std::vector<double> values(2);
  SampleResult stop;
  ASSERT_EQ(ReadValueBlock(spectrum, 1, values, stop), 2u);
  EXPECT_EQ(values, (std::vector<double>{1.5, -2.0}));
  ASSERT_EQ(ReadValueBlock(spectrum, 3, values, stop), 1u);
  EXPECT_EQ(stop.kind, SampleResult::Kind::End);
  EXPECT_FALSE(spectrum.OpenAfter(QStringLiteral("/any"), ContinuationPoint{}));
}

TEST(MemorySpectrum, StopsAtWhatIsNotOfItsFormat) {
  struct Case {
    const char* what;
    DecodedFile decoded;
    bool failed;
    std::int64_t values;  // read before the stop
    SampleResult::Kind stop;
    std::int64_t ordinal;  // of a format error
  };
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {"not opened", DecodedFile{false, {}, true}, true, 0, SampleResult::Kind::FormatError, 1},
      {"no block", DecodedFile{true, {}, true}, false, 0, SampleResult::Kind::End, 0},
      {"whole", DecodedFile{true, {BlockOf({1, 2, 3})}, true}, false, 3, SampleResult::Kind::End, 0},
      {"cut short", DecodedFile{true, {BlockOf({1, 2})}, false}, false, 2, SampleResult::Kind::FormatError, 3},
      {"infinity", DecodedFile{true, {BlockOf({1, inf, 3})}, true}, false, 1, SampleResult::Kind::FormatError, 2},
      {"NaN first", DecodedFile{true, {BlockOf({nan})}, true}, false, 0, SampleResult::Kind::FormatError, 1},
  };
  for (const Case& c : cases) {
    MemorySpectrum spectrum([&c](const QString&) { return c.decoded; });
    spectrum.Open(QStringLiteral("/f"));
    QByteArray header = "before";
    EXPECT_EQ(spectrum.TakeHeaderLine(header), !c.failed) << c.what;
    EXPECT_EQ(spectrum.Failed(), c.failed) << c.what;
    std::int64_t read = 0;
    double last = -1;
    const SampleResult stop = SkipValues(spectrum, 1, read, last);
    EXPECT_EQ(read, c.values) << c.what;
    EXPECT_EQ(stop.kind, c.stop) << c.what;
    if (c.stop == SampleResult::Kind::FormatError) EXPECT_EQ(stop.ordinal, c.ordinal) << c.what;
  }
}

TEST(Spectrum, NearestCount) {
  EXPECT_EQ(NearestCount(2.5), 3);
  EXPECT_EQ(NearestCount(-2.5), -3);
  EXPECT_EQ(NearestCount(1e300), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(NearestCount(-1e300), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(NearestCount(std::numeric_limits<double>::quiet_NaN()), 0);
}

}  // namespace
}  // namespace qkt
