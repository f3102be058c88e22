// A loan's terms as given, the limits of each figure, and the points and fees rules.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qm {

// The figures of a loan, in their order on the entry screen, the first payment's date last.
enum class LoanField : int16_t { Amount, Points, Fees, Rate, Term, Balloon, Payment, DueDate };

// The rules of the loan figures, shared by the entry screen and the command line. Typed figures
// are held in the precisions the entry keeps them in: points, fees, rate and term single,
// amounts and payments double.

inline constexpr float kLargestPoints = 35.0f;
// 1 plus the largest points as a fraction, as PointsFactorOf gives it.
inline constexpr float kLargestPointsFactor = static_cast<float>(kLargestPoints / 100.0 + 1.0);
inline constexpr float kLargestAnnualRate = 35.0f;
inline constexpr float kLongestTermYears = 50.0f;
inline constexpr float kShortestTermYears = 0.0192f;
inline constexpr int16_t kLongestPaymentCount = 2600;

// The cents of a plain figure text of digits, a point and two decimals.
constexpr int64_t CentsOfPlainText(std::string_view text) {
  int64_t cents = 0;
  for (const char c : text) {
    if (c != '.') cents = cents * 10 + (c - '0');
  }
  return cents;
}
// The largest amount a figure field takes: eleven integer digits and the cents. The text is the
// limit as the messages write it; its value and its cents are read from it.
inline constexpr std::string_view kLargestAmountText = "99999999999.99";
inline constexpr int64_t kLargestCents = CentsOfPlainText(kLargestAmountText);
inline constexpr double kLargestAmount = static_cast<double>(kLargestCents) / 100;
// The annual rates a solution may find are below this, in percent: where the rate search of
// several payments ends, and where the APR is shown as "over".
inline constexpr float kLargestSolvedRate = 200.0f;

// A limit as the rules write it: the shortest text that reads back as the value (0.0192, 35).
std::string LimitText(float limit);

// The ranges of the figures ("0 to 35"), and the words of each figure's rule built from them:
// the engine's refusals, the command line and the help say them alike.
std::string PointsRange();
std::string AnnualRateRange();
std::string TermYearsRange();
std::string PaymentCountRange();
std::string AmountLimitRule();  // a money figure's: at most kLargestAmount
std::string PointsRule();
std::string AnnualRateLimitRule();  // at most kLargestAnnualRate
std::string TermRule();             // the years and the payments it may come to
std::string SolvedCountRule();

// The nearest 16-bit integer (ties to even), or nothing when it does not fit.
std::optional<int16_t> RoundToInt16(double value);

// 1 plus the points as a fraction, in single precision.
float PointsFactorOf(double points);
bool PointsFactorAllowed(float pointsFactor);

// The points' share of the net amount plus the additional fees.
double LoanFeesOf(double points, double netAmount, float additionalFees);
// An amount financed (the net amount plus the fees) above 0: fees may be negative, but not so far
// that nothing is lent.
bool AmountFinancedAllowed(double amountFinanced);
inline constexpr std::string_view kNothingFinanced =
    "the fees leave an amount financed of 0 or less";
// A balloon is at most the amount financed.
inline constexpr std::string_view kBalloonRule =
    "the balloon must not be more than the amount financed";

// The rate per period of an annual rate in percent, with the single-precision 0.01.
double PeriodicRateOf(double annualRate, int16_t periodsPerYear);
bool AnnualRateAllowed(float annualRate);

// The payment count of a term in years, or nothing when it does not fit a 16-bit integer.
std::optional<int16_t> PaymentCountOfTerm(int16_t periodsPerYear, float years);
// Years from kShortestTermYears to kLongestTermYears; their payment count always fits.
bool TermYearsAllowed(float years);
bool TermAllowed(float years, std::optional<int16_t> paymentCount);

}  // namespace qm
