// Reading of spectrum data files: header line, channel counts and header numbers.
#include "plot/io/spectrum_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "plot/io/count_keys.h"
#include "tests/support/test_files.h"

namespace qkt {
namespace {

using test::ScratchDir;

constexpr std::size_t kBlock = kReadBufferSize;

// The results of reading all counts after the header line, as text: the
// values, then "End" or "E<ordinal>" for a format error. Stops after `limit`
// samples with "...".
std::string Trace(SpectrumReader& reader, int limit = 100) {
  std::string trace;
  for (std::int64_t k = 0;; ++k) {
    if (k == limit) return trace + "...";
    const SampleResult result = reader.NextSample(k + 1);
    if (!trace.empty()) trace += ' ';
    switch (result.kind) {
      case SampleResult::Kind::Sample:
        trace += std::to_string(result.value);
        continue;
      case SampleResult::Kind::End:
        return trace + "End";
      case SampleResult::Kind::FormatError:
        return trace + "E" + std::to_string(result.ordinal);
    }
  }
}

std::string TraceOfFile(const QString& path, int limit = 100, QByteArray* header_read = nullptr) {
  SpectrumReader reader;
  reader.Open(path);
  QByteArray header;
  reader.TakeHeaderLine(header);
  if (header_read != nullptr) *header_read = header;
  std::string trace = Trace(reader, limit);
  reader.Close();
  return trace;
}

// The same as TraceOfFile, read with NextSample for the first `one_by_one`
// counts and with SkipSamples after them: the skipped counts show as "+N"
// followed by the last of them.
std::string SkipTrace(const QString& path, std::size_t buffer_size, int one_by_one,
                      count_scanning::Variant variant = count_scanning::BestVariant()) {
  SpectrumReader reader(buffer_size, variant);
  reader.Open(path);
  QByteArray header;
  reader.TakeHeaderLine(header);
  std::string trace;
  std::int64_t k = 0;
  for (; k < one_by_one; ++k) {
    const SampleResult result = reader.NextSample(k + 1);
    if (result.kind != SampleResult::Kind::Sample) {
      // Finished early: the same as one by one.
      reader.Close();
      return TraceOfFile(path);
    }
    trace += std::to_string(result.value) + ' ';
  }
  std::int64_t skipped = -1;
  std::int32_t last = -77;
  const SampleResult stop = reader.SkipSamples(k + 1, skipped, last);
  // Rebuild the one-by-one trace from what SkipSamples reports: it must be able to.
  const std::string full = TraceOfFile(path, 1000000);
  std::string expected_prefix;
  std::size_t tokens = 0;
  std::size_t at = 0;
  std::string last_sample;
  while (tokens < static_cast<std::size_t>(one_by_one + skipped)) {
    const std::size_t space = full.find(' ', at);
    if (space == std::string::npos) return "SkipSamples read more counts than there are";
    last_sample = full.substr(at, space - at);
    at = space + 1;
    ++tokens;
  }
  if (skipped > 0 && last_sample != std::to_string(last)) return "SkipSamples kept the wrong last count";
  if (skipped == 0 && last != -77) return "SkipSamples changed the last count without reading one";
  std::string ending = stop.kind == SampleResult::Kind::End ? "End" : "E" + std::to_string(stop.ordinal);
  if (stop.kind == SampleResult::Kind::Sample) ending = "a Sample";
  return full.substr(0, at) + ending;
}

QByteArray Repeat(char c, qsizetype n) { return QByteArray(n, c); }

// A test name made of a case's description.
template <typename Case>
std::string CaseName(const testing::TestParamInfo<Case>& param_info) {
  std::string name;
  for (const char* p = param_info.param.name; *p != '\0'; ++p) name += std::isalnum(*p) != 0 ? *p : '_';
  return name;
}

struct ReaderCase {
  const char* name;
  QByteArray bytes;
  QByteArray header;
  std::string trace;
};

void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.name; }

class ReaderCases : public testing::TestWithParam<ReaderCase> {};

TEST_P(ReaderCases, HeaderAndCounts) {
  const ReaderCase& c = GetParam();
  ScratchDir dir;
  const QString path = dir.Write("case.dat", c.bytes);
  // Small buffers put every byte of the case at a refill boundary somewhere.
  for (const std::size_t buffer_size :
       {kReadBufferSize, std::size_t{2}, std::size_t{3}, std::size_t{5}, std::size_t{8}, std::size_t{13}}) {
    SCOPED_TRACE(buffer_size);
    QByteArray header = "left over";
    SpectrumReader reader(buffer_size);
    reader.Open(path);
    reader.TakeHeaderLine(header);
    EXPECT_EQ(header, c.header);
    EXPECT_EQ(Trace(reader), c.trace);
    // Once finished, the reader keeps its answer.
    const SampleResult again = reader.NextSample(1000);
    EXPECT_EQ(again.kind, c.trace.ends_with("End") ? SampleResult::Kind::End : SampleResult::Kind::FormatError);
    EXPECT_EQ(SkipTrace(path, buffer_size, 0), c.trace);
    EXPECT_EQ(SkipTrace(path, buffer_size, 1), c.trace);
  }
}

const QByteArray k99 = Repeat('h', 99);
const QByteArray k100 = Repeat('h', 100);

INSTANTIATE_TEST_SUITE_P(
    Rules, ReaderCases,
    testing::Values(ReaderCase{"three counts with final line end", "1 2 3 4\r\n5\r\n7\r\n9\r\n", "1 2 3 4",
                               "5 7 9 End"},
                    ReaderCase{"three counts without final line end", "1 2 3 4\r\n5\r\n7\r\n9", "1 2 3 4", "5 7 9 End"},
                    ReaderCase{"line feeds only", "h\n5\n7\n9\n", "h", "5 7 9 End"},
                    ReaderCase{"counts on one line", "h\n5 7\t9", "h", "5 7 9 End"},
                    ReaderCase{"every whitespace", "h\n 1\t2\n3\v4\f5\r6\r\n", "h", "1 2 3 4 5 6 End"},
                    ReaderCase{"point ends a count", "h\n12.5\n", "h", "12 E2"},
                    ReaderCase{"leading zero is decimal", "h\n010\n", "h", "10 End"},
                    ReaderCase{"no hexadecimal prefix", "h\n0x10\n", "h", "0 E2"},
                    ReaderCase{"minus starts the next count", "h\n5-3", "h", "5 -3 End"},
                    ReaderCase{"plus sign", "h\n+5 +0 -0", "h", "5 0 0 End"},
                    ReaderCase{"no digit grouping", "h\n1,000\n", "h", "1 E2"}, ReaderCase{"empty file", "", "", "End"},
                    ReaderCase{"header only with line end", "1 2 3 4\r\n", "1 2 3 4", "End"},
                    ReaderCase{"header only without line end", "1 2 3 4", "1 2 3 4", "End"},
                    ReaderCase{"empty header line", "\r\n5", "", "5 End"},
                    ReaderCase{"only a line end", "\n", "", "End"},
                    ReaderCase{"only blanks after the header", "h\n  \r\n\t\n", "h", "End"},
                    ReaderCase{"99-character header", k99 + "\n5\n", k99, "5 End"},
                    ReaderCase{"99-character header with CR LF", k99 + "\r\n5\r\n", k99, "5 End"},
                    ReaderCase{"99-character header at the end", k99, k99, "End"},
                    ReaderCase{"100-character header", k100 + "\n5\n", k99, "E1"},
                    ReaderCase{"100-character header at the end", k100, k99, "E1"},
                    ReaderCase{"largest count", "h\n2147483647\n", "h", "2147483647 End"},
                    ReaderCase{"smallest count", "h\n-2147483648\n", "h", "-2147483648 End"},
                    ReaderCase{"2147483648 is out of range", "h\n2147483648\n", "h", "E1"},
                    ReaderCase{"2147483649 is out of range", "h\n2147483649\n", "h", "E1"},
                    ReaderCase{"-2147483649 is out of range", "h\n-2147483649\n", "h", "E1"},
                    ReaderCase{"out of range at the end of the file", "h\n5\n2147483648", "h", "5 End"},
                    ReaderCase{"huge count at the end of the file", "h\n99999999999999999999999", "h", "End"},
                    ReaderCase{"minus as the last character", "h\n5\r\n-", "h", "5 End"},
                    ReaderCase{"plus as the last character", "h\n5\r\n+", "h", "5 End"},
                    ReaderCase{"minus then line end", "h\n5\r\n-\r\n", "h", "5 E2"},
                    ReaderCase{"minus then blank", "h\n- 5", "h", "E1"}, ReaderCase{"two signs", "h\n--5", "h", "E1"},
                    ReaderCase{"letter", "h\n5\nx\n", "h", "5 E2"},
                    ReaderCase{"full-width blank",
                               "h\n5\xA1\xA1"
                               "7",
                               "h", "5 E2"},
                    ReaderCase{"NUL between counts", QByteArray("h\n5\n\0\n7", 7), "h", "5 E2"},
                    ReaderCase{"NUL after a count", QByteArray("h\n5\0", 4), "h", "5 E2"},
                    ReaderCase{"NUL ends the header text", QByteArray("a\0b\n5", 5), "a", "5 End"},
                    ReaderCase{"NUL in a long header", QByteArray("a\0", 2) + k99 + "\n5", "a", "E1"},
                    ReaderCase{"binary data", "h\n\xFF\xFE\x01\x80", "h", "E1"},
                    ReaderCase{"lone CR stays in the header", "a\rb\r\n5", "a\rb", "5 End"},
                    ReaderCase{"CR CR LF header", "ab\r\r\n5", "ab\r", "5 End"},
                    ReaderCase{"CR at the end of the header text", "ab\r", "ab\r", "End"},
                    ReaderCase{"lone CR separates counts", "h\r\n5\r7\r", "h", "5 7 End"},
                    ReaderCase{"LF CR", "h\n\r5", "h", "5 End"},
                    ReaderCase{"Ctrl-Z ends the counts",
                               "h\n5\n\x1A"
                               "7\n",
                               "h", "5 End"},
                    ReaderCase{"Ctrl-Z right after a count",
                               "h\n5\x1A"
                               "7",
                               "h", "5 End"},
                    ReaderCase{"Ctrl-Z ends the header",
                               "ab\x1A"
                               "cd\n5\n",
                               "ab", "End"},
                    ReaderCase{"Ctrl-Z first",
                               "\x1A"
                               "1 2 3 4\n5",
                               "", "End"},
                    ReaderCase{"Ctrl-Z after a sign",
                               "h\n-\x1A"
                               "5",
                               "h", "End"},
                    ReaderCase{"thousands of digits", "h\n" + Repeat('0', 5000) + "7\n", "h", "7 End"},
                    ReaderCase{"thousands of digits out of range", "h\n1" + Repeat('0', 5000) + "\n", "h", "E1"},
                    ReaderCase{"thousands of digits at the end", "h\n1" + Repeat('0', 5000), "h", "End"}),
    CaseName<ReaderCase>);

// Places `text` so that it starts `offset` bytes from the end of the reader's
// first buffer (negative: after it), after a header line and blank filler.
QByteArray AtBlockBoundary(const QByteArray& text, qsizetype offset) {
  const QByteArray head = "h\r\n";
  const qsizetype filler = static_cast<qsizetype>(kBlock) - offset - head.size();
  return head + Repeat(' ', filler) + text;
}

TEST(SpectrumReaderBuffer, NumberSplitAcrossRefill) {
  ScratchDir dir;
  for (qsizetype offset = -2; offset <= 12; ++offset) {
    SCOPED_TRACE(offset);
    const QString path = dir.Write("split.dat", AtBlockBoundary("-1234567890\r\n+42\r\n-", offset));
    EXPECT_EQ(TraceOfFile(path), "-1234567890 42 End");
  }
}

TEST(SpectrumReaderBuffer, CrLfAndSignAcrossRefill) {
  ScratchDir dir;
  for (qsizetype offset = 0; offset <= 3; ++offset) {
    SCOPED_TRACE(offset);
    EXPECT_EQ(TraceOfFile(dir.Write("a.dat", AtBlockBoundary("\r\n-7\r\n", offset))), "-7 End");
    EXPECT_EQ(TraceOfFile(dir.Write("b.dat", AtBlockBoundary("-\r\n", offset))), "E1");
    EXPECT_EQ(TraceOfFile(dir.Write("c.dat", AtBlockBoundary("5\x1A"
                                                             "9",
                                                             offset))),
              "5 End");
    EXPECT_EQ(TraceOfFile(dir.Write("d.dat", AtBlockBoundary("2147483648", offset))), "End");
    EXPECT_EQ(TraceOfFile(dir.Write("e.dat", AtBlockBoundary("2147483648 ", offset))), "E1");
  }
}

TEST(SpectrumReaderBuffer, ManyCountsAcrossSeveralBlocks) {
  QByteArray bytes = "header\r\n";
  std::int64_t sum = 0;
  const int count = 700000;  // about 4.5 MB
  for (int i = 0; i < count; ++i) {
    const int value = static_cast<int>((std::int64_t{i} * 7919) % 5001) - (i % 3 == 0 ? 2000 : 0);
    bytes += QByteArray::number(value) + "\r\n";
    sum += value;
  }
  ScratchDir dir;
  SpectrumReader reader;
  reader.Open(dir.Write("long.dat", bytes));
  QByteArray header;
  reader.TakeHeaderLine(header);
  std::int64_t read_sum = 0;
  int read = 0;
  SampleResult result;
  while ((result = reader.NextSample(read + 1)).kind == SampleResult::Kind::Sample) {
    read_sum += result.value;
    ++read;
  }
  EXPECT_EQ(result.kind, SampleResult::Kind::End);
  EXPECT_EQ(read, count);
  EXPECT_EQ(read_sum, sum);
}

// A random text of counts with every kind of separator, sign and length, and
// sometimes an error; the `text`-th of a series (the later ones are long).
QByteArray RandomCountText(std::mt19937& random, int text) {
  const auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const char* const separators[] = {"\r\n", "\r\n", "\r\n", "\n", " ", "\t", "  ", "\r", "\r\n\r\n", "\f\v"};
  const char* const errors[] = {"x", ".", ",", "- ", "+-", "\xA1\xA1", "2147483648 ", "99999999999 "};
  QByteArray bytes = "header\r\n";
  const int counts = text < 50 ? 1 + pick(3000) : 200000 + pick(200000);
  const int style = pick(4);  // plain four-digit counts, short ones, signed ones, or anything
  const int error_at = pick(2) == 0 ? pick(counts) : -1;  // an error in the middle of the text
  for (int i = 0; i < counts; ++i) {
    if (i == error_at) bytes += errors[pick(std::size(errors))];
    switch (style) {
      case 0:
        bytes += QByteArray::number(1000 + pick(4000));
        break;
      case 1:
        bytes += QByteArray::number(pick(10));
        break;
      case 2:
        bytes += (pick(2) != 0 ? "-" : "+") + QByteArray::number(pick(100000));
        break;
      default: {
        const int digits = 1 + pick(10);
        QByteArray number = pick(5) == 0 ? QByteArray(pick(2) != 0 ? "-" : "+") : QByteArray();
        for (int d = 0; d < digits; ++d) number += static_cast<char>('0' + pick(10));
        bytes += number;
      }
    }
    // Mostly line ends; now and then a sign right after the digits starts the next count.
    if (style != 0 && pick(20) == 0 && i + 1 < counts) {
      bytes += QByteArray::number(-pick(1000)) + separators[pick(std::size(separators))];
    } else {
      bytes += separators[style == 0 ? 0 : pick(std::size(separators))];
    }
  }
  if (pick(3) == 0) bytes += errors[pick(std::size(errors))];
  if (pick(2) == 0) bytes += QByteArray::number(pick(100));  // a count running to the end
  return bytes;
}

// Where two traces first differ, with some text around it on both sides.
std::string FirstDifference(const std::string& actual, const std::string& expected) {
  const auto differ = static_cast<std::size_t>(
      std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end()).first - actual.begin());
  return "first difference at " + std::to_string(differ) + ": \"" + actual.substr(differ > 40 ? differ - 40 : 0, 80) +
         "\" against \"" + expected.substr(differ > 40 ? differ - 40 : 0, 80) + "\"";
}

