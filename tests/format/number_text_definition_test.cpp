// NumberText against its definition: the texts built from strings of digits as they were, kept
// here, over doubles of every magnitude, the digits' rounding edges among them.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>

#include "format/number_text.h"

namespace qm {
namespace {

// Declared ahead because RoundedDigits calls both before their definitions further down.
DecimalDigits SeventeenDigitsByDefinition(double value);
void RoundDigitsByDefinition(DecimalDigits& number, int power);

// The digits stand for a whole number times 10^exponent, so each zero dropped raises the exponent
// by one: "1500" with -2 becomes "15" with 0. Zero ends as no digits and exponent 0, a single form
// that can be compared field by field.
void TrimTrailingZeros(DecimalDigits& number) {
  while (!number.digits.empty() && number.digits.back() == '0') {
    number.digits.pop_back();
    ++number.exponent;
  }
  if (number.digits.empty()) number.exponent = 0;
}

// Integer would get 7 here as well, but it doesn't arrive: one caller writes whole numbers by
// IntegerText first, the other turns Integer into Single.
int SignificantDigits(Precision precision) {
  return precision == Precision::Double ? 16 : 7;
}

char ExponentLetter(Precision precision) {
  return precision == Precision::Double ? 'D' : 'E';
}

std::string NonFiniteText(double value) {
  // NaN has to be asked for first: it compares false with 0 and would otherwise come out as "
  // INF".
  if (std::isnan(value)) return " NAN";
  return value < 0 ? "-INF" : " INF";
}

// Needs at least one digit; both callers return " 0" before this when there is none.
std::string ExponentForm(const DecimalDigits& number, char letter) {
  std::string text(1, number.negative ? '-' : ' ');
  text += number.digits[0];
  if (number.digits.size() > 1) {
    text += '.';
    text.append(number.digits, 1);
  }
  // Moving the point from behind the last digit to behind the first adds the count less one:
  // "1234568" with exponent 1 has power 7 and gives 1.234568E+07.
  int power = number.exponent + static_cast<int>(number.digits.size()) - 1;
  text += letter;
  text += power < 0 ? '-' : '+';
  std::string magnitude = std::to_string(power < 0 ? -power : power);
  // The exponent has two digits at least, and a third only when needed: E+07, D+100.
  if (magnitude.size() < 2) text += '0';
  text += magnitude;
  return text;
}

std::string PlainForm(const DecimalDigits& number) {
  std::string text(1, number.negative ? '-' : ' ');
  const int count = static_cast<int>(number.digits.size());
  if (number.exponent >= 0) {
    text += number.digits;
    text.append(static_cast<size_t>(number.exponent), '0');
    return text;
  }
  // How many digits stand before the point. "1005" with exponent -3 gives 1, so "1.005"; "5" with
  // -1 gives 0, so ".5"; "1" with -7 gives -6, so six zeros go between the point and the 1. No 0
  // is written before the point.
  const int integerCount = count + number.exponent;
  if (integerCount > 0) {
    text.append(number.digits, 0, static_cast<size_t>(integerCount));
    text += '.';
    text.append(number.digits, static_cast<size_t>(integerCount));
  } else {
    text += '.';
    text.append(static_cast<size_t>(-integerCount), '0');
    text += number.digits;
  }
  return text;
}

// The value as a variable of the given precision holds it.
double Stored(double value, Precision precision) {
  if (precision != Precision::Single) return value;
  return static_cast<double>(static_cast<float>(value));
}

// A finite stored value rounded to its precision's significant digits.
DecimalDigits RoundedDigits(double value, Precision precision) {
  // The value is rounded twice, to 17 digits and then to 16 or 7, and the first rounding can
  // decide the second. 1.005 is stored a little low and gives 1.0049999999999999; dropping the
  // last 9 carries up to 1.005.
  DecimalDigits number = SeventeenDigitsByDefinition(value);
  const int count = SignificantDigits(precision);
  // The power of the last digit kept: 17 digits with exponent -16, cut to 16, are rounded at
  // 10^-15.
  RoundDigitsByDefinition(number, number.exponent + static_cast<int>(number.digits.size()) - count);
  return number;
}

std::string IntegerText(double value) {
  // In the default rounding mode ties go to the even number, so 2.5 gives 2 and 3.5 gives 4,
  // unlike the half up of the digits.
  const double whole = std::nearbyint(value);
  // Also true of -0.0, so -0.4 is written " 0" without a minus sign.
  if (whole == 0) return " 0";
  // Room for the largest double, which has 309 digits when written out in full.
  std::array<char, 400> buffer{};
  auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(whole),
                              std::chars_format::fixed, 0);
  std::string text(1, whole < 0 ? '-' : ' ');
  text.append(buffer.data(), result.ptr);
  return text;
}

DecimalDigits SeventeenDigitsByDefinition(double value) {
  DecimalDigits number;
  number.negative = value < 0;
  // Zero keeps no digits, which the callers take as the sign to write " 0".
  if (value == 0) return number;
  std::array<char, 32> buffer{};
  auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                              std::chars_format::scientific, 16);
  // "d.dddddddddddddddde+XX"
  const std::string_view text(buffer.data(), static_cast<size_t>(result.ptr - buffer.data()));
  const size_t e = text.find('e');
  number.digits += text[0];
  number.digits.append(text.substr(2, e - 2));
  int power = 0;
  // from_chars refuses a leading plus, so that is stepped over; a minus is left for it to read.
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), power);
  // From the power of the first digit to that of the last: 17 digits at power 0 have exponent -16.
  number.exponent = power - static_cast<int>(number.digits.size()) + 1;
  TrimTrailingZeros(number);
  return number;
}

