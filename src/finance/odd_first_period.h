// A loan made on a date of its own: the first period from the loan date to the first payment,
// longer or shorter than the others, and how its odd interest is dealt with.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "calendar/dates.h"
#include "finance/dated_flows.h"
#include "finance/frequency.h"
#include "finance/scheduled_payments.h"

namespace qm {

// How the odd first period's interest is dealt with: in the first payment, or collected at the
// loan date as a prepaid finance charge.
enum class OddDays : int16_t { FirstPayment, Prepaid };

// What a loan date does to a loan solved as if its first period were regular.
struct OddFirstPeriod {
  CalendarDate loanDate;
  CalendarDate firstDue;  // payment 1's due date
  OddDays oddDays = OddDays::FirstPayment;
  // From the loan date to the first payment, in the unit-periods of the loan's flows.
  FlowTime length;
  // The days from the loan date to one regular period before the first payment (negative when
  // the loan is made after it).
  int oddDayCount = 0;
  // FirstPayment: the first row's interest, the odd period's, and what payment 1 comes to: the
  // regular payment plus its difference from a regular period's interest.
  double firstInterest = 0;
  double firstPayment = 0;
  // Prepaid: the odd days' interest at the loan date, per diem (the annual rate over 365) on the
  // amount financed; negative, a credit, for a short first period.
  double prepaidInterest = 0;
  // Paid in advance: the first payment falls on the loan date and each payment a period before
  // the end of its own; the first period is a regular one.
  bool inAdvance = false;
  bool operator==(const OddFirstPeriod&) const = default;
};

// A short first period's prepaid credit is at most the interest of the regular period it stands
// for, so that no loan is credited more than it is charged for its first period.
inline constexpr std::string_view kPrepaidCreditRule =
    "with the odd days prepaid, the credit of so short a first period would be more than a "
    "period's interest";

// The regular figures of a loan that its odd first period changes.
struct RegularLoan {
  Frequency frequency = Frequency::Monthly;
  int paymentCount = 0;
  double amountFinanced = 0;
  double periodicRate = 0;   // per payment period, as the schedule runs
  double payment = 0;        // the regular payment, in whole cents
  double firstInterest = 0;  // the regular schedule's first row's interest
};

// The odd first period of a loan made on loanDate with its first payment due on firstDue (not
// before it). FirstPayment: for t full unit-periods and a fraction f of one from the loan date to
// the first payment, at the unit-period rate i, the first row's interest is B ((1 + f i)(1 + i)^t
// - 1) on the amount financed B, to the cent, and payment 1 the regular payment plus what that
// differs from the regular first interest; every principal stays the regular schedule's.
// Prepaid: the schedule stays regular from one period before the first payment, and the odd
// days' interest is collected at the loan date.
OddFirstPeriod OddFirstPeriodOf(const RegularLoan& loan, const CalendarDate& loanDate,
                                const CalendarDate& firstDue, OddDays oddDays);

// A dated loan's flows: the advance at the loan date, and each scheduled payment on its due date.
std::vector<DatedFlow> DatedLoanFlows(const OddFirstPeriod& period, Frequency frequency,
                                      double advance, const ScheduledPayments& payments);

}  // namespace qm