// The tests of reading in blocks run with each way of scanning that this
// processor runs; the reference, NextSample, scans no blocks.
class SpectrumReaderScanning : public testing::TestWithParam<count_scanning::Variant> {
 protected:
  void SetUp() override {
    if (!count_scanning::Runnable(GetParam())) GTEST_SKIP() << "this build or processor cannot run it";
  }
};

INSTANTIATE_TEST_SUITE_P(Variants, SpectrumReaderScanning, testing::ValuesIn(count_scanning::kVariants),
                         [](const testing::TestParamInfo<count_scanning::Variant>& param_info) {
                           return std::string(count_scanning::NameOf(param_info.param));
                         });

// Random texts: SkipSamples must stop where NextSample stops, having read as
// many counts, the last of them the same.
TEST_P(SpectrumReaderScanning, SkippingAgreesWithReadingOneByOne) {
  std::mt19937 random(7);
  const auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  ScratchDir dir;
  for (int text = 0; text < 60; ++text) {
    const QString path = dir.Write(QStringLiteral("random%1.dat").arg(text), RandomCountText(random, text));
    const std::size_t buffer_size = text % 3 == 0 ? kReadBufferSize : 40 + static_cast<std::size_t>(pick(5000));
    const int one_by_one = pick(3) == 0 ? 0 : pick(50);
    SCOPED_TRACE(testing::Message() << "text " << text << ", buffer " << buffer_size << ", one by one " << one_by_one);
    const std::string skipping = SkipTrace(path, buffer_size, one_by_one, GetParam());
    const std::string one_by_one_trace = TraceOfFile(path, 1000000);
    EXPECT_TRUE(skipping == one_by_one_trace) << FirstDifference(skipping, one_by_one_trace);
  }
}

