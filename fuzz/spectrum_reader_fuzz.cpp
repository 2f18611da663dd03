// Fuzzes the spectrum reader: header line, counts and header numbers, checked
// against a plain reading of the same bytes held in memory.
//
// Input: one byte that picks the reader's buffer size (small ones make every
// position a refill boundary) and how the counts are read (one by one and in
// bulk by turns, or one by one with SkipSamples after a few), then the file's
// bytes.
//
// The costly parts are drawn from a hash of the input, so that a run stays
// cheap: the file is a real one (a memfd, served by the system) on one input
// in 16 and the input's bytes in memory on the rest (see HeldFile); and since
// each refill is a read, a text of more than 64 bytes gets a buffer of at
// least a quarter of its length, or of a sixty-fourth on one input in 32.
// Every buffer size meets short texts always and long ones now and then.
// The way of scanning (count_scanning.h) is drawn too, among those this
// processor runs, so that one run tries each of them; a finding replays with
// its variant on a processor that runs the same ones.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz/input_draws.h"
#include "plot/io/count_keys.h"
#include "plot/io/count_scanning.h"
#include "plot/io/spectrum_reader.h"

// The reference's own branches and comparisons tell the fuzzer nothing the
// reader's do not, and tracing them made a long text a third slower: they are
// left out of the coverage instrumentation.
#define QKT_UNGUIDED __attribute__((no_sanitize("coverage")))

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "reader disagrees with the reference: %s\n", what);
  std::abort();
}

QKT_UNGUIDED void Check(bool condition, const char* what) {
  if (!condition) Fail(what);
}

QKT_UNGUIDED bool IsSpace(unsigned char c) { return c == ' ' || (c >= 9 && c <= 13); }
QKT_UNGUIDED bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// The file's text: its bytes up to the first Ctrl-Z.
struct Text {
  std::string_view bytes;
  std::size_t pos = 0;
  QKT_UNGUIDED bool AtEnd() const { return pos >= bytes.size(); }
  QKT_UNGUIDED unsigned char Here() const { return static_cast<unsigned char>(bytes[pos]); }
};

