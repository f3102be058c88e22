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
  const double owedLess = payment - i * balloon;
  const double owed = payment - amount * i;
  return std::log(owedLess / owed) / std::log(1.0 + i);
}

double SolvePeriodicRate(double amount, double payment, int16_t n) {
  if (!(amount > 0) || !(payment > 0) || n < 1) return 0;
  if (n == 1) return std::fmax(0.0, payment / amount - 1.0);
  if (!(payment * n > amount)) return 0;
  // SolvePayment's payment, with 1 - v taken without cancellation so that rates near 0 are
  // found as precisely as the others.
  const auto paymentAt = [amount, n](double i) {
    return amount * i / -std::expm1(-n * std::log1p(i));
  };
  // The payment exceeds the interest at every rate below the root: payment / amount bounds it.
  double low = 0;
  double high = payment / amount;
  for (int step = 0; step < 200; ++step) {
    const double middle = low + (high - low) / 2;
    if (middle == low || middle == high) break;
    if (paymentAt(middle) < payment) {
      low = middle;
    } else {
      high = middle;
    }
  }
  return low + (high - low) / 2;
}

}  // namespace qm
