// Fuzzes the geometry view's fixed text (FixedText) over arbitrary single-
// precision bit patterns, against a slow exact reference in big integers.
//
// Input: four bytes, the single's bits; a fifth byte, when present, picks the
// decimal separator ("." or ","). Bytes after those do not change the value;
// they, like the rest, only change the draw below.
//
// The exact reference costs some hundred times a conversion, so it runs on a
// drawn share of the inputs (one in kReferenceShare); every input gets a quick
// check of the text's form and of how near it reads back to the value. The
// seeds in fuzz/corpus/fixed_text end in a sixth byte that draws the reference.
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/input_draws.h"
#include "platform/number_conversion.h"
#include "platform/number_format.h"

namespace {

constexpr std::uint32_t kReferenceShare = 64;

// A non-negative integer in base 2^32, least significant limb first.
class Big {
 public:
  explicit Big(std::uint64_t value = 0) {
    while (value != 0) {
      limbs_.push_back(static_cast<std::uint32_t>(value));
      value >>= 32;
    }
  }
  Big& MulSmall(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
      const std::uint64_t product = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    Trim();
    return *this;
  }
  Big& Pow2(int times) {
    for (int i = 0; i < times; ++i) MulSmall(2);
    return *this;
  }
  Big& Pow10(int times) {
    for (int i = 0; i < times; ++i) MulSmall(10);
    return *this;
  }
  friend int Compare(const Big& a, const Big& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (std::size_t i = a.limbs_.size(); i-- > 0;) {
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    }
    return 0;
  }

 private:
  void Trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }
  std::vector<std::uint32_t> limbs_;
};

// |value| = mantissa * 2^exponent exactly; compares |value| * 10^p with n,
// both sides brought to integers.
struct Exact {
  std::uint64_t mantissa;
  int exponent;
  int CompareScaled(int p, std::uint64_t n_twice, bool halves) const {
    // |value| * 10^p  vs  n_twice / (halves ? 2 : 1)
    Big left(mantissa);
    Big right(n_twice);
    if (!halves) right = Big(n_twice);
    if (halves) left.MulSmall(2);
    if (exponent >= 0)
      left.Pow2(exponent);
    else
      right.Pow2(-exponent);
    if (p >= 0)
      left.Pow10(p);
    else
      right.Pow10(-p);
    return Compare(left, right);
  }
};