// The same as TraceOfFile, read in bulk with TakeCountKeys (batches of random
// sizes, and now and then a count with NextSample), NextSample only where
// TakeCountKeys takes none. Checks the least and greatest key of each batch.
std::string BulkTrace(const QString& path, std::size_t buffer_size, std::mt19937& random,
                      count_scanning::Variant variant) {
  SpectrumReader reader(buffer_size, variant);
  reader.Open(path);
  QByteArray header;
  reader.TakeHeaderLine(header);
  std::string trace;
  std::vector<CountKey> keys(1100);
  std::int64_t k = 0;
  for (;;) {
    const auto capacity = static_cast<std::size_t>(random() % 3 == 0 ? 1 + random() % 40 : 1 + random() % 1100);
    CountKey smallest = 5;  // stands for what earlier batches gave
    CountKey largest = 5;
    const std::size_t taken = random() % 10 == 0 ? 0 : reader.TakeCountKeys(keys.data(), capacity, smallest, largest);
    if (taken > capacity) return trace + " took more than it had room for";
    if (taken > 0) {
      const auto [low, high] = std::minmax_element(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(taken));
      if (smallest != std::min<CountKey>(*low, 5) || largest != std::max<CountKey>(*high, 5)) {
        return trace + " wrong least or greatest key";
      }
      for (std::size_t i = 0; i < taken; ++i) {
        if (KeyOfCount(CountOfKey(keys[i])) != keys[i]) return trace + " a key that no count has";
        if (!trace.empty()) trace += ' ';
        trace += std::to_string(CountOfKey(keys[i]));
      }
      k += static_cast<std::int64_t>(taken);
      continue;
    }
    const SampleResult result = reader.NextSample(k + 1);
    if (!trace.empty()) trace += ' ';
    if (result.kind == SampleResult::Kind::End) return trace + "End";
    if (result.kind == SampleResult::Kind::FormatError) return trace + "E" + std::to_string(result.ordinal);
    trace += std::to_string(result.value);
    ++k;
  }
}

