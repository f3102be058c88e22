/*
 * Checks a loan's figures against their limits, derives the points factor, fees, periodic rate and
 * payment count from them, and words the rules. The range texts are built from the constants
 * behind the checks, so a changed limit moves both. PaymentCountOfTerm turns the years into a
 * count first, and TermAllowed then judges the two together.
 */
#include "finance/loan_terms.h"

#include <charconv>
#include <cmath>

namespace qm {

std::string LimitText(float limit) {
  char digits[32];
  const auto written = std::to_chars(digits, digits + sizeof digits, limit);
  // to_chars writes no terminating null, so the end pointer bounds the text.
  return std::string(digits, written.ptr);
}

std::string AmountLimitRule() {
  return "the figure must be at most " + std::string(kLargestAmountText);
}

std::string PointsRange() {
  return "0 to " + LimitText(kLargestPoints);
}

std::string AnnualRateRange() {
  return "0 to " + LimitText(kLargestAnnualRate);
}

std::string TermYearsRange() {
  return LimitText(kShortestTermYears) + " to " + LimitText(kLongestTermYears);
}

std::string PaymentCountRange() {
  return "1 to " + std::to_string(kLongestPaymentCount);
}

std::string PointsRule() {
  return "the points must be from " + PointsRange();
}

std::string AnnualRateLimitRule() {
  return "the rate must be " + LimitText(kLargestAnnualRate) + " or less";
}

std::string TermRule() {
  return "the term must be from " + TermYearsRange() + " years and from " + PaymentCountRange() +
         " payments";
}

std::string SolvedCountRule() {
  return "the solved count must be from " + PaymentCountRange() + " payments";
}

std::optional<int16_t> RoundToInt16(double value) {
  const double rounded = std::nearbyint(value);
  // The negated range test refuses NaN too, and must come before the cast, which is undefined for
  // a value that does not fit.
  if (!(rounded >= -32768.0 && rounded <= 32767.0)) return std::nullopt;
  return static_cast<int16_t>(rounded);
}

float PointsFactorOf(double points) {
  // Same arithmetic and narrowing as kLargestPointsFactor, so exactly 35 points compares equal to
  // the limit and passes.
  return static_cast<float>(points / 100.0 + 1.0);
}

bool PointsFactorAllowed(float pointsFactor) {
  return !(pointsFactor > kLargestPointsFactor || pointsFactor < 1.0f);
}

double LoanFeesOf(double points, double netAmount, float additionalFees) {
  return points * netAmount / 100.0 + static_cast<double>(additionalFees);
}

bool AmountFinancedAllowed(double amountFinanced) {
  return amountFinanced > 0;
}

double PeriodicRateOf(double annualRate, int16_t periodsPerYear) {
  // The widened 0.01f is slightly under 0.01: 12 percent over 12 periods gives about 0.0099999998.
  return annualRate / periodsPerYear * static_cast<double>(0.01f);
}

bool AnnualRateAllowed(float annualRate) {
  return !(annualRate > kLargestAnnualRate || annualRate < 0.0f);
}

std::optional<int16_t> PaymentCountOfTerm(int16_t periodsPerYear, float years) {
  return RoundToInt16(static_cast<double>(periodsPerYear) * static_cast<double>(years));
}

bool TermYearsAllowed(float years) {
  const double y = static_cast<double>(years);
  return y <= static_cast<double>(kLongestTermYears) &&
         y >= static_cast<double>(kShortestTermYears);
}

bool TermAllowed(float years, std::optional<int16_t> paymentCount) {
  if (!paymentCount || !TermYearsAllowed(years)) return false;
  // Years in range can still come to no payment: 0.0192 years at 12 a year is 0.23, which rounds
  // to 0.
  return !(*paymentCount > kLongestPaymentCount || *paymentCount < 0.99);
}

}  // namespace qm
