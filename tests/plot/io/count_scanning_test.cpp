// The reader's bulk taking of counts in each variant this processor runs
// (eight at once with AVX-512, four at once with AVX2, sixteen bytes at a
// time with SSE2, none in the plain one), held to reading byte by byte,
// wherever the counts fall against the 64-byte blocks.
#include "plot/io/count_scanning.h"

#include "plot/io/count_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace qkt::count_scanning {
namespace {

// What one call took, and where the next begins.
struct Taking {
  std::size_t taken = 0;
  std::vector<std::int64_t> keys;
  std::int64_t smallest = 0;
  std::int64_t largest = 0;
  std::ptrdiff_t resume = 0;
};

Taking TakeOnce(Variant variant, const std::string& padded, std::size_t length, std::ptrdiff_t from,
                std::size_t capacity) {
  Taking result;
  result.keys.assign(capacity, -77);
  result.smallest = 3;  // stands for what earlier batches gave
  result.largest = 3;
  const char* const text = padded.data();
  const char* resume = nullptr;
  result.taken = TakePlainCountKeys(variant, text + from, text + length, result.keys.data(), capacity, result.smallest,
                                    result.largest, resume);
  result.keys.resize(std::min(result.taken, capacity));
  result.resume = resume - text;
  return result;
}

// The plainly valid counts from `from`, at most `limit`, read a byte at a
// time as the reader reads them: each count's key, its beginning (its sign,
// if any) and the end of its digits.
// Stops at anything else: a byte that is no digit, sign or whitespace, a
// sign with no digit after it, or 8 digits or more (left to the reader's
// range check).
struct ReferenceCount {
  std::int64_t key;
  std::ptrdiff_t begin;
  std::ptrdiff_t end;
};
std::vector<ReferenceCount> ReferenceCounts(const std::string& text, std::ptrdiff_t from, std::size_t limit) {
  std::vector<ReferenceCount> counts;
  auto at = static_cast<std::size_t>(from);
  const auto digit = [&text](std::size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
  while (counts.size() < limit) {
    while (at < text.size() && IsSpace(static_cast<unsigned char>(text[at]))) ++at;
    const auto begin = static_cast<std::ptrdiff_t>(at);
    const bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
    std::size_t length = 0;
    std::int32_t value = 0;
    for (; digit(at + length) && length < 8; ++length) value = value * 10 + (text[at + length] - '0');
    if (length == 0 || length == 8) break;
    counts.push_back({KeyOfCount(negative ? -value : value), begin, static_cast<std::ptrdiff_t>(at + length)});
    at += length;
  }
  return counts;
}

// A call's result is right if it took the first counts from `from`, no more than it had room for.
std::string Wrongness(const Taking& t, const std::string& text, std::ptrdiff_t from, std::size_t capacity) {
  const std::vector<ReferenceCount> counts = ReferenceCounts(text, from, capacity + 1);
  if (t.taken > capacity) return "took more than it had room for";
  if (t.taken > counts.size()) return "took " + std::to_string(t.taken) + " counts of " + std::to_string(counts.size());
  std::int64_t smallest = 3;
  std::int64_t largest = 3;
  for (std::size_t i = 0; i < t.taken; ++i) {
    if (t.keys[i] != counts[i].key) {
      return "count " + std::to_string(i) + ": key " + std::to_string(t.keys[i]) + " for " +
             std::to_string(CountOfKey(counts[i].key));
    }
    smallest = std::min(smallest, counts[i].key);
    largest = std::max(largest, counts[i].key);
  }
  if (t.smallest != smallest || t.largest != largest) return "wrong least or greatest key";
  const std::ptrdiff_t resume = t.taken == 0 ? from : counts[t.taken - 1].end;
  if (t.resume != resume) return "resumes at " + std::to_string(t.resume) + ", not " + std::to_string(resume);
  return {};
}

// Counts of 1 to 9 digits, mostly short, some signed, some with leading
// zeros; separators of every kind, now and then a byte that is an error, a
// sign with no digit after it, or a sign right after the digits.
std::string RandomText(std::mt19937& random) {
  const auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const char* const separators[] = {"\r\n", "\n", " ", "\t", "   ", "\r", "\f\v", "\r\n\r\n"};
  const char* const oddities[] = {"x", "\xB2", "- ", "+-", "\0", "."};
  std::string text(static_cast<std::size_t>(pick(64)), ' ');  // every alignment against the blocks
  const int counts = 1 + pick(600);
  const int style = pick(3);  // four digits after line ends, anything, or very short counts
  for (int i = 0; i < counts; ++i) {
    if (pick(400) == 0) text += oddities[pick(std::size(oddities))];
    if (style != 0 && pick(6) == 0) text += pick(2) == 0 ? '-' : '+';
    const int digits = style == 0 ? 4 : style == 2 ? 1 + pick(2) : pick(12) == 0 ? 8 + pick(2) : 1 + pick(7);
    for (int d = 0; d < digits; ++d) text += static_cast<char>('0' + pick(10));
    text += style == 0 ? "\r\n" : separators[pick(std::size(separators))];
  }
  return text;
}

// From random points, each variant must take the first counts there. The
// wide ones are held to the SSE2 one beside them: they may stop at other
// block boundaries, but must take some wherever that one does.
class EachVariant : public testing::TestWithParam<Variant> {};

TEST_P(EachVariant, TakesTheCountsThatReadingByteByByteFinds) {
  const Variant variant = GetParam();
  if (!Runnable(variant)) GTEST_SKIP() << "this build or processor cannot run it";
  std::mt19937 random(2026);
  std::size_t total = 0;
  // The plain variant takes nothing, so each of its calls steps past one count only: fewer rounds.
  const int rounds = variant == Variant::Plain ? 100 : 2000;
  for (int round = 0; round < rounds; ++round) {
    const std::string text = RandomText(random);
    const std::string padded = text + std::string(128, '\0');
    SCOPED_TRACE(testing::Message() << "round " << round << ", " << text.size() << " bytes");
    std::ptrdiff_t from = 0;
    for (int call = 0; call < 1000; ++call) {
      // Mostly room for many counts; at times just enough, or too little, for a block's worth.
      const auto capacity = static_cast<std::size_t>(random() % 4 == 0 ? 1 + random() % 64 : 1 + random() % 1100);
      const Taking taking = TakeOnce(variant, padded, text.size(), from, capacity);
      ASSERT_EQ(Wrongness(taking, text, from, capacity), "") << "from " << from << ", room for " << capacity;
      total += taking.taken;
      Taking next = taking;
      if (variant == Variant::Avx2 || variant == Variant::Avx512) {
        const Taking narrow = TakeOnce(Variant::Sse2, padded, text.size(), from, capacity);
        ASSERT_TRUE(taking.taken > 0 || narrow.taken == 0) << "from " << from;
        if (random() % 2 == 0) next = narrow;  // go on from where either stopped, so that the blocks fall differently
      }
      if (next.taken > 0) {
        from = next.resume;
      } else {  // stopped at once: go on after the next whitespace
        from = static_cast<std::ptrdiff_t>(text.find_first_of(" \t\n\v\f\r", static_cast<std::size_t>(from) + 1));
        if (from < 0) break;
      }
    }
  }
  if (variant == Variant::Plain) {
    EXPECT_EQ(total, 0u);  // it leaves every count to the reader's count-by-count path
  } else {
    EXPECT_GT(total, 100000u);  // the texts gave the taking plenty to do
  }
}

// From random points, each variant counts the first counts there and
// leaves the next one, the last it found, to the reader: its beginning, and a
// count that the reader's ScanBufferedCount reads, since the reader takes
// the last value of a stretch from it.
TEST_P(EachVariant, CountsTheCountsThatReadingByteByByteFinds) {
  const Variant variant = GetParam();
  if (!Runnable(variant)) GTEST_SKIP() << "this build or processor cannot run it";
  std::mt19937 random(2027);
  std::int64_t total = 0;
  for (int round = 0; round < (variant == Variant::Plain ? 100 : 2000); ++round) {
    const std::string text = RandomText(random);
    const std::string padded = text + std::string(128, '\0');
    SCOPED_TRACE(testing::Message() << "round " << round << ", " << text.size() << " bytes");
    const char* const end = padded.data() + text.size();
    for (std::ptrdiff_t from = 0; from >= 0;) {
      const char* resume = nullptr;
      const std::int64_t counted = CountPlainCounts(variant, padded.data() + from, end, resume);
      const std::vector<ReferenceCount> counts = ReferenceCounts(text, from, static_cast<std::size_t>(counted) + 1);
      const std::ptrdiff_t at = resume - padded.data();
      BufferedCount left{};
      if (counted > 0 || at != from) {
        ASSERT_GT(counts.size(), static_cast<std::size_t>(counted)) << "from " << from << ": counted " << counted;
        const ReferenceCount& next = counts[static_cast<std::size_t>(counted)];
        ASSERT_EQ(at, next.begin) << "from " << from;
        ASSERT_TRUE(ScanBufferedCount(resume, end, left)) << "from " << from << ": the count left is not read so";
        ASSERT_EQ(KeyOfCount(ValueOf(left)), next.key) << "from " << from;
        total += counted;
        from = next.end;
      } else {  // counted none: go on after the next whitespace
        from = static_cast<std::ptrdiff_t>(text.find_first_of(" \t\n\v\f\r", static_cast<std::size_t>(from) + 1));
      }
    }
  }
  if (variant == Variant::Plain) {
    EXPECT_EQ(total, 0);
  } else {
    EXPECT_GT(total, 100000);
  }
}

INSTANTIATE_TEST_SUITE_P(CountScanning, EachVariant, testing::ValuesIn(kVariants),
                         [](const testing::TestParamInfo<Variant>& param_info) {
                           return std::string(NameOf(param_info.param));
                         });

// The default is the best variant this processor runs.
TEST(CountScanning, BestVariantIsTheMostCapableRunnable) {
  EXPECT_TRUE(Runnable(Variant::Plain));
  const Variant best = BestVariant();
  EXPECT_TRUE(Runnable(best));
  for (const Variant variant : kVariants) {
    if (Runnable(variant)) {
      EXPECT_GE(static_cast<int>(best), static_cast<int>(variant)) << NameOf(variant);
    }
  }
}

}  // namespace
}  // namespace qkt::count_scanning
