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

void TrimTrailingZeros(DecimalDigits& number) {
  while (!number.digits.empty() && number.digits.back() == '0') {
    number.digits.pop_back();
    ++number.exponent;
  }
  if (number.digits.empty()) number.exponent = 0;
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

std::string ExponentForm(const DecimalDigits& number, char letter) {
  std::string text(1, number.negative ? '-' : ' ');
  text += number.digits[0];
  if (number.digits.size() > 1) {
    text += '.';
    text.append(number.digits, 1);
  }
  int power = number.exponent + static_cast<int>(number.digits.size()) - 1;
  text += letter;
  text += power < 0 ? '-' : '+';
  std::string magnitude = std::to_string(power < 0 ? -power : power);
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
  DecimalDigits number = SeventeenDigits(value);
  const int count = SignificantDigits(precision);
  RoundDigitsAtPower(number, number.exponent + static_cast<int>(number.digits.size()) - count);
  return number;
}

std::string IntegerText(double value) {
  const double whole = std::nearbyint(value);
  if (whole == 0) return " 0";
  std::array<char, 400> buffer{};
  auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(whole),
                              std::chars_format::fixed, 0);
  std::string text(1, whole < 0 ? '-' : ' ');
  text.append(buffer.data(), result.ptr);
  return text;
}

}  // namespace

DecimalDigits SeventeenDigits(double value) {
  DecimalDigits number;
  number.negative = value < 0;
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
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), power);
  number.exponent = power - static_cast<int>(number.digits.size()) + 1;
  TrimTrailingZeros(number);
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
  TrimTrailingZeros(number);
}

std::string NumberText(double value, Precision precision) {
  value = Stored(value, precision);
  if (!std::isfinite(value)) return NonFiniteText(value);
  if (precision == Precision::Integer) return IntegerText(value);
  const DecimalDigits number = RoundedDigits(value, precision);
  if (number.digits.empty()) return " 0";
  const int most = SignificantDigits(precision);
  const int count = static_cast<int>(number.digits.size());
  if (number.exponent >= -most && number.exponent + count <= most) return PlainForm(number);
  return ExponentForm(number, ExponentLetter(precision));
}

std::string ExponentNumberText(double value, Precision precision) {
  if (precision == Precision::Integer) precision = Precision::Single;
  value = Stored(value, precision);
  if (!std::isfinite(value)) return NonFiniteText(value);
  const DecimalDigits number = RoundedDigits(value, precision);
  if (number.digits.empty()) return " 0";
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
