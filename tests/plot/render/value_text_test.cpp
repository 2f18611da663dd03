// Values with their errors: the error's two significant digits decide the value's last digit.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "plot/render/value_text.h"

namespace qkt {
namespace {

TEST(ValueText, TheErrorsTwoDigitsDecideTheValuesLast) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double value, error;
    const char* text;
  } cases[] = {
      {1854746.0, 10036.0, "1855000 ± 10000"},
      {1436481.555, 7794.803439, "1436500 ± 7800"},
      {47660.68117, 304.3689242, "47660 ± 300"},
      {649.7880686, 0.07466320561, "649.788 ± 0.075"},
      {28.31441536, 0.1613684245, "28.31 ± 0.16"},
      {0.5537493511, 0.0996, "0.55 ± 0.10"},  // 99.6 rounds to 100: one place up
      {12.0, 9.96, "12 ± 10"},
      {-0.0004, 0.25, "0.00 ± 0.25"},  // no "-0.00"
      {-3.14159, 0.0123, "-3.142 ± 0.012"},
      {1e-12, 3.3e-14, "0.000000000001000 ± 0.000000000000033"},
      {5.0, 0.0, "5 ± 0"},  // a fixed parameter
      {5.0, inf, "5"},
      {5.0, nan, "5"},
      {5.0, -1.0, "5"},
      {nan, 1.0, "—"},
      {inf, 1.0, "—"},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(ValueWithError(row.value, row.error).toStdString(), row.text) << row.value << " " << row.error;
  }
}

}  // namespace
}  // namespace qkt
