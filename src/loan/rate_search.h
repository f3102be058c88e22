#pragma once

namespace qm {

struct App;

// The annual rate in percent at which principal is repaid by paymentCount payments of payment,
// periodsPerYear a year: a bisection from 0 in steps of 100, 50, 25, ... percent. Leaves the
// rate, rounded up from a thousandth to hundredths, in searchRate and aprPercent (the nominal
// rate instead for a loan with a balloon).
void SearchAnnualRate(App& app, double principal);

}  // namespace qm
