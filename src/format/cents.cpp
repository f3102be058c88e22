#include "format/cents.h"

#include <cmath>
#include <cstdint>

#include "format/number_text.h"
#include "format/picture.h"

namespace qm {

double RoundToCentsByText(double value) {
  bool valid = false;
  return NumberValue(
      RenderPictureUncut(NumberText(value, Precision::Double), "###########.##", valid));
}

double RoundToCents(double value) {
  // Whole cents over 100 read back as the same double as the text would, since both are
  // correctly rounded; a negative amount keeps its sign, -0.00 included.
  int64_t cents = 0;
  if (CentsOfMagnitude(std::fabs(value), cents)) {
    const double rounded = static_cast<double>(cents) / 100;
    return value < 0 ? -rounded : rounded;
  }
  return RoundToCentsByText(value);
}

}  // namespace qm
