// What a borrower is shown first: the Truth-in-Lending figures of a solved loan (its APR, finance
// charge, amount financed and total of payments, as the regulator defines them) and its payment
// schedule as groups of equal payments with when they fall due.
#pragma once

#include <optional>
#include <vector>

#include "finance/calendar.h"
#include "finance/loan_solution.h"

namespace qm {

// The amount of credit provided to the borrower or on the borrower's behalf: the net amount less
// the loan's prepaid finance charge. The loan's APR is taken on it.
double RegZAmountFinanced(const SolvedLoan& loan);

// A run of equal scheduled payments: count of amount, the first at payment number firstNumber
// (due on firstDue when the loan's payments have due dates). A balloon falls due with the last
// regular payment, or paid in advance, a period after it.
struct DisclosedPayments {
  int firstNumber = 1;
  int count = 0;
  double amount = 0;
  bool balloon = false;
  std::optional<CalendarDate> firstDue;
  bool operator==(const DisclosedPayments&) const = default;
};

// The disclosed figures: the APR (the loan's, with its "over" mark); the total of the scheduled
// payments (never voluntary extras); the amount financed; the finance charge, the total of
// payments less the amount financed (the points and fees included); and the payment schedule in
// order of falling due, adjacent equal payments joined.
struct LoanDisclosure {
  float aprPercent = 0;
  bool aprOver = false;
  double financeCharge = 0;
  double amountFinanced = 0;
  double totalOfPayments = 0;
  bool inAdvance = false;  // the first payment on the day the loan is made, each a period sooner
  std::vector<DisclosedPayments> schedule;
  bool operator==(const LoanDisclosure&) const = default;
};
LoanDisclosure DiscloseLoan(const SolvedLoan& loan, const LoanCalendar& calendar);

}  // namespace qm
