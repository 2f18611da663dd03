// Values with their errors, rounded by the error's two significant digits.
#include "plot/render/value_text.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace qkt {
namespace {

const QString kPlusMinus = QStringLiteral(" ± ");

// `x` with `decimals` digits after the point (none when 0), "-0" written as "0".
QString Fixed(double x, int decimals) {
  QString text = QString::number(x, 'f', decimals);
  if (text.startsWith(QLatin1Char('-')) && text.count(QRegularExpression(QStringLiteral("[1-9]"))) == 0)
    text.remove(0, 1);
  return text;
}

}  // namespace

QString ValueWithError(double value, double error) {
  if (!std::isfinite(value)) return QStringLiteral("—");
  if (!std::isfinite(error) || error < 0.0) return QString::number(value, 'g', 6);
  if (error == 0.0) return QString::number(value, 'g', 6) + kPlusMinus + QStringLiteral("0");
  // The place of the error's second significant digit: 10^place.
  int place = static_cast<int>(std::floor(std::log10(error))) - 1;
  // Rounding may carry the error into a third digit (9.96 → 10.0): then one place up.
  if (std::round(error / std::pow(10.0, place)) >= 100.0) ++place;
  if (place >= 0) {
    const double unit = std::pow(10.0, place);
    return Fixed(std::round(value / unit) * unit, 0) + kPlusMinus + Fixed(std::round(error / unit) * unit, 0);
  }
  const int decimals = std::min(-place, 15);
  return Fixed(value, decimals) + kPlusMinus + Fixed(error, decimals);
}

}  // namespace qkt
