// The reading of redraws: a file's text ends at its last line feed (or at a
// Ctrl-Z), whatever the buffer's size, and a later reading goes on from
// where an earlier one ended when the file has grown.
#include <QFile>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "plot/io/spectrum_reader.h"
#include "tests/support/test_files.h"

namespace qkt {
namespace {

using Kind = SampleResult::Kind;

struct Reading {
  std::vector<std::int32_t> counts;
  Kind last = Kind::End;
};

Reading ReadAll(SpectrumReader& reader) {
  Reading reading;
  for (;;) {
    const SampleResult sample = reader.NextSample(static_cast<std::int64_t>(reading.counts.size()) + 1);
    if (sample.kind != Kind::Sample) {
      reading.last = sample.kind;
      return reading;
    }
    reading.counts.push_back(sample.value);
  }
}

struct Case {
  const char* name;
  QByteArray text;
  QByteArray header;
  std::vector<std::int32_t> counts;
  Kind last;
  std::int64_t text_end;
  bool met_end_of_text;
};

TEST(CompleteLines, TheTextEndsAtTheLastLineFeed) {
  const Case cases[] = {
      {"last count without its line end", "h\n1\n2\n3", "h", {1, 2}, Kind::End, 6, false},
      {"every line ended", "h\n1\n2\n", "h", {1, 2}, Kind::End, 6, false},
      {"CR LF, the last LF still to come", "h\r\n1\r\n2\r", "h", {1}, Kind::End, 6, false},
      {"several counts on the last line", "h\n1\n2 3 4", "h", {1}, Kind::End, 4, false},
      {"a header still being written", "100 10 -5", "", {}, Kind::End, 0, false},
      {"an empty file", "", "", {}, Kind::End, 0, false},
      {"a Ctrl-Z ends the text, line end or not",
       "h\n1\n2\x1a"
       "3",
       "h",
       {1, 2},
       Kind::End,
       6,
       true},
      {"a Ctrl-Z before the last line feed",
       "h\n1\n2\x1a"
       "3\n",
       "h",
       {1, 2},
       Kind::End,
       8,
       true},
      {"a format error on a complete line", "h\n1\n2,5\n", "h", {1, 2}, Kind::FormatError, 8, false},
      {"a format error on the last line waits", "h\n1\n2,5", "h", {1}, Kind::End, 4, false},
  };
  const test::ScratchDir dir;
  for (const Case& c : cases) {
    for (const std::size_t buffer : {std::size_t{2}, std::size_t{3}, kReadBufferSize}) {
      SCOPED_TRACE(std::string(c.name) + ", buffer " + std::to_string(buffer));
      const QString path = dir.Write(QStringLiteral("c.dat"), c.text);
      QByteArray header = "before";
      SpectrumReader reader(buffer);
      reader.Open(path, TextExtent::CompleteLines);
      reader.TakeHeaderLine(header);
      EXPECT_EQ(header, c.header);
      const Reading reading = ReadAll(reader);
      EXPECT_EQ(reading.counts, c.counts);
      EXPECT_EQ(reading.last, c.last);
      EXPECT_EQ(reader.TextEnd(), c.text_end);
      EXPECT_EQ(reader.MetEndOfText(), c.met_end_of_text);
    }
  }
}

TEST(CompleteLines, TheWholeTextForThePlotCommandsAsAlways) {
  const test::ScratchDir dir;
  SpectrumReader reader;
  reader.Open(dir.Write(QStringLiteral("c.dat"), "h\n1\n2\n3"));
  QByteArray header;
  reader.TakeHeaderLine(header);
  EXPECT_EQ(ReadAll(reader).counts, (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(reader.TextEnd(), -1);
}

TEST(CompleteLines, AReadingGoesOnWhereTheLastOneEnded) {
  const test::ScratchDir dir;
  const QString path = dir.Write(QStringLiteral("c.dat"), "h\r\n1\r\n2\r\n3");
  std::int64_t end = 0;
  {
    SpectrumReader reader;
    reader.Open(path, TextExtent::CompleteLines);
    QByteArray header;
    reader.TakeHeaderLine(header);
    EXPECT_EQ(ReadAll(reader).counts, (std::vector<std::int32_t>{1, 2}));
    end = reader.TextEnd();
  }
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::Append));
  file.write("4\r\n5\r\n6");
  file.close();
  for (const std::size_t buffer : {std::size_t{2}, kReadBufferSize}) {
    SpectrumReader reader(buffer);
    reader.OpenAt(path, end, TextExtent::CompleteLines);
    EXPECT_EQ(ReadAll(reader).counts, (std::vector<std::int32_t>{34, 5}));
    EXPECT_EQ(reader.TextEnd(), 16);
  }
  // Nothing new: the reading ends at once.
  SpectrumReader reader;
  reader.OpenAt(path, 16, TextExtent::CompleteLines);
  const Reading reading = ReadAll(reader);
  EXPECT_TRUE(reading.counts.empty());
  EXPECT_EQ(reading.last, Kind::End);
}

}  // namespace
}  // namespace qkt
