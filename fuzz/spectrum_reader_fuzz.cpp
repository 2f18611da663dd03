// Fuzzes the spectrum reader: header line, counts and header numbers, checked
// against a plain reading of the same bytes held in memory.
//
// Input: one byte that picks the reader's buffer size (small ones make every
// position a refill boundary) and how the counts are read (one by one and in
// bulk by turns, or one by one with SkipSamples after a few), then the file's
// bytes.
//
// Each refill is a read from the file, a system call that costs more than
// the reading itself. So a text of more than 64 bytes gets a buffer of at
// least a quarter of its length, or of a sixty-fourth on a drawn share of the
// inputs: every buffer size meets short texts always and long ones now and then.
#include <sys/mman.h>
#include <unistd.h>

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz/input_draws.h"
#include "plot/plot_state.h"
#include "plot/spectrum_reader.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "reader disagrees with the reference: %s\n", what);
  std::abort();
}

void Check(bool condition, const char* what) {
  if (!condition) Fail(what);
}

bool IsSpace(unsigned char c) { return c == ' ' || (c >= 9 && c <= 13); }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// The file's text: its bytes up to the first Ctrl-Z.
struct Text {
  std::string_view bytes;
  std::size_t pos = 0;
  bool AtEnd() const { return pos >= bytes.size(); }
  unsigned char Here() const { return static_cast<unsigned char>(bytes[pos]); }
};

// The count rules, one count: as the reader reports it.
qkt::SampleResult ReferenceCount(Text& text, bool& failed, bool& at_end, std::int64_t ordinal) {
  using Kind = qkt::SampleResult::Kind;
  if (at_end) return {};
  if (failed) return {Kind::FormatError, 0, ordinal};
  while (!text.AtEnd() && IsSpace(text.Here())) ++text.pos;
  const auto finish = [&] {
    failed = at_end = true;
    return qkt::SampleResult{};
  };
  const auto error = [&] {
    failed = true;
    return qkt::SampleResult{Kind::FormatError, 0, ordinal};
  };
  if (text.AtEnd()) return finish();
  bool negative = false;
  if (text.Here() == '+' || text.Here() == '-') {
    negative = text.Here() == '-';
    ++text.pos;
    if (text.AtEnd()) return finish();
  }
  if (!IsDigit(text.Here())) return error();
  std::uint64_t magnitude = 0;
  for (; !text.AtEnd() && IsDigit(text.Here()); ++text.pos) {
    magnitude = std::min<std::uint64_t>(magnitude * 10 + (text.Here() - '0'), std::uint64_t{1} << 40);
  }
  const bool ran_to_end = text.AtEnd();
  if (magnitude > (negative ? 2147483648u : 2147483647u)) return ran_to_end ? finish() : error();
  at_end = ran_to_end;
  const std::int64_t value = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
  return {Kind::Sample, static_cast<std::int32_t>(value), 0};
}

// A real by the reader's grammar, converted by the C library; false when the
// text is no real or lies beyond the single-precision range.
bool ReferenceReal(Text& text, float& value) {
  while (!text.AtEnd() && IsSpace(text.Here())) ++text.pos;
  std::string token;
  const auto take = [&] { token += static_cast<char>(text.bytes[text.pos++]); };
  const auto take_digits = [&] {
    std::size_t n = 0;
    for (; !text.AtEnd() && IsDigit(text.Here()); ++n) take();
    return n;
  };
  if (!text.AtEnd() && (text.Here() == '+' || text.Here() == '-')) take();
  std::size_t digits = take_digits();
  if (!text.AtEnd() && text.Here() == '.') {
    take();
    digits += take_digits();
  }
  if (digits == 0) return false;
  if (!text.AtEnd() && (text.Here() == 'e' || text.Here() == 'E')) {
    take();
    if (!text.AtEnd() && (text.Here() == '+' || text.Here() == '-')) take();
    if (take_digits() == 0) return false;
  }
  errno = 0;
  const float converted = std::strtof(token.c_str(), nullptr);
  if (errno == ERANGE && std::isinf(converted)) return false;
  value = converted;
  return true;
}

