// Fuzzes the view-parameter conversions (StrToInt, StrToFloat, ToSingle and
// TakeViewParameters) with arbitrary UTF-16 text, against the C library's
// strtoll, strtod and strtof on the same text.
//
// Input: one byte that picks the decimal separator and, bit 1, whether the
// texts are plain UTF-16 code units; then the four texts, separated by 0xFF.
// In the default mode each byte below 0xF0 stands for one character of the
// numbers' alphabet and 0xF0..0xFE take the next two bytes as a code unit, so
// that most inputs look like numbers and the rest like anything at all.
//
// A conversion that fails throws, and a throw costs more than all the rest of
// a run, so throws are drawn sparingly. On most inputs a text is converted
// alone only when TakeViewParameters reaches it (it is not empty and comes
// before the first failure) and the reference grammar takes it (a text the
// grammar refuses counts as failing); and TakeViewParameters gets the texts
// from the first failing one on as empty ones, so that it must not throw. On
// a drawn share of the inputs every text is converted alone, and on another
// TakeViewParameters gets all four texts as they are.
#include <QString>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "fuzz/input_draws.h"
#include "platform/errors.h"
#include "platform/number_conversion.h"
#include "plot/axes/view_parameters.h"

namespace {

[[noreturn]] void Fail(const char* what, const QString& text) {
  std::fprintf(stderr, "conversion disagrees with the reference: %s on \"%s\"\n", what, text.toUtf8().constData());
  std::abort();
}

void Check(bool condition, const char* what, const QString& text) {
  if (!condition) Fail(what, text);
}

constexpr char16_t kAlphabet[] = u" \t+-0123456789.,eE\u00a0\u0660\uff11x";
constexpr std::size_t kAlphabetSize = sizeof(kAlphabet) / sizeof(kAlphabet[0]) - 1;

std::array<QString, 4> Texts(const std::uint8_t* data, std::size_t size, bool raw) {
  std::array<QString, 4> texts;
  std::size_t field = 0;
  for (std::size_t i = 0; i < size && field < texts.size(); ++i) {
    const std::uint8_t b = data[i];
    if (b == 0xFF) {
      ++field;
    } else if (raw) {
      if (i + 1 < size) {
        texts[field] += QChar(static_cast<char16_t>(b | (data[i + 1] << 8)));
        ++i;
      }
    } else if (b < 0xF0) {
      texts[field] += QChar(kAlphabet[b % kAlphabetSize]);
    } else if (i + 2 < size) {
      texts[field] += QChar(static_cast<char16_t>(data[i + 1] | (data[i + 2] << 8)));
      i += 2;
    }
  }
  return texts;
}

bool Blank(char16_t c) { return c == u' ' || c == u'\t'; }
bool Digit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The integer grammar, checked by a pattern of its own: blanks* [sign] digit+.
// The value by strtoll; nothing when the text is no integer or out of range.
std::optional<std::int32_t> ReferenceInt(const QString& text) {
  const std::u16string s = text.toStdU16String();
  std::size_t i = s.find_first_not_of(u" \t");
  if (i == std::u16string::npos) return std::nullopt;
  std::string ascii;
  if (s[i] == u'+' || s[i] == u'-') ascii += static_cast<char>(s[i++]);
  if (i == s.size()) return std::nullopt;
  for (; i < s.size(); ++i) {
    if (!Digit(s[i])) return std::nullopt;
    ascii += static_cast<char>(s[i]);
  }
  errno = 0;
  const long long value = std::strtoll(ascii.c_str(), nullptr, 10);
  if (errno == ERANGE || value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(value);
}

// The real grammar: blanks* [sign] (digits [sep digits*] | sep digits) [(e|E) [sign] digits] blanks*,
// rewritten with "." for the C library; nothing when the text is no real.
std::optional<std::string> RealAscii(const QString& text, char16_t separator) {
  const std::u16string s = text.toStdU16String();
  std::size_t i = 0;
  const std::size_t n = s.size();
  while (i < n && Blank(s[i])) ++i;
  std::string ascii;
  if (i < n && (s[i] == u'+' || s[i] == u'-')) ascii += static_cast<char>(s[i++]);
  std::size_t digits = 0;
  while (i < n && Digit(s[i])) ascii += static_cast<char>(s[i++]), ++digits;
  if (i < n && s[i] == separator) {
    ascii += '.';
    ++i;
    while (i < n && Digit(s[i])) ascii += static_cast<char>(s[i++]), ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (i < n && (s[i] == u'e' || s[i] == u'E')) {
    ascii += 'e';
    ++i;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) ascii += static_cast<char>(s[i++]);
    std::size_t exponent_digits = 0;
    while (i < n && Digit(s[i])) ascii += static_cast<char>(s[i++]), ++exponent_digits;
    if (exponent_digits == 0) return std::nullopt;
  }
  while (i < n && Blank(s[i])) ++i;
  if (i != n) return std::nullopt;
  return ascii;
}

bool SameBits(double a, double b) { return a == b && std::signbit(a) == std::signbit(b); }

// What a conversion error on `text` must say, as the user sees it.
QString Expected(const char* message, const QString& text) { return QString::fromLatin1(message).arg(text); }

// One zoom text: StrToFloat against strtod, then ToSingle against strtof.
// Returns the single it gives, or nothing when either step throws.
std::optional<float> CheckZoom(const QString& text, const std::optional<std::string>& ascii, QChar separator) {
  double got = 0.0;
  try {
    got = qkt::StrToFloat(text, separator);
  } catch (const qkt::PlatformError& error) {
    Check(!ascii.has_value(), "a real was refused", text);
    Check(error.Message() == Expected(qkt::messages::kInvalidFloat, text), "real error message", text);
    return std::nullopt;
  }
  Check(ascii.has_value(), "a non-real was accepted", text);
  const double want = std::strtod(ascii->c_str(), nullptr);
  Check(SameBits(got, want), "StrToFloat differs from strtod", text);

  errno = 0;
  const float direct = std::strtof(ascii->c_str(), nullptr);
  const bool overflows = errno == ERANGE && std::isinf(direct);
  // Text to double to single rounds twice; that may differ from one rounding
  // only when the double lies exactly halfway between two singles.
  const auto halfway = [](double d) {
    const float f = static_cast<float>(d);
    const float other = std::nextafter(f, d > static_cast<double>(f) ? std::numeric_limits<float>::infinity()
                                                                     : -std::numeric_limits<float>::infinity());
    return d != static_cast<double>(f) && (static_cast<double>(f) + static_cast<double>(other)) / 2 == d;
  };
  try {
    const float single = qkt::ToSingle(got);
    Check(SameBits(static_cast<double>(single), static_cast<double>(direct)) || (halfway(got) && !overflows),
          "ToSingle differs from strtof", text);
    Check(std::isfinite(single), "ToSingle gave a non-finite zoom", text);
    return single;
  } catch (const qkt::PlatformError& error) {
    Check(overflows || halfway(got), "ToSingle overflowed where strtof did not", text);
    Check(error.Message() == QLatin1String(qkt::messages::kFloatOverflow), "overflow message", text);
    return std::nullopt;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const char16_t separator = (data[0] & 1) != 0 ? u',' : u'.';
  const std::array<QString, 4> texts = Texts(data + 1, size - 1, (data[0] & 2) != 0);

  // Each text alone, through the conversion of its field (all of them when
  // drawn), up to the first failure; nothing in `fields` stands for a failure.
  qkt::fuzz::InputDraws draws(data, size);
  const bool all_alone = draws.OneIn(16);
  const bool all_taken = all_alone || draws.OneIn(4);
  std::array<std::optional<double>, 4> fields;
  std::size_t first_failure = texts.size();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const QString& text = texts[i];
    const bool failed_before = first_failure < i;
    if (!all_alone && (failed_before || text.isEmpty())) continue;
    const bool integer = i % 2 == 0;
    const std::optional<std::int32_t> want = integer ? ReferenceInt(text) : std::nullopt;
    const std::optional<std::string> ascii = integer ? std::nullopt : RealAscii(text, separator);
    if (!all_alone && !want.has_value() && !ascii.has_value()) {
      first_failure = i;  // refused by the grammar; TakeViewParameters must stop here
      continue;
    }
    if (integer) {
      try {
        const std::int32_t got = qkt::StrToInt(text);
        Check(want.has_value() && *want == got, "StrToInt differs from strtoll", text);
        fields[i] = got;
      } catch (const qkt::PlatformError& error) {
        Check(!want.has_value(), "an integer was refused", text);
        Check(error.Message() == Expected(qkt::messages::kInvalidInteger, text), "integer error message", text);
      }
    } else if (const std::optional<float> zoom = CheckZoom(text, ascii, QChar(separator))) {
      fields[i] = static_cast<double>(*zoom);
    }
    if (!failed_before && !text.isEmpty() && !fields[i].has_value()) first_failure = i;
  }

  // All four together: fields up to the first failure change, the rest keep their values.
  std::array<QString, 4> taken = texts;
  if (!all_taken) {
    for (std::size_t i = first_failure; i < taken.size(); ++i) taken[i].clear();
  }
  const qkt::TViewParameters before{-7, 3.5F, 11, -0.25F};
  qkt::TViewParameters after = before;
  bool threw = false;
  try {
    qkt::TakeViewParameters(after, taken[0], taken[1], taken[2], taken[3], QChar(separator));
  } catch (const qkt::PlatformError&) {
    threw = true;
  }
  bool failed = false;
  const auto expect = [&](std::size_t i, double got, double kept) {
    if (failed) {
      Check(SameBits(got, kept), "a field after the failing one changed", taken[i]);
    } else if (taken[i].isEmpty()) {
      Check(SameBits(got, kept), "an empty text changed its field", taken[i]);
    } else if (!fields[i].has_value()) {
      failed = true;
      Check(SameBits(got, kept), "the failing field changed", taken[i]);
    } else {
      Check(SameBits(got, *fields[i]), "a field differs from its conversion alone", taken[i]);
    }
  };
  expect(0, after.XShift, before.XShift);
  expect(1, static_cast<double>(after.XZoom), static_cast<double>(before.XZoom));
  expect(2, after.YShift, before.YShift);
  expect(3, static_cast<double>(after.YZoom), static_cast<double>(before.YZoom));
  Check(threw == failed, "TakeViewParameters threw or not unlike its parts", taken[0]);
  return 0;
}