// Rounds half away from zero at 10^power, looking only at the first digit dropped. The sign stays
// even when no digit does.
void RoundDigitsByDefinition(DecimalDigits& number, int power) {
  if (number.digits.empty() || number.exponent >= power) return;
  // Widened before subtracting, so that powers far apart can't overflow an int.
  const long long drop = static_cast<long long>(power) - number.exponent;
  const long long count = static_cast<long long>(number.digits.size());
  if (drop > count) {
    // The first dropped digit is an implicit leading zero.
    number.digits.clear();
    number.exponent = 0;
    return;
  }
  const size_t keep = static_cast<size_t>(count - drop);
  // When all digits are dropped, keep is 0 and the first digit decides: "5" with exponent -1 at
  // power 0 leaves nothing, and the carry below makes it "1".
  const bool roundUp = number.digits[keep] >= '5';
  number.digits.resize(keep);
  number.exponent = power;
  if (roundUp) {
    size_t i = keep;
    while (i > 0 && number.digits[i - 1] == '9') number.digits[--i] = '0';
    // The carry ran off the front, so a new digit is needed: "996" with exponent -3 at power -2
    // keeps "99", turns it to "00" and becomes "100", trimmed to "1" with exponent 0.
    if (i == 0) {
      number.digits.insert(number.digits.begin(), '1');
    } else {
      ++number.digits[i - 1];
    }
  }
  TrimTrailingZeros(number);
}

std::string NumberTextByDefinition(double value, Precision precision) {
  // Narrowed before the test for finite values, because 1e300 becomes infinite in single precision
  // and must be written as " INF".
  value = Stored(value, precision);
  if (!std::isfinite(value)) return NonFiniteText(value);
  if (precision == Precision::Integer) return IntegerText(value);
  const DecimalDigits number = RoundedDigits(value, precision);
  if (number.digits.empty()) return " 0";
  const int most = SignificantDigits(precision);
  const int count = static_cast<int>(number.digits.size());
  // Plain only if no digit lies below 10^-most and at most that many stand before the point. In
  // double precision 1e15 is plain and 1e16 is not; a single .001234567 has its last digit at
  // 10^-9, past 7 places, and takes the exponent form.
  if (number.exponent >= -most && number.exponent + count <= most) return PlainForm(number);
  return ExponentForm(number, ExponentLetter(precision));
}

std::string ExponentNumberTextByDefinition(double value, Precision precision) {
  // Whole numbers have no exponent letter of their own, so they are written as singles: 123456789
  // gives 1.234568E+08.
  if (precision == Precision::Integer) precision = Precision::Single;
  value = Stored(value, precision);
  if (!std::isfinite(value)) return NonFiniteText(value);
  const DecimalDigits number = RoundedDigits(value, precision);
  if (number.digits.empty()) return " 0";
  return ExponentForm(number, ExponentLetter(precision));
}