// A regular file in memory, reopened by path for each input. Its bytes are
// written over the last input's, and cut only when the new one is shorter.
class MemoryFile {
 public:
  MemoryFile() : descriptor_(::memfd_create("spectrum", 0)) {
    if (descriptor_ < 0) Fail("memfd_create");
    path_ = QStringLiteral("/proc/self/fd/%1").arg(descriptor_);
  }
  const QString& Hold(const std::uint8_t* data, std::size_t size) {
    std::size_t written = 0;
    while (written < size) {
      const ssize_t n = ::pwrite(descriptor_, data + written, size - written, static_cast<off_t>(written));
      if (n <= 0) Fail("pwrite");
      written += static_cast<std::size_t>(n);
    }
    if (size < held_ && ::ftruncate(descriptor_, static_cast<off_t>(size)) != 0) Fail("ftruncate");
    held_ = size;
    return path_;
  }

 private:
  int descriptor_;
  QString path_;
  std::size_t held_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static MemoryFile file;
  qkt::fuzz::InputDraws draws(data, size);
  const std::size_t length = size - 1;
  const unsigned size_choice = data[0] & 0x3Fu;
  std::size_t buffer_size = size_choice == 0x3F ? qkt::kReadBufferSize : 2 + size_choice;
  const std::size_t refills = draws.OneIn(32) ? 64 : 4;
  if (length > 64) buffer_size = std::max(buffer_size, (length + refills - 1) / refills);
  constexpr std::int64_t kOneByOne[] = {-1, 0, 1, 5};  // -1: never skip, and read in bulk by turns
  const std::int64_t one_by_one = kOneByOne[data[0] >> 6];
  const QString& path = file.Hold(data + 1, length);
  const char* const bytes = reinterpret_cast<const char*>(data + 1);
  Text text{std::string_view(bytes, static_cast<std::size_t>(std::find(bytes, bytes + length, '\x1A') - bytes))};

  // The header line.
  std::size_t header_length = 0;
  bool line_end = false;
  while (!text.AtEnd()) {
    if (text.Here() == '\n') {
      line_end = true;
      ++text.pos;
      break;
    }
    if (text.Here() == '\r' && text.pos + 1 < text.bytes.size() && text.bytes[text.pos + 1] == '\n') {
      line_end = true;
      text.pos += 2;
      break;
    }
    if (header_length == qkt::kHeaderLineCapacity) break;  // too long: the reader fails
    ++header_length;
    ++text.pos;
  }
  bool at_end = !line_end && text.AtEnd();
  bool failed = (at_end && header_length == 0) || (!line_end && !text.AtEnd());
  std::string_view header = text.bytes.substr(0, header_length);
  header = header.substr(0, header.find('\0'));

  qkt::SharedState().HeaderLine = "unchanged";
  // One reader per buffer size, reopened for each input: the full-size
  // buffer is a large allocation, costly to make and to free every time.
  static std::map<std::size_t, std::unique_ptr<qkt::SpectrumReader>> readers;
  std::unique_ptr<qkt::SpectrumReader>& kept = readers[buffer_size];
  if (!kept) kept = std::make_unique<qkt::SpectrumReader>(buffer_size);
  qkt::SpectrumReader& reader = *kept;
  reader.Open(path);
  Check(!reader.Failed(), "open");
  reader.ReadHeaderLine();
  const QByteArray& read = qkt::SharedState().HeaderLine;
  Check(std::string_view(read.constData(), static_cast<std::size_t>(read.size())) == header, "header line");

