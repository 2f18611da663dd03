#include "platform/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/number_conversion.h"

namespace qkt {
namespace {

struct FixedCase {
  float value;
  const char* text;
};

void PrintTo(const FixedCase& c, std::ostream* os) { *os << c.value << " -> " << c.text; }

class FixedTextTest : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FixedTextTest, WritesTheRoundedValue) { EXPECT_EQ(FixedText(GetParam().value).toStdString(), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(
    Table, FixedTextTest,
    ::testing::Values(
        // Four significant digits or two decimals, whichever keeps fewer.
        FixedCase{3.14159F, "3.14"}, FixedCase{2.0449F, "2.04"}, FixedCase{123.456F, "123.50"},
        FixedCase{1234.56F, "1235.00"}, FixedCase{-0.5F, "-0.50"}, FixedCase{10.0F, "10.00"}, FixedCase{-5.0F, "-5.00"},
        FixedCase{4.0F, "4.00"}, FixedCase{1.3F, "1.30"}, FixedCase{0.9F, "0.90"},
        FixedCase{12.345F, "12.35"},  // the single is 12.3450002...: above the half
        FixedCase{0.125F, "0.13"},    // an exact half goes away from zero
        FixedCase{-0.125F, "-0.13"}, FixedCase{2.5F, "2.50"}, FixedCase{0.375F, "0.38"},
        FixedCase{1.005F, "1.00"},  // the single is 1.00499999...: below the half
        FixedCase{1.015F, "1.01"},  // the single is 1.01499998...
        FixedCase{0.01F, "0.01"}, FixedCase{0.006F, "0.01"}, FixedCase{0.005F, "0.00"}, FixedCase{999.94F, "999.90"},
        FixedCase{999.95F, "1000.00"},  // a carry into a fourth digit before the point
        FixedCase{9.9951F, "10.00"}, FixedCase{99.995F, "100.00"},
        // Zero, and what rounds to it, has no sign.
        FixedCase{0.0F, "0.00"}, FixedCase{-0.0F, "0.00"}, FixedCase{-0.004F, "0.00"}, FixedCase{0.004F, "0.00"},
        FixedCase{1e-45F, "0.00"}, FixedCase{-1e-45F, "0.00"}, FixedCase{1.17549435e-38F, "0.00"},
        // More than four digits before the point after rounding: the exponent form.
        FixedCase{9999.49F, "9999.00"}, FixedCase{9999.5F, "1E4"}, FixedCase{-9999.5F, "-1E4"},
        FixedCase{12345.6F, "1.235E4"}, FixedCase{100000.0F, "1E5"}, FixedCase{12000.0F, "1.2E4"},
        FixedCase{99995.0F, "1E5"}, FixedCase{-12345.6F, "-1.235E4"}, FixedCase{16777216.0F, "1.678E7"},
        FixedCase{3.4e38F, "3.4E38"}, FixedCase{std::numeric_limits<float>::max(), "3.403E38"},
        FixedCase{-std::numeric_limits<float>::max(), "-3.403E38"},
        // Not from a data file, but written without fault.
        FixedCase{std::numeric_limits<float>::quiet_NaN(), "NAN"},
        FixedCase{std::numeric_limits<float>::infinity(), "INF"},
        FixedCase{-std::numeric_limits<float>::infinity(), "-INF"}));

TEST(FixedText, UsesTheLocaleDecimalSeparator) {
  EXPECT_EQ(FixedText(3.14159F, u','), QStringLiteral("3,14"));
  EXPECT_EQ(FixedText(0.0F, u','), QStringLiteral("0,00"));
  EXPECT_EQ(FixedText(12345.6F, u','), QStringLiteral("1,235E4"));
}

// Below 100 the text is the exact value rounded to hundredths, half up: a
// sweep of singles against integer arithmetic on the scaled value catches any
// rounding through a decimal intermediate.
TEST(FixedText, AgreesWithExactRoundingAcrossARange) {
  for (float v = 0.0F; v < 50.0F; v = std::nextafter(v, 100.0F) + 0.0007F) {
    const double exact = static_cast<double>(v);
    // v * 100 holds at most 31 significant bits, so it and the added half are exact.
    const double expected = std::floor(exact * 100.0 + 0.5) / 100.0;
    const QString text = FixedText(v);
    ASSERT_NEAR(text.toDouble(), expected, 1e-9) << exact;
  }
}

}  // namespace
}  // namespace qkt