// Doubles of every kind: any bit pattern, decimals of a few digits, whole numbers, and values
// whose 17 digits end in a 5 or a run of 9s, where rounding decides.
double RandomValue(std::mt19937_64& random) {
  switch (random() % 6) {
    case 0:
      // Infinities, NaNs and subnormal numbers can come out of this too, so callers must expect
      // values that aren't finite.
      return std::bit_cast<double>(random());
    case 1:
      return static_cast<double>(static_cast<int64_t>(random() % 2000000001) - 1000000000) /
             std::pow(10.0, static_cast<double>(random() % 9));
    case 2:
      // A whole number below 2^53 is exact in a double, and scaling by a power of two from -150 to
      // 49 keeps it so.
      return std::ldexp(static_cast<double>(random() % (uint64_t{1} << 53)),
                        static_cast<int>(random() % 200) - 150);
    case 3: {
      // n.nnn...5 or ...99999 at the 7th, 16th or 17th digit.
      std::string text = std::to_string(1 + random() % 9) + ".";
      // The length counts the digits before the ending, the leading one included, so the 5 lands
      // on digit 7, 16 or 17.
      const size_t length = std::array<size_t, 3>{6, 15, 16}[random() % 3];
      for (size_t i = 1; i < length; ++i) text += static_cast<char>('0' + random() % 10);
      text += random() % 2 == 0 ? "5" : "9999";
      text += "e" + std::to_string(static_cast<int>(random() % 40) - 20);
      double value = 0;
      std::from_chars(text.data(), text.data() + text.size(), value);
      return random() % 2 == 0 ? value : -value;
    }
    case 4:
      return static_cast<double>(static_cast<float>(std::bit_cast<double>(random())));
    default:
      // The double next to a power of ten, on either side, where the number of digits changes.
      return std::nextafter(std::pow(10.0, static_cast<double>(random() % 40) - 20),
                            random() % 2 == 0 ? 0.0 : 1e300);
  }
}

TEST(NumberTextDefinition, TextsAreTheDefinitionsOverRandomValues) {
  std::mt19937_64 random(1991);
  const double edges[] = {0.0,
                          -0.0,
                          std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::max(),
                          std::numeric_limits<double>::min(),
                          std::numeric_limits<double>::denorm_min(),
                          9999999999999999.0,
                          0.99999999999999994,
                          9.9999995e-8,
                          1e16,
                          1e-16};
  for (int n = 0; n < 300000 + static_cast<int>(std::size(edges)); ++n) {
    // The edges go first, then the random values; the fixed seed repeats the same sequence on each
    // run.
    const double value = n < static_cast<int>(std::size(edges)) ? edges[n] : RandomValue(random);
    for (const Precision precision : {Precision::Single, Precision::Double, Precision::Integer}) {
      ASSERT_EQ(NumberText(value, precision), NumberTextByDefinition(value, precision))
          << value << " " << static_cast<int>(precision);
      ASSERT_EQ(ExponentNumberText(value, precision),
                ExponentNumberTextByDefinition(value, precision))
          << value;
    }
    // Infinity and NaN have no digits to compare; their texts were checked above.
    if (!std::isfinite(value)) continue;
    const DecimalDigits digits = SeventeenDigits(value);
    const DecimalDigits expected = SeventeenDigitsByDefinition(value);
    ASSERT_EQ(digits.negative, expected.negative);
    ASSERT_EQ(digits.digits, expected.digits) << value;
    ASSERT_EQ(digits.exponent, expected.exponent) << value;
    // Rounded at a power about the digits', as a picture rounds them.
    const int power = static_cast<int>(random() % 40) - 30;
    DecimalDigits rounded = digits, expectedRounded = expected;
    RoundDigitsAtPower(rounded, power);
    RoundDigitsByDefinition(expectedRounded, power);
    ASSERT_EQ(rounded.digits, expectedRounded.digits) << value << " at " << power;
    ASSERT_EQ(rounded.exponent, expectedRounded.exponent) << value << " at " << power;
  }
}

}  // namespace
}  // namespace qm
