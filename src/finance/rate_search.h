#pragma once

#include <cstdint>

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
// payment: a bisection from 0 in steps of 100, 50, 25, ... percent, the trial payments in single
// precision. The result is rounded up from a thousandth to hundredths (times the single-precision
// 0.01); 0 when nothing is lent or repaid, or when the rounding is not finite.
double SearchAnnualRate(const RateSearchTerms& terms);

// The APR a loan reports from its searched rate: the nominal annual rate for a loan with a
// balloon.
float ReportedApr(double searchRate, double balloonPayment, float annualRate);

}  // namespace qm
