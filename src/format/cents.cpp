#include "format/cents.h"

#include <cmath>
#include <cstdint>
#include <optional>

#include "format/number_text.h"
#include "format/picture.h"

namespace qm {

double RoundToCentsByText(double value) {
  return NumberValue(FormatPicture(NumberText(value, Precision::Double), "###########.##"));
}

namespace {

// The whole cents of a magnitude, where they are decided without the text. Below 10^9 the
// 16-digit text differs from the value by less than 10^-5 cents and the product by 100 errs by
// less than that, so away from a half cent both round alike.
std::optional<int64_t> CentsOfMagnitude(double magnitude) {
  if (!(magnitude < 1e9)) return std::nullopt;
  const double cents = magnitude * 100;
  // Below 10^11 the truncation to an integer is the floor, and cheaper than calling it.
  const auto whole = static_cast<int64_t>(cents);
  const double fraction = cents - static_cast<double>(whole);
  if (std::fabs(fraction - 0.5) < 1e-3) return std::nullopt;
  return fraction > 0.5 ? whole + 1 : whole;
}

}  // namespace

std::optional<int64_t> WholeCentsOf(double value) {
  const std::optional<int64_t> cents = CentsOfMagnitude(std::fabs(value));
  if (!cents) return std::nullopt;
  return value < 0 ? -*cents : *cents;
}

double RoundToCents(double value) {
  // Whole cents over 100 read back as the same double as the text would, since both are
  // correctly rounded; a negative amount keeps its sign, -0.00 included.
  if (const std::optional<int64_t> cents = CentsOfMagnitude(std::fabs(value))) {
    const double rounded = static_cast<double>(*cents) / 100;
    return value < 0 ? -rounded : rounded;
  }
  return RoundToCentsByText(value);
}

}  // namespace qm
