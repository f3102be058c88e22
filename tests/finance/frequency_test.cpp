#include "finance/frequency.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// A count of periods names one frequency; a count none has gets neither due dates nor a payoff
// table, as a yearly loan.
TEST(FrequencyOfPeriods, EachCountNamesItsFrequency) {
  for (const PaymentFrequency& f : kPaymentFrequencies) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(&FrequencyOfPeriods(f.periodsPerYear), &f);
    EXPECT_EQ(f.hasDueDates, f.frequency == Frequency::Monthly);
  }
  for (const int count : {0, 2, 365, -12}) {
    SCOPED_TRACE(count);
    EXPECT_FALSE(FrequencyOfPeriods(count).hasDueDates);
    EXPECT_EQ(FrequencyOfPeriods(count).payoffDays, 0);
  }
}

}  // namespace
}  // namespace qm
