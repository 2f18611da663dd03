#pragma once
// Reals written as text for the user to read.

#include <QString>

#include "platform/number_conversion.h"

namespace qkt {

// `value` rounded once, half away from zero, to 4 significant digits or 2
// decimals (whichever keeps fewer), with exactly 2 decimals ("123.50",
// "-0.50", "0.00"); from 9999.5 in magnitude on as "1.235E4"; `separator`
// as the decimal separator. Not-a-number and infinities give "NAN", "INF", "-INF".
QString FixedText(float value, QChar separator = DecimalSeparator());

}  // namespace qkt
