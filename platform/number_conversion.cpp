#include "platform/number_conversion.h"

#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "platform/errors.h"

namespace qkt {
namespace {

// Whether the non-zero real written in `ascii` ([sign] digits [. digits]
// [e [sign] digits]) is below 1 in magnitude: whether its first non-zero digit
// stands after the point by more places than the exponent lifts it.
bool BelowOne(const std::string& ascii) {
  const std::size_t e = ascii.find('e');
  const std::string mantissa = ascii.substr(0, e);
  std::int64_t exponent = 0;
  if (e != std::string::npos) {
    std::size_t i = e + 1;
    const bool negative = i < ascii.size() && ascii[i] == '-';
    if (i < ascii.size() && (ascii[i] == '+' || ascii[i] == '-')) ++i;
    for (; i < ascii.size(); ++i) exponent = std::min<std::int64_t>(exponent * 10 + (ascii[i] - '0'), 1LL << 40);
    if (negative) exponent = -exponent;
  }
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  const std::size_t first = mantissa.find_first_of("123456789");
  if (first == std::string::npos) return true;
  // The first non-zero digit stands for 10^(lead - 1).
  const std::int64_t lead =
      first < point ? static_cast<std::int64_t>(point - first) : -static_cast<std::int64_t>(first - point - 1);
  return lead + exponent <= 0;
}

bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }
bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

}  // namespace

QChar DecimalSeparator() {
  static const QChar separator = [] {
    const QString point = QLocale::system().decimalPoint();
    return point.size() == 1 ? point.front() : QChar(u'.');
  }();
  return separator;
}

std::int32_t StrToInt(const QString& text) {
  qsizetype i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
    negative = text[i] == u'-';
    ++i;
  }
  const qsizetype digits_start = i;
  std::int64_t value = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    value = value * 10 + (text[i].unicode() - u'0');
    if (value > std::int64_t{1} << 32) value = std::int64_t{1} << 32;  // stays out of range
  }
  if (i == digits_start || i != text.size()) {
    throw PlatformError(QString::fromLatin1(messages::kInvalidInteger).arg(text));
  }
  if (negative) value = -value;
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
    throw PlatformError(QString::fromLatin1(messages::kInvalidInteger).arg(text));
  }
  return static_cast<std::int32_t>(value);
}

double StrToFloat(const QString& text, QChar separator) {
  const auto fail = [&text]() -> double {
    throw PlatformError(QString::fromLatin1(messages::kInvalidFloat).arg(text));
  };
  qsizetype i = 0;
  const qsizetype n = text.size();
  while (i < n && IsBlank(text[i])) ++i;
  std::string ascii;
  if (i < n && (text[i] == u'+' || text[i] == u'-')) ascii += static_cast<char>(text[i++].unicode());
  qsizetype mantissa_digits = 0;
  for (; i < n && IsDigit(text[i]); ++i, ++mantissa_digits) ascii += static_cast<char>(text[i].unicode());
  if (i < n && text[i] == separator) {
    ascii += '.';
    for (++i; i < n && IsDigit(text[i]); ++i, ++mantissa_digits) ascii += static_cast<char>(text[i].unicode());
  }
  if (mantissa_digits == 0) return fail();
  if (i < n && (text[i] == u'e' || text[i] == u'E')) {
    ascii += 'e';
    ++i;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) ascii += static_cast<char>(text[i++].unicode());
    qsizetype exponent_digits = 0;
    for (; i < n && IsDigit(text[i]); ++i, ++exponent_digits) ascii += static_cast<char>(text[i].unicode());
    if (exponent_digits == 0) return fail();
  }
  while (i < n && IsBlank(text[i])) ++i;
  if (i != n) return fail();
  const char* first = ascii.data();
  if (*first == '+') ++first;
  double value = 0.0;
  const auto result = std::from_chars(first, ascii.data() + ascii.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    // Too large for a double: beyond any single-precision zoom as well.
    // Too small: as near zero as a real can be.
    const bool negative = ascii.front() == '-';
    if (BelowOne(ascii)) return negative ? -0.0 : 0.0;
    return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
  }
  if (result.ec != std::errc()) return fail();
  return value;
}

float ToSingle(double value) {
  constexpr double kLargest = static_cast<double>(std::numeric_limits<float>::max());
  // Halfway between the largest single and 2^128: from there on the value rounds to infinity.
  constexpr double kOverflow = 0x1.ffffffp127;
  const double magnitude = std::fabs(value);
  if (std::isnan(value) || magnitude >= kOverflow) {
    throw PlatformError(QString::fromLatin1(messages::kFloatOverflow));
  }
  if (magnitude > kLargest) return static_cast<float>(std::copysign(kLargest, value));
  return static_cast<float>(value);
}

}  // namespace qkt
