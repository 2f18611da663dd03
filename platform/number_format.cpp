#include "platform/number_format.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>

#include "platform/number_conversion.h"

namespace qkt {
namespace {

constexpr int kSignificantDigits = 4;
constexpr int kDecimals = 2;
// A single has at most 39 digits before the point and 149 after it, so this
// many decimals always give its exact value.
constexpr int kExactDecimals = 149;

// The digits of a magnitude, most significant first, and the number of them
// that stand before the point (it may be zero or negative: 0.005 is the digit
// 5 with -2 before the point).
struct Decimal {
  std::string digits;
  int integer_digits = 0;
};

// The exact decimal value of a finite, non-negative single without leading or
// trailing zeros; an empty digit string for zero.
Decimal ExactDecimal(float magnitude) {
  std::array<char, 48 + kExactDecimals> buffer{};
  const auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude, std::chars_format::fixed, kExactDecimals);
  const std::string text(buffer.data(), result.ptr);
  const std::size_t point = text.find('.');
  std::string digits = text.substr(0, point) + text.substr(point + 1);
  int integer_digits = static_cast<int>(point);
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return {};
  digits.erase(0, first);
  integer_digits -= static_cast<int>(first);
  digits.erase(digits.find_last_not_of('0') + 1);
  return {digits, integer_digits};
}

// Keeps the digits down to the `decimals`-th after the point (negative: before
// it), adding one unit there when the first dropped digit is 5 or more: the
// digits are exact, so that is half away from zero.
Decimal RoundAt(Decimal d, int decimals) {
  const int keep = d.integer_digits + decimals;
  if (keep < 0) return {};
  if (static_cast<std::size_t>(keep) >= d.digits.size()) return d;
  const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
  d.digits.resize(static_cast<std::size_t>(keep));
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
      d.digits[static_cast<std::size_t>(i)] = '0';
      --i;
    }
    if (i >= 0) {
      ++d.digits[static_cast<std::size_t>(i)];
    } else {
      d.digits.insert(d.digits.begin(), '1');
      ++d.integer_digits;
    }
  }
  const std::size_t last = d.digits.find_last_not_of('0');
  if (last == std::string::npos) return {};
  d.digits.erase(last + 1);
  return d;
}

}  // namespace

QString FixedText(float value, QChar separator) {
  if (std::isnan(value)) return QStringLiteral("NAN");
  if (std::isinf(value)) return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
  const Decimal exact = ExactDecimal(std::fabs(value));
  // The coarser of the two roundings keeps fewer digits.
  const int decimals = std::min(kDecimals, kSignificantDigits - exact.integer_digits);
  const Decimal rounded = RoundAt(exact, decimals);
  if (rounded.digits.empty()) return QStringLiteral("0") + separator + QStringLiteral("00");

  QString text;
  if (value < 0) text += u'-';
  const auto digit_at = [&rounded](int i) {
    return i >= 0 && static_cast<std::size_t>(i) < rounded.digits.size()
               ? QChar::fromLatin1(rounded.digits[static_cast<std::size_t>(i)])
               : QChar(u'0');
  };
  if (rounded.integer_digits > kSignificantDigits) {
    text += digit_at(0);
    if (rounded.digits.size() > 1) {
      text += separator;
      text += QString::fromLatin1(rounded.digits.substr(1));
    }
    text += u'E';
    text += QString::number(rounded.integer_digits - 1);
    return text;
  }
  if (rounded.integer_digits <= 0) {
    text += u'0';
  } else {
    for (int i = 0; i < rounded.integer_digits; ++i) text += digit_at(i);
  }
  text += separator;
  for (int i = 0; i < kDecimals; ++i) text += digit_at(rounded.integer_digits + i);
  return text;
}

}  // namespace qkt
