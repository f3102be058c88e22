// Annual rates from payments: the rate search, and the actuarial rate of a list of payments and
// the APR shown from it.
#pragma once

#include <cstdint>

#include "finance/loan_terms.h"
#include "finance/scheduled_payments.h"

namespace qm {

// What the annual rate search is asked: the principal repaid (held in single precision), the
// number of payments and how many fall in a year, and the payment.
struct RateSearchTerms {
  float principal = 0;
  int16_t paymentCount = 0;
  int16_t periodsPerYear = 12;
  double payment = 0;
};

// The annual rate in percent at which the principal is repaid by paymentCount payments of
// payment: a bisection from 0 in steps of 100, 50, 25, ... percent, the trial payments (the
// annuity payment at each trial rate) in single precision. The result is rounded up from a
// thousandth to hundredths (times the single-precision 0.01); 0 when nothing is lent or repaid, or
// when the rounding is not finite.
double SearchAnnualRate(const RateSearchTerms& terms);

// The annual percentage rates from here on are limited by kLargestSolvedRate: a search of several
// payments ends below it, and "over" is shown at it.

// The actuarial annual rate in percent, in double precision (the method of US Regulation Z,
// Appendix J): the rate per period at which the present value of the payments, each discounted
// by its period, equals netAmount, times the periods in a year. Negative when the payments repay
// less than the net amount (a rebate of more than the interest); kLargestSolvedRate when the rate
// is that or more, -kLargestSolvedRate when it is that or less (or as low as a rate per period can
// go); NaN when nothing is lent or paid, or a payment is not positive or falls before period 0,
// the start (where a payment in advance falls), which has no such rate.
double ActuarialAnnualRate(double netAmount, const ScheduledPayments& payments,
                           int16_t periodsPerYear);
// The same for paymentCount - 1 payments of payment and a last payment of lastPayment, due with
// the last one.
double ActuarialAnnualRate(double netAmount, double payment, int16_t paymentCount,
                           double lastPayment, int16_t periodsPerYear);

// The APR shown: the actuarial rate of the payments on the net amount, rounded to the nearest
// hundredth, sign included, at most kLargestSolvedRate either way; 0 when the payments have no
// actuarial rate. guessPercent (an annual rate the APR is likely to round to, such as the note
// rate of a loan with nothing financed besides) is tried first: where the payments' present
// values at the ends of its hundredth bracket the net amount, it decides without a solve.
float AprToHundredth(double netAmount, const ScheduledPayments& payments, int16_t periodsPerYear,
                     double guessPercent);

}  // namespace qm
