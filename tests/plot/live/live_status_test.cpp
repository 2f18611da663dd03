// Live view's status of the last-drawn file on real files in a scratch
// folder: totals kept up to date by appends and read afresh after a file is
// replaced, cut or rewritten; which file is the last drawn; and the counting
// rate on a clock the test moves, at updates and between them.
#include "plot/live/live_status.h"

#include <QFile>
#include <cstdio>
#include <gtest/gtest.h>

#include "plot/analysis/derive_recipe.h"
#include "plot/io/derived_entry.h"
#include "tests/support/test_files.h"

namespace qkt {
namespace {

constexpr char kHeader[] = "100 10 -5 4\n";

void Append(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::Append));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

// Writes `bytes` to a new file beside `path` and renames it over `path`, as acquisition programs replace a file whole.
void ReplaceByRename(const test::ScratchDir& dir, const QString& path, const QByteArray& bytes) {
  const QString fresh = dir.Write(QStringLiteral("fresh.tmp"), bytes);
  ASSERT_EQ(std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(path).constData()), 0);
}

FileTotals Totals(std::int64_t total, std::int64_t channels, std::int32_t highest) {
  return {total, channels, highest};
}

TEST(FileTally, AppendsOfOneLineAndOfManyAreAddedWithoutStartingAgain) {
  test::ScratchDir dir;
  const QString a = dir.Write("a.dat", QByteArray(kHeader) + "5\n7\n");
  FileTally tally;
  FileTally::Reading reading = tally.Read(a);
  EXPECT_TRUE(reading.restarted);  // the first look
  EXPECT_EQ(reading.totals, Totals(12, 2, 7));
  Append(a, "3\n");
  reading = tally.Read(a);
  EXPECT_FALSE(reading.restarted);
  EXPECT_EQ(reading.totals, Totals(15, 3, 7));
  QByteArray many;
  for (int i = 1; i <= 1000; ++i) many += QByteArray::number(i) + "\n";
  Append(a, many);
  reading = tally.Read(a);
  EXPECT_FALSE(reading.restarted);
  EXPECT_EQ(reading.totals, Totals(15 + 500500, 1003, 1000));
  reading = tally.Read(a);  // nothing new
  EXPECT_FALSE(reading.restarted);
  EXPECT_EQ(reading.totals.channels, 1003);
}

TEST(FileTally, ALastLineWrittenInTwoPartsCountsOnceItEnds) {
  test::ScratchDir dir;
  const QString a = dir.Write("a.dat", QByteArray(kHeader) + "5\n");
  FileTally tally;
  EXPECT_EQ(tally.Read(a).totals, Totals(5, 1, 5));
  Append(a, "12");
  EXPECT_EQ(tally.Read(a).totals, Totals(5, 1, 5));
  Append(a, "34\n");
  const FileTally::Reading reading = tally.Read(a);
  EXPECT_FALSE(reading.restarted);
  EXPECT_EQ(reading.totals, Totals(1239, 2, 1234));

  // A header line still being written: nothing yet, then its counts.
  const QString b = dir.Write("b.dat", "100 10");
  EXPECT_EQ(tally.Read(b).totals, Totals(0, 0, 0));
  Append(b, " -5 4\n9\n");
  EXPECT_EQ(tally.Read(b).totals, Totals(9, 1, 9));
}

