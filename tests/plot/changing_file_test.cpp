// A data file that another program truncates, extends, replaces or turns into
// something else while a reader holds it open, read through a tiny buffer so
// that every change falls between refills; and the kinds of path that are no
// readable regular file, through the reader and the geometry view.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSize>
#include <functional>
#include <vector>

#include "platform/file_system.h"
#include "platform/plot_surface.h"
#include "plot/io/spectrum_reader.h"
#include "plot/render/geometry_view.h"
#include "tests/support/test_files.h"

namespace qkt {
namespace {

using Kind = SampleResult::Kind;

// Counts 10, 11, ..., 10 + n - 1, one per line, after a header.
QByteArray Counts(int n) {
  QByteArray text = "100 10 -5 4\n";
  for (int i = 0; i < n; ++i) text += QByteArray::number(10 + i) + "\n";
  return text;
}

struct Change {
  const char* name;
  std::function<void(const QString& path)> apply;
  // Every count read must be one the file held at some time; at most this many in all.
  int most_counts;
  Kind last;  // how the reading ends
};

TEST(ChangingFile, ReaderOutlivesChangesBetweenRefills) {
  const Change changes[] = {
      {"truncated to nothing", [](const QString& p) { QFile(p).resize(0); }, 100, Kind::End},
      {"truncated mid-count", [](const QString& p) { QFile(p).resize(Counts(50).size() - 2); }, 50, Kind::End},
      {"grows",
       [](const QString& p) {
         QFile f(p);
         f.open(QIODevice::Append);
         f.write("500\n501\n");
       },
       102, Kind::End},
      {"removed", [](const QString& p) { QFile::remove(p); }, 100, Kind::End},
      {"replaced by a folder",
       [](const QString& p) {
         QFile::remove(p);
         QDir().mkdir(p);
       },
       100, Kind::End},
      {"permissions taken away", [](const QString& p) { QFile::setPermissions(p, {}); }, 100, Kind::End},
      {"overwritten with text",
       [](const QString& p) {
         QFile f(p);
         f.open(QIODevice::ReadWrite);
         f.seek(40);
         f.write("xx");
       },
       100, Kind::FormatError},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    test::ScratchDir dir;
    const QString path = dir.Write("a.dat", Counts(100));
    SpectrumReader reader(4);
    reader.Open(path);
    QByteArray header;
    reader.TakeHeaderLine(header);
    std::vector<std::int32_t> got;
    SampleResult result;
    for (std::int64_t ordinal = 1; ordinal <= 1000; ++ordinal) {
      if (ordinal == 5) change.apply(path);
      result = reader.NextSample(ordinal);
      if (result.kind != Kind::Sample) break;
      got.push_back(result.value);
    }
    EXPECT_EQ(result.kind, change.last);
    EXPECT_LE(static_cast<int>(got.size()), change.most_counts);
    EXPECT_GE(got.size(), std::size_t{4});
    for (std::size_t i = 0; i < got.size() && i < 4; ++i) EXPECT_EQ(got[i], 10 + static_cast<int>(i));
    reader.Close();
  }
}

// Paths that name no readable regular file: the reader fails (never blocks),
// the geometry view gets no numbers and draws its "?" picture.
TEST(ChangingFile, PathsThatAreNoRegularFile) {
  test::ScratchDir dir;
  QDir(dir.Root()).mkdir("x.dat");
  const QString fifo = dir.Path("pipe.dat");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  QFile::link(dir.Path("nowhere"), dir.Path("dangling.dat"));
  const QString paths[] = {dir.Path("missing.dat"),
                           dir.Path("x.dat"),
                           fifo,
                           "/dev/zero",
                           "/dev/urandom",
                           "/dev/null",
                           dir.Path("dangling.dat"),
                           "",
                           QString(5000, u'a')};
  QSize size(391, 307);
  PlotSurface surface([&size] { return size; });
  for (const QString& path : paths) {
    SCOPED_TRACE(path.left(80).toStdString());
    SpectrumReader reader;
    reader.Open(path);
    EXPECT_TRUE(reader.Failed());
    QByteArray header;
    reader.TakeHeaderLine(header);
    EXPECT_EQ(reader.NextSample(1).kind, Kind::FormatError);
    reader.Close();
    const HeaderNumbers numbers = ReadGeometry(path);
    EXPECT_EQ(numbers.numbers_read, 0);
    DrawGeometry(surface, numbers);
  }
}

}  // namespace
}  // namespace qkt
