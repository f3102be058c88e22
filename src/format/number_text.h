// Number texts: the decimal text of a value in single, double or integer precision, and reading
// one back.
#pragma once

#include <string>
#include <string_view>

namespace qm {

// The declared precision of a figure: single (7 significant digits, 'E' exponent), double
// (16 significant digits, 'D' exponent) or a whole number written exactly.
enum class Precision { Single, Double, Integer };

// The decimal text of a value as every picture receives it: a sign position (blank or '-'),
// the integer digits (none below 1), optionally '.' and the fraction digits, and for magnitudes
// out of the plain range an exponent ("1.234568E+07", "1D+16"). Zero is " 0". A Single value is
// first stored as a float; an Integer value is rounded to the nearest whole number, ties to even.
// Infinities and NaN, which no figure should hold, give " INF", "-INF" and " NAN".
std::string NumberText(double value, Precision precision);

inline std::string NumberText(double value) {
  return NumberText(value, Precision::Double);
}
inline std::string NumberText(float value) {
  return NumberText(static_cast<double>(value), Precision::Single);
}
inline std::string NumberText(int value) {
  return NumberText(static_cast<double>(value), Precision::Integer);
}

// The same digits as NumberText, always in exponent form ("1.234567D+06"). Integer values use
// the single-precision form.
std::string ExponentNumberText(double value, Precision precision);

// Reads a number from the start of a text: leading blanks, an optional sign, digits with at most
// one point, an optional exponent (E or D, either case). Reading stops at the first character
// that cannot continue the number; a text that does not begin with a number reads as 0.
double NumberValue(std::string_view text);

// A finite value as its decimal digits: magnitude = digits x 10^exponent, with no leading or
// trailing zeros in digits (empty for zero).
struct DecimalDigits {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

// The value's correctly rounded 17 significant digits.
DecimalDigits SeventeenDigits(double value);

// Rounds half up on the digits so that the last kept digit has at least the given power of ten.
void RoundDigitsAtPower(DecimalDigits& number, int power);

}  // namespace qm