  // The counts, up to the first End or FormatError and one call beyond.
  for (std::int64_t ordinal = 1;; ++ordinal) {
    if (ordinal - 1 == one_by_one) {
      // The rest in one call: the same stop, as many counts, the same last one.
      std::int64_t skipped = -1;
      std::int32_t last = -77;
      const qkt::SampleResult got = reader.SkipSamples(ordinal, skipped, last);
      std::int64_t expected_skipped = 0;
      std::int32_t expected_last = -77;
      qkt::SampleResult expected;
      while ((expected = ReferenceCount(text, failed, at_end, ordinal + expected_skipped)).kind ==
             qkt::SampleResult::Kind::Sample) {
        expected_last = expected.value;
        ++expected_skipped;
      }
      Check(got.kind == expected.kind && got.ordinal == expected.ordinal, "where skipping stops");
      Check(skipped == expected_skipped, "how many counts were skipped");
      Check(last == expected_last, "the last count skipped");
      Check(reader.NextSample(ordinal + skipped + 1).kind == got.kind, "a finished reader changed its answer");
      break;
    }
    if (one_by_one < 0 && ordinal % 2 == 0) {
      // A batch of up to a few dozen counts in bulk, where the reader can.
      qkt::CountKey keys[40];
      qkt::CountKey smallest = 0;
      qkt::CountKey largest = 0;
      const std::size_t capacity = 1 + static_cast<std::size_t>(ordinal % 40);
      const std::size_t taken = reader.TakeCountKeys(keys, capacity, smallest, largest);
      Check(taken <= capacity, "more counts in bulk than room for them");
      qkt::CountKey low = 0;
      qkt::CountKey high = 0;
      for (std::size_t i = 0; i < taken; ++i) {
        const qkt::SampleResult expected = ReferenceCount(text, failed, at_end, ordinal);
        Check(expected.kind == qkt::SampleResult::Kind::Sample, "a count in bulk where there is none");
        Check(qkt::CountOfKey(keys[i]) == expected.value, "a count in bulk");
        Check(qkt::KeyOfCount(expected.value) == keys[i], "the key of a count in bulk");
        low = std::min(low, keys[i]);
        high = std::max(high, keys[i]);
        ++ordinal;
      }
      Check(smallest == low && largest == high, "least or greatest key in bulk");
    }
    const qkt::SampleResult got = reader.NextSample(ordinal);
    const qkt::SampleResult expected = ReferenceCount(text, failed, at_end, ordinal);
    Check(got.kind == expected.kind, "kind of a count");
    Check(got.value == expected.value && got.ordinal == expected.ordinal, "count or ordinal");
    Check(ordinal <= static_cast<std::int64_t>(size) + 1, "more counts than bytes");
    if (got.kind != qkt::SampleResult::Kind::Sample) {
      Check(reader.NextSample(ordinal + 1).kind == got.kind, "a finished reader changed its answer");
      break;
    }
  }

  // The header numbers, from the start of the text.
  const qkt::HeaderNumbers numbers = reader.ReadHeaderNumbers();
  Text start{text.bytes};
  bool numbers_failed = false;
  bool numbers_at_end = false;
  int expected_read = 0;
  float expected_values[3] = {};
  const qkt::SampleResult f = ReferenceCount(start, numbers_failed, numbers_at_end, 1);
  if (f.kind == qkt::SampleResult::Kind::Sample) {
    expected_read = 1;
    for (float& value : expected_values) {
      if (!ReferenceReal(start, value)) break;
      ++expected_read;
    }
  }
  Check(numbers.numbers_read == expected_read, "how many header numbers");
  Check(expected_read < 1 || numbers.f == f.value, "F");
  const float got_values[3] = {numbers.x, numbers.z, numbers.r};
  for (int i = 0; i < 3; ++i) {
    const float want = i + 1 < expected_read ? expected_values[i] : 0.0F;
    Check(got_values[i] == want && std::signbit(got_values[i]) == std::signbit(want), "X, Z or R");
  }
  return 0;
}
