#include "finance/formulas.h"

#include <cmath>

namespace qm {

namespace {
double Discount(double i, int16_t n) {
  return std::pow(1.0 + i, static_cast<double>(-n));
}
}  // namespace

double SolvePayment(double amount, double i, int16_t n, double balloon) {
  const double v = Discount(i, n);
  if (v == 1.0) return (amount - balloon) / n;
  return (amount - balloon * v) / (1.0 - v) * i;
}

double SolveAmount(double payment, double i, int16_t n, double balloon) {
  const double v = Discount(i, n);
  if (v == 1.0) return payment * n + balloon;
  return (1.0 - v) * payment / i + balloon * v;
}

double SolveTerm(double payment, double i, double amount, double balloon) {
  if (i == 0) return (amount - balloon) / payment;  // even shares
  const double owedLess = payment - i * balloon;
  const double owed = payment - amount * i;
  return std::log(owedLess / owed) / std::log(1.0 + i);
}

double SolvePeriodicRate(double amount, double payment, int16_t n) {
  if (!(amount > 0) || !(payment > 0) || n < 1) return 0;
  if (n == 1) return std::fmax(0.0, payment / amount - 1.0);
  if (!(payment * n > amount)) return 0;
  // SolvePayment's payment and its slope, with 1 - v taken without cancellation so that rates
  // near 0 are found as precisely as the others.
  const double count = n;
  const auto paymentAt = [amount, count](double i, double& slope) {
    const double logGrowth = std::log1p(i);
    const double paid = -std::expm1(-count * logGrowth);  // 1 - v
    const double v = 1 - paid;
    slope = amount / paid - amount * i * count * v / (1 + i) / (paid * paid);
    return amount * i / paid;
  };
  // Newton's method inside a bracket that it narrows, bisecting where a step would leave it.
  // The payment exceeds the interest at every rate below the root: payment / amount bounds it.
  double low = 0;
  double high = payment / amount;
  double i = high;
  for (int step = 0; step < 200 && low < high; ++step) {
    double slope = 0;
    const double excess = paymentAt(i, slope) - payment;
    if (excess == 0) return i;
    (excess < 0 ? low : high) = i;
    // A flat slope (the payment past what a double tells apart) bisects too.
    double next = slope != 0 ? i - excess / slope : low;
    if (!(next > low && next < high)) next = low + (high - low) / 2;
    if (next == i || next == low || next == high) break;
    i = next;
  }
  return i;
}

}  // namespace qm
