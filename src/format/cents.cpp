#include "format/cents.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "format/number_text.h"
#include "format/picture.h"

namespace qm {

namespace {

__extension__ typedef unsigned __int128 Wide;

constexpr uint64_t kPowersOfTen[] = {1,
                                     10,
                                     100,
                                     1000,
                                     10000,
                                     100000,
                                     1000000,
                                     10000000,
                                     100000000,
                                     1000000000,
                                     10000000000,
                                     100000000000,
                                     1000000000000,
                                     10000000000000,
                                     100000000000000,
                                     1000000000000000,
                                     10000000000000000,
                                     100000000000000000,
                                     1000000000000000000,
                                     10000000000000000000u};

// The magnitudes whose cents are worked out from their digits.
constexpr double kDigitsLimit = 1e15;
// Below this the 16-digit text is at most 0.001, which rounds to no cents.
constexpr double kNoCents = 1e-3;
constexpr uint64_t kSmallestSeventeenDigits = 10000000000000000;
constexpr int kMantissaBits = 52;
constexpr uint64_t kLargestExactInteger = uint64_t{1} << 53;

// The 16-digit text's cents of a magnitude in [kNoCents, kDigitsLimit). The magnitude is
// significand / 2^shift exactly, with 3 <= shift <= 62; its 17 digits are significand x 10^t /
// 2^shift rounded to the nearest, ties to even as std::to_chars rounds the exact value, for the
// t that puts them in [10^16, 10^17); 2 <= t <= 19, so the product fits 117 bits. (Below 10^15 such
// a tie never decides the cents: its exact digits end in 25 or 75, and a 17th digit of 2 or 3, or
// of 7 or 8, rounds to the same 16.)
uint64_t DigitsCents(double magnitude) {
  const auto bits = std::bit_cast<uint64_t>(magnitude);
  const auto biased = static_cast<int>(bits >> kMantissaBits);
  const uint64_t significand =
      (bits & ((uint64_t{1} << kMantissaBits) - 1)) | (uint64_t{1} << kMantissaBits);
  const int shift = 1075 - biased;
  // floor(log10 magnitude) is floor(binaryPower x log10 2) or one more; t starts from the larger,
  // so that it never passes 19.
  const int binaryPower = biased - 1023;
  int t = 15 - ((binaryPower * 1233) >> 12);
  Wide product = static_cast<Wide>(significand) * kPowersOfTen[t];
  if ((product >> shift) < kSmallestSeventeenDigits) {
    ++t;
    product = static_cast<Wide>(significand) * kPowersOfTen[t];
  }
  auto digits = static_cast<uint64_t>(product >> shift);
  const uint64_t rest = static_cast<uint64_t>(product) & ((uint64_t{1} << shift) - 1);
  const uint64_t half = uint64_t{1} << (shift - 1);
  if (rest > half || (rest == half && (digits & 1) != 0)) ++digits;
  // Half up to 16 digits (10^17 becomes 10^16, the same amount), the last of power 10^(1 - t).
  digits = (digits + 5) / 10;
  // Half up to the cent, the digit at 10^-3 deciding.
  if (t <= 3) return digits * kPowersOfTen[3 - t];
  const uint64_t unit = kPowersOfTen[t - 3];
  return (digits + unit / 2) / unit;
}

// The double nearest cents / 100, ties to even, as the text "dddd.cc" reads back. Below 2^53 the
// cents are exact and the division rounds once; above, the quotient is worked out to 53 bits with
// its remainder: cents x 2^scale is below 2^60, and the scale positive for cents below 10^17.
double DollarsOfCents(uint64_t cents) {
  if (cents <= kLargestExactInteger) return static_cast<double>(cents) / 100;
  int scale = 60 - static_cast<int>(std::bit_width(cents));
  uint64_t quotient = (cents << scale) / 100;
  if (quotient >= kLargestExactInteger) --scale;
  quotient = (cents << scale) / 100;
  const uint64_t remainder = (cents << scale) % 100;
  if (remainder > 50 || (remainder == 50 && (quotient & 1) != 0)) ++quotient;
  return static_cast<double>(quotient) / static_cast<double>(uint64_t{1} << scale);
}

}  // namespace

bool TextCentsOfMagnitude(double magnitude, int64_t& cents) {
  if (!(magnitude < kDigitsLimit)) return false;
  cents = magnitude < kNoCents ? 0 : static_cast<int64_t>(DigitsCents(magnitude));
  return true;
}

double RoundToCentsByText(double value) {
  bool valid = false;
  return NumberValue(
      RenderPictureUncut(NumberText(value, Precision::Double), "###########.##", valid));
}

double RoundToCentsByDigits(double value) {
  const double magnitude = std::fabs(value);
  int64_t cents = 0;
  if (!TextCentsOfMagnitude(magnitude, cents)) return RoundToCentsByText(value);
  // The text keeps a negative amount's sign, -0.00 included; -0 itself is written " 0".
  const double rounded = DollarsOfCents(static_cast<uint64_t>(cents));
  return value < 0 ? -rounded : rounded;
}

double RoundToCents(double value) {
  // Whole cents over 100 read back as the same double as the text would, since both are
  // correctly rounded; a negative amount keeps its sign, -0.00 included.
  int64_t cents = 0;
  if (CentsOfMagnitude(std::fabs(value), cents)) {
    const double rounded = static_cast<double>(cents) / 100;
    return value < 0 ? -rounded : rounded;
  }
  return RoundToCentsByDigits(value);
}

}  // namespace qm
