// The counts in view as CSV: which channels get a row (columns inside the
// picture, under the mapping's truncation toward zero, for every zoom sign),
// the headings, quoting, empty fields, the calibration's column, and the
// refusals of an output that cannot be written.
#include "plot/commands/data_export.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/platform_error.h"
#include "tests/support/test_files.h"

namespace qkt {
namespace {

// A spectrum file's text: a header line, then the counts.
QByteArray Spectrum(const std::vector<int>& counts) {
  QByteArray text = "header line\r\n";
  for (const int count : counts) text += QByteArray::number(count) + ' ';
  return text + "\r\n";
}

std::vector<int> Ramp(int length, int first) {
  std::vector<int> counts;
  for (int i = 0; i < length; ++i) counts.push_back(first + i);
  return counts;
}

std::string Table(const DataInView& data) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  WriteDataInView(data, buffer, QStringLiteral("table"));
  return buffer.data().toStdString();
}

DataInView Data(const QStringList& paths, int width, std::int32_t x_shift = 0, float x_zoom = 1.0F) {
  DataInView data;
  data.paths = paths;
  data.view.XShift = x_shift;
  data.view.XZoom = x_zoom;
  data.size = QSize(width, 100);
  return data;
}

TEST(DataInView, OneRowPerChannelInsideThePictureWithEmptyFieldsWhereAFileEnds) {
  const test::ScratchDir dir;
  const QString a = dir.Write(QStringLiteral("a.dat"), Spectrum(Ramp(30, 100)));
  const QString b = dir.Write(QStringLiteral("b.dat"), Spectrum(Ramp(5, -3)));
  const QString missing = dir.Path(QStringLiteral("gone.dat"));
  // X0 = -1: channel 0 sits in column -1; channels 1 to 22 truncate toward zero into column 0, 23 reaches column 1.
  std::string expected = "channel,a.dat,b.dat,gone.dat\r\n";
  for (int k = 1; k <= 22; ++k) {
    expected +=
        std::to_string(k) + ',' + std::to_string(100 + k) + ',' + (k < 5 ? std::to_string(k - 3) : "") + ",\r\n";
  }
  EXPECT_EQ(Table(Data({a, b, missing}, 1, -11)), expected);
}

TEST(DataInView, ChannelsInViewForEachZoomSign) {
  const test::ScratchDir dir;
  const QString a = dir.Write(QStringLiteral("a.dat"), Spectrum(Ramp(200, 0)));
  struct Case {
    const char* what;
    int width;
    std::int32_t x_shift;
    float x_zoom;
    int first;  // -1: no row
    int last;
  };
  const Case cases[] = {
      {"the default view: channels 0 to 11 in column 10", 11, 0, 1.0F, 0, 11},
      {"a picture that ends before column 10", 10, 0, 1.0F, -1, -1},
      {"a negative zoom: channel 0 alone in column 10, 1 to 126 in columns 9 to 0", 10, 0, -1.0F, 1, 126},
      {"zoom 0: every channel in column 10", 11, 0, 0.0F, 0, 199},
      {"zoom 0 with column 10 outside", 10, 0, 0.0F, -1, -1},
      {"a view past the file's end", 50, -1000, 1.0F, -1, -1},
  };
  for (const Case& c : cases) {
    std::string expected = "channel,a.dat\r\n";
    for (int k = c.first; c.first >= 0 && k <= c.last; ++k)
      expected += std::to_string(k) + ',' + std::to_string(k) + "\r\n";
    EXPECT_EQ(Table(Data({a}, c.width, c.x_shift, c.x_zoom)), expected) << c.what;
  }
}

TEST(DataInView, NamesWithoutFoldersQuotedAndNumberedWhenListedAgain) {
  const test::ScratchDir dir;
  ASSERT_TRUE(QDir(dir.Root()).mkpath(QStringLiteral("x")));
  ASSERT_TRUE(QDir(dir.Root()).mkpath(QStringLiteral("y")));
  const QString first = dir.Write(QStringLiteral("x/a,b.dat"), Spectrum({1, 2}));
  const QString second = dir.Write(QStringLiteral("y/a,b.dat"), Spectrum({3}));
  const QString quoted = dir.Write(QStringLiteral("say \"hi\".dat"), Spectrum({4, 5}));
  const QString plain = dir.Write(QStringLiteral("能谱.dat"), Spectrum({6}));
  EXPECT_EQ(Table(Data({first, second, quoted, first, plain}, 11)),
            "channel,\"a,b.dat\",\"a,b.dat (2)\",\"say \"\"hi\"\".dat\",\"a,b.dat (3)\",能谱.dat\r\n"
            "0,1,3,4,1,6\r\n"
            "1,2,,5,2,\r\n");
}

TEST(DataInView, AFormatErrorEndsThatFilesColumn) {
  const test::ScratchDir dir;
  const QString bad = dir.Write(QStringLiteral("bad.dat"), "h\n7 8 x 9\n");
  const QString good = dir.Write(QStringLiteral("good.dat"), Spectrum({1, 2, 3, 4}));
  EXPECT_EQ(Table(Data({bad, good}, 11)), "channel,bad.dat,good.dat\r\n0,7,1\r\n1,8,2\r\n2,,3\r\n3,,4\r\n");
}

TEST(DataInView, TheCalibrationAddsTheEnergyAsTheAxisShowsIt) {
  const test::ScratchDir dir;
  const QString a = dir.Write(QStringLiteral("a.dat"), Spectrum({5, 6, 7}));
  struct Case {
    Calibration calibration;
    const char* expected;
  };
  const Case cases[] = {
      {Calibration{1.0, 0.25, 0.0, QStringLiteral("eV"), false, 0.0, 0.0},
       "channel,energy,a.dat\r\n0,1,5\r\n1,1.25,6\r\n2,1.5,7\r\n"},
      {Calibration{0.0, 1.0, 0.5, QStringLiteral("eV"), false, 0.0, 0.0},
       "channel,energy,a.dat\r\n0,0,5\r\n1,1.5,6\r\n2,4,7\r\n"},
      {Calibration{0.0, 1.0, 0.0, QStringLiteral("eV"), true, 100.0, 4.5},
       "channel,energy,a.dat\r\n0,95.5,5\r\n1,94.5,6\r\n2,93.5,7\r\n"},
  };
  for (const Case& c : cases) {
    DataInView data = Data({a}, 11);
    data.calibration = c.calibration;
    EXPECT_EQ(Table(data), c.expected);
  }
}

TEST(DataInView, ANoPictureTableHasOnlyItsHeading) { EXPECT_EQ(Table(Data({}, 11)), "channel\r\n"); }

TEST(DataInView, ALongTableStreamsEveryRow) {
  const test::ScratchDir dir;
  const int length = 200000;  // several output chunks
  const QString a = dir.Write(QStringLiteral("a.dat"), Spectrum(Ramp(length, 0)));
  const QString path = dir.Path(QStringLiteral("out.csv"));
  SaveDataInView(Data({a}, 11, 0, 0.0F), path);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray text = file.readAll();
  EXPECT_EQ(text.count("\r\n"), length + 1);
  EXPECT_TRUE(text.endsWith("\r\n199998,199998\r\n199999,199999\r\n"));
}

TEST(DataInView, AnOutputThatCannotBeWrittenIsNamed) {
  const test::ScratchDir dir;
  const QString a = dir.Write(QStringLiteral("a.dat"), Spectrum({1}));
  const QString nowhere = dir.Path(QStringLiteral("no folder/out.csv"));
  EXPECT_EQ(test::ErrorOf([&] { SaveDataInView(Data({a}, 11), nowhere); }),
            "Cannot create file " + nowhere.toStdString() + ": No such file or directory");
  QBuffer closed;
  const auto error = test::ErrorOf([&] { WriteDataInView(Data({a}, 11), closed, QStringLiteral("out.csv")); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->rfind("Cannot write file out.csv: ", 0), 0U) << *error;
}

// A full disk, a pipe and a device are named with the system's reason, and
// the earlier table stays; a pipe is refused before anything waits on it.
TEST(DataInView, AFullDiskOrASpecialFileIsNamedWithItsReason) {
  const test::ScratchDir dir;
  const QString a = dir.Write(QStringLiteral("a.dat"), Spectrum(Ramp(100000, 0)));
  const QString kept = dir.Write(QStringLiteral("kept.csv"), "earlier table");
  std::size_t left = 100000;  // the disk fills after that many bytes
  const WriteCall full_disk = [&left](int descriptor, const void* data, std::size_t size) -> ssize_t {
    if (left == 0) {
      errno = ENOSPC;
      return -1;
    }
    const ssize_t written = ::write(descriptor, data, std::min(size, left));
    if (written > 0) left -= static_cast<std::size_t>(written);
    return written;
  };
  EXPECT_EQ(test::ErrorOf([&] { SaveDataInView(Data({a}, 11, 0, 0.0F), kept, full_disk); }),
            "Cannot write file " + kept.toStdString() + ": No space left on device");
  EXPECT_EQ(test::ReadAll(kept), "earlier table");

  const QString fifo = dir.Path(QStringLiteral("p.csv"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
  EXPECT_EQ(test::ErrorOf([&] { SaveDataInView(Data({a}, 11), fifo); }),
            "Cannot create file " + fifo.toStdString() + ": it is a named pipe, not a regular file");
  const QString device = dir.Path(QStringLiteral("null.csv"));
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), device));
  EXPECT_EQ(test::ErrorOf([&] { SaveDataInView(Data({a}, 11), device); }),
            "Cannot create file " + device.toStdString() + ": it is a device, not a regular file");
  EXPECT_EQ(QDir(dir.Root()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            (QStringList{QStringLiteral("a.dat"), QStringLiteral("kept.csv"), QStringLiteral("null.csv"),
                         QStringLiteral("p.csv")}));
}

}  // namespace
}  // namespace qkt
