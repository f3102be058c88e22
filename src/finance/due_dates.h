// A loan's due dates one payment after another, each stepped from the one before: a schedule's
// rows take them in turn without working each out anew.
#pragma once

#include <optional>

#include "finance/calendar.h"

namespace qm {

// The due dates of payments 1, 2, ... of a loan, as DateOfPayment gives them.
class DueDateSteps {
 public:
  explicit DueDateSteps(const LoanCalendar& calendar);
  // The next payment's due date (the first payment's on the first call); nothing for a loan
  // whose payments have no due dates.
  std::optional<CalendarDate> Next();

 private:
  LoanCalendar calendar_;
  bool monthly_ = false;
  int payment_ = 0;
  CalendarDate due_;
};

}  // namespace qm
