// The platform's number conversions and their error messages.
#include "platform/number_conversion.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <variant>

#include "platform/errors.h"

namespace qkt {
namespace {

// A conversion's value, or the message of the error it throws.
template <typename T, typename Action>
std::variant<T, std::string> Outcome(Action&& action) {
  // Only PlatformError becomes a message; another exception type escapes and fails the test.
  // Holding value and message in one variant lets a single table list both successes and
  // rejections.
  try {
    return action();
  } catch (const PlatformError& error) {
    return error.Message().toStdString();
  }
}

struct IntCase {
  QString text;
  std::variant<std::int32_t, std::string> outcome;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter. The quotes
// make blank and empty texts visible.
void PrintTo(const IntCase& c, std::ostream* os) { *os << "'" << c.text.toStdString() << "'"; }

class StrToIntCases : public testing::TestWithParam<IntCase> {};

// Variants are equal only when they hold the same alternative, so a returned number cannot pass
// for an expected message, nor the reverse.
TEST_P(StrToIntCases, Converts) {
  EXPECT_EQ(Outcome<std::int32_t>([&] { return StrToInt(GetParam().text); }), GetParam().outcome);
}

// The text is quoted exactly as given, blanks included: "3 " gives "'3 ' is not a valid integer
// value".
std::string InvalidInteger(const char* text) { return std::string("'") + text + "' is not a valid integer value"; }

// A leading blank is accepted but a trailing one is not, and at most one sign may come before the
// digits. The limit is on the value, not the digit count: many leading zeros before 2147483648
// still give INT_MIN when negative, while a positive 2147483648 is one past INT_MAX and is
// rejected. The full-width digit does not count as a digit.
INSTANTIATE_TEST_SUITE_P(Texts, StrToIntCases,
                         testing::Values(IntCase{"0", 0}, IntCase{"-5", -5}, IntCase{"+7", 7}, IntCase{"00012", 12},
                                         IntCase{" 3", 3}, IntCase{"2147483647", INT_MAX},
                                         IntCase{"-2147483648", INT_MIN},
                                         IntCase{"-0000000000000002147483648", INT_MIN},
                                         IntCase{"2147483648", InvalidInteger("2147483648")},
                                         IntCase{"-2147483649", InvalidInteger("-2147483649")},
                                         IntCase{"99999999999999999999999", InvalidInteger("99999999999999999999999")},
                                         IntCase{"", InvalidInteger("")}, IntCase{" ", InvalidInteger(" ")},
                                         IntCase{"-", InvalidInteger("-")}, IntCase{"+-1", InvalidInteger("+-1")},
                                         IntCase{"1-2", InvalidInteger("1-2")}, IntCase{"3 ", InvalidInteger("3 ")},
                                         IntCase{"1.0", InvalidInteger("1.0")}, IntCase{"１", InvalidInteger("１")}));

struct FloatCase {
  QString text;
  std::variant<double, std::string> outcome;
};

void PrintTo(const FloatCase& c, std::ostream* os) { *os << "'" << c.text.toStdString() << "'"; }

class StrToFloatCases : public testing::TestWithParam<FloatCase> {};

TEST_P(StrToFloatCases, Converts) {
  const auto outcome = Outcome<double>([&] { return StrToFloat(GetParam().text); });
  EXPECT_EQ(outcome, GetParam().outcome);
  // 0.0 and -0.0 compare equal, so the check above misses a lost sign; signbit tells "-0" or
  // "-1e-400" from a positive zero.
  if (std::holds_alternative<double>(outcome) && std::get<double>(outcome) == 0.0) {
    EXPECT_EQ(std::signbit(std::get<double>(outcome)), std::signbit(std::get<double>(GetParam().outcome)));
  }
}

std::string InvalidFloat(const char* text) { return std::string("'") + text + "' is not a valid floating point value"; }

const double kInfinity = std::numeric_limits<double>::infinity();
// More zeros than the decimal range of a double, about 308 places, so the digits alone can push a
// value out of range.
const QString kManyZeros(400, u'0');

// Blanks are accepted on both sides here, unlike for integers. A value too large gives a signed
// infinity and one too small a signed zero, neither being an error. Range is judged only after
// digits and exponent are combined: 1 followed by 400 zeros with e-400 is 1.0, and 1 at the 401st
// decimal place with e400 is 0.1. The words nan and inf and hexadecimal text are rejected.
INSTANTIATE_TEST_SUITE_P(
    Texts, StrToFloatCases,
    testing::Values(FloatCase{"1.5", 1.5}, FloatCase{"-1.5e-3", -1.5e-3}, FloatCase{" 2 ", 2.0}, FloatCase{"+.5", 0.5},
                    FloatCase{"5.", 5.0}, FloatCase{"1E3", 1000.0}, FloatCase{"1e+3", 1000.0}, FloatCase{"-0", -0.0},
                    FloatCase{"1e400", kInfinity}, FloatCase{"-1e400", -kInfinity}, FloatCase{"1e-400", 0.0},
                    FloatCase{"-1e-400", -0.0}, FloatCase{"1" + kManyZeros, kInfinity},
                    FloatCase{"0." + kManyZeros + "1", 0.0}, FloatCase{"-0." + kManyZeros + "1", -0.0},
                    FloatCase{"0." + kManyZeros + "1e400", 0.1}, FloatCase{"1" + kManyZeros + "e-400", 1.0},
                    FloatCase{"", InvalidFloat("")}, FloatCase{".", InvalidFloat(".")},
                    FloatCase{"e5", InvalidFloat("e5")}, FloatCase{"1e", InvalidFloat("1e")},
                    FloatCase{"1e+", InvalidFloat("1e+")}, FloatCase{"1..5", InvalidFloat("1..5")},
                    FloatCase{"1,5", InvalidFloat("1,5")}, FloatCase{"nan", InvalidFloat("nan")},
                    FloatCase{"inf", InvalidFloat("inf")}, FloatCase{"0x10", InvalidFloat("0x10")},
                    FloatCase{"1.5x", InvalidFloat("1.5x")}, FloatCase{"--1", InvalidFloat("--1")}));

TEST(DecimalSeparator, FollowsTheSetting) {
  const auto comma = Outcome<double>([] { return StrToFloat("2,5", u','); });
  const auto point = Outcome<double>([] { return StrToFloat("2.5", u','); });
  EXPECT_EQ(comma, (std::variant<double, std::string>(2.5)));
  EXPECT_EQ(point, (std::variant<double, std::string>(InvalidFloat("2.5"))));
}

// The largest float is 0x1.fffffep127 and the next step would be 2^128, so 0x1.ffffffp127 lies
// halfway and rounds to even, out of range. Infinities and NaN are reported as overflow too, but a
// value too small for a float quietly becomes zero.
TEST(ToSingle, NarrowsOrReportsOverflow) {
  const std::string overflow = "Floating point overflow";
  const struct {
    double value;
    std::variant<float, std::string> outcome;
  } cases[] = {
      {0.0, 0.0F},
      {1.5, 1.5F},
      {0.1, 0.1F},
      {static_cast<double>(FLT_MAX), FLT_MAX},
      {-static_cast<double>(FLT_MAX), -FLT_MAX},
      {0x1.fffffefffffffp127, FLT_MAX},  // just below the halfway point rounds down
      {0x1.ffffffp127, overflow},        // the halfway point rounds to infinity
      {-0x1.ffffffp127, overflow},
      {1e39, overflow},
      {kInfinity, overflow},
      {-kInfinity, overflow},
      {std::nan(""), overflow},
      {1e-50, 0.0F},
      {static_cast<double>(FLT_TRUE_MIN), FLT_TRUE_MIN},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Outcome<float>([&] { return ToSingle(c.value); }), c.outcome) << c.value;
  }
}

// The fraction is dropped, not rounded, so 2147483646.9 stays one below INT_MAX. Values beyond
// either end, infinities included, give the nearest limit, and NaN gives 0.
TEST(TruncSaturated, TowardZeroWithinTheIntegerRange) {
  const struct {
    double value;
    std::int32_t result;
  } cases[] = {{1.9, 1},
               {-1.9, -1},
               {0.5, 0},
               {-0.5, 0},
               {2147483646.9, 2147483646},
               {2147483647.5, INT_MAX},
               {2147483648.0, INT_MAX},
               {1e300, INT_MAX},
               {-2147483648.9, INT_MIN},
               {-1e300, INT_MIN},
               {kInfinity, INT_MAX},
               {-kInfinity, INT_MIN},
               {std::nan(""), 0}};
  for (const auto& c : cases) EXPECT_EQ(TruncSaturated(c.value), c.result) << c.value;
}

// Found by fuzzing: the error message names the whole text, also past a NUL
// character and with a lone surrogate in it.
TEST(ConversionErrors, NameTheWholeText) {
  // Assembled from pieces because a plain C string would end at the NUL.
  const QString texts[] = {QString(QChar(u'\u0f05')) + QChar(u'\0') + QStringLiteral("7"),
                           QStringLiteral("1") + QChar(static_cast<char16_t>(0xd800)) + QStringLiteral("2")};
  for (const QString& text : texts) {
    try {
      StrToInt(text);
      // Reached only if the call did not throw. The failure is not fatal, so the remaining checks
      // still run.
      ADD_FAILURE() << "no error";
    } catch (const PlatformError& error) {
      // Compared as QString and not through Outcome, whose UTF-8 std::string cannot carry a lone
      // surrogate faithfully.
      EXPECT_EQ(error.Message(), QStringLiteral("'%1' is not a valid integer value").arg(text));
    }
    try {
      StrToFloat(text);
      ADD_FAILURE() << "no error";
    } catch (const PlatformError& error) {
      EXPECT_EQ(error.Message(), QStringLiteral("'%1' is not a valid floating point value").arg(text));
    }
  }
}

}  // namespace
}  // namespace qkt
