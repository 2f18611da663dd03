// What the readers of other programs' spectra share: lines, strict numbers,
// texts, the kinds labels name, refusals.
#include "plot/io/import_text.h"

#include <QCoreApplication>
#include <QByteArray>
#include <QDir>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>

#include "platform/text_codec.h"

namespace qkt::import_text {

namespace {

constexpr char kEndOfText = 26;  // Ctrl-Z

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsWordChar(char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
         static_cast<unsigned char>(c) >= 0x80;
}

// The words of `text` in lower case: runs of letters, digits and
// underscores, the underscores left out ("E_kin" is "ekin").
template <typename Visit>
void ForEachWord(std::string_view text, Visit&& visit) {
  std::string word;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && IsWordChar(text[i])) {
      if (text[i] != '_') word += Lower(text[i]);
    } else if (!word.empty()) {
      if (visit(std::string_view(word))) return;
      word.clear();
    }
  }
}

bool AnyWordOf(std::string_view text, std::initializer_list<std::string_view> words) {
  bool found = false;
  ForEachWord(text, [&](std::string_view word) {
    found = std::find(words.begin(), words.end(), word) != words.end();
    return found;
  });
  return found;
}

}  // namespace

Lines::Lines(QByteArrayView bytes) : data_(bytes.data()), size_(static_cast<std::size_t>(bytes.size())) {
  if (size_ == 0) return;
  if (const void* stop = std::memchr(data_, kEndOfText, size_)) {
    size_ = static_cast<std::size_t>(static_cast<const char*>(stop) - data_);
  }
  if (size_ >= 3 && std::memcmp(data_, "\xEF\xBB\xBF", 3) == 0) pos_ = 3;
}

bool Lines::Next(std::string_view& line) {
  if (pos_ >= size_) return false;
  const char* const start = data_ + pos_;
  const std::size_t left = size_ - pos_;
  const auto* const lf = static_cast<const char*>(std::memchr(start, '\n', left));
  const std::size_t length = lf != nullptr ? static_cast<std::size_t>(lf - start) : left;
  const auto* const cr = static_cast<const char*>(std::memchr(start, '\r', length));
  if (cr != nullptr) {
    // A CR right before the LF makes a CR LF pair; any other ends the line by itself.
    const auto before_cr = static_cast<std::size_t>(cr - start);
    const bool pair = lf != nullptr && before_cr + 1 == length;
    line = std::string_view(start, before_cr);
    pos_ += before_cr + (pair ? 2 : 1);
  } else {
    line = std::string_view(start, length);
    pos_ += length + (lf != nullptr ? 1 : 0);
  }
  ++number_;
  return true;
}

std::string_view Trim(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsBlank(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && IsBlank(static_cast<unsigned char>(text[end - 1]))) --end;
  return text.substr(begin, end - begin);
}

bool ParseInteger(std::string_view text, std::int64_t& value) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return false;
  const std::size_t digits_from = text.front() == '-' ? 1 : 0;
  if (digits_from == text.size()) return false;
  for (std::size_t i = digits_from; i < text.size(); ++i) {
    if (!IsDigit(text[i])) return false;
  }
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

