/*
 * Prices a grid of loans around one entered loan, with rates down and amounts financed across.
 * CompareLoans first checks the terms and returns the first refusal; it then fills the column
 * amounts and row rates, and last the payments, row by row. The single-field check it uses can
 * also be called alone, so one field can be tested without building a grid. The entered loan's
 * amount financed comes from one function, which the fees rule, the balloon rule and the middle
 * column share.
 */
#include "finance/comparison.h"

#include <cmath>
#include <string_view>
#include <utility>

#include "finance/amortization.h"
#include "finance/formulas.h"
#include "format/number_text.h"
#include "format/picture.h"

namespace qm {

namespace {

// The limit holds in both directions, and a figure that is not a number fails too, since every
// comparison with it is false.
bool MoneyFits(double figure) {
  return std::fabs(figure) <= kLargestAmount;
}

ComparisonRefusal Refuse(LoanField field, std::string_view message) {
  return ComparisonRefusal{field, std::string(message)};
}

}  // namespace

// Row 7 adds back the 1.75 and so holds the entered rate. For an entered 6, row 0 is 4.25 and row
// 15 is 8; for an entered 1, row 0 is -0.75, so rows can fall to 0 or below even though the
// entered rate cannot.
float ComparisonRowRate(float annualRate, int a) {
  return static_cast<float>(static_cast<double>(annualRate) - 1.75 + 0.25 * a);
}

double ComparisonPayment(double amount, double periodicRate, int16_t paymentCount, double balloon) {
  // A loan the specific loan takes (a rate above 0, something financed, a balloon within it)
  // has the payment that loan's schedule settles on.
  if (periodicRate > 0 && AmountFinancedAllowed(amount) && balloon <= amount) {
    // Reached by the entered loan's own cell, as its terms have passed the same conditions. A
    // neighbour may not: with 100000 financed, no fees and a balloon of 90000, the first column is
    // 85000, below the balloon, and takes the formula below.
    return ComputedLoanPayment(amount, periodicRate, paymentCount, balloon);
  }
  // Any other cell: the payment formula to the cent, the even share at a rate of 0 included.
  const double payment = SolvePayment(amount, periodicRate, paymentCount, balloon);
  // Rounding goes through the picture's text and back, so the value kept is the one its two
  // decimals show.
  return NumberValue(FormatPicture(NumberText(payment), "########.##"));
}

double ComparisonAmountFinanced(const ComparisonTerms& terms) {
  return terms.amount + LoanFeesOf(terms.points, terms.amount, static_cast<float>(terms.fees));
}

std::string ComparisonRateRange() {
  return "more than 0 and " + LimitText(kLargestAnnualRate) + " or less";
}

std::string ComparisonRateRule() {
  return "the rate must be " + ComparisonRateRange();
}

bool ComparisonRateAllowed(float annualRate) {
  return annualRate > 0.0f && AnnualRateAllowed(annualRate);
}

std::optional<ComparisonRefusal> RefusalOfComparisonField(const ComparisonTerms& terms,
                                                          LoanField field) {
  switch (field) {
    case LoanField::Amount:
      if (!MoneyFits(terms.amount)) return Refuse(field, AmountLimitRule());
      // Written as a negated test so that a figure that is not a number is refused as well.
      if (!(terms.amount > 0)) return Refuse(field, "the amount must be more than 0");
      break;
    case LoanField::Points:
      if (!PointsFactorAllowed(PointsFactorOf(terms.points))) {
        return Refuse(field, PointsRule());
      }
      break;
    case LoanField::Fees:
      if (!MoneyFits(terms.fees)) return Refuse(field, AmountLimitRule());
      // The fees are judged together with the amount and points, since negative fees can bring the
      // amount financed down to nothing.
      if (!AmountFinancedAllowed(ComparisonAmountFinanced(terms))) {
        return Refuse(field, kNothingFinanced);
      }
      break;
    case LoanField::Rate:
      if (!ComparisonRateAllowed(static_cast<float>(terms.rate))) {
        return Refuse(field, ComparisonRateRule());
      }
      break;
    case LoanField::Term: {
      const auto years = static_cast<float>(terms.years);
      if (!TermAllowed(years, PaymentCountOfTerm(terms.periodsPerYear, years))) {
        return Refuse(field, TermRule());
      }
      break;
    }
    case LoanField::Balloon:
      if (!MoneyFits(terms.balloon)) return Refuse(field, AmountLimitRule());
      // A balloon equal to the amount financed is accepted; only a larger one is refused.
      if (!(terms.balloon <= ComparisonAmountFinanced(terms))) {
        return Refuse(field, kBalloonRule);
      }
      break;
    case LoanField::Payment:
    case LoanField::DueDate:
      break;  // not fields of the comparison
  }
  return std::nullopt;
}

Result<ComparisonGrid, ComparisonRefusal> CompareLoans(const ComparisonTerms& terms) {
  // This pass puts size ahead of every other rule: a balloon too large to fit is reported even
  // when the amount is 0, which the second pass would otherwise refuse first.
  for (const auto& [field, figure] :
       {std::pair{LoanField::Amount, terms.amount}, std::pair{LoanField::Fees, terms.fees},
        std::pair{LoanField::Balloon, terms.balloon}}) {
    if (!MoneyFits(figure)) return Refuse(field, AmountLimitRule());
  }
  for (const LoanField field : {LoanField::Amount, LoanField::Points, LoanField::Fees,
                                LoanField::Rate, LoanField::Term, LoanField::Balloon}) {
    if (auto refusal = RefusalOfComparisonField(terms, field)) return std::move(*refusal);
  }

  ComparisonGrid grid;
  const int16_t perYear = terms.periodsPerYear;
  grid.annualRatePercent = static_cast<float>(terms.rate);
  grid.amountFinanced = ComparisonAmountFinanced(terms);
  // The step comes from the net amount, not from the amount financed. An amount of 100000 gives
  // 5000, so without points or fees the columns run from 85000 to 115000.
  grid.step = static_cast<float>(terms.amount / 20.0);
  grid.paymentCount = PaymentCountOfTerm(perYear, static_cast<float>(terms.years)).value_or(0);
  grid.balloon = terms.balloon;

  const double step = static_cast<double>(grid.step);
  // The index is made signed before 3 is subtracted; left unsigned, the columns to the left of the
  // middle would wrap round to huge numbers.
  for (size_t c = 0; c < grid.amounts.size(); ++c) {
    // The entered loan's column holds its amount financed exactly.
    grid.amounts[c] = grid.amountFinanced +
                      static_cast<double>(static_cast<int>(c) - kComparisonEnteredColumn) * step;
    grid.headings[c] = NumberValue(FormatPicture(NumberText(grid.amounts[c]), "########"));
  }
  // The rates are completed before any payment is worked out, so a grid that stops early still has
  // all its rates, amounts and headings.
  for (size_t a = 0; a < grid.rates.size(); ++a) {
    grid.rates[a] = ComparisonRowRate(grid.annualRatePercent, static_cast<int>(a));
    grid.periodicRateFractions[a] = PeriodicRateOf(static_cast<double>(grid.rates[a]), perYear);
  }
  for (size_t a = 0; a < grid.rates.size(); ++a) {
    for (size_t c = 0; c < grid.amounts.size(); ++c) {
      double& payment = grid.payments[a][c];
      payment = ComparisonPayment(grid.amounts[c], grid.periodicRateFractions[a], grid.paymentCount,
                                  grid.balloon);
      // The payment is a reference into the grid, so the cell that is too large keeps its value
      // when the grid is returned. The size is taken without sign, as a balloon above a column's
      // amount can make the payment negative.
      if (std::fabs(payment) >= kLargestComparisonPayment) {
        grid.tooLarge = ComparisonCell{static_cast<int>(a), static_cast<int>(c)};
        return grid;
      }
    }
  }
  return grid;
}

}  // namespace qm
