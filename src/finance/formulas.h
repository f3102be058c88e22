#pragma once

#include <cstdint>

namespace qm {

// The closed-form loan formulas, in double precision. i is the rate per period as a fraction
// and must not be 0; for SolveTerm the payment must exceed i x amount.

// The payment that repays amount over n periods, leaving balloon as a final payment.
double SolvePayment(double amount, double i, int16_t n, double balloon);
// The amount that n payments and a final balloon repay (the present value).
double SolveAmount(double payment, double i, int16_t n, double balloon);
// The number of periods, as a fraction, after which the payments repay amount less the present
// value of the balloon.
double SolveTerm(double payment, double i, double amount, double balloon);

}  // namespace qm
