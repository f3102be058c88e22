#include "format/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace qm {

namespace {

// Exponents are read no further than this: beyond it no rendering on a line can differ.
constexpr int kExponentLimit = 4096;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

int SignificantDigits(Precision precision) {
  return precision == Precision::Double ? 16 : 7;
}

char ExponentLetter(Precision precision) {
  return precision == Precision::Double ? 'D' : 'E';
}

std::string NonFiniteText(double value) {
  if (std::isnan(value)) return " NAN";
  return value < 0 ? "-INF" : " INF";
}

// A finite value's decimal digits held in place: magnitude = digits x 10^exponent, without
// leading or trailing zeros (none for zero). One more than 17 digits' room takes the carry of
// rounding up.
struct HeldDigits {
  bool negative = false;
  std::array<char, 18> digits{};
  int count = 0;
  int exponent = 0;

  void TrimTrailingZeros() {
    while (count > 0 && digits[static_cast<size_t>(count - 1)] == '0') {
      --count;
      ++exponent;
    }
    if (count == 0) exponent = 0;
  }
};

// The value's correctly rounded 17 significant digits.
HeldDigits HeldSeventeenDigits(double value) {
  HeldDigits number;
  number.negative = value < 0;
  if (value == 0) return number;
  std::array<char, 32> buffer{};
  const char* const end = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                        std::fabs(value), std::chars_format::scientific, 16)
                              .ptr;
  // "d.dddddddddddddddde+XX": the digit before the point and the 16 after it.
  number.digits[0] = buffer[0];
  std::copy_n(buffer.data() + 2, 16, number.digits.data() + 1);
  number.count = 17;
  const char* e = buffer.data() + 18;
  int power = 0;
  std::from_chars(e + (e[1] == '+' ? 2 : 1), end, power);
  number.exponent = power - 16;
  number.TrimTrailingZeros();
  return number;
}

// Rounds half up on the digits so that the last kept digit has at least the given power of ten.
void RoundHeldDigitsAtPower(HeldDigits& number, int power) {
  if (number.count == 0 || number.exponent >= power) return;
  const long long drop = static_cast<long long>(power) - number.exponent;
  if (drop > number.count) {
    // The first dropped digit is an implicit leading zero.
    number.count = 0;
    number.exponent = 0;
    return;
  }
  const auto keep = static_cast<size_t>(number.count - drop);
  const bool roundUp = number.digits[keep] >= '5';
  number.count = static_cast<int>(keep);
  number.exponent = power;
  if (roundUp) {
    size_t i = keep;
    while (i > 0 && number.digits[i - 1] == '9') number.digits[--i] = '0';
    if (i == 0) {
      // All nines: a 1 before zeros.
      std::copy_backward(number.digits.data(), number.digits.data() + keep,
                         number.digits.data() + keep + 1);
      number.digits[0] = '1';
      ++number.count;
    } else {
      ++number.digits[i - 1];
    }
  }
  number.TrimTrailingZeros();
}

// The texts are built here, then made a string once. A plain form is at most a sign, 16 digits,
// a point and 16 zeros; an exponent form a sign, 17 digits, a point and an exponent.
constexpr size_t kLongestText = 48;

std::string ExponentForm(const HeldDigits& number, char letter) {
  std::array<char, kLongestText> text{};
  char* at = text.data();
  *at++ = number.negative ? '-' : ' ';
  *at++ = number.digits[0];
  if (number.count > 1) {
    *at++ = '.';
    at = std::copy_n(number.digits.data() + 1, number.count - 1, at);
  }
  const int power = number.exponent + number.count - 1;
  *at++ = letter;
  *at++ = power < 0 ? '-' : '+';
  const int magnitude = power < 0 ? -power : power;
  if (magnitude < 10) *at++ = '0';
  at = std::to_chars(at, text.data() + text.size(), magnitude).ptr;
  return std::string(text.data(), at);
}

std::string PlainForm(const HeldDigits& number) {
  std::array<char, kLongestText> text{};
  char* at = text.data();
  *at++ = number.negative ? '-' : ' ';
  const int count = number.count;
  const char* const digits = number.digits.data();
  if (number.exponent >= 0) {
    at = std::copy_n(digits, count, at);
    at = std::fill_n(at, number.exponent, '0');
    return std::string(text.data(), at);
  }
  const int integerCount = count + number.exponent;
  if (integerCount > 0) {
    at = std::copy_n(digits, integerCount, at);
    *at++ = '.';
    at = std::copy_n(digits + integerCount, count - integerCount, at);
  } else {
    *at++ = '.';
    at = std::fill_n(at, -integerCount, '0');
    at = std::copy_n(digits, count, at);
  }
  return std::string(text.data(), at);
}

// The value as a variable of the given precision holds it.
double Stored(double value, Precision precision) {
  if (precision != Precision::Single) return value;
  return static_cast<double>(static_cast<float>(value));
}

// A finite stored value rounded to its precision's significant digits.
HeldDigits RoundedDigits(double value, Precision precision) {
  HeldDigits number = HeldSeventeenDigits(value);
  const int count = SignificantDigits(precision);
  RoundHeldDigitsAtPower(number, number.exponent + number.count - count);
  return number;
}