// Random texts read in bulk give the counts, errors and ordinals of one-by-one reading.
TEST_P(SpectrumReaderScanning, BulkAgreesWithReadingOneByOne) {
  std::mt19937 random(11);
  ScratchDir dir;
  for (int text = 0; text < 60; ++text) {
    const QString path = dir.Write(QStringLiteral("random%1.dat").arg(text), RandomCountText(random, text));
    const std::size_t buffer_size = text % 3 == 0 ? kReadBufferSize : 2 + random() % 5000;
    SCOPED_TRACE(testing::Message() << "text " << text << ", buffer " << buffer_size);
    const std::string bulk = BulkTrace(path, buffer_size, random, GetParam());
    const std::string one_by_one = TraceOfFile(path, 1000000);
    EXPECT_TRUE(bulk == one_by_one) << FirstDifference(bulk, one_by_one);
  }
}

// Keys compare as their counts do, and each count has one key.
TEST(SpectrumReaderBulk, KeysKeepTheOrderOfCounts) {
  const std::vector<std::int32_t> counts = {INT_MIN, -2147483647, -10000000, -9999999, -1000000, -999999,    -10,
                                            -9,      -1,          0,         1,        9,        10,         99,
                                            100,     1234567,     9999999,   10000000, 10000001, 2147483646, INT_MAX};
  for (std::size_t i = 0; i < counts.size(); ++i) {
    EXPECT_EQ(CountOfKey(KeyOfCount(counts[i])), counts[i]);
    if (i > 0) {
      EXPECT_LT(KeyOfCount(counts[i - 1]), KeyOfCount(counts[i])) << counts[i - 1] << " < " << counts[i];
    }
  }
  EXPECT_EQ(KeyOfCount(1234567), 0x01020304050607);
  EXPECT_EQ(KeyOfCount(-305), -0x030005);
  // Read in bulk, leading zeros and "-0" give the keys of their counts.
  ScratchDir dir;
  QByteArray text = "h\n";
  for (int i = 0; i < 20; ++i) text += "0000123 -0 +7 0000000\r\n";
  SpectrumReader reader;
  reader.Open(dir.Write("zeros.dat", text));
  QByteArray header;
  reader.TakeHeaderLine(header);
  std::vector<CountKey> keys(80);
  CountKey smallest = 0;
  CountKey largest = 0;
  const std::size_t taken = reader.TakeCountKeys(keys.data(), keys.size(), smallest, largest);
  ASSERT_GE(taken, 40u);
  for (std::size_t i = 0; i < taken; ++i) EXPECT_EQ(keys[i], KeyOfCount(std::array{123, 0, 7, 0}[i % 4])) << i;
  EXPECT_EQ(smallest, 0);
  EXPECT_EQ(largest, KeyOfCount(123));
}