bool ParseReal(std::string_view text, double& value, bool comma_too) {
  // The grammar first, so that the conversion sees only plain decimal numbers.
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  std::size_t i = 0;
  std::int64_t lead_power = 0;  // the power of ten of the first significant digit
  bool significant = false;
  std::size_t digits = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i, ++digits) {
    if (significant) {
      ++lead_power;
    } else if (text[i] != '0') {
      significant = true;
    }
  }
  std::size_t mark = std::string_view::npos;
  if (i < text.size() && (text[i] == '.' || (comma_too && text[i] == ','))) {
    mark = i++;
    for (std::int64_t place = -1; i < text.size() && IsDigit(text[i]); ++i, ++digits, --place) {
      if (!significant && text[i] != '0') {
        significant = true;
        lead_power = place;
      }
    }
  }
  if (digits == 0) return false;
  std::int64_t exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool exponent_negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) exponent_negative = text[i++] == '-';
    const std::size_t exponent_from = i;
    for (; i < text.size() && IsDigit(text[i]); ++i)
      exponent = std::min<std::int64_t>(exponent * 10 + (text[i] - '0'), 1 << 20);
    if (i == exponent_from) return false;
    if (exponent_negative) exponent = -exponent;
  }
  if (i != text.size()) return false;

  // A decimal comma becomes a point in a copy; long numbers are copied whole.
  char small[128];
  std::string large;
  const char* begin = text.data();
  if (mark != std::string_view::npos && text[mark] == ',') {
    char* copy = small;
    if (text.size() > sizeof small) {
      large.assign(text);
      copy = large.data();
    } else {
      std::memcpy(small, text.data(), text.size());
    }
    copy[mark] = '.';
    begin = copy;
  }
  double magnitude = 0.0;
  const auto result = std::from_chars(begin, begin + text.size(), magnitude);
  if (result.ec == std::errc::result_out_of_range) {
    if (significant && lead_power + exponent > 0) return false;  // beyond the double range
    magnitude = 0.0;                                             // below it
  } else if (result.ec != std::errc() || result.ptr != begin + text.size()) {
    return false;
  }
  value = negative ? -magnitude : magnitude;
  return true;
}

QString TextOf(std::string_view bytes) {
  QString text = DecodeFileText(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
  text.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
  return text.trimmed();
}

QString Quoted(std::string_view text) {
  QString shown = TextOf(text);
  if (shown.size() > 40) shown = shown.left(40) + QStringLiteral("…");
  return QStringLiteral("“%1”").arg(shown);
}

bool ContainsWord(std::string_view text, std::string_view lowercase_word) { return AnyWordOf(text, {lowercase_word}); }

bool ContainsNoCase(std::string_view text, std::string_view lowercase_part) {
  if (lowercase_part.empty()) return true;
  for (std::size_t i = 0; i + lowercase_part.size() <= text.size(); ++i) {
    std::size_t k = 0;
    while (k < lowercase_part.size() && Lower(text[i + k]) == lowercase_part[k]) ++k;
    if (k == lowercase_part.size()) return true;
  }
  return false;
}

ImportedAxis KindOfAbscissaLabel(std::string_view label) {
  const bool binding = AnyWordOf(label, {"be", "binding", "bindingenergy", "eb", "ebin", "ebind", "ebinding"}) ||
                       ContainsNoCase(label, "结合能");
  const bool kinetic =
      AnyWordOf(label, {"ke", "kinetic", "kineticenergy", "ek", "ekin", "ekinetic"}) || ContainsNoCase(label, "动能");
  if (binding == kinetic) return ImportedAxis::Unknown;
  return binding ? ImportedAxis::Binding : ImportedAxis::Kinetic;
}

ValueKind KindOfValueLabel(std::string_view label) {
  if (AnyWordOf(label, {"cps", "rate"}) || ContainsNoCase(label, "/s") || ContainsNoCase(label, "per s") ||
      ContainsNoCase(label, "计数率")) {
    return ValueKind::Rate;
  }
  if (AnyWordOf(label, {"counts", "count", "cnt", "cnts"}) || Trim(label) == "c" || ContainsNoCase(label, "计数")) {
    return ValueKind::Counts;
  }
  return ValueKind::Other;
}

void Refuse(std::int64_t line, const QString& what) { throw Refusal{line, what}; }

ImportOutcome RefusedOutcome(const QString& path, const Refusal& refusal) {
  ImportOutcome outcome;
  const QString file = QDir::toNativeSeparators(path);
  outcome.error = refusal.line > 0 ? QCoreApplication::translate("qkt::ImportedFile", "%1：第 %2 行：%3")
                                         .arg(file, QString::number(refusal.line), refusal.what)
                                   : QCoreApplication::translate("qkt::ImportedFile", "%1：%2").arg(file, refusal.what);
  outcome.error_line = refusal.line;
  return outcome;
}

}  // namespace qkt::import_text
