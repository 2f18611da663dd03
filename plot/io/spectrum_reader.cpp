// Reading of spectrum data files: opening, refilling the buffer, the header
// line and numbers, and the slow path of the counts.
#include "plot/io/spectrum_reader.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>

#include "plot/io/count_keys.h"

namespace qkt {

namespace {

// Room behind the valid bytes for their closing NUL and for eight-byte loads.
constexpr std::size_t kPadding = 16;
// The valid bytes may begin anywhere within this many bytes of the storage's start.
constexpr std::size_t kPlacement = 64;
constexpr char kEndOfText = 26;  // Ctrl-Z
constexpr std::uint64_t kSaturated = std::uint64_t{1} << 33;

inline bool IsDigit(int c) { return static_cast<unsigned>(c - '0') < 10u; }

// The significant digits of a real and the power of ten that scales them:
// value = digits * 10^scale. Digits beyond the first 800 significant ones
// cannot change a single-precision result except through rounding, so they
// are dropped, and a final 1 stands for any non-zero digit among them.
class Significand {
 public:
  void Add(char digit, bool in_fraction) {
    if (digits_.empty() && digit == '0') {  // a leading zero
      if (in_fraction) --scale_;
      return;
    }
    if (digits_.size() < kMaxDigits) {
      digits_ += digit;
      if (in_fraction) --scale_;
    } else {
      inexact_ = inexact_ || digit != '0';
      if (!in_fraction) ++scale_;
    }
  }

  // The value times 10^exponent in single precision; false when it lies
  // beyond the single-precision range. Values below it become zero.
  bool ToSingle(bool negative, std::int64_t exponent, float& value) const {
    float magnitude = 0.0F;
    if (!digits_.empty()) {
      std::string text = digits_;
      std::int64_t power = scale_ + exponent;
      if (inexact_) {
        text += '1';
        --power;
      }
      power = std::clamp<std::int64_t>(power, -kPowerLimit, kPowerLimit);
      text += 'e' + std::to_string(power);
      const auto result = std::from_chars(text.data(), text.data() + text.size(), magnitude);
      if (result.ec == std::errc::result_out_of_range) {
        // The leading digit stands for 10^(digits + power - 1).
        if (static_cast<std::int64_t>(text.find('e')) + power > 0) return false;
        magnitude = 0.0F;
      } else if (result.ec != std::errc()) {
        return false;
      }
    }
    value = negative ? -magnitude : magnitude;
    return true;
  }

