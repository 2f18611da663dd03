// The reading of a derived entry's native inputs in bulk, against the
// reading one count at a time (SpectrumReader::NextSample) it replaced: the
// same values to the last bit and the same refusal, on the project's sample
// files, on the shared reference's ".dat" files (not of the native format:
// refused at their first value) and on hostile texts; and ReadValueBlock's
// bulk path against NextSample with buffers small enough that every count
// meets a refill, on each way of scanning.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <bit>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "plot/io/count_keys.h"
#include "plot/io/count_scanning.h"
#include "plot/io/derived_entry.h"
#include "plot/io/native_spectrum.h"
#include "plot/io/spectrum_reader.h"
#include "tests/support/test_files.h"

namespace qkt {
namespace {

// What the reading one count at a time gives: the counts as doubles up to
// the first result that is no count, and that result.
struct OneByOne {
  std::vector<double> values;
  SampleResult stop;
  bool opened = false;
};
OneByOne ReadOneByOne(const QString& path) {
  OneByOne read;
  SpectrumReader reader;
  reader.Open(path, TextExtent::CompleteLines);
  QByteArray header;
  read.opened = reader.TakeHeaderLine(header);
  for (;;) {
    const SampleResult sample = reader.NextSample(static_cast<std::int64_t>(read.values.size()) + 1);
    if (sample.kind != SampleResult::Kind::Sample) {
      read.stop = sample;
      break;
    }
    read.values.push_back(sample.value);
  }
  return read;
}

// The refusal the derived entry gives for a format error at `ordinal`.
std::string FormatRefusal(const QString& path, std::int64_t ordinal) {
  return ("“" + QDir::toNativeSeparators(path) + "”：第 " + QString::number(ordinal) + " 个值有格式错误").toStdString();
}

bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::bit_cast<std::uint64_t>(a[i]) != std::bit_cast<std::uint64_t>(b[i])) return false;
  }
  return true;
}

// The derived entry's reading of `path` is the one-by-one reading: the same
// values at channels 0, 1, ..., or the same refusal naming the same value.
void ExpectAsOneByOne(const QString& path) {
  SCOPED_TRACE(path.toStdString());
  const OneByOne expected = ReadOneByOne(path);
  const analysis::Derivation derived = ReadDerivationInput(path.toStdString());
  ASSERT_TRUE(expected.opened);
  if (expected.stop.kind == SampleResult::Kind::FormatError) {
    EXPECT_FALSE(derived.spectrum.has_value());
    EXPECT_EQ(derived.error, FormatRefusal(path, expected.stop.ordinal));
    return;
  }
  ASSERT_TRUE(derived.spectrum.has_value()) << derived.error;
  EXPECT_TRUE(SameBits(derived.spectrum->y, expected.values));
  EXPECT_TRUE(derived.spectrum->counts);
  ASSERT_EQ(derived.spectrum->x.size(), expected.values.size());
  for (std::size_t i = 0; i < derived.spectrum->x.size(); ++i) {
    ASSERT_EQ(derived.spectrum->x[i], static_cast<double>(i));
  }
}

TEST(DerivedInputReading, RealFilesReadAsOneByOne) {
  QStringList files;
  for (const QFileInfo& file : QDir(QStringLiteral(QKT_SAMPLES_DIR)).entryInfoList({QStringLiteral("*.dat")})) {
    files.push_back(file.absoluteFilePath());
  }
  for (const QFileInfo& file : QDir(QStringLiteral(QKT_REFERENCE_DIR)).entryInfoList({QStringLiteral("*.dat")})) {
    files.push_back(file.absoluteFilePath());
  }
  ASSERT_GE(files.size(), 6);  // the samples, bad_count.dat among them, and the reference's
  for (const QString& file : files) ExpectAsOneByOne(file);
}

