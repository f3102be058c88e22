/*
 * Pins the texts written for numbers and the values read back from texts. Tables of cases fix the
 * number of digits for each precision, the change from plain to exponent form, and what happens to
 * zero, infinity and NaN. Reading is checked first on texts with something odd before, after or
 * inside the number, then on random digit strings against the C library. The texts use D for
 * double and E for single precision, and reading accepts both.
 */
#include "format/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

namespace qm {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// A value is passed as a double together with the precision to write it in, so the cases for
// singles go through a float first. The two must agree for a short text: 0.1f gives " .1" as a
// single, but " .1000000014901161" as a double, where the error of the float shows.
TEST(NumberTextTest, WritesSignificantDigitsOfTheDeclaredPrecision) {
  struct Case {
    double value;
    Precision precision;
    const char* expected;
  };
  const Case cases[] = {
      {0.0, Precision::Double, " 0"},
      {-0.0, Precision::Double, " 0"},
      {0.0, Precision::Single, " 0"},
      {0.5, Precision::Double, " .5"},
      {-0.5, Precision::Single, "-.5"},
      // The stored 1.00499999999999989... rounds to 1.005 at 16 digits.
      {1.005, Precision::Double, " 1.005"},
      {1.0 / 3.0, Precision::Double, " .3333333333333333"},
      {2.0 / 3.0, Precision::Double, " .6666666666666666"},
      {static_cast<double>(2.0f / 3.0f), Precision::Single, " .6666667"},
      // Carry through a run of nines: 0.28999999999999998 and 0.28999999165...
      {0.29, Precision::Double, " .29"},
      {static_cast<double>(0.29f), Precision::Single, " .29"},
      {static_cast<double>(0.1f), Precision::Single, " .1"},
      {static_cast<double>(0.1f), Precision::Double, " .1000000014901161"},
      {static_cast<double>(2.675f), Precision::Single, " 2.675"},
      {2.675, Precision::Double, " 2.675"},
      {1234.565, Precision::Double, " 1234.565"},
      {-1234567.891, Precision::Double, "-1234567.891"},
      {123456789.0, Precision::Double, " 123456789"},
      // Half up, not to even: 1048576.5 is exact in single precision.
      {1048576.5, Precision::Single, " 1048577"},
      // A double value stored in a single variable loses its extra digits.
      {1234.5678901, Precision::Single, " 1234.568"},
      // Plain up to the precision's digits, exponent form beyond.
      {9999999.0, Precision::Single, " 9999999"},
      {1.0e7, Precision::Single, " 1E+07"},
      {12345678.0, Precision::Single, " 1.234568E+07"},
      {1.0e15, Precision::Double, " 1000000000000000"},
      {1.0e16, Precision::Double, " 1D+16"},
      {-2.5e20, Precision::Double, "-2.5D+20"},
      {1.0e100, Precision::Double, " 1D+100"},
      {static_cast<double>(1.0e-7f), Precision::Single, " .0000001"},
      {static_cast<double>(1.0e-8f), Precision::Single, " 1E-08"},
      {static_cast<double>(1.234567e-3f), Precision::Single, " 1.234567E-03"},
      {1.0e-16, Precision::Double, " .0000000000000001"},
      {1.0e-17, Precision::Double, " 1D-17"},
      {-1.5e-300, Precision::Double, "-1.5D-300"},
      // 0.0099999997764825821 keeps 16 digits, the last at 10^-18: exponent form.
      {static_cast<double>(0.01f), Precision::Double, " 9.999999776482582D-03"},
      // Whole numbers exactly, rounded to nearest with ties to even.
      {360.0, Precision::Integer, " 360"},
      {-5.0, Precision::Integer, "-5"},
      {0.0, Precision::Integer, " 0"},
      {-0.4, Precision::Integer, " 0"},
      {2.5, Precision::Integer, " 2"},
      {3.5, Precision::Integer, " 4"},
      {-2.5, Precision::Integer, "-2"},
      {1.0e20, Precision::Integer, " 100000000000000000000"},
      // No figure should hold these; they give texts no picture mistakes for a number.
      {kInfinity, Precision::Double, " INF"},
      {-kInfinity, Precision::Integer, "-INF"},
      {std::nan(""), Precision::Double, " NAN"},
      {1.0e300, Precision::Single, " INF"},
  };
  for (const auto& c : cases) {
    // Names the case in a failure, since all of them share one line of checks.
    SCOPED_TRACE(testing::Message() << c.value << " precision " << static_cast<int>(c.precision));
    EXPECT_EQ(NumberText(c.value, c.precision), c.expected);
  }
}

// Without a precision the argument's type picks it: the same 12345678 keeps 7 digits as a float
// and all 8 as a double. Integers are written exactly, down to the lowest 16-bit value.
TEST(NumberTextTest, OverloadsFollowTheArgumentType) {
  EXPECT_EQ(NumberText(12345678.0f), " 1.234568E+07");
  EXPECT_EQ(NumberText(12345678.0), " 12345678");
  EXPECT_EQ(NumberText(int16_t{-32768}), "-32768");
  EXPECT_EQ(NumberText(1234), " 1234");
}

// Values that would fit the plain form get an exponent here. A single digit has no point after it,
// as in "-5D-01", zero stays " 0", and Integer is written with the 7 digits and the E of a single.
TEST(NumberTextTest, ExponentFormIsForcedOnRequest) {
  struct Case {
    double value;
    Precision precision;
    const char* expected;
  };
  const Case cases[] = {
      {1234567.0, Precision::Double, " 1.234567D+06"},
      {1234567.0, Precision::Single, " 1.234567E+06"},
      {123456789.0, Precision::Integer, " 1.234568E+08"},
      {-0.5, Precision::Double, "-5D-01"},
      {0.0, Precision::Double, " 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(ExponentNumberText(c.value, c.precision), c.expected);
  }
}

// Leading spaces are skipped, but a tab is not. Reading stops at the first character that can't go
// on with the number, so "1.2.3" is 1.2 and "1,234.00" is 1. An exponent mark with no digits after
// it is ignored, as in "1E+". Too large a number gives infinity, too small a one 0, and a text
// with no number at its start 0.
TEST(NumberValueTest, ReadsTheNumberAtTheStartOfTheText) {
  struct Case {
    const char* text;
    double expected;
  };
  const Case cases[] = {
      {" 1.005", 1.005},
      {"-5", -5.0},
      {" .5", 0.5},
      {"-.5", -0.5},
      {"+3", 3.0},
      {"5.", 5.0},
      {" 1D+16", 1.0e16},
      {" 1.234568E+07", 12345680.0},
      {" 9.999999776482582D-03", 9.999999776482582e-3},
      {"1e2", 100.0},
      {"1d-2", 0.01},
      {"   12.5abc", 12.5},
      {"1.2.3", 1.2},
      {"  1,234.00", 1.0},
      {"1E", 1.0},
      {"1E+", 1.0},
      {"2D-x", 2.0},
      {"12345678901.00", 12345678901.0},
      {"0.0000001E+310", 1.0e303},
      {" 1D+400", kInfinity},
      {"-1D+400", -kInfinity},
      {" 1D-400", 0.0},
      {"1E999999999999", kInfinity},
      // Not a number at the start.
      {"", 0.0},
      {"%345", 0.0},
      {"-", 0.0},
      {".", 0.0},
      {"- 5", 0.0},
      {"\t5", 0.0},
      {"$12.00", 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Compared with ==, which takes -0 and 0 as equal; the test below compares bits and does tell
    // them apart.
    EXPECT_EQ(NumberValue(c.text), c.expected);
  }
}

// Digits read where they are give the correctly rounded value, as the C library reads them.
TEST(NumberValueTest, DigitsReadAsTheLibraryReadsThem) {
  std::mt19937_64 random(28);
  for (int i = 0; i < 20000; ++i) {
    std::string text = i % 3 == 0 ? "-" : "";
    // Up to 24 digits on each side, well past the 17 that identify a double, so the digits beyond
    // those take part in the rounding too.
    const int whole = static_cast<int>(random() % 25), fraction = static_cast<int>(random() % 25);
    for (int d = 0; d < whole; ++d) text += static_cast<char>('0' + random() % 10);
    // Every fifth text goes without a point if it has whole digits; the fraction's digits then
    // lengthen the whole number, to as many as 48.
    if (i % 5 != 0 || whole == 0) text += '.';
    for (int d = 0; d < fraction; ++d) text += static_cast<char>('0' + random() % 10);
    // Both counts came out as 0, which leaves a point and no number to compare.
    if (text == "." || text == "-.") continue;
    SCOPED_TRACE(text);
    // strtod takes its decimal point from the locale, which is "C" unless the program sets
    // another.
    const double expected = std::strtod(text.c_str(), nullptr);
    EXPECT_EQ(std::bit_cast<uint64_t>(NumberValue(text)), std::bit_cast<uint64_t>(expected));
    // A space before and a letter after must not change a single bit of the result.
    EXPECT_EQ(std::bit_cast<uint64_t>(NumberValue(" " + text + "x")),
              std::bit_cast<uint64_t>(expected));
  }
}

}  // namespace
}  // namespace qm
