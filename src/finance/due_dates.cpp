#include "finance/due_dates.h"

#include <algorithm>

#include "finance/frequency.h"

namespace qm {

DueDateSteps::DueDateSteps(const LoanCalendar& calendar)
    : calendar_(calendar),
      monthly_(FrequencyOfPeriods(calendar.periodsPerYear).frequency == Frequency::Monthly) {}

std::optional<CalendarDate> DueDateSteps::Next() {
  ++payment_;
  if (!monthly_) return DateOfPayment(calendar_, payment_).due;
  // A month after the last, on the first payment's day lowered to the month's end.
  if (payment_ == 1) {
    due_ = calendar_.firstPayment;
  } else if (++due_.month > 12) {
    due_.month = 1;
    ++due_.year;
  }
  due_.day = std::min(calendar_.firstPayment.day, LastDayOfMonth(due_.month, due_.year));
  return due_;
}

}  // namespace qm