// Found by fuzzing: a count that began in a plain block and was ended, in the
// next, by a byte that is neither a digit nor a space (0xB2) was taken in bulk
// with bits of that byte in its key: 4101 for 576. Each such byte, after plain
// counts and 0 to 63 blanks, so that the count crosses a block's end.
TEST_P(SpectrumReaderScanning, BulkCountEndedByAByteThatIsNoSpace) {
  ScratchDir dir;
  QByteArray plain = "h\n";
  for (int i = 0; i < 40; ++i) plain += QByteArray::number(100 + 37 * i) + "\n";
  std::mt19937 random(3);
  for (const char ender : {'\xB2', '\x80', '\xFF', '\xCA', 'a', '.', ',', '/', ':', '\0'}) {
    for (int blanks = 0; blanks < 64; ++blanks) {
      const QString path =
          dir.Write("ended.dat", plain + QByteArray(blanks, ' ') + "576" + QByteArray(1, ender) + "\n625\n" + plain);
      SCOPED_TRACE(testing::Message() << "byte " << static_cast<int>(static_cast<unsigned char>(ender)) << ", "
                                      << blanks << " blanks");
      const std::string one_by_one = TraceOfFile(path, 1000000);
      ASSERT_EQ(one_by_one.substr(one_by_one.size() - 7), "576 E42");
      const std::string bulk = BulkTrace(path, kReadBufferSize, random, GetParam());
      ASSERT_TRUE(bulk == one_by_one) << FirstDifference(bulk, one_by_one);
    }
  }
}

