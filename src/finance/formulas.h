// The closed-form loan formulas: payment, amount, term and periodic rate.
#pragma once

#include <cstdint>

namespace qm {

// The closed-form loan formulas, in double precision. i is the rate per period as a fraction;
// a rate so small that the discount is 1 (0 among them) is repaid in even shares. For SolveTerm
// the payment must exceed i x amount; at a rate of 0 the term is the even shares' count.

// The payment that repays amount over n periods, leaving balloon as a final payment.
double SolvePayment(double amount, double i, int16_t n, double balloon);
// The amount that n payments and a final balloon repay (the present value).
double SolveAmount(double payment, double i, int16_t n, double balloon);
// The number of periods, as a fraction, after which the payments repay amount less the present
// value of the balloon.
double SolveTerm(double payment, double i, double amount, double balloon);

// The rate per period at which n payments of payment repay amount, the inverse of SolvePayment
// to the precision of a double (near 0 too); 0 when the payments repay no more than the amount.
double SolvePeriodicRate(double amount, double payment, int16_t n);

}  // namespace qm