// Hostile texts after a header line: each read as the one-by-one reading
// reads it, values or refusal.
TEST(DerivedInputReading, HostileTextsReadAsOneByOne) {
  const struct {
    const char* name;
    QByteArray counts;
  } cases[] = {
      {"negative", "-1\n-0\n+7\n-9999999\n0000012\n-0000001\n5\n"},
      {"the range's ends", "2147483647\n-2147483648\n12345678\n-12345678\n9999999\n"},
      {"past the range", "1\n2147483648\n3\n"},
      {"past the range below", "1\n-2147483649\n"},
      {"many digits", "1\n000000000000000000000000000042\n99999999999999999999\n"},
      {"letters after a count", "1\n2\n12a\n4\n"},
      {"a word", "1\nabc\n"},
      {"a decimal point", "1\n1.5\n"},
      {"two signs", "1\n--3\n"},
      {"a sign alone", "1\n+\n2\n"},
      {"a sign before a space", "1\n- 3\n"},
      {"blank lines and tabs", "1\n\n\t 2 \t\n\r\n  3\r\n\n"},
      {"several counts on a line", "1 2\t3\n4  5\n"},
      {"carriage returns", "1\r\n2\r3\r\n4\n"},
      {"a NUL", QByteArray("1\n2\n\0\n4\n", 8)},
      {"Ctrl-Z",
       "1\n2\n\x1a"
       "3\n4\n"},
      {"no final line end", "1\n2\n3"},
      {"a malformed last line without its line end", "1\n2\nx"},
      {"only a header", ""},
      {"a count at the very end with spaces", "7\n8   "},
  };
  // Alone (read one by one: the bulk pass stops short of a buffer's last
  // 80 bytes), and after and between plain runs that the bulk pass takes.
  QByteArray plain;
  for (int i = 0; i < 300; ++i) plain += QByteArray::number(i * 7919 % 100000) + "\r\n";
  test::ScratchDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const QByteArray& counts : {c.counts, plain + c.counts, plain + c.counts + plain}) {
      ExpectAsOneByOne(dir.Write(QStringLiteral("hostile.dat"), "header line\r\n" + counts));
    }
  }
  // A header line longer than 99 characters fails the reading at its first value.
  ExpectAsOneByOne(dir.Write(QStringLiteral("long header.dat"), QByteArray(150, 'h') + "\n1\n2\n"));
  ExpectAsOneByOne(dir.Write(QStringLiteral("empty.dat"), QByteArray()));
}

// A text of plain runs broken by hostile lines at random (fixed seed).
QByteArray RandomCounts(std::mt19937& random, int lines) {
  static const char* const kOdd[] = {"12345678", "-2147483648", "2147483647", "0000000", "+5", "-0",
                                     "   ",      "\t9\t",       "3 4",        "\r",      "-1"};
  std::uniform_int_distribution<int> kind(0, 99);
  std::uniform_int_distribution<int> count(-20000, 9999999);
  std::uniform_int_distribution<std::size_t> odd(0, std::size(kOdd) - 1);
  QByteArray text = "random counts\r\n";
  for (int i = 0; i < lines; ++i) {
    text += kind(random) < 97 ? QByteArray::number(count(random)) : QByteArray(kOdd[odd(random)]);
    text += kind(random) < 50 ? "\r\n" : "\n";
  }
  return text;
}

// Past the reader's 1 MB buffer, so that the bulk pass gives way at its
// refills; then the same text spoilt near its end.
TEST(DerivedInputReading, LongTextsReadAsOneByOne) {
  std::mt19937 random(20270102);
  test::ScratchDir dir;
  QByteArray text = RandomCounts(random, 400000);
  ASSERT_GT(text.size(), static_cast<qsizetype>(kReadBufferSize) + 1000);
  ExpectAsOneByOne(dir.Write(QStringLiteral("long.dat"), text));
  text.insert(text.size() - 20, "oops\n");
  ExpectAsOneByOne(dir.Write(QStringLiteral("long spoilt.dat"), text));
}