// The reference: d = min(2, 4 - k) decimals, k the digits of |value| before
// the point (10^(k-1) <= |value| < 10^k); N = |value| * 10^d rounded half away
// from zero, found by bisection since it never exceeds 10000; then written out.
std::string Reference(float value, char separator) {
  int exponent = 0;
  const double fraction = std::frexp(static_cast<double>(std::fabs(value)), &exponent);
  const Exact exact{static_cast<std::uint64_t>(std::ldexp(fraction, 24)), exponent - 24};
  if (exact.mantissa == 0) return std::string("0") + separator + "00";
  int k = -50;
  while (exact.CompareScaled(-k, 1, false) >= 0) ++k;  // |value| >= 10^k
  const int d = std::min(2, 4 - k);
  // The largest N with |value| * 10^d >= N - 1/2, that is 2|value|10^d >= 2N - 1.
  std::uint64_t lo = 0, hi = 10001;
  while (hi - lo > 1) {
    const std::uint64_t mid = (lo + hi) / 2;
    if (exact.CompareScaled(d, 2 * mid - 1, true) >= 0)
      lo = mid;
    else
      hi = mid;
  }
  const std::uint64_t n = lo;
  if (n == 0) return std::string("0") + separator + "00";
  std::string sign = value < 0 ? "-" : "";
  std::string digits = std::to_string(n);
  if (d >= 0) {
    while (digits.size() < static_cast<std::size_t>(d) + 1) digits.insert(0, "0");
    const std::size_t point = digits.size() - static_cast<std::size_t>(d);
    std::string integer = digits.substr(0, point);
    std::string decimals = digits.substr(point);
    while (decimals.size() < 2) decimals += '0';
    if (integer.size() <= 4) return sign + integer + separator + decimals;
    digits = integer;  // falls through: written with a power of ten
  } else {
    digits += std::string(static_cast<std::size_t>(-d), '0');
  }
  if (digits.size() <= 4) return sign + digits + separator + "00";
  const std::size_t power = digits.size() - 1;
  std::string rest = digits.substr(1);
  rest.erase(rest.find_last_not_of('0') + 1);
  return sign + digits[0] + (rest.empty() ? "" : separator + rest) + "E" + std::to_string(power);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The quick check: an empty string when `text` has a form the reference can
// give and reads back near `value`, else what is wrong. The forms: an
// optional "-", 1 to 4 digits (no leading zero), the separator and two
// decimals, no more than 4 digits significant; or a digit, optionally the
// separator and up to 3 more digits (the last not 0), "E" and a power from 4
// up. Read back, the text lies within half a unit of the last place kept:
// 0.005 below 100 (two decimals), half the fourth significant digit above.
std::string QuickCheck(const std::string& text, float value, char separator) {
  std::size_t i = 0;
  const bool minus = !text.empty() && text[0] == '-';
  if (minus) ++i;
  const std::size_t integer_start = i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  const std::size_t integer_digits = i - integer_start;
  if (integer_digits == 0) return "no digit first";
  std::string ascii = text.substr(integer_start, integer_digits);
  const bool power_form = text.find('E') != std::string::npos;
  if (power_form) {
    if (integer_digits != 1 || text[integer_start] == '0') return "power form: not one leading digit 1 to 9";
    if (i < text.size() && text[i] == separator) {
      const std::size_t start = ++i;
      while (i < text.size() && IsDigit(text[i])) ++i;
      if (i == start || i - start > 3 || text[i - 1] == '0') return "power form: digits after the separator";
      ascii += '.' + text.substr(start, i - start);
    }
    if (i >= text.size() || text[i] != 'E') return "power form: no E after the digits";
    const std::size_t power_start = ++i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    if (i != text.size() || i == power_start || i - power_start > 2 || text[power_start] == '0') {
      return "power form: the power";  // a single stays below 10^39
    }
    if (std::stoi(text.substr(power_start)) < 4) return "power form below 10000";
    ascii += 'e' + text.substr(power_start);
  } else {
    if (integer_digits > 4 || (integer_digits > 1 && text[integer_start] == '0')) return "fixed form: integer digits";
    if (i + 3 != text.size() || text[i] != separator || !IsDigit(text[i + 1]) || !IsDigit(text[i + 2])) {
      return "fixed form: not the separator and two decimals";
    }
    // 4 digits significant: with 3 or 4 before the point the last decimals are 0.
    if ((integer_digits >= 4 && text[i + 1] != '0') || (integer_digits >= 3 && text[i + 2] != '0')) {
      return "fixed form: more than 4 significant digits";
    }
    ascii += '.' + text.substr(i + 1);
  }
  const double read_back = std::strtod(ascii.c_str(), nullptr);
  if (minus != (value < 0 && read_back != 0.0)) return "sign";
  const double magnitude = std::fabs(static_cast<double>(value));
  const double half_unit = std::max(0.005, 0.0005 * magnitude) * (1 + 1e-9);
  if (std::fabs(read_back - magnitude) > half_unit) return "reads back too far from the value";
  return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  std::uint32_t bits = 0;
  std::memcpy(&bits, data, sizeof bits);
  float value = 0.0F;
  std::memcpy(&value, &bits, sizeof value);
  const char separator = size > 4 && (data[4] & 1) != 0 ? ',' : '.';
  const QString got = qkt::FixedText(value, QChar::fromLatin1(separator));
  if (!std::isfinite(value)) {
    if (got != QLatin1String(std::isnan(value) ? "NAN" : value < 0 ? "-INF" : "INF")) std::abort();
    return 0;
  }
  const std::string text = got.toStdString();
  const std::string wrong = QuickCheck(text, value, separator);
  if (!wrong.empty()) {
    std::fprintf(stderr, "FixedText(%.9g) gave \"%s\": %s\n", static_cast<double>(value), text.c_str(), wrong.c_str());
    std::abort();
  }
  if (!qkt::fuzz::InputDraws(data, size).OneIn(kReferenceShare)) return 0;
  const std::string want = Reference(value, separator);
  if (text != want) {
    std::fprintf(stderr, "FixedText(%.9g) gave \"%s\", the exact reference \"%s\"\n", static_cast<double>(value),
                 text.c_str(), want.c_str());
    std::abort();
  }
  return 0;
}
