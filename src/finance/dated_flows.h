// A transaction's dated advances and payments, their times in unit-periods from the start of
// the term, and the annual percentage rate that makes the payments worth the advances.
#pragma once

#include <string>
#include <vector>

#include "calendar/dates.h"
#include "format/result.h"

namespace qm {

// One flow: an advance (negative) or a payment (positive) on its date.
struct DatedFlow {
  CalendarDate date;
  double amount = 0.0;
};

// The period the flows are measured in: count months, a semimonth, count weeks, a day or a
// year; periodsPerYear of them make a year.
struct UnitPeriod {
  enum class Kind { Months, Semimonth, Weeks, Day, Year };
  Kind kind = Kind::Months;
  int count = 1;
  double periodsPerYear = 12.0;
  bool operator==(const UnitPeriod&) const = default;
};

// A unit-period's name: "month", "3 months", "semimonth", "4 weeks", "day", "year".
std::string UnitPeriodText(const UnitPeriod& unit);

// A flow's time from the start of the term: whole unit-periods and a fraction below 1.
struct FlowTime {
  int periods = 0;
  double fraction = 0.0;
  bool operator==(const FlowTime&) const = default;
};

// The days from `from` to `to` (negative when `to` comes first).
int DaysBetween(const CalendarDate& from, const CalendarDate& to);

// The unit-period of a transaction: the period between its flows that occurs most often (of
// equally common ones, one between two payments rather than one from an advance, then the
// shorter); a single advance repaid by a single payment has its term as
// its unit-period when that is whole months within a year, and a year otherwise (the odd days
// counted over 365).
UnitPeriod FindUnitPeriod(const std::vector<DatedFlow>& flows);

// The time of `date` from `start` in `unit`, counted in whole unit-periods backward from the
// date; the rest is a fraction: leftover months over count plus odd days over 30 x count, odd
// days over 7 x count weeks, over 15 for a semimonth, over 365 for a year. `seriesDay` is the
// day of the month a monthly series is due on (29 to 31 keep to the end of shorter months); for
// a semimonth, the earlier of the series' two days (1 to 16; the later is 15 days after it,
// lowered to the month's end), or 0 when there is none.
FlowTime TimeOfFlow(const CalendarDate& start, const CalendarDate& date, const UnitPeriod& unit,
                    int seriesDay);

// The time of each flow, in the order given, from the earliest in `unit`, as
// TransactionAnnualRate measures it: a monthly series keeps to the day its payments fall on most
// often.
std::vector<FlowTime> TimesOfFlows(const std::vector<DatedFlow>& flows, const UnitPeriod& unit);

// Whether a transaction is regular for the accuracy of a disclosed APR, and if not, why.
struct Regularity {
  bool regular = true;
  std::string reason;  // "multiple advances", "irregular payment periods", ...
};

// A transaction's APR: the unit-period, the unit-period rate at full precision, the exact APR
// in percent and that APR rounded to the hundredth.
struct TransactionApr {
  UnitPeriod unit;
  double unitRate = 0.0;
  double exactPercent = 0.0;
  double percent = 0.0;
  Regularity regularity;
};

// The APR of a transaction: the unit-period rate i at which every flow, an amount at t whole
// unit-periods and fraction f worth amount / ((1 + f i)(1 + i)^t) at the start, sums to zero,
// times the unit-periods in a year. Refused without an advance and a payment, with a payment
// before the first advance, or when no rate above -100 % balances the flows.
Result<TransactionApr> TransactionAnnualRate(std::vector<DatedFlow> flows);

// Whether a disclosed APR (percent) is within 1/8 of a point of the exact APR for a regular
// transaction, 1/4 for an irregular one.
bool DisclosedAprAccurate(const TransactionApr& apr, double disclosedPercent);

}  // namespace qm