 private:
  static constexpr std::size_t kMaxDigits = 800;
  static constexpr std::int64_t kPowerLimit = 100000;  // far beyond any single
  std::string digits_;
  std::int64_t scale_ = 0;
  bool inexact_ = false;
};

}  // namespace

// The buffer holds the valid bytes, a NUL after them that stops every
// scanning loop without a bounds check (a loop that stops there refills), and
// zeroed padding for the eight-byte loads of the fast path. Only those bytes
// are cleared: the rest of the buffer is touched only as the file fills it,
// so a small file costs a few pages, not the whole buffer's.
SpectrumReader::SpectrumReader(std::size_t buffer_size, count_scanning::Variant variant)
    : variant_(count_scanning::Runnable(variant) ? variant : count_scanning::BestVariant()),
      capacity_(std::max<std::size_t>(buffer_size, 2)),
      storage_(new char[capacity_ + kPlacement + kPadding]),
      buffer_(storage_.get()) {
  std::memset(buffer_, 0, kPadding);
}

SpectrumReader::~SpectrumReader() = default;

namespace {

// Just after the last line feed or Ctrl-Z of the file's present bytes, found
// from its end backward: usually within the last block. 0 when it has none.
std::int64_t CompleteTextEnd(const InputFile& file) {
  constexpr std::size_t kBlock = 4096;
  char block[kBlock];
  std::int64_t end = file.Identity().size;
  while (end > 0) {
    const std::int64_t start = std::max<std::int64_t>(0, end - static_cast<std::int64_t>(kBlock));
    const std::size_t want = static_cast<std::size_t>(end - start);
    if (file.ReadAt(start, block, want) != want) return start;  // shrunk meanwhile: what was read holds
    for (std::size_t i = want; i-- > 0;) {
      if (block[i] == '\n' || block[i] == kEndOfText) return start + static_cast<std::int64_t>(i) + 1;
    }
    end = start;
  }
  return 0;
}

}  // namespace

void SpectrumReader::Open(const QString& path, TextExtent extent) {
  Close();
  failed_ = !file_.Open(path);
  file_position_ = 0;
  if (!failed_ && extent == TextExtent::CompleteLines) remaining_ = text_end_ = CompleteTextEnd(file_);
}

void SpectrumReader::OpenAt(const QString& path, std::int64_t offset, TextExtent extent) {
  Open(path, extent);
  if (failed_) return;
  failed_ = !file_.Seek(offset);
  file_position_ = offset;
  if (text_end_ >= 0) remaining_ = std::max<std::int64_t>(0, text_end_ - offset);
}

void SpectrumReader::Close() {
  file_.Close();
  pos_ = len_ = 0;
  std::memset(buffer_, 0, kPadding);
  eof_ = false;
  failed_ = false;
  at_end_ = false;
  remaining_ = kUnlimited;
  text_end_ = -1;
  met_end_of_text_ = false;
}

// Keeps the unread bytes, appends what the file gives and cuts the text at a
// Ctrl-Z. Returns the byte at the read position, or -1 at the end of the text.
int SpectrumReader::Refill() {
  // The unread bytes move so that the file's next byte lands at the same
  // offset within 64 bytes as it has in the file, and so in its page of the
  // page cache. The kernel's copy runs several times slower on some
  // processors (AMD's Zen 3 among them) when its destination lies 1 to 31
  // bytes past its source within a page: a buffer that began 16 bytes into
  // a page, as a large allocation does, met that slow copy at every refill
  // (31 ms instead of 4 for the 84 MB spectrum of the benchmarks).
  const std::size_t unread = len_ - pos_;
  const auto text_start = static_cast<std::uintptr_t>(file_position_) - unread;
  char* const placed =
      storage_.get() + ((text_start - reinterpret_cast<std::uintptr_t>(storage_.get())) & (kPlacement - 1));
  if (placed != buffer_ || pos_ > 0) {
    std::memmove(placed, buffer_ + pos_, unread);
    buffer_ = placed;
    len_ = unread;
    pos_ = 0;
  }
  if (!eof_ && len_ < capacity_) {
    const std::size_t room =
        static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(capacity_ - len_), remaining_));
    const std::size_t got = room == 0 ? 0 : file_.Read(buffer_ + len_, room);
    remaining_ -= static_cast<std::int64_t>(got);
    file_position_ += static_cast<std::int64_t>(got);
    if (got == 0) {
      eof_ = true;
    } else {
      char* fresh = buffer_ + len_;
      if (void* stop = std::memchr(fresh, kEndOfText, got)) {
        len_ += static_cast<std::size_t>(static_cast<char*>(stop) - fresh);
        eof_ = true;
        met_end_of_text_ = true;
      } else {
        len_ += got;
      }
    }
  }
  std::memset(buffer_ + len_, 0, kPadding);
  return pos_ < len_ ? static_cast<unsigned char>(buffer_[pos_]) : -1;
}

bool SpectrumReader::TakeHeaderLine(QByteArray& text) {
  if (failed_) return false;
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
  // HeaderLine is a terminated text: a NUL in the line ends it.
  const qsizetype nul = line.indexOf('\0');
  text = nul < 0 ? line : line.first(nul);
  if (c == -1) {
    at_end_ = true;
    if (line.isEmpty()) failed_ = true;
  } else if (c == '\n') {
    pos_ += pair ? 2 : 1;
  } else {
    failed_ = true;  // longer than the capacity: the rest stays unread
  }
  return true;
}

void SpectrumReader::SkipWhitespace() {
  for (;;) {
    const char* p = buffer_ + pos_;
    while (count_scanning::IsSpace(static_cast<unsigned char>(*p))) ++p;
    pos_ = static_cast<std::size_t>(p - buffer_);
    if (pos_ < len_ || Refill() < 0) return;
  }
}

// Everything the fast path leaves: the end of the buffer, the end of the
// text, long digit runs, errors and a finished reader.
SampleResult SpectrumReader::NextSampleSlowly(std::int64_t ordinal) {
  if (at_end_) return {};
  std::int32_t value = 0;
  if (!failed_ && ReadInteger(value)) return {SampleResult::Kind::Sample, value, 0};
  if (at_end_) return {};
  failed_ = true;
  return {SampleResult::Kind::FormatError, 0, ordinal};
}

// The buffered counts are counted in blocks where the text is plain, and
// scanned one by one elsewhere; only the last of them is converted, before
// the buffer moves on.
SampleResult SpectrumReader::SkipSamples(std::int64_t ordinal, std::int64_t& read, std::int32_t& last) {
  std::int64_t counts = 0;  // locals, so that the loop keeps them in registers
  std::int32_t value = last;
  for (;;) {
    if (!failed_ && !at_end_) {
      const char* p = buffer_ + pos_;
      const char* const end = buffer_ + len_;
      count_scanning::BufferedCount count{};
      count_scanning::BufferedCount scanned{};
      bool any = false;
      for (;;) {
        counts += count_scanning::CountPlainCounts(variant_, p, end, p);
        if (!count_scanning::ScanBufferedCount(p, end, scanned)) break;
        count = scanned;
        any = true;
        p = count.digits + count.length;
        ++counts;
      }
      if (any) value = count_scanning::ValueOf(count);
      pos_ = static_cast<std::size_t>(p - buffer_);
    }
    const SampleResult result = NextSampleSlowly(ordinal + counts);
    if (result.kind != SampleResult::Kind::Sample) {
      read = counts;
      last = value;
      return result;
    }
    value = result.value;
    ++counts;
  }
}