TEST(FileTally, AFileReplacedCutOrRewrittenIsReadAfresh) {
  test::ScratchDir dir;
  const QString a = dir.Write("a.dat", QByteArray(kHeader) + "5\n7\n");
  FileTally tally;
  tally.Read(a);
  // Replaced whole by a rename, again and again, each time longer.
  QByteArray counts;
  for (int round = 1; round <= 3; ++round) {
    counts += "10\n";
    ReplaceByRename(dir, a, QByteArray(kHeader) + counts);
    const FileTally::Reading reading = tally.Read(a);
    EXPECT_TRUE(reading.restarted) << round;
    EXPECT_EQ(reading.totals, Totals(10 * round, round, 10)) << round;
  }
  // Cut to nothing, then written again: the same file, read from its start.
  QFile file(a);
  ASSERT_TRUE(file.resize(0));
  FileTally::Reading reading = tally.Read(a);
  EXPECT_TRUE(reading.restarted);
  EXPECT_EQ(reading.totals, Totals(0, 0, 0));
  Append(a, QByteArray(kHeader) + "4\n");
  reading = tally.Read(a);
  EXPECT_TRUE(reading.restarted);
  EXPECT_EQ(reading.totals, Totals(4, 1, 4));
  // Rewritten in place, longer, with other counts before the old end.
  dir.Write("a.dat", QByteArray(kHeader) + "8\n8\n8\n");
  reading = tally.Read(a);
  EXPECT_TRUE(reading.restarted);
  EXPECT_EQ(reading.totals, Totals(24, 3, 8));
  // Deleted, then created later.
  ASSERT_TRUE(QFile::remove(a));
  reading = tally.Read(a);
  EXPECT_TRUE(reading.restarted);
  EXPECT_EQ(reading.totals, Totals(0, 0, 0));
  dir.Write("a.dat", QByteArray(kHeader) + "2\n");
  EXPECT_EQ(tally.Read(a).totals, Totals(2, 1, 2));
}

// A derived entry is computed again whole at each look: it keeps its
// counting rate while its inputs stay the same files (appended to), and
// starts again when one of them is replaced.
TEST(FileTally, ADerivedEntryKeepsItsRateWhileItsInputsAreTheSameFiles) {
  test::ScratchDir dir;
  const QString a = dir.Write("a.dat", QByteArray(kHeader) + "5\n7\n");
  const QString b = dir.Write("b.dat", QByteArray(kHeader) + "1\n1\n");
  const analysis::RecipeParse parsed = analysis::ParseRecipe(QStringLiteral("sum(%1, %2)").arg(a, b).toStdString());
  ASSERT_TRUE(parsed.recipe.has_value()) << parsed.error.Text();
  const QString key = DerivedEntryKey(*parsed.recipe);
  FileTally tally;
  FileTally::Reading reading = tally.Read(key);
  EXPECT_TRUE(reading.restarted);  // the first look
  EXPECT_EQ(reading.totals, Totals(14, 2, 8));
  Append(a, "4\n");
  Append(b, "2\n");
  reading = tally.Read(key);
  EXPECT_FALSE(reading.restarted);
  EXPECT_EQ(reading.totals, Totals(20, 3, 8));
  ReplaceByRename(dir, b, QByteArray(kHeader) + "3\n3\n3\n");
  reading = tally.Read(key);
  EXPECT_TRUE(reading.restarted);
  EXPECT_EQ(reading.totals, Totals(25, 3, 10));
}

TEST(FileTally, CountsEndAtAFormatErrorOrACtrlZ) {
  test::ScratchDir dir;
  const QString bad = dir.Write("bad.dat", QByteArray(kHeader) + "5\nx\n");
  const QString ended = dir.Write("ended.dat", QByteArray(kHeader) + "5\n\x1a");
  FileTally tally;
  EXPECT_EQ(tally.Read(bad).totals, Totals(5, 1, 5));
  Append(bad, "7\n");
  EXPECT_EQ(tally.Read(bad).totals, Totals(5, 1, 5));
  EXPECT_EQ(tally.Read(ended).totals, Totals(5, 1, 5));
  Append(ended, "7\n");
  EXPECT_EQ(tally.Read(ended).totals, Totals(5, 1, 5));
}

TEST(LastDrawnFile, IsTheLastEntryWhoseFileExists) {
  test::ScratchDir dir;
  const QString a = dir.Write("a.dat", kHeader);
  const QString b = dir.Write("b.dat", kHeader);
  PictureRecord record;
  record.Start();
  EXPECT_EQ(LastDrawnFile(record), QString());
  record.Add(a, 0);
  record.Add(b, 1);
  record.Add(dir.Path("missing.dat"), 2);
  EXPECT_EQ(LastDrawnFile(record), b);
  ASSERT_TRUE(QFile::remove(b));
  EXPECT_EQ(LastDrawnFile(record), a);
}

