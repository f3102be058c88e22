#include "format/cents.h"

#include <cmath>

#include "format/number_text.h"
#include "format/picture.h"

namespace qm {

double RoundToCentsByText(double value) {
  return NumberValue(FormatPicture(NumberText(value, Precision::Double), "###########.##"));
}

double RoundToCents(double value) {
  // Below 10^9 the 16-digit text differs from the value by less than 10^-5 cents and the
  // product by 100 errs by less than that, so away from a half cent both round alike; whole
  // cents over 100 then read back as the same double, since both are correctly rounded.
  const double magnitude = std::fabs(value);
  if (!(magnitude < 1e9)) return RoundToCentsByText(value);
  const double cents = magnitude * 100;
  const double whole = std::floor(cents);
  const double fraction = cents - whole;
  if (std::fabs(fraction - 0.5) < 1e-3) return RoundToCentsByText(value);
  const double rounded = (fraction > 0.5 ? whole + 1 : whole) / 100;
  return value < 0 ? -rounded : rounded;
}

}  // namespace qm
