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
  return (amount - balloon * v) / (1.0 - v) * i;
}

double SolveAmount(double payment, double i, int16_t n, double balloon) {
  const double v = Discount(i, n);
  return (1.0 - v) * payment / i + balloon * v;
}

double SolveTerm(double payment, double i, double amount, double balloon) {
  const double owedLess = payment - i * balloon;
  const double owed = payment - amount * i;
  return std::log(owedLess / owed) / std::log(1.0 + i);
}

}  // namespace qm
