#pragma once
// A measured value with its error as the tables show it: the error to two
// significant digits, which decide the value's last digit
// ("1855000 ± 10000", "649.788 ± 0.075").

#include <QString>

namespace qkt {

// `value` ± `error` rounded as above. An error of 0 (a fixed parameter)
// gives the value to 6 significant digits and "± 0"; an error that is not
// finite or is negative gives the value alone; a value that is not finite
// gives "—". Never a NaN or an infinity.
QString ValueWithError(double value, double error);

}  // namespace qkt
