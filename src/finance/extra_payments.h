// Extra payments: principal paid beyond a loan's own payments, and the schedule they give.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "finance/calendar.h"
#include "finance/loan_solution.h"
#include "format/result.h"

namespace qm {

// Principal paid beyond a loan's own payments: an amount with every regular payment from number
// `recurringFrom` on, and one-off amounts with given payment numbers. Voluntary: they take no
// part in solving the loan or in its APR.
// The words of an extra's rule, the engine's and the command line's.
inline constexpr std::string_view kNegativeExtraRule = "an extra payment must not be negative";
struct ExtraPayments {
  struct OneOff {
    int16_t payment = 1;
    double amount = 0;
    bool operator==(const OneOff&) const = default;
  };
  double recurring = 0;
  int16_t recurringFrom = 1;
  std::vector<OneOff> oneOffs;
  bool Empty() const;
  bool operator==(const ExtraPayments&) const = default;
};

// One payment of a schedule with extras, each figure in whole cents: what is paid in all (the
// regular payment and the extra, or less in the payment that clears the loan), the extra part of
// it, the principal it repays, its interest and the balance owed after it.
struct ExtraPaymentRow {
  double payment = 0;
  double extra = 0;
  double principal = 0;
  double interest = 0;
  double balance = 0;
  bool operator==(const ExtraPaymentRow&) const = default;
};

// A solved loan paid with extras, and what the extras do to it.
struct LoanWithExtras {
  std::vector<ExtraPaymentRow> rows;            // 1..paymentCount; rows[0] is payment 1
  int16_t paymentCount = 0;                     // the payments it now takes
  double interestPaid = 0;                      // the sum of the rows' interest
  double interestSaved = 0;                     // the loan's own finance charges less interestPaid
  double totalPaid = 0;                         // the sum of the rows' payments
  std::optional<CalendarDate> lastPaymentDate;  // a monthly loan's
};

// Why extras cannot be paid on a loan: a negative amount or one above kLargestAmount, or a
// payment number the loan does not have (from 1 to its payment count).
Status CheckExtras(const SolvedLoan& loan, const ExtraPayments& extras);

// The loan's schedule with the extras paid: each period's interest on the balance owed, the
// regular payment (the loan's final payment, or its payment and the balloon due, at its last
// period) and the extra due then go to interest and principal; the payment that would take the
// balance to nothing or below repays just what is owed and is the last. Without extras the rows
// are the loan's own, its final payment included.
Result<LoanWithExtras> PayWithExtras(const SolvedLoan& loan, const ExtraPayments& extras,
                                     const LoanCalendar& calendar);

}  // namespace qm
