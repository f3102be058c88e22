// Annual rates from payments: the rate search, the reported APR and the actuarial rate of a list
// of payments.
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

// The APR a loan reports from its searched rate: the nominal annual rate for a loan with a
// balloon.
float ReportedApr(double searchRate, double balloonPayment, float annualRate);

// The annual percentage rates from here on are limited by kLargestSolvedRate: a search of several
// payments ends below it, and "over" is shown at it.

// The actuarial annual rate in percent, in double precision (the method of US Regulation Z,
// Appendix J): the rate per period at which the present value of the payments, each discounted
// by its period, equals netAmount, times the periods in a year. Negative when the payments repay
// less than the net amount (a rebate of more than the interest); kLargestSolvedRate when the rate
// is that or more, -kLargestSolvedRate when it is that or less (or as low as a rate per period can
// go); NaN when nothing is lent or paid, or a payment is not positive or falls before period 1,
// which has no such rate.
double ActuarialAnnualRate(double netAmount, const ScheduledPayments& payments,
                           int16_t periodsPerYear);
// The same for paymentCount - 1 payments of payment and a last payment of lastPayment, due with
// the last one.
double ActuarialAnnualRate(double netAmount, double payment, int16_t paymentCount,
                           double lastPayment, int16_t periodsPerYear);

// The APR shown: the reported rate where it is within 1/8 of a percentage point of the actuarial
// rate (the tolerance of US Regulation Z, Appendix J); otherwise the actuarial rate to the
// hundredth, sign included, at most kLargestSolvedRate either way. Without an actuarial rate the
// reported one stands.
float SoundApr(float reportedApr, double actuarialRate);
// The same for the payments of ActuarialAnnualRate, which it solves for only where the reported
// rate is not within the tolerance.
float SoundApr(float reportedApr, double netAmount, const ScheduledPayments& payments,
               int16_t periodsPerYear);
float SoundApr(float reportedApr, double netAmount, double payment, int16_t paymentCount,
               double lastPayment, int16_t periodsPerYear);

}  // namespace qm
