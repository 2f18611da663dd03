#pragma once
// Reading of spectrum data files: the header line, the header numbers and the
// run of channel counts, in text mode (CR LF reads as one line feed, a lone CR
// stays a character, Ctrl-Z ends the text). Counts are streamed through a
// fixed buffer, so memory does not grow with the file.

#include <QByteArray>
#include <QString>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/file_system.h"

namespace qkt {

inline constexpr int kHeaderLineCapacity = 99;

// The reader's buffer: large enough that refills are rare, fixed whatever the file's size.
inline constexpr std::size_t kReadBufferSize = std::size_t{1} << 20;

struct SampleResult {
  enum class Kind { Sample, End, FormatError };
  Kind kind = Kind::End;
  std::int32_t value = 0;     // with Sample
  std::int64_t ordinal = 0;   // with FormatError: the 1-based count asked for
};

// The four numbers of a header line. `numbers_read` tells how many were read
// (in the order F, X, Z, R); those not read are 0.
struct HeaderNumbers {
  std::int32_t f = 0;
  float x = 0.0F;
  float z = 0.0F;
  float r = 0.0F;
  int numbers_read = 0;
};

// One reading of one file. Open, then ReadHeaderLine and NextSample until it
// answers End or FormatError, or ReadHeaderNumbers; a reader that cannot open
// its file, or meets a first line longer than 99 characters, is failed: its
// header read does nothing and its first count read is a FormatError.
class SpectrumReader {
 public:
  // `buffer_size` (at least 2) is for tests that want refills within small files.
  explicit SpectrumReader(std::size_t buffer_size = kReadBufferSize);
  ~SpectrumReader();
  SpectrumReader(const SpectrumReader&) = delete;
  SpectrumReader& operator=(const SpectrumReader&) = delete;

  // Opens an existing file for reading; on failure the reader is in the failed state.
  void Open(const QString& path);
  // Reads the first line into the shared HeaderLine: up to 99 characters, the line end
  // consumed; a longer line leaves its first 99 characters there and fails the reader.
  void ReadHeaderLine();
  // The next channel count; `ordinal` is the 1-based number of the count asked for.
  SampleResult NextSample(std::int64_t ordinal) {
    std::int32_t value = 0;
    if (!failed_ && !at_end_ && TakeBufferedCount(value)) return {SampleResult::Kind::Sample, value, 0};
    return NextSampleSlowly(ordinal);
  }
  // Reads counts as NextSample does, the first with `ordinal`, up to the first
  // result that is not a Sample, and returns that result. For callers that need
  // only the last count: `read` tells how many counts came before that result
  // and `last` holds the last of them (unchanged if none).
  SampleResult SkipSamples(std::int64_t ordinal, std::int64_t& read, std::int32_t& last);
  // Reads F, X, Z and R from the beginning of the file.
  HeaderNumbers ReadHeaderNumbers();
  void Close();

  bool Failed() const { return failed_; }
  bool AtEnd() const { return at_end_; }

 private:
  // A count found wholly inside the buffer: its digits (after the sign) and how many.
  struct BufferedCount {
    const char* digits;
    int length;
    bool negative;
  };
  // The count at `p` when it lies wholly before `end`: blanks, an optional
  // sign, 1 to 7 digits (always within range) and a character that ends them.
  // Anything else (the buffer's end, longer digit runs) is left to the slow path.
  static bool ScanBufferedCount(const char* p, const char* end, BufferedCount& count) {
    std::uint16_t pair = 0;
    std::memcpy(&pair, p, sizeof pair);
    if (pair == kCrLf) p += 2;  // the usual line end, taken in one step
    while (IsSpace(static_cast<unsigned char>(*p))) ++p;  // the NUL after the valid bytes stops this
    count.negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    // Eight bytes at once (the buffer is padded): digits become 0..9, and the
    // first byte that is not a digit marks the end of the run. A carry out of
    // a non-digit byte only disturbs the bytes after it.
    const std::uint64_t word = Load8(p) ^ 0x3030303030303030u;
    const std::uint64_t not_digit = (word | (word + 0x0606060606060606u)) & 0xF0F0F0F0F0F0F0F0u;
    count.digits = p;
    count.length = std::countr_zero(not_digit) / 8;
    return static_cast<unsigned>(count.length - 1) < 7u && p + count.length < end;
  }
  // The value of a scanned count: its digits moved to the high end of a word,
  // behind leading zeros, then combined pairwise.
  static std::int32_t ValueOf(const BufferedCount& count) {
    std::uint64_t word = (Load8(count.digits) ^ 0x3030303030303030u) << (8 * (8 - count.length));
    word = (word * 10 + (word >> 8)) & 0x00FF00FF00FF00FFu;
    word = (word * 100 + (word >> 16)) & 0x0000FFFF0000FFFFu;
    word = (word * 10000 + (word >> 32)) & 0xFFFFFFFFu;
    const auto magnitude = static_cast<std::int32_t>(word);
    return count.negative ? -magnitude : magnitude;
  }
  bool TakeBufferedCount(std::int32_t& value) {
    BufferedCount count{};
    if (!ScanBufferedCount(buffer_.get() + pos_, buffer_.get() + len_, count)) return false;
    value = ValueOf(count);
    pos_ = static_cast<std::size_t>(count.digits + count.length - buffer_.get());
    return true;
  }
  static std::uint64_t Load8(const char* p) {
    std::uint64_t word = 0;
    std::memcpy(&word, p, sizeof word);
    return word;
  }
  static_assert(std::endian::native == std::endian::little, "the eight-byte scan reads the first byte lowest");
  static constexpr std::uint16_t kCrLf = '\r' | ('\n' << 8);
  static bool IsSpace(unsigned char c) { return c == ' ' || static_cast<unsigned>(c - 9) < 5u; }

  SampleResult NextSampleSlowly(std::int64_t ordinal);
  // The byte at the read position, refilling the buffer as needed; -1 at the
  // end of the text.
  int Peek() {
    if (pos_ < len_) return static_cast<unsigned char>(buffer_[pos_]);
    return Refill();
  }
  int Refill();
  // Reads an integer by the count rules; false when it failed.
  bool ReadInteger(std::int32_t& value);
  // Reads a real; false when it failed.
  bool ReadSingle(float& value);
  void SkipWhitespace();

  InputFile file_;
  std::size_t capacity_;
  std::unique_ptr<char[]> buffer_;
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
  bool eof_ = false;      // no more bytes will come from the file
  bool failed_ = false;
  bool at_end_ = false;
};

}  // namespace qkt