CountKey KeyOfCount(std::int32_t count) {
  std::uint64_t magnitude =
      count < 0 ? 0 - static_cast<std::uint64_t>(static_cast<std::int64_t>(count)) : static_cast<std::uint64_t>(count);
  CountKey key = 0;
  if (magnitude >= 10'000'000) {
    key = kLargeCountKey + static_cast<CountKey>(magnitude);
  } else {
    for (int shift = 0; magnitude != 0; shift += 8, magnitude /= 10) {
      key |= static_cast<CountKey>(magnitude % 10) << shift;
    }
  }
  return count < 0 ? -key : key;
}

std::size_t SpectrumReader::TakeCountKeys(CountKey* keys, std::size_t capacity, CountKey& smallest, CountKey& largest) {
  if (failed_ || at_end_) return 0;
  const char* resume = nullptr;
  const std::size_t taken = count_scanning::TakePlainCountKeys(variant_, buffer_ + pos_, buffer_ + len_, keys, capacity,
                                                               smallest, largest, resume);
  if (taken > 0) pos_ = static_cast<std::size_t>(resume - buffer_);
  return taken;
}

std::size_t SpectrumReader::TakeCountValues(double* values, std::size_t capacity) {
  constexpr std::size_t kStaged = 2048;  // keys staged in the first level cache
  CountKey keys[kStaged];
  std::size_t taken = 0;
  while (taken < capacity) {
    CountKey smallest = 0;
    CountKey largest = 0;
    const std::size_t n = TakeCountKeys(keys, std::min(kStaged, capacity - taken), smallest, largest);
    if (n == 0) break;
    count_scanning::ValuesOfKeys(variant_, keys, n, values + taken);
    taken += n;
  }
  return taken;
}

// An optional sign and decimal digits after whitespace. On failure the reader
// is failed, and also at the end when the failure came from the end of the text.
bool SpectrumReader::ReadInteger(std::int32_t& value) {
  SkipWhitespace();
  if (pos_ >= len_) {
    failed_ = at_end_ = true;
    return false;
  }
  bool negative = false;
  if (buffer_[pos_] == '+' || buffer_[pos_] == '-') {
    negative = buffer_[pos_] == '-';
    ++pos_;
    if (Peek() < 0) {
      failed_ = at_end_ = true;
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
    const char* p = buffer_ + pos_;
    for (unsigned char c = static_cast<unsigned char>(*p); IsDigit(c); c = static_cast<unsigned char>(*++p)) {
      magnitude = magnitude * 10 + (c - '0');
      if (magnitude > kSaturated) magnitude = kSaturated;
    }
    pos_ = static_cast<std::size_t>(p - buffer_);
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
  Significand significand;
  std::int64_t mantissa_digits = 0;
  const auto take_mantissa_digits = [&](bool in_fraction) {
    for (int c = Peek(); IsDigit(c); c = Peek()) {
      significand.Add(static_cast<char>(c), in_fraction);
      ++mantissa_digits;
      ++pos_;
    }
  };
  bool negative = false;
  int c = Peek();
  if (c == '+' || c == '-') {
    negative = c == '-';
    ++pos_;
  }
  take_mantissa_digits(false);
  if (Peek() == '.') {
    ++pos_;
    take_mantissa_digits(true);
  }
  bool complete = mantissa_digits > 0;
  std::int64_t exponent = 0;
  c = Peek();
  if (complete && (c == 'e' || c == 'E')) {
    ++pos_;
    bool exponent_negative = false;
    c = Peek();
    if (c == '+' || c == '-') {
      exponent_negative = c == '-';
      ++pos_;
    }
    constexpr std::int64_t kExponentLimit = std::int64_t{1} << 40;  // beyond it all exponents act alike
    int exponent_digits = 0;
    for (c = Peek(); IsDigit(c); c = Peek()) {
      exponent = std::min(exponent * 10 + (c - '0'), kExponentLimit);
      ++exponent_digits;
      ++pos_;
    }
    complete = exponent_digits > 0;
    if (exponent_negative) exponent = -exponent;
  }
  if (Peek() < 0) at_end_ = true;
  if (!complete || !significand.ToSingle(negative, exponent, value)) {
    failed_ = true;
    return false;
  }
  return true;
}

HeaderNumbers SpectrumReader::ReadHeaderNumbers() {
  HeaderNumbers numbers;
  pos_ = len_ = 0;
  std::memset(buffer_, 0, kPadding);
  eof_ = false;
  at_end_ = false;
  remaining_ = text_end_ >= 0 ? text_end_ : kUnlimited;
  failed_ = !file_.Rewind();
  file_position_ = 0;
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
