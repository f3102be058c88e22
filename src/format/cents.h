// RoundToCents and whole cents: money rounded to the cent as its 16-digit text rounds, with the
// fast path that gives the same result.
#pragma once

#include <cmath>
#include <cstdint>

namespace qm {

// The whole cents of a magnitude as RoundToCents rounds it, where they are decided without the
// text: below 10^10 the 16-digit text differs from the value by at most 5 x 10^-5 cents and the
// product by 100 errs by at most 6.2 x 10^-5 cents; below 10^11 by 5 x 10^-4 and 9.8 x 10^-4.
// Away from a half cent by more than both, the two round alike. False where the text must decide
// (a magnitude of 10^11 or more, or one that close to a half cent).
inline bool CentsOfMagnitude(double magnitude, int64_t& cents) {
  if (!(magnitude < 1e11)) return false;
  const double hundredths = magnitude * 100;
  // Below 10^13 the truncation to an integer is the floor, and cheaper than calling it.
  const auto whole = static_cast<int64_t>(hundredths);
  const double fraction = hundredths - static_cast<double>(whole);
  if (std::fabs(fraction - 0.5) < (magnitude < 1e10 ? 1e-3 : 1e-2)) return false;
  cents = fraction > 0.5 ? whole + 1 : whole;
  return true;
}

// The same for an amount of either sign: its whole cents, negative for a negative amount.
inline bool WholeCentsOf(double value, int64_t& cents) {
  if (!CentsOfMagnitude(value < 0 ? -value : value, cents)) return false;
  if (value < 0) cents = -cents;
  return true;
}

// The whole cents of an amount held to the cent (the nearest, for one that is not).
inline int64_t CentsOf(double amount) {
  return std::llround(amount * 100);
}

// The whole cents of a magnitude below 10^15 exactly as its 16-digit text rounds them, worked out
// from the double's binary digits with integers alone: the text's 17 correctly rounded digits,
// their rounding half up to 16, then half up to the cent. False for a larger magnitude, an
// infinity or NaN, where the text decides.
bool TextCentsOfMagnitude(double magnitude, int64_t& cents);

// A money amount rounded to whole cents, exactly as RoundToCentsByText gives it: the binary value
// is rounded directly where that cannot differ, which is nearly always, and otherwise by
// RoundToCentsByDigits.
double RoundToCents(double value);

// RoundToCentsByText's result from TextCentsOfMagnitude's cents below 10^15, without a text;
// through the text beyond.
double RoundToCentsByDigits(double value);

// The rounding by definition: the 16-digit text through the picture "###########.##", read back.
// A magnitude too wide for the picture keeps all its integer digits, never losing the amount;
// only a text without digits (an infinity or NaN, which no amount holds) reads as 0.
double RoundToCentsByText(double value);

}  // namespace qm