// Found by fuzzing: plain counts, then one out of range that the end of the
// buffer cut; SkipSamples kept a count from before the plain ones as the last.
TEST_P(SpectrumReaderScanning, SkippingCountCutByTheBufferEnd) {
  ScratchDir dir;
  const QString found = dir.Write(
      "found.dat",
      QByteArray::fromHex(
          "2b33202d3939393939393939393939393939393939393939332d39393939680d0a313033370d0a313037340d0a313131310d0a31"
          "3134380d0a313138350d0a313232320d0a313235390d0a313239360d0a313333330d0a313337300d0a313430370d0a313434340d"
          "0a313438310d0a313531380d0a313535350d0a313539320d0a313632390d0a3136363131300d0a393134370d0a323138340d0a32"
          "3232310d0a323235380d0a323239350d0a323333320d0a323336390d0a3234303639360d0a313730330d0a313734300d0a313737"
          "370d0a313831340d0a0a323131300d0a393134370d0a323138340d0a323232310d0a323235380d0a323239350d0a323333320d0a"
          "323336390d0a323430363939393939393939") +
          QByteArray(59, '\xFF') + "99999");
  EXPECT_EQ(SkipTrace(found, 34, 5, GetParam()), TraceOfFile(found));
  QByteArray plain = "h\r\n";
  for (int i = 0; i < 40; ++i) plain += QByteArray::number(1000 + 37 * i) + "\r\n";
  const QString cut = dir.Write("cut.dat", plain + "24069999999999\r\n5\r\n");
  const QString cut_at_end = dir.Write("cut_at_end.dat", plain + "24069999999999");
  for (std::size_t buffer_size = 16; buffer_size < 300; ++buffer_size) {
    for (const int one_by_one : {0, 1, 3}) {
      SCOPED_TRACE(testing::Message() << "buffer " << buffer_size << ", one by one " << one_by_one);
      EXPECT_EQ(SkipTrace(cut, buffer_size, one_by_one, GetParam()), TraceOfFile(cut));
      EXPECT_EQ(SkipTrace(cut_at_end, buffer_size, one_by_one, GetParam()), TraceOfFile(cut_at_end));
    }
  }
}

TEST(SpectrumReaderBuffer, LinesOfManyMegabytes) {
  ScratchDir dir;
  const qsizetype size = 5 * static_cast<qsizetype>(kBlock) + 123;
  EXPECT_EQ(TraceOfFile(dir.Write("blanks.dat", "h\n" + Repeat(' ', size) + "42")), "42 End");
  EXPECT_EQ(TraceOfFile(dir.Write("zeros.dat", "h\n" + Repeat('0', size) + "42\n")), "42 End");
  EXPECT_EQ(TraceOfFile(dir.Write("digits.dat", "h\n" + Repeat('9', size) + "\n")), "E1");
  EXPECT_EQ(TraceOfFile(dir.Write("digits_end.dat", "h\n" + Repeat('9', size))), "End");
  EXPECT_EQ(TraceOfFile(dir.Write("letters.dat", "h\n" + Repeat('x', size))), "E1");
  QByteArray header;
  EXPECT_EQ(TraceOfFile(dir.Write("header.dat", Repeat('h', size) + "\n5\n"), 100, &header), "E1");
  EXPECT_EQ(header, Repeat('h', 99));
}

TEST(SpectrumReaderFailedState, UnreadableFilesFailAtTheFirstCount) {
  ScratchDir dir;
  const QString fifo = dir.Path("pipe.dat");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString paths[] = {dir.Path("missing.dat"), dir.Root(), fifo, QString(), QStringLiteral("/dev/null")};
  for (const QString& path : paths) {
    SCOPED_TRACE(path.toStdString());
    QByteArray header = "previous header";
    SpectrumReader reader;
    reader.Open(path);  // a pipe without a writer must not block here
    EXPECT_TRUE(reader.Failed());
    EXPECT_FALSE(reader.TakeHeaderLine(header));
    EXPECT_EQ(header, "previous header");
    const SampleResult first = reader.NextSample(1);
    EXPECT_EQ(first.kind, SampleResult::Kind::FormatError);
    EXPECT_EQ(first.ordinal, 1);
    EXPECT_EQ(reader.NextSample(2).kind, SampleResult::Kind::FormatError);
    EXPECT_EQ(reader.ReadHeaderNumbers().numbers_read, 0);
  }
}

