#include "spectrum_reader.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace qkt {

QByteArray HeaderLine;

namespace {

constexpr std::size_t kBufferSize = std::size_t{1} << 20;
constexpr char kEndOfText = 26;  // Ctrl-Z
constexpr std::uint64_t kSaturated = std::uint64_t{1} << 33;

inline bool IsSpace(unsigned char c) { return c == ' ' || static_cast<unsigned>(c - 9) < 5u; }
inline bool IsDigit(unsigned char c) { return static_cast<unsigned>(c - '0') < 10u; }

}  // namespace

// The buffer holds one extra byte: a NUL after the valid bytes stops every
// scanning loop without a bounds check; a loop that stops there refills.
SpectrumReader::SpectrumReader() : buffer_(new char[kBufferSize + 1]) { buffer_[0] = '\0'; }

SpectrumReader::~SpectrumReader() = default;

void SpectrumReader::Open(const QString& path) {
  Close();
  failed_ = !file_.Open(path);
}

void SpectrumReader::Close() {
  file_.Close();
  pos_ = len_ = 0;
  buffer_[0] = '\0';
  eof_ = false;
  failed_ = false;
  at_end_ = false;
}

// Keeps the unread bytes, appends what the file gives and cuts the text at a
// Ctrl-Z. Returns the byte at the read position, or -1 at the end of the text.
int SpectrumReader::Refill() {
  if (pos_ > 0) {
    std::memmove(buffer_.get(), buffer_.get() + pos_, len_ - pos_);
    len_ -= pos_;
    pos_ = 0;
  }
  if (!eof_ && len_ < kBufferSize) {
    const std::size_t got = file_.Read(buffer_.get() + len_, kBufferSize - len_);
    if (got == 0) {
      eof_ = true;
    } else {
      char* fresh = buffer_.get() + len_;
      if (void* stop = std::memchr(fresh, kEndOfText, got)) {
        len_ += static_cast<std::size_t>(static_cast<char*>(stop) - fresh);
        eof_ = true;
      } else {
        len_ += got;
      }
    }
  }
  buffer_[len_] = '\0';
  return pos_ < len_ ? static_cast<unsigned char>(buffer_[pos_]) : -1;
}

void SpectrumReader::ReadHeaderLine() {
  if (failed_) return;
  QByteArray line;
  line.reserve(kHeaderLineCapacity);
  // The next character of the text: a CR LF pair reads as one line feed.
  bool pair = false;
  auto peek = [this, &pair]() -> int {
    pair = false;
    int c = Peek();
    if (c == '\r') {
      if (len_ - pos_ < 2) Refill();
      if (len_ - pos_ >= 2 && buffer_[pos_ + 1] == '\n') {
        pair = true;
        c = '\n';
      }
    }
    return c;
  };
  int c = peek();
  while (line.size() < kHeaderLineCapacity && c != -1 && c != '\n') {
    line.append(static_cast<char>(c));
    ++pos_;
    c = peek();
  }
  HeaderLine = line;
  if (c == -1) {
    at_end_ = true;
    if (line.isEmpty()) failed_ = true;
  } else if (c == '\n') {
    pos_ += pair ? 2 : 1;
  } else {
    failed_ = true;  // longer than the capacity: the rest stays unread
  }
}

void SpectrumReader::SkipWhitespace() {
  for (;;) {
    const char* p = buffer_.get() + pos_;
    while (IsSpace(static_cast<unsigned char>(*p))) ++p;
    pos_ = static_cast<std::size_t>(p - buffer_.get());
    if (pos_ < len_ || Refill() < 0) return;
  }
}

SampleResult SpectrumReader::NextSample(std::int64_t ordinal) {
  if (at_end_) return {};
  if (failed_) return Fail(ordinal);
  std::int32_t value = 0;
  if (ReadInteger(value)) return {SampleResult::Kind::Sample, value, 0};
  return at_end_ ? SampleResult{} : Fail(ordinal);
}

