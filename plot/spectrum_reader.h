#pragma once
// Reading of spectrum data files: the header line, the header numbers and the
// run of channel counts, in text mode (CR LF reads as one line feed, a lone CR
// stays a character, Ctrl-Z ends the text). Counts are streamed through a
// fixed buffer, so memory does not grow with the file.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

#include "platform/file_system.h"

namespace qkt {

// The bytes of the last header line read, at most 99 of them; empty at start.
extern QByteArray HeaderLine;

inline constexpr int kHeaderLineCapacity = 99;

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

class SpectrumReader {
 public:
  SpectrumReader();
  ~SpectrumReader();
  SpectrumReader(const SpectrumReader&) = delete;
  SpectrumReader& operator=(const SpectrumReader&) = delete;

  // Opens an existing file for reading; on failure the reader is in the failed state.
  void Open(const QString& path);
  // Reads the first line into HeaderLine (see the class comment for the rules).
  void ReadHeaderLine();
  // The next channel count; `ordinal` is the 1-based number of the count asked for.
  SampleResult NextSample(std::int64_t ordinal);
  // Reads F, X, Z and R from the beginning of the file.
  HeaderNumbers ReadHeaderNumbers();
  void Close();

  bool Failed() const { return failed_; }
  bool AtEnd() const { return at_end_; }

 private:
  // The byte at the read position, refilling the buffer as needed; -1 at the
  // end of the text.
  int Peek() {
    if (pos_ < len_) return static_cast<unsigned char>(buffer_[pos_]);
    return Refill();
  }
  int Refill();
  SampleResult Fail(std::int64_t ordinal) {
    failed_ = true;
    return {SampleResult::Kind::FormatError, 0, ordinal};
  }
  SampleResult Finish() {
    failed_ = true;
    at_end_ = true;
    return {};
  }
  // Reads an integer by the count rules; false when it failed.
  bool ReadInteger(std::int32_t& value);
  bool ReadSingle(float& value);
  void SkipWhitespace();

  InputFile file_;
  std::unique_ptr<char[]> buffer_;
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
  bool eof_ = false;      // no more bytes will come from the file
  bool failed_ = false;
  bool at_end_ = false;
};

}  // namespace qkt