// ReadValueBlock in blocks of several sizes, with small buffers, on every
// runnable way of scanning, gives what NextSample gives.
TEST(DerivedInputReading, ValueBlocksAreTheCountsOneByOne) {
  std::mt19937 random(7);
  test::ScratchDir dir;
  QByteArray text = RandomCounts(random, 3000);
  text += "12x\n";
  const QString path = dir.Write(QStringLiteral("blocks.dat"), text);
  const OneByOne expected = ReadOneByOne(path);
  ASSERT_EQ(expected.stop.kind, SampleResult::Kind::FormatError);
  for (const count_scanning::Variant variant : count_scanning::kVariants) {
    if (!count_scanning::Runnable(variant)) continue;
    for (const std::size_t buffer : {std::size_t{2}, std::size_t{97}, std::size_t{4096}, kReadBufferSize}) {
      for (const std::size_t block : {std::size_t{1}, std::size_t{3}, std::size_t{2048}, std::size_t{5000}}) {
        SCOPED_TRACE(std::string(count_scanning::NameOf(variant)) + ", buffer " + std::to_string(buffer) + ", block " +
                     std::to_string(block));
        NativeSpectrum spectrum(buffer, variant);
        spectrum.Open(path, TextExtent::CompleteLines);
        QByteArray header;
        ASSERT_TRUE(spectrum.TakeHeaderLine(header));
        std::vector<double> values;
        std::vector<double> chunk(block);
        SampleResult stop;
        for (;;) {
          const std::size_t read =
              ReadValueBlock(spectrum, static_cast<std::int64_t>(values.size()) + 1, std::span<double>(chunk), stop);
          values.insert(values.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(read));
          if (read < block) break;
        }
        EXPECT_TRUE(SameBits(values, expected.values));
        EXPECT_EQ(stop.kind, expected.stop.kind);
        EXPECT_EQ(stop.ordinal, expected.stop.ordinal);
      }
    }
  }
}

// The keys' conversion to doubles, four at once or one by one, is
// CountOfKey's on every variant: signs, every digit count up to 7, the ends of
// the range and keys of 8 digits or more (which the wide conversion leaves to
// the narrow one) in every place of a group of four, and any tail.
TEST(DerivedInputReading, KeysConvertAsCountOfKey) {
  std::vector<std::int32_t> counts = {0,
                                      1,
                                      -1,
                                      9,
                                      -9,
                                      10,
                                      99,
                                      100,
                                      -100,
                                      1234567,
                                      -1234567,
                                      9999999,
                                      -9999999,
                                      10000000,
                                      -10000000,
                                      2147483647,
                                      -2147483647 - 1,
                                      5000000,
                                      7,
                                      42};
  std::mt19937 random(3);
  std::uniform_int_distribution<std::int32_t> any(-9999999, 9999999);
  for (int i = 0; i < 1000; ++i) counts.push_back(any(random));
  for (const count_scanning::Variant variant : count_scanning::kVariants) {
    if (!count_scanning::Runnable(variant)) continue;
    SCOPED_TRACE(count_scanning::NameOf(variant));
    for (std::size_t shift = 0; shift < 5; ++shift) {  // each count in each place of a group of four
      std::vector<CountKey> keys;
      for (std::size_t i = shift; i < counts.size(); ++i) keys.push_back(KeyOfCount(counts[i]));
      std::vector<double> values(keys.size());
      count_scanning::ValuesOfKeys(variant, keys.data(), keys.size(), values.data());
      for (std::size_t i = 0; i < keys.size(); ++i) {
        ASSERT_EQ(std::bit_cast<std::uint64_t>(values[i]),
                  std::bit_cast<std::uint64_t>(static_cast<double>(CountOfKey(keys[i]))))
            << "count " << counts[i + shift];
      }
    }
  }
}

}  // namespace
}  // namespace qkt