TEST(SpectrumReaderFailedState, LongHeaderReadsNothingMore) {
  ScratchDir dir;
  SpectrumReader reader;
  reader.Open(dir.Write("long.dat", k100 + "\nsecond line\n5\n"));
  QByteArray header;
  reader.TakeHeaderLine(header);
  EXPECT_EQ(header, k99);
  header = "kept";
  EXPECT_FALSE(reader.TakeHeaderLine(header));  // a failed reader reads nothing
  EXPECT_EQ(header, "kept");
  EXPECT_EQ(reader.NextSample(1).kind, SampleResult::Kind::FormatError);
}

TEST(SpectrumReaderFailedState, ReopeningStartsAfresh) {
  ScratchDir dir;
  SpectrumReader reader;
  reader.Open(dir.Path("missing.dat"));
  EXPECT_TRUE(reader.Failed());
  reader.Open(dir.Write("good.dat", "h\n5\n"));
  QByteArray header;
  reader.TakeHeaderLine(header);
  EXPECT_EQ(Trace(reader), "5 End");
}

// Three buffers' worth of the count 1, one per line.
QByteArray ManyOnes() {
  QByteArray bytes = "h\n";
  while (bytes.size() < 3 * static_cast<qsizetype>(kBlock)) bytes += "1\n";
  return bytes;
}

TEST(SpectrumReaderChangingFile, FileShrinksAfterOpening) {
  ScratchDir dir;
  const QString path = dir.Write("shrinks.dat", ManyOnes());
  SpectrumReader reader;
  reader.Open(path);
  QByteArray header;
  reader.TakeHeaderLine(header);
  ASSERT_EQ(reader.NextSample(1).kind, SampleResult::Kind::Sample);
  ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), 0), 0);
  // What was buffered before the truncation is read; then the file has ended.
  int samples = 1;
  SampleResult result;
  while ((result = reader.NextSample(samples + 1)).kind == SampleResult::Kind::Sample) ++samples;
  EXPECT_EQ(result.kind, SampleResult::Kind::End);
  EXPECT_EQ(samples, (static_cast<int>(kBlock) - 2) / 2);
  EXPECT_EQ(reader.ReadHeaderNumbers().numbers_read, 0);
}

TEST(SpectrumReaderChangingFile, FileVanishesAfterOpening) {
  const QByteArray bytes = ManyOnes();
  ScratchDir dir;
  const QString path = dir.Write("vanishes.dat", bytes);
  SpectrumReader reader;
  reader.Open(path);
  QByteArray header;
  reader.TakeHeaderLine(header);
  ASSERT_TRUE(QFile::remove(path));
  int samples = 0;
  SampleResult result;
  while ((result = reader.NextSample(samples + 1)).kind == SampleResult::Kind::Sample) ++samples;
  EXPECT_EQ(result.kind, SampleResult::Kind::End);
  EXPECT_EQ(samples, (bytes.size() - 2) / 2);
}

struct NumbersCase {
  const char* name;
  QByteArray bytes;
  int numbers_read;
  std::int32_t f;
  float x;
  float z;
  float r;
};

void PrintTo(const NumbersCase& c, std::ostream* os) { *os << c.name; }

class HeaderNumbersCases : public testing::TestWithParam<NumbersCase> {};

