#pragma once
// The platform's number conversions: text to integer and to real, with the
// platform's error messages, and the decimal separator of the user's locale.

#include <QChar>
#include <QString>
#include <cstdint>
#include <limits>

namespace qkt {

// The decimal separator of the user's locale settings ("." by default). A
// process-wide value by nature: the program reads and writes reals the way
// the user's locale does, so it is read from the locale once, at its first
// use, and never changes. What must use another takes it as a parameter.
QChar DecimalSeparator();

// Decimal text (leading blanks, an optional sign, digits) to a 32-bit integer;
// throws PlatformError "'<text>' is not a valid integer value".
std::int32_t StrToInt(const QString& text);

// Text (blanks, sign, digits with `separator`, exponent, blanks) to a real;
// throws PlatformError "'<text>' is not a valid floating point value".
double StrToFloat(const QString& text, QChar separator = DecimalSeparator());

// A real narrowed to single precision; throws PlatformError "Floating point
// overflow" when it lies beyond the single-precision range.
float ToSingle(double value);

// Truncates toward zero into the 32-bit range, saturating at its ends (NaN gives 0).
inline std::int32_t TruncSaturated(double value) {
  if (!(value > -2147483648.0)) return value != value ? 0 : std::numeric_limits<std::int32_t>::min();
  if (value >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value);
}

}  // namespace qkt
