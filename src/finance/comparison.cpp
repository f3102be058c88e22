#include "finance/comparison.h"

#include "finance/formulas.h"
#include "format/number_text.h"
#include "format/picture.h"

namespace qm {

float ComparisonRowRate(float annualRate, int a) {
  return static_cast<float>(static_cast<double>(annualRate) - 1.75 + 0.25 * a);
}

double ComparisonPayment(double amount, double periodicRate, int16_t paymentCount, double balloon) {
  // The payment of the specific loan, the even share at a rate of 0 included.
  const double payment = SolvePayment(amount, periodicRate, paymentCount, balloon);
  return NumberValue(FormatPicture(NumberText(payment), "########.##"));
}

}  // namespace qm
