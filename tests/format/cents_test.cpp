#include "format/cents.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "format/number_text.h"
#include "format/picture.h"

namespace qm {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The cents the 16-digit text shows through the rounding's picture, read off its digits.
bool CentsShownByText(double value, int64_t& cents) {
  bool valid = false;
  const std::string shown =
      RenderPictureUncut(NumberText(value, Precision::Double), "###########.##", valid);
  if (!valid) return false;
  cents = 0;
  for (char c : shown) {
    if (c >= '0' && c <= '9') cents = cents * 10 + (c - '0');
  }
  if (shown.find('-') != std::string::npos) cents = -cents;
  return true;
}

// Every rounding by the digits against the text's, bit for bit; the first value that differs.
void ExpectAsByText(const std::vector<double>& values) {
  for (double v : values) {
    const uint64_t byText = std::bit_cast<uint64_t>(RoundToCentsByText(v));
    if (std::bit_cast<uint64_t>(RoundToCentsByDigits(v)) != byText ||
        std::bit_cast<uint64_t>(RoundToCents(v)) != byText) {
      ADD_FAILURE() << std::hexfloat << v << std::defaultfloat << " (" << NumberText(v)
                    << "): by digits " << RoundToCentsByDigits(v) << ", RoundToCents "
                    << RoundToCents(v) << ", by text " << RoundToCentsByText(v);
      return;
    }
    int64_t cents = 0;
    int64_t shown = 0;
    if (TextCentsOfMagnitude(std::fabs(v), cents)) {
      if (v < 0) cents = -cents;
      if (!CentsShownByText(v, shown) || cents != shown) {
        ADD_FAILURE() << std::hexfloat << v << std::defaultfloat << " (" << NumberText(v)
                      << "): cents " << cents << ", shown " << shown;
        return;
      }
    } else if (std::fabs(v) < 1e15) {
      ADD_FAILURE() << std::hexfloat << v << ": no cents below 10^15";
      return;
    }
  }
}

// The value and its neighbours a few steps of the last binary digit away, of both signs.
void AddAround(std::vector<double>& values, double v, int steps) {
  double up = v;
  double down = v;
  values.push_back(v);
  values.push_back(-v);
  for (int i = 0; i < steps; ++i) {
    up = std::nextafter(up, kInfinity);
    down = std::nextafter(down, 0.0);
    for (double w : {up, down}) {
      values.push_back(w);
      values.push_back(-w);
    }
  }
}

// Half cents of every width from 1 cent to 10^15 dollars: the double nearest each, its
// neighbours, and values within a thousandth of a cent of it, where the quick rounding gives way.
TEST(RoundToCentsByDigits, MatchesTheTextNearHalfCentsOfEveryMagnitude) {
  std::mt19937_64 random(2027);
  std::uniform_real_distribution<double> unit(0, 1);
  std::uniform_real_distribution<double> within(-1e-5, 1e-5);
  for (int digits = 1; digits <= 17; ++digits) {
    const double low = std::pow(10.0, digits - 1);
    std::vector<double> values;
    for (int i = 0; i < 8000; ++i) {
      // Whole cents of `digits` digits, the half cent above them.
      const auto cents = static_cast<uint64_t>(low * (1 + 9 * unit(random)));
      const double half = (static_cast<double>(cents) + 0.5) / 100;
      AddAround(values, half, 3);
      for (int j = 0; j < 4; ++j) {
        const double near = half + within(random);
        values.push_back(near);
        values.push_back(-near);
      }
      // Relative steps a little wider than the binary digit, as a product's error.
      for (double r : {1 - 2e-16, 1 + 2e-16, 1 - 1e-15, 1 + 1e-15}) values.push_back(half * r);
    }
    SCOPED_TRACE(testing::Message() << digits << " digits of cents");
    ExpectAsByText(values);
  }
}

// Half cents written in decimal, and the 16th and 17th digits that tip them: "k.cc5",
// "k.cc4999...", "k.cc5000...1", read as the nearest double.
TEST(RoundToCentsByDigits, MatchesTheTextOnHalfCentsReadFromDecimalText) {
  std::mt19937_64 random(1987);
  std::uniform_int_distribution<int> width(1, 15);
  std::uniform_int_distribution<int> digit(0, 9);
  std::uniform_int_distribution<int> nines(8, 20);
  std::vector<double> values;
  for (int i = 0; i < 40000; ++i) {
    std::string whole = std::to_string(1 + digit(random));
    const int digits = width(random);
    while (static_cast<int>(whole.size()) < digits) whole += static_cast<char>('0' + digit(random));
    if (i % 7 == 0) whole = "0";
    const std::string cents = {static_cast<char>('0' + digit(random)),
                               static_cast<char>('0' + digit(random))};
    const std::string run(static_cast<size_t>(nines(random)), '9');
    const std::string zeros(run.size(), '0');
    const std::string last(1, static_cast<char>('0' + digit(random)));
    for (const std::string& text :
         {whole + "." + cents + "5", whole + "." + cents + "4" + run,
          whole + "." + cents + "4" + run + last, whole + "." + cents + "5" + zeros + "1",
          whole + "." + cents + "49" + last, whole + "." + cents + "5" + zeros + last}) {
      AddAround(values, NumberValue(text), 2);
    }
  }
  ExpectAsByText(values);
}

// Values whose exact binary digits stop at an 18th digit of 5, a tie for the 17 digits: an
// integer part and an odd multiple of 2^-k with k digits, 18 in all.
TEST(RoundToCentsByDigits, MatchesTheTextOnTiesOfTheSeventeenthDigit) {
  std::mt19937_64 random(1066);
  std::vector<double> values;
  for (int integerDigits = 1; integerDigits <= 15; ++integerDigits) {
    const int k = 18 - integerDigits;
    const auto low = static_cast<uint64_t>(std::pow(10.0, integerDigits - 1));
    std::uniform_int_distribution<uint64_t> whole(low, low * 10 - 1);
    std::uniform_int_distribution<uint64_t> odd(0, (uint64_t{1} << (k - 1)) - 1);
    for (int i = 0; i < 4000; ++i) {
      const double v = static_cast<double>(whole(random)) +
                       std::ldexp(static_cast<double>(2 * odd(random) + 1), -k);
      AddAround(values, v, 1);
    }
  }
  ExpectAsByText(values);
}

// Powers of ten and the half cents below them, where the digits' count changes and a carry runs
// through a row of nines (9.995 to 10.00), many binary steps either side.
TEST(RoundToCentsByDigits, MatchesTheTextAcrossPowersOfTen) {
  std::vector<double> values;
  for (int power = -4; power <= 16; ++power) {
    const double p = std::pow(10.0, power);
    AddAround(values, p, 200);
    AddAround(values, p - 0.005, 200);
    AddAround(values, p - 0.015, 50);
    AddAround(values, p + 0.005, 50);
    AddAround(values, NumberValue("1e" + std::to_string(power)), 20);
  }
  for (double v : {0.001, 1e15, 0.005, 0.0049999999999999999, 9007199254740992.0 / 100,
                   9007199254740993.0 / 100, 0.0}) {
    AddAround(values, v, 300);
  }
  ExpectAsByText(values);
}

// Amounts of every magnitude and the products of a walk's balance and rate, both signs, past the
// digits' range too.
TEST(RoundToCentsByDigits, MatchesTheTextOnAmountsOfEveryMagnitude) {
  std::mt19937_64 random(1492);
  std::uniform_real_distribution<double> exponent(-6, 17);
  std::uniform_int_distribution<int64_t> balance(1, 100'000'000'000);
  std::uniform_int_distribution<int> rate(1, 4000);
  std::vector<double> values;
  for (int i = 0; i < 400000; ++i) {
    const double v = std::pow(10.0, exponent(random));
    values.push_back(v);
    values.push_back(-v);
    values.push_back(static_cast<double>(balance(random)) / 100 *
                     (static_cast<double>(rate(random)) / 100 / 1200));
  }
  ExpectAsByText(values);
}

// Found on the way: each is rounded otherwise by a shortcut beside the text's own steps.
TEST(RoundToCentsByDigits, RoundsTheHardCasesAsTheText) {
  struct Case {
    double value;
    double expected;
  };
  const Case cases[] = {
      // 1.00499999999999989... lies below the half cent; its 16 digits are 1.005.
      {1.005, 1.01},
      {-1.005, -1.01},
      // 0.13499999999999995 to the cent from its 17 digits is 0.13; its 16 are 0.135.
      {0x1.147ae147ae146p-3, 0.14},
      // 280.554999999999949... rounded once to 16 digits is 280.5549999999999; through its 17
      // digits, 280.55499999999995, it is 280.555.
      {0x1.188e147ae147ap+8, 280.56},
      {-0x1.188e147ae147ap+8, -280.56},
      // 4.999999999999999D-03, in the exponent form.
      {0x1.47ae147ae147ap-8, 0.0},
      // 9.9949999999999992 is 9.994999999999999, while 99.995000000000005 carries to 100.
      {9.995, 9.99},
      {99.995, 100.0},
      {999999999.995, 1e9},
      // A negative amount keeps its sign at no cents; -0 is written " 0".
      {-0.0001, -0.0},
      {-0.0, 0.0},
      {5e-324, 0.0},
      // Cents past 2^53 that no double holds (9007199254740997, 51234567890123410): the double
      // nearest their hundredth, which dividing the double nearest them by 100 misses.
      {0x1.47ae147ae147ep+46, 0x1.47ae147ae147ep+46},
      {0x1.d1f9c6316ff21p+48, 0x1.d1f9c6316ff22p+48},
      // From 10^15 the text decides.
      {0x1.c6bf526340001p+49, 1e15},
      {kInfinity, 0.0},
      {std::numeric_limits<double>::quiet_NaN(), 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hexfloat << c.value);
    EXPECT_EQ(std::bit_cast<uint64_t>(RoundToCentsByDigits(c.value)),
              std::bit_cast<uint64_t>(c.expected));
    EXPECT_EQ(std::bit_cast<uint64_t>(RoundToCentsByText(c.value)),
              std::bit_cast<uint64_t>(c.expected));
  }
}

}  // namespace
}  // namespace qm