// An optional sign and decimal digits after whitespace. On failure the reader
// is failed, and also at the end when the failure came from the end of the text.
bool SpectrumReader::ReadInteger(std::int32_t& value) {
  SkipWhitespace();
  if (pos_ >= len_) {
    Finish();
    return false;
  }
  bool negative = false;
  if (buffer_[pos_] == '+' || buffer_[pos_] == '-') {
    negative = buffer_[pos_] == '-';
    ++pos_;
    if (Peek() < 0) {
      Finish();
      return false;
    }
  }
  if (!IsDigit(static_cast<unsigned char>(buffer_[pos_]))) {
    failed_ = true;
    return false;
  }
  std::uint64_t magnitude = 0;
  bool ran_to_end = false;
  for (;;) {
    const char* p = buffer_.get() + pos_;
    for (unsigned char c = static_cast<unsigned char>(*p); IsDigit(c); c = static_cast<unsigned char>(*++p)) {
      magnitude = magnitude * 10 + (c - '0');
      if (magnitude > kSaturated) magnitude = kSaturated;
    }
    pos_ = static_cast<std::size_t>(p - buffer_.get());
    if (pos_ < len_) break;
    if (Refill() < 0) {
      ran_to_end = true;
      break;
    }
  }
  const std::uint64_t limit = negative ? std::uint64_t{2147483648u} : std::uint64_t{2147483647u};
  if (magnitude > limit) {
    failed_ = true;
    at_end_ = ran_to_end;
    return false;
  }
  value = negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude))
                   : static_cast<std::int32_t>(magnitude);
  at_end_ = ran_to_end;
  return true;
}

// A real: sign, digits, point, digits, exponent, taken as long as they can
// continue the number; the text taken must form a whole number.
bool SpectrumReader::ReadSingle(float& value) {
  SkipWhitespace();
  std::string text;
  auto take_digits = [this, &text]() {
    int digits = 0;
    for (int c = Peek(); c >= 0 && IsDigit(static_cast<unsigned char>(c)); c = Peek()) {
      if (text.size() < 4096) text.push_back(static_cast<char>(c));  // more digits add nothing
      ++digits;
      ++pos_;
    }
    return digits;
  };
  int c = Peek();
  if (c == '+' || c == '-') {
    if (c == '-') text.push_back('-');
    ++pos_;
  }
  int mantissa = take_digits();
  if (Peek() == '.') {
    text.push_back('.');
    ++pos_;
    mantissa += take_digits();
  }
  bool complete = mantissa > 0;
  c = Peek();
  if (mantissa > 0 && (c == 'e' || c == 'E')) {
    text.push_back('e');
    ++pos_;
    c = Peek();
    if (c == '+' || c == '-') {
      text.push_back(static_cast<char>(c));
      ++pos_;
    }
    complete = take_digits() > 0;
  }
  if (Peek() < 0) at_end_ = true;
  if (!complete) {
    failed_ = true;
    return false;
  }
  const char* first = text.data();
  const char* last = text.data() + text.size();
  auto result = std::from_chars(first, last, value);
  if (result.ec == std::errc::result_out_of_range) {
    double wide = 0.0;
    result = std::from_chars(first, last, wide);
    if (result.ec == std::errc() && std::fabs(wide) < 1.0) {
      value = static_cast<float>(wide);  // below the smallest single: as near zero as it gets
      return true;
    }
    failed_ = true;
    return false;
  }
  if (result.ec != std::errc()) {
    failed_ = true;
    return false;
  }
  return true;
}

HeaderNumbers SpectrumReader::ReadHeaderNumbers() {
  HeaderNumbers numbers;
  pos_ = len_ = 0;
  buffer_[0] = '\0';
  eof_ = false;
  at_end_ = false;
  failed_ = !file_.Rewind();
  if (failed_) return numbers;
  if (!ReadInteger(numbers.f)) return numbers;
  numbers.numbers_read = 1;
  for (float* target : {&numbers.x, &numbers.z, &numbers.r}) {
    if (failed_ || !ReadSingle(*target)) return numbers;
    ++numbers.numbers_read;
  }
  return numbers;
}

}  // namespace qkt