TEST(LiveStatusKeeper, ShowsTheTotalsAndTheRateOfTheLastDrawnFile) {
  test::ScratchDir dir;
  const QString a = dir.Write("a.dat", QByteArray(kHeader) + "100\n");
  PictureRecord record;
  record.Start();
  record.Add(a, 0);
  Milliseconds now{1000};
  LiveStatusKeeper keeper([&now] { return now; });
  const QTime at(12, 34, 56);
  LiveStatus status = keeper.Update(record, at);
  EXPECT_EQ(status.updated, at);
  EXPECT_EQ(status.total, 100);
  EXPECT_EQ(status.channels, 1U);
  EXPECT_FALSE(status.rate);  // one look gives no rate
  // 300 counts more in 1.5 s, in two appends.
  now += Milliseconds{500};
  Append(a, "100\n");
  keeper.Update(record, at);
  now += Milliseconds{1000};
  Append(a, "200\n");
  status = keeper.Update(record, at);
  EXPECT_EQ(status.total, 400);
  EXPECT_EQ(status.channels, 3U);
  ASSERT_TRUE(status.rate);
  EXPECT_DOUBLE_EQ(*status.rate, 200.0);
  // Replaced by a file with more counts: its rate starts again.
  now += Milliseconds{1000};
  ReplaceByRename(dir, a, QByteArray(kHeader) + "1000\n1000\n");
  status = keeper.Update(record, at);
  EXPECT_EQ(status.total, 2000);
  EXPECT_FALSE(status.rate);
  // Nothing drawn exists: no counts, and the rate is forgotten.
  ASSERT_TRUE(QFile::remove(a));
  status = keeper.Update(record, at);
  EXPECT_EQ(status.total, 0);
  EXPECT_EQ(status.channels, 0U);
  EXPECT_FALSE(status.rate);
}

// Between updates the status is worked out again on the clock, without
// reading the file: the rate falls once nothing arrives, to 0 after 5 s;
// after a replacement it shows none until the new file grows or 5 s pass.
TEST(LiveStatusKeeper, TheRateFallsAsTimePassesWithoutAnUpdate) {
  test::ScratchDir dir;
  const QString a = dir.Write("a.dat", QByteArray(kHeader) + "100\n");
  PictureRecord record;
  record.Start();
  record.Add(a, 0);
  Milliseconds now{1000};
  LiveStatusKeeper keeper([&now] { return now; });
  EXPECT_FALSE(keeper.Current());  // no update yet
  const QTime at(9, 0, 0);
  keeper.Update(record, at);
  now += Milliseconds{1000};
  Append(a, "1000\n");
  ASSERT_EQ(keeper.Update(record, at).rate, 1000.0);
  // The file is not read: what is appended now shows at the next update only.
  Append(a, "5000\n");
  now += Milliseconds{1000};
  std::optional<LiveStatus> status = keeper.Current();
  ASSERT_TRUE(status);
  EXPECT_EQ(status->total, 1100);
  EXPECT_EQ(status->channels, 2U);
  EXPECT_EQ(status->updated, at);
  EXPECT_EQ(status->rate, 500.0);  // (1100 − 100) / 2 s
  now += Milliseconds{60000};
  EXPECT_EQ(keeper.Current()->rate, 0.0);
  EXPECT_EQ(LiveStatusText(*keeper.Current()), QStringLiteral("实时  09:00:00  计数 1100  道数 2  计数率 0.00/s"));
  // Replaced: "—" right after, and while looked at again with no growth, until 5 s have passed.
  ReplaceByRename(dir, a, QByteArray(kHeader) + "7\n");
  EXPECT_FALSE(keeper.Update(record, at).rate);
  now += Milliseconds{40};
  EXPECT_FALSE(keeper.Update(record, at).rate);
  now += Milliseconds{1000};
  EXPECT_FALSE(keeper.Current()->rate);
  EXPECT_EQ(LiveStatusText(*keeper.Current()), QStringLiteral("实时  09:00:00  计数 7  道数 1  计数率 —"));
  now += Milliseconds{4000};
  EXPECT_EQ(keeper.Current()->rate, 0.0);
  keeper.Clear();
  EXPECT_FALSE(keeper.Current());
}

}  // namespace
}  // namespace qkt