// The count rules, one count: as the reader reports it.
QKT_UNGUIDED qkt::SampleResult ReferenceCount(Text& text, bool& failed, bool& at_end, std::int64_t ordinal) {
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
QKT_UNGUIDED bool ReferenceReal(Text& text, float& value) {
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

// The reader's file, reopened by path for each input. System calls cost
// several times the rest of a run, so on most inputs the file is served from
// the input's own bytes: the reader's calls of open, fstat, read, lseek and
// close are linked to the wrappers below (-Wl,--wrap, see CMakeLists.txt),
// which answer for this one path as the system does for a regular file. On a
// drawn share of the inputs the bytes go into a real file (a memfd) and the
// system serves them. The memfd's descriptor number stands for the file in
// memory too, so that no real descriptor can be mistaken for it.
class HeldFile {
 public:
  HeldFile() : descriptor_(::memfd_create("spectrum", 0)) {
    if (descriptor_ < 0) Fail("memfd_create");
    path_ = QStringLiteral("/proc/self/fd/%1").arg(descriptor_);
    native_path_ = path_.toStdString();
  }
  const QString& Hold(const std::uint8_t* data, std::size_t size, bool real) {
    bytes_ = {reinterpret_cast<const char*>(data), size};
    real_ = real;
    opened_ = false;
    if (real) {
      std::size_t written = 0;
      while (written < size) {
        const ssize_t n = ::pwrite(descriptor_, data + written, size - written, static_cast<off_t>(written));
        if (n <= 0) Fail("pwrite");
        written += static_cast<std::size_t>(n);
      }
      if (::ftruncate(descriptor_, static_cast<off_t>(size)) != 0) Fail("ftruncate");
    }
    return path_;
  }
  // Whether the file was opened as it should be: through the wrappers when in memory.
  bool OpenedAsHeld() const { return real_ || opened_; }

  // For the wrappers.
  bool Claims(const char* path) const { return !real_ && native_path_ == path; }
  int OpenInMemory() {
    if (open_) Fail("the file in memory opened twice");
    open_ = opened_ = true;
    offset_ = 0;
    return descriptor_;
  }
  bool Serves(int descriptor) const { return open_ && descriptor == descriptor_; }
  ssize_t Read(void* buffer, std::size_t size) {
    const std::size_t n = offset_ < bytes_.size() ? std::min(size, bytes_.size() - offset_) : 0;
    std::memcpy(buffer, bytes_.data() + offset_, n);
    offset_ += n;
    return static_cast<ssize_t>(n);
  }
  off_t Seek(off_t offset, int whence) {
    const off_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? static_cast<off_t>(offset_)
                       : whence == SEEK_END ? static_cast<off_t>(bytes_.size())
                                            : -1;
    if (base < 0 || base + offset < 0) {
      errno = EINVAL;
      return -1;
    }
    offset_ = static_cast<std::size_t>(base + offset);
    return base + offset;
  }
  void Stat(struct stat& info) const {
    info = {};
    info.st_mode = S_IFREG | 0600;
    info.st_nlink = 1;
    info.st_size = static_cast<off_t>(bytes_.size());
  }
  void Close() { open_ = false; }

 private:
  int descriptor_;
  QString path_;
  std::string native_path_;
  std::string_view bytes_;
  bool real_ = true;
  bool open_ = false;    // the file in memory is open now
  bool opened_ = false;  // and was opened for this input
  std::size_t offset_ = 0;
};

HeldFile& File() {
  static HeldFile file;
  return file;
}

}  // namespace

// The wrappers: the file in memory, or the real call.
extern "C" {
int __real_open(const char* path, int flags, ...);
int __real_fstat(int descriptor, struct stat* info);
ssize_t __real_read(int descriptor, void* buffer, std::size_t size);
off_t __real_lseek(int descriptor, off_t offset, int whence);
int __real_close(int descriptor);

int __wrap_open(const char* path, int flags, ...) {
  if (File().Claims(path)) return File().OpenInMemory();
  mode_t mode = 0;
  if ((flags & (O_CREAT | O_TMPFILE)) != 0) {
    va_list arguments;
    va_start(arguments, flags);
    mode = va_arg(arguments, mode_t);
    va_end(arguments);
  }
  return __real_open(path, flags, mode);
}
int __wrap_fstat(int descriptor, struct stat* info) {
  if (!File().Serves(descriptor)) return __real_fstat(descriptor, info);
  File().Stat(*info);
  return 0;
}
ssize_t __wrap_read(int descriptor, void* buffer, std::size_t size) {
  return File().Serves(descriptor) ? File().Read(buffer, size) : __real_read(descriptor, buffer, size);
}
off_t __wrap_lseek(int descriptor, off_t offset, int whence) {
  return File().Serves(descriptor) ? File().Seek(offset, whence) : __real_lseek(descriptor, offset, whence);
}
int __wrap_close(int descriptor) {
  if (!File().Serves(descriptor)) return __real_close(descriptor);
  File().Close();
  return 0;
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  qkt::fuzz::InputDraws draws(data, size);
  const std::size_t length = size - 1;
  const unsigned size_choice = data[0] & 0x3Fu;
  std::size_t buffer_size = size_choice == 0x3F ? qkt::kReadBufferSize : 2 + size_choice;
  const std::size_t refills = draws.OneIn(32) ? 64 : 4;
  if (length > 64) buffer_size = std::max(buffer_size, (length + refills - 1) / refills);
  const bool real_file = draws.OneIn(16);
  constexpr std::int64_t kOneByOne[] = {-1, 0, 1, 5};  // -1: never skip, and read in bulk by turns
  const std::int64_t one_by_one = kOneByOne[data[0] >> 6];
  static const std::vector<qkt::count_scanning::Variant> variants = [] {
    std::vector<qkt::count_scanning::Variant> runnable;
    for (const auto variant : qkt::count_scanning::kVariants) {
      if (qkt::count_scanning::Runnable(variant)) runnable.push_back(variant);
    }
    return runnable;
  }();
  const auto variant = variants[draws.Below(static_cast<std::uint32_t>(variants.size()))];
  const QString& path = File().Hold(data + 1, length, real_file);
  const char* const bytes = reinterpret_cast<const char*>(data + 1);
  const void* const end_of_text = std::memchr(bytes, '\x1A', length);
  const std::size_t text_length =
      end_of_text != nullptr ? static_cast<std::size_t>(static_cast<const char*>(end_of_text) - bytes) : length;
  Text text{std::string_view(bytes, text_length)};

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

  // One reader per buffer size and variant, reopened for each input: the
  // full-size buffer is a large allocation, costly to make and to free every time.
  static std::map<std::pair<std::size_t, qkt::count_scanning::Variant>, std::unique_ptr<qkt::SpectrumReader>> readers;
  std::unique_ptr<qkt::SpectrumReader>& kept = readers[{buffer_size, variant}];
  if (!kept) kept = std::make_unique<qkt::SpectrumReader>(buffer_size, variant);
  qkt::SpectrumReader& reader = *kept;
  reader.Open(path);
  Check(!reader.Failed(), "open");
  Check(File().OpenedAsHeld(), "the reader opened its file without open(): the wrappers miss it");
  QByteArray read = "unchanged";
  reader.TakeHeaderLine(read);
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
  reader.Close();
  return 0;
}
