#pragma once
// Reading of spectrum data files: the header line, the header numbers and the
// run of channel counts, in text mode (CR LF reads as one line feed, a lone CR
// stays a character, Ctrl-Z ends the text). Counts are streamed through a
// fixed buffer, so memory does not grow with the file.

#include <QString>
#include <cstdint>
#include <limits>
#include <memory>

#include "platform/file_system.h"
#include "plot/io/count_scanning.h"

namespace qkt {

inline constexpr int kHeaderLineCapacity = 99;

// The reader's buffer: large enough that refills are rare, fixed whatever the file's size.
inline constexpr std::size_t kReadBufferSize = std::size_t{1} << 20;

struct SampleResult {
  enum class Kind { Sample, End, FormatError };
  Kind kind = Kind::End;
  std::int32_t value = 0;    // with Sample
  std::int64_t ordinal = 0;  // with FormatError: the 1-based count asked for
};

// A count as bulk reading gives it, without converting it: its encoding and
// conversions are the reader's own (plot/count_keys.h). Keys compare as their
// counts do.
using CountKey = std::int64_t;

// The four numbers of a header line. `numbers_read` tells how many were read
// (in the order F, X, Z, R); those not read are 0.
struct HeaderNumbers {
  std::int32_t f = 0;
  float x = 0.0F;
  float z = 0.0F;
  float r = 0.0F;
  int numbers_read = 0;
};

// How much of a file a reader takes as its text.
enum class TextExtent {
  // Every byte, up to a Ctrl-Z: the plot commands' reading.
  Whole,
  // Up to the file's last line feed (or a Ctrl-Z, which ends the text
  // anyway): a last line without its line end is still being written, so it
  // is not read yet. The reading of redraws and live view.
  CompleteLines,
};

// One reading of one file. Open, then TakeHeaderLine and NextSample until it
// answers End or FormatError, or ReadHeaderNumbers; a reader that cannot open
// its file, or meets a first line longer than 99 characters, is failed: its
// header read does nothing and its first count read is a FormatError.
class SpectrumReader {
 public:
  // `buffer_size` (at least 2) is for tests that want refills within small
  // files; `variant` for the tests and benchmarks of each way of scanning
  // (one that cannot run here gives way to the best that can).
  explicit SpectrumReader(std::size_t buffer_size = kReadBufferSize,
                          count_scanning::Variant variant = count_scanning::BestVariant());
  ~SpectrumReader();
  SpectrumReader(const SpectrumReader&) = delete;
  SpectrumReader& operator=(const SpectrumReader&) = delete;

  // Opens an existing file for reading; on failure the reader is in the failed state.
  void Open(const QString& path, TextExtent extent = TextExtent::Whole);
  // Opens the file for reading counts from byte `offset` on, where an earlier
  // reading of its complete lines ended (just after a line end); the header
  // is not read again.
  void OpenAt(const QString& path, std::int64_t offset, TextExtent extent);
  // Reads the first line into `line`: up to 99 characters, ending before its
  // first NUL, the line end consumed; a longer line gives its first 99
  // characters and fails the reader. False, and `line` untouched, when the
  // reader is failed already (a file that cannot be opened).
  bool TakeHeaderLine(QByteArray& line);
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
  // Takes up to `capacity` counts in bulk, as keys, where the buffer holds
  // them as plain text (digits, whitespace, a sign right before digits, at
  // most 7 digits a count) with more text after them, and returns how many;
  // widens [smallest, largest] to take in their keys. Answers 0 where the next
  // count needs NextSample: near the buffer's end, at anything that is not
  // plain, after the end or an error.
  std::size_t TakeCountKeys(CountKey* keys, std::size_t capacity, CountKey& smallest, CountKey& largest);
  // Takes up to `capacity` counts in bulk as TakeCountKeys does, as doubles
  // (exactly the counts NextSample would give), and returns how many;
  // answers 0 where TakeCountKeys would.
  std::size_t TakeCountValues(double* values, std::size_t capacity);
  // Reads F, X, Z and R from the beginning of the file.
  HeaderNumbers ReadHeaderNumbers();
  void Close();

  bool Failed() const { return failed_; }
  bool AtEnd() const { return at_end_; }
  // With TextExtent::CompleteLines, the byte offset where the text is cut
  // (just after the last line end, 0 when the file has no line end); -1 otherwise.
  std::int64_t TextEnd() const { return text_end_; }
  // True once the reading met a Ctrl-Z: nothing written after it is ever read.
  bool MetEndOfText() const { return met_end_of_text_; }
  // The open file, for checks of its identity and bytes.
  const InputFile& File() const { return file_; }

 private:
  bool TakeBufferedCount(std::int32_t& value) {
    count_scanning::BufferedCount count{};
    if (!count_scanning::ScanBufferedCount(buffer_ + pos_, buffer_ + len_, count)) return false;
    value = count_scanning::ValueOf(count);
    pos_ = static_cast<std::size_t>(count.digits + count.length - buffer_);
    return true;
  }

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

  static constexpr std::int64_t kUnlimited = std::numeric_limits<std::int64_t>::max();

  InputFile file_;
  count_scanning::Variant variant_;
  std::size_t capacity_;
  std::unique_ptr<char[]> storage_;
  // Where the valid bytes begin, within the storage's first 64 bytes: placed
  // for each read so that the kernel's copy into it runs at full speed.
  char* buffer_;
  std::int64_t file_position_ = 0;  // the file's read position: just after the last byte read
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
  bool eof_ = false;                     // no more bytes will come from the file
  std::int64_t remaining_ = kUnlimited;  // bytes the text may still take from the file
  std::int64_t text_end_ = -1;
  bool met_end_of_text_ = false;
  bool failed_ = false;
  bool at_end_ = false;
};

}  // namespace qkt
