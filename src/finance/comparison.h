// The comparison grid: payments for neighbouring rates and amounts, and the rules of its figures.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "finance/loan_terms.h"
#include "format/result.h"

namespace qm {

// The comparison grid: 16 rates down, in quarter percents from 1.75 below the entered rate, and
// 7 amounts across, a step apart with the entered amount in the middle.
inline constexpr int kComparisonRates = 16;
inline constexpr int kComparisonAmounts = 7;
inline constexpr int kComparisonEnteredRow = 7;
inline constexpr int kComparisonEnteredColumn = 3;
// The cells hold "#####.##": a payment this large, either way, cannot be shown.
inline constexpr double kLargestComparisonPayment = 100000.0;

// The annual rate of grid row a (0 to 15).
float ComparisonRowRate(float annualRate, int a);

// The payment of one cell: the payment a specific loan of that amount financed and rate takes
// (ComputedLoanPayment); for a rate of 0 or below, nothing financed or a balloon above the amount,
// SolvePayment's rounded to cents through its picture, a zero rate dividing the amount less the
// balloon evenly.
double ComparisonPayment(double amount, double periodicRate, int16_t paymentCount, double balloon);

// A comparison as its fields read, each figure as typed (0 for one left empty), with the
// periods per year of its frequency. Amount, points, fees, rate, term and balloon are all the
// fields there are; each field's rule needs only the ones before it.
struct ComparisonTerms {
  int16_t periodsPerYear = 12;
  double amount = 0, points = 0, fees = 0, rate = 0, years = 0, balloon = 0;
};

// Why a comparison's figure is refused: its field, and the rule as one line.
struct ComparisonRefusal {
  LoanField field = LoanField::Amount;
  std::string message;
};

// The entered loan's amount financed, as the specific loan's: the net amount, the points' share
// of it and the fees in single precision.
double ComparisonAmountFinanced(const ComparisonTerms& terms);
// A rate the comparison takes: more than 0, and AnnualRateAllowed.
bool ComparisonRateAllowed(float annualRate);
std::string ComparisonRateRange();
std::string ComparisonRateRule();
// Why one field's figure is refused, the fields before it as the terms hold them; nothing when
// the field takes it. Each money figure must fit kLargestAmount, and the fees must leave
// something financed (AmountFinancedAllowed).
std::optional<ComparisonRefusal> RefusalOfComparisonField(const ComparisonTerms& terms,
                                                          LoanField field);

struct ComparisonCell {
  int row = 0, column = 0;
};

// The grid of a comparison: each row's rate, each column's amount financed and the payment of
// every cell, worked out row by row.
struct ComparisonGrid {
  float annualRatePercent = 0;  // the entered rate, on kComparisonEnteredRow
  double amountFinanced = 0;    // the entered loan's, in kComparisonEnteredColumn
  float step = 0;               // between neighbouring columns: 5 percent of the net amount
  int16_t paymentCount = 0;
  double balloon = 0;
  std::array<float, kComparisonRates> rates{};
  std::array<double, kComparisonRates> periodicRateFractions{};
  std::array<double, kComparisonAmounts> amounts{};
  std::array<double, kComparisonAmounts> headings{};  // the amounts rounded to whole units
  std::array<std::array<double, kComparisonAmounts>, kComparisonRates> payments{};
  // The first cell whose payment is too large to show (kLargestComparisonPayment): the grid
  // stops there, and the cells after it are left at 0.
  std::optional<ComparisonCell> tooLarge;
};

// The grid of the terms, or the refusal of their first figure that breaks a rule: every money
// figure's fit first (amount, fees, balloon), then each field's rule in order.
Result<ComparisonGrid, ComparisonRefusal> CompareLoans(const ComparisonTerms& terms);

}  // namespace qm
