// Payments in advance: each payment falls at the start of its period, the first on the day the
// loan is made, so that it carries no interest; a balloon falls at the end of the last period.
#pragma once

#include <cstdint>
#include <string_view>

#include "calendar/dates.h"
#include "finance/amortization.h"
#include "format/result.h"

namespace qm {

// The closed forms of n payments in advance at the rate per period i, as a fraction, with a
// balloon one period after the last payment; a rate so small that the discount is 1 (0 among
// them) is repaid in even shares.
// The payment that repays amount: (amount - balloon v^n) i / ((1 - v^n)(1 + i)).
double InAdvancePayment(double amount, double i, int16_t n, double balloon);
// The amount that n payments repay, without a balloon: the present value.
double InAdvanceAmount(double payment, double i, int16_t n);

// The balloon due at the end of the last period: the balance the last payment leaves and a
// period's interest on it, each rounded to the cent.
double InAdvanceBalloonDue(double balance, double periodicRate);

// The schedule of up to paymentCount payments in advance of payment on amountFinanced at
// periodicRate: row 1, at the start, is principal alone; each later row's interest is that of
// the balance over the period before it, as BuildAmortizationSchedule's rows. A payment that
// would take the balance to 0 or below repays what is owed and is the last. A computed payment is
// rounded to the nearest cent and raised by whole cents as long as the schedule would leave more
// than one payment owing beyond what the balloon repays (the balloon less its last period's
// interest); a typed one stands.
LoanSchedule BuildInAdvanceSchedule(double amountFinanced, double periodicRate, double payment,
                                    int16_t paymentCount, double balloon, bool paymentComputed);

// A loan paid in advance has its first payment on the day it is made: with both dates given,
// they must be one day.
inline constexpr std::string_view kInAdvanceDatesRule =
    "paid in advance, the first payment falls on the loan date";
Status CheckInAdvanceDates(const CalendarDate& loanDate, const CalendarDate& firstPayment);

}  // namespace qm