TEST_P(HeaderNumbersCases, ReadFromTheStart) {
  const NumbersCase& c = GetParam();
  ScratchDir dir;
  SpectrumReader reader;
  reader.Open(dir.Write("numbers.dat", c.bytes));
  // Reading the counts first must not matter: the numbers come from the start.
  QByteArray header;
  reader.TakeHeaderLine(header);
  reader.NextSample(1);
  const HeaderNumbers numbers = reader.ReadHeaderNumbers();
  EXPECT_EQ(numbers.numbers_read, c.numbers_read);
  // Numbers not read are 0.
  EXPECT_EQ(numbers.f, c.numbers_read >= 1 ? c.f : 0);
  EXPECT_EQ(numbers.x, c.numbers_read >= 2 ? c.x : 0.0F);
  EXPECT_EQ(numbers.z, c.numbers_read >= 3 ? c.z : 0.0F);
  EXPECT_EQ(numbers.r, c.numbers_read >= 4 ? c.r : 0.0F);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, HeaderNumbersCases,
    testing::Values(
        NumbersCase{"integer part of a real", "1.5 2 3\r\n10\r\n", 4, 1, 0.5F, 2.0F, 3.0F},
        NumbersCase{"four numbers", "100 10 -5 4\r\n", 4, 100, 10.0F, -5.0F, 4.0F},
        NumbersCase{"single precision", "7 1.3 2.7 0.9\r\n", 4, 7, 1.3F, 2.7F, 0.9F},
        NumbersCase{"exponents and signs", "-3 1e3 2E-1 +.5", 4, -3, 1000.0F, 0.2F, 0.5F},
        NumbersCase{"point without fraction", "3 5. -7.e1 8", 4, 3, 5.0F, -70.0F, 8.0F},
        NumbersCase{"across lines", "1\r\n2\r\n3\n4", 4, 1, 2.0F, 3.0F, 4.0F},
        NumbersCase{"lone CR between numbers", "1\r2\r3\r4", 4, 1, 2.0F, 3.0F, 4.0F},
        NumbersCase{"empty file", "", 0, 0, 0, 0, 0}, NumbersCase{"text", "abc 1 2 3", 0, 0, 0, 0, 0},
        NumbersCase{"F only", "5", 1, 5, 0, 0, 0}, NumbersCase{"F and X", "5 1.5\n", 2, 5, 1.5F, 0, 0},
        NumbersCase{"three numbers", "5 1.5 2", 3, 5, 1.5F, 2.0F, 0},
        NumbersCase{"letter after F", "5 x 2 3", 1, 5, 0, 0, 0},
        NumbersCase{"exponent without digits", "5 1e 2 3", 1, 5, 0, 0, 0},
        NumbersCase{"exponent sign without digits", "5 1 2e+ 3", 2, 5, 1.0F, 0, 0},
        NumbersCase{"point alone", "5 . 2 3", 1, 5, 0, 0, 0}, NumbersCase{"sign alone", "5 - 2 3", 1, 5, 0, 0, 0},
        NumbersCase{"smallest F", "-2147483648 1 2 3", 4, -2147483648, 1.0F, 2.0F, 3.0F},
        NumbersCase{"F out of range", "2147483648 1 2 3", 0, 0, 0, 0, 0},
        NumbersCase{"real beyond single precision", "1 1e39 2 3", 1, 1, 0, 0, 0},
        NumbersCase{"largest single", "1 3.4028234e38 -3.4028234e38 0", 4, 1, 3.4028234e38F, -3.4028234e38F, 0.0F},
        NumbersCase{"real below single precision", "1 1e-50 -1e-400 1e-45", 4, 1, 0.0F, -0.0F, 1e-45F},
        NumbersCase{"zero with a huge exponent", "1 0e999999999999 0.000e-99999999999 1", 4, 1, 0.0F, 0.0F, 1.0F},
        NumbersCase{"many leading zeros", "1 " + Repeat('0', 5000) + "1.5 " + Repeat('0', 5000) + " 2", 4, 1, 1.5F,
                    0.0F, 2.0F},
        NumbersCase{"many fraction digits", "1 0." + Repeat('0', 5000) + "1e5000 1." + Repeat('0', 5000) + "1 3", 4, 1,
                    0.1F, 1.0F, 3.0F},
        NumbersCase{"many integer digits", "1 1" + Repeat('0', 5000) + "e-5000 1" + Repeat('0', 5000) + " 3", 2, 1,
                    1.0F, 0, 0},
        NumbersCase{"long tail decides the rounding",
                    // 1 + 2^-24 lies halfway between two singles; a non-zero digit far behind rounds it up.
                    "1 1.000000059604644775390625" + Repeat('0', 3000) + "1 1.000000059604644775390625 0", 4, 1,
                    1.00000012F, 1.0F, 0.0F},
        NumbersCase{"Ctrl-Z ends the numbers", "1 2\x1A 3 4", 2, 1, 2.0F, 0, 0},
        NumbersCase{"long first line", k100 + " 1 2 3", 0, 0, 0, 0, 0},
        NumbersCase{"hexadecimal is not read", "1 0x10 2 3", 2, 1, 0.0F, 0, 0}),
    CaseName<NumbersCase>);

TEST(SpectrumReaderHeaderNumbers, RepeatableAndFollowedByCounts) {
  ScratchDir dir;
  SpectrumReader reader;
  reader.Open(dir.Write("numbers.dat", "100 10 -5 4\r\n7\r\n8\r\n"));
  const HeaderNumbers first = reader.ReadHeaderNumbers();
  const HeaderNumbers second = reader.ReadHeaderNumbers();
  EXPECT_EQ(first.numbers_read, 4);
  EXPECT_EQ(second.numbers_read, 4);
  EXPECT_EQ(second.r, 4.0F);
  EXPECT_EQ(Trace(reader), "7 8 End");
}

}  // namespace
}  // namespace qkt