std::string IntegerText(double value) {
  const double whole = std::nearbyint(value);
  // Also catches small negatives such as -0.3, which round to negative zero and would otherwise
  // print as "-0".
  if (whole == 0) return " 0";
  // The largest double has 309 integer digits, so the fixed form fits.
  std::array<char, 400> buffer{};
  auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(whole),
                              std::chars_format::fixed, 0);
  std::string text(1, whole < 0 ? '-' : ' ');
  text.append(buffer.data(), result.ptr);
  return text;
}

}  // namespace

DecimalDigits SeventeenDigits(double value) {
  const HeldDigits held = HeldSeventeenDigits(value);
  DecimalDigits number;
  number.negative = held.negative;
  number.digits.assign(held.digits.data(), static_cast<size_t>(held.count));
  number.exponent = held.exponent;
  return number;
}

void RoundDigitsAtPower(DecimalDigits& number, int power) {
  if (number.digits.empty() || number.exponent >= power) return;
  const long long drop = static_cast<long long>(power) - number.exponent;
  const long long count = static_cast<long long>(number.digits.size());
  if (drop > count) {
    // The first dropped digit is an implicit leading zero.
    number.digits.clear();
    number.exponent = 0;
    return;
  }
  const size_t keep = static_cast<size_t>(count - drop);
  const bool roundUp = number.digits[keep] >= '5';
  number.digits.resize(keep);
  number.exponent = power;
  if (roundUp) {
    size_t i = keep;
    while (i > 0 && number.digits[i - 1] == '9') number.digits[--i] = '0';
    if (i == 0) {
      number.digits.insert(number.digits.begin(), '1');
    } else {
      ++number.digits[i - 1];
    }
  }
  while (!number.digits.empty() && number.digits.back() == '0') {
    number.digits.pop_back();
    ++number.exponent;
  }
  if (number.digits.empty()) number.exponent = 0;
}

std::string NumberText(double value, Precision precision) {
  value = Stored(value, precision);
  if (!std::isfinite(value)) return NonFiniteText(value);
  if (precision == Precision::Integer) return IntegerText(value);
  const HeldDigits number = RoundedDigits(value, precision);
  if (number.count == 0) return " 0";
  const int most = SignificantDigits(precision);
  const int count = number.count;
  if (number.exponent >= -most && number.exponent + count <= most) return PlainForm(number);
  return ExponentForm(number, ExponentLetter(precision));
}

std::string ExponentNumberText(double value, Precision precision) {
  if (precision == Precision::Integer) precision = Precision::Single;
  value = Stored(value, precision);
  if (!std::isfinite(value)) return NonFiniteText(value);
  const HeldDigits number = RoundedDigits(value, precision);
  if (number.count == 0) return " 0";
  return ExponentForm(number, ExponentLetter(precision));
}

// So many digits and a point at most read without an exponent never overflow or underflow.
constexpr size_t kPlainDigitsInRange = 300;

double NumberValue(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  // Digits with at most one point and no exponent, short enough that they cannot leave the
  // range: read where they are, to the same correctly rounded value as their normal form.
  size_t end = i;
  while (end < text.size() && IsDigit(text[end])) ++end;
  if (end < text.size() && text[end] == '.') {
    ++end;
    while (end < text.size() && IsDigit(text[end])) ++end;
  }
  const bool exponentFollows = end < text.size() && (text[end] == 'E' || text[end] == 'e' ||
                                                     text[end] == 'D' || text[end] == 'd');
  if (!exponentFollows && end - i <= kPlainDigitsInRange && !(end - i == 1 && text[i] == '.')) {
    if (end == i) return 0;
    double magnitude = 0;
    std::from_chars(text.data() + i, text.data() + end, magnitude);
    return negative ? -magnitude : magnitude;
  }

  std::string integerDigits;
  std::string fractionDigits;
  while (i < text.size() && IsDigit(text[i])) integerDigits += text[i++];
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) fractionDigits += text[i++];
  }
  if (integerDigits.empty() && fractionDigits.empty()) return 0;

  int exponent = 0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    size_t j = i + 1;
    bool negativeExponent = false;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) negativeExponent = text[j++] == '-';
    if (j < text.size() && IsDigit(text[j])) {
      while (j < text.size() && IsDigit(text[j])) {
        exponent = std::min(exponent * 10 + (text[j] - '0'), kExponentLimit);
        ++j;
      }
      if (negativeExponent) exponent = -exponent;
    }
  }

  std::string normal = integerDigits.empty() ? "0" : integerDigits;
  if (!fractionDigits.empty()) normal += "." + fractionDigits;
  normal += "e" + std::to_string(exponent);
  double magnitude = 0;
  auto result = std::from_chars(normal.data(), normal.data() + normal.size(), magnitude);
  if (result.ec == std::errc::result_out_of_range) {
    // Power of ten of the first significant digit decides between overflow and underflow.
    const size_t firstInteger = integerDigits.find_first_not_of('0');
    int leading = 0;
    if (firstInteger != std::string::npos) {
      leading = static_cast<int>(integerDigits.size() - firstInteger);
    } else {
      const size_t firstFraction = fractionDigits.find_first_not_of('0');
      if (firstFraction == std::string::npos) return 0;
      leading = -static_cast<int>(firstFraction);
    }
    magnitude = exponent + leading > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return negative ? -magnitude : magnitude;
}

}  // namespace qm
