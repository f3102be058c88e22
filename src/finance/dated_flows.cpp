#include "finance/dated_flows.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace qm {

namespace {

int DayNumber(const CalendarDate& date) {
  // Leap years as the calendar keeps them: the year's last two digits divide by 4.
  const int before = date.year - 1;
  int days = 365 * before + before / 4;
  for (int month = 1; month < date.month; ++month) days += LastDayOfMonth(month, date.year);
  return days + date.day;
}

bool IsMonthEnd(const CalendarDate& date) {
  return date.day == LastDayOfMonth(date.month, date.year);
}

int MonthIndex(const CalendarDate& date) {
  return date.year * 12 + (date.month - 1);
}

// `date` moved `months` back, on `day` of the month or the month's last day when it is shorter.
CalendarDate MonthsBack(const CalendarDate& date, int months, int day) {
  const int index = MonthIndex(date) - months;
  CalendarDate back;
  back.year = index / 12;
  back.month = index % 12 + 1;
  back.day = std::min(day, LastDayOfMonth(back.month, back.year));
  return back;
}

bool Before(const CalendarDate& a, const CalendarDate& b) {
  return DayNumber(a) < DayNumber(b);
}

// The day a monthly series is due on, seen from one of its dates: a month's last day keeps to
// the series' day when that is later (the 30th of a series is February's 28th).
int SeriesDayOf(const CalendarDate& date, int seriesDay) {
  return IsMonthEnd(date) ? std::max(date.day, seriesDay) : date.day;
}

// The later day of a semimonthly series whose earlier day is `early`, in the date's month.
int LaterDayOf(int early, const CalendarDate& date) {
  return std::min(early + 15, LastDayOfMonth(date.month, date.year));
}

// The semimonth before `date` in a series on day d and d + 15 of each month: for a date on the
// series whose earlier day is `early` (1 to 16), the series' date before it; for any other date,
// 15 days back from day 16 to 30 (a month's end counting as the 30th or 31st), else to day + 15
// of the month before.
CalendarDate SemimonthBack(const CalendarDate& date, int early) {
  if (early >= 1 && early <= 16) {
    if (date.day == early) return MonthsBack(date, 1, early + 15);
    if (date.day == LaterDayOf(early, date)) return CalendarDate{date.year, date.month, early};
  }
  const int day = IsMonthEnd(date) ? std::max(date.day, 30) : date.day;
  if (day > 15) return CalendarDate{date.year, date.month, day - 15};
  return MonthsBack(date, 1, day + 15);
}

// The period from one flow's date to the next's, as a unit-period it could be.
UnitPeriod IntervalPeriod(const CalendarDate& from, const CalendarDate& to) {
  const int months = MonthIndex(to) - MonthIndex(from);
  const bool sameDay = from.day == to.day || (IsMonthEnd(to) && from.day > to.day) ||
                       (IsMonthEnd(from) && to.day > from.day);
  if (months >= 1 && sameDay) {
    if (months == 12) return UnitPeriod{UnitPeriod::Kind::Year, 1, 1.0};
    return UnitPeriod{UnitPeriod::Kind::Months, months, 12.0 / months};
  }
  // Half a month: from the earlier day of a pair 15 days apart (at most the 16th) to the later,
  // lowered to the month's end, or from the later to the next month's earlier.
  const bool semimonth =
      (months == 0 && from.day <= 16 && to.day == LaterDayOf(from.day, to)) ||
      (months == 1 && to.day <= 16 && from.day > to.day && from.day == LaterDayOf(to.day, from));
  if (semimonth) return UnitPeriod{UnitPeriod::Kind::Semimonth, 1, 24.0};
  const int days = DaysBetween(from, to);
  if (days > 0 && days % 7 == 0) {
    return UnitPeriod{UnitPeriod::Kind::Weeks, days / 7, 52.0 / (days / 7)};
  }
  return UnitPeriod{UnitPeriod::Kind::Day, days, 365.0};
}

double ApproximateDays(const UnitPeriod& unit) {
  switch (unit.kind) {
    case UnitPeriod::Kind::Months:
      return 30.4 * unit.count;
    case UnitPeriod::Kind::Semimonth:
      return 15.2;
    case UnitPeriod::Kind::Weeks:
      return 7.0 * unit.count;
    case UnitPeriod::Kind::Day:
      return unit.count;
    case UnitPeriod::Kind::Year:
      return 365.0;
  }
  return 0.0;
}

std::vector<DatedFlow> SortedByDate(std::vector<DatedFlow> flows) {
  std::stable_sort(flows.begin(), flows.end(),
                   [](const DatedFlow& a, const DatedFlow& b) { return Before(a.date, b.date); });
  return flows;
}

// The day of the month the payments fall on most often (the later of equally common days). A
// payment on a month's last day falls on every later day too, as a series on that day keeps to
// the end of shorter months: a series on February's 29th and 28th is one on the month's end.
int MostCommonDay(const std::vector<DatedFlow>& flows) {
  int best = 1, bestCount = 0;
  for (int day = 1; day <= 31; ++day) {
    const auto count = std::count_if(flows.begin(), flows.end(), [&](const DatedFlow& flow) {
      return flow.amount > 0 &&
             (flow.date.day == day || (flow.date.day < day && IsMonthEnd(flow.date)));
    });
    if (count > 0 && count >= bestCount) best = day, bestCount = static_cast<int>(count);
  }
  return best;
}

// The earlier day (1 to 16) of the semimonthly series the most payments fall on (the earliest of
// equally common ones); 0 when no payment falls on the 16th or before.
int SemimonthlyEarlyDay(const std::vector<DatedFlow>& flows) {
  int best = 0, bestCount = 0;
  for (int early = 1; early <= 16; ++early) {
    int count = 0;
    for (const DatedFlow& flow : flows) {
      if (flow.amount > 0 &&
          (flow.date.day == early || flow.date.day == LaterDayOf(early, flow.date))) {
        ++count;
      }
    }
    if (count > bestCount) best = early, bestCount = count;
  }
  return best;
}

std::vector<DatedFlow> Payments(const std::vector<DatedFlow>& sorted) {
  std::vector<DatedFlow> payments;
  for (const DatedFlow& flow : sorted) {
    if (flow.amount > 0) payments.push_back(flow);
  }
  return payments;
}

Regularity RegularityOf(const std::vector<DatedFlow>& sorted, const UnitPeriod& unit) {
  const auto advances = std::count_if(sorted.begin(), sorted.end(),
                                      [](const DatedFlow& flow) { return flow.amount < 0; });
  if (advances > 1) return Regularity{false, "multiple advances"};
  const std::vector<DatedFlow> payments = Payments(sorted);
  for (size_t k = 1; k < payments.size(); ++k) {
    if (!(IntervalPeriod(payments[k - 1].date, payments[k].date) == unit)) {
      return Regularity{false, "irregular payment periods"};
    }
  }
  for (size_t k = 2; k + 1 < payments.size(); ++k) {
    if (std::fabs(payments[k].amount - payments[1].amount) >= 0.005) {
      return Regularity{false, "irregular payment amounts"};
    }
  }
  return Regularity{true, "regular"};
}

}  // namespace

std::string UnitPeriodText(const UnitPeriod& unit) {
  const auto counted = [&](const char* one, const char* many) {
    return unit.count == 1 ? std::string(one) : std::to_string(unit.count) + " " + many;
  };
  switch (unit.kind) {
    case UnitPeriod::Kind::Months:
      return counted("month", "months");
    case UnitPeriod::Kind::Semimonth:
      return "semimonth";
    case UnitPeriod::Kind::Weeks:
      return counted("week", "weeks");
    case UnitPeriod::Kind::Day:
      return "day";
    case UnitPeriod::Kind::Year:
      return "year";
  }
  return "";
}

int DaysBetween(const CalendarDate& from, const CalendarDate& to) {
  return DayNumber(to) - DayNumber(from);
}

UnitPeriod FindUnitPeriod(const std::vector<DatedFlow>& flows) {
  const std::vector<DatedFlow> sorted = SortedByDate(flows);
  if (sorted.size() == 2 && sorted[0].amount < 0 && sorted[1].amount > 0) {
    // Whole months of at most a year are the unit-period; any other term is counted in years
    // and days.
    const UnitPeriod term = IntervalPeriod(sorted[0].date, sorted[1].date);
    if (term.kind == UnitPeriod::Kind::Months && term.count < 12) return term;
    return UnitPeriod{UnitPeriod::Kind::Year, 1, 1.0};
  }
  // Each period's count, and whether it falls between two payments.
  std::map<std::pair<int, int>, std::pair<int, bool>> counts;
  std::vector<UnitPeriod> seen;
  for (size_t k = 1; k < sorted.size(); ++k) {
    if (!Before(sorted[k - 1].date, sorted[k].date)) continue;
    UnitPeriod period = IntervalPeriod(sorted[k - 1].date, sorted[k].date);
    if (period.kind == UnitPeriod::Kind::Day) period.count = 1;
    auto& [count, betweenPayments] = counts[{static_cast<int>(period.kind), period.count}];
    if (count++ == 0) seen.push_back(period);
    betweenPayments = betweenPayments || (sorted[k - 1].amount > 0 && sorted[k].amount > 0);
  }
  UnitPeriod best{UnitPeriod::Kind::Day, 1, 365.0};
  std::pair<int, bool> bestCount{0, false};
  for (const UnitPeriod& period : seen) {
    const std::pair<int, bool> count = counts[{static_cast<int>(period.kind), period.count}];
    // Of equally common periods, one between payments is the series' own; an advance's period
    // to the first payment is an odd first period. Then the shorter.
    if (count > bestCount ||
        (count == bestCount && ApproximateDays(period) < ApproximateDays(best))) {
      best = period, bestCount = count;
    }
  }
  return best;
}

FlowTime TimeOfFlow(const CalendarDate& start, const CalendarDate& date, const UnitPeriod& unit,
                    int seriesDay) {
  FlowTime time;
  switch (unit.kind) {
    case UnitPeriod::Kind::Months:
    case UnitPeriod::Kind::Year: {
      const int k = unit.kind == UnitPeriod::Kind::Year ? 12 : unit.count;
      const int day = SeriesDayOf(date, seriesDay);
      int periods = (MonthIndex(date) - MonthIndex(start)) / k + 1;
      while (periods > 0 && Before(MonthsBack(date, periods * k, day), start)) --periods;
      time.periods = periods;
      const CalendarDate whole = MonthsBack(date, periods * k, day);
      if (unit.kind == UnitPeriod::Kind::Year) {
        time.fraction = DaysBetween(start, whole) / 365.0;
        break;
      }
      int months = 0;
      while (months + 1 < k && !Before(MonthsBack(date, periods * k + months + 1, day), start)) {
        ++months;
      }
      const int oddDays = DaysBetween(start, MonthsBack(date, periods * k + months, day));
      time.fraction = (months + oddDays / 30.0) / k;
      break;
    }
    case UnitPeriod::Kind::Semimonth: {
      CalendarDate at = date;
      while (!Before(SemimonthBack(at, seriesDay), start)) {
        at = SemimonthBack(at, seriesDay);
        ++time.periods;
      }
      time.fraction = DaysBetween(start, at) / 15.0;
      break;
    }
    case UnitPeriod::Kind::Weeks: {
      const int days = DaysBetween(start, date);
      const int length = 7 * unit.count;
      time.periods = days / length;
      time.fraction = static_cast<double>(days % length) / length;
      break;
    }
    case UnitPeriod::Kind::Day:
      time.periods = DaysBetween(start, date);
      break;
  }
  return time;
}

std::vector<FlowTime> TimesOfFlows(const std::vector<DatedFlow>& flows, const UnitPeriod& unit) {
  std::vector<FlowTime> times;
  if (flows.empty()) return times;
  const auto earliest = std::min_element(
      flows.begin(), flows.end(),
      [](const DatedFlow& a, const DatedFlow& b) { return Before(a.date, b.date); });
  const int seriesDay =
      unit.kind == UnitPeriod::Kind::Semimonth ? SemimonthlyEarlyDay(flows) : MostCommonDay(flows);
  times.reserve(flows.size());
  for (const DatedFlow& flow : flows) {
    times.push_back(TimeOfFlow(earliest->date, flow.date, unit, seriesDay));
  }
  return times;
}

Result<TransactionApr> TransactionAnnualRate(std::vector<DatedFlow> flows) {
  const std::vector<DatedFlow> sorted = SortedByDate(std::move(flows));
  const bool anyAdvance = std::any_of(sorted.begin(), sorted.end(),
                                      [](const DatedFlow& flow) { return flow.amount < 0; });
  const bool anyPayment = std::any_of(sorted.begin(), sorted.end(),
                                      [](const DatedFlow& flow) { return flow.amount > 0; });
  if (!anyAdvance || !anyPayment) {
    return Failure{"the flows need at least one advance (negative) and one payment (positive)"};
  }
  if (!(sorted.front().amount < 0)) {
    return Failure{"a payment comes before the first advance"};
  }
  TransactionApr apr;
  apr.unit = FindUnitPeriod(sorted);
  apr.regularity = RegularityOf(sorted, apr.unit);
  const std::vector<FlowTime> times = TimesOfFlows(sorted, apr.unit);
  // Over many periods at a rate well below 0 the discount factor overflows to infinity, which
  // still orders the worth; its inverse would underflow to 0 and divide by it.
  const auto worth = [&](double rate) {
    double sum = 0.0;
    for (size_t k = 0; k < sorted.size(); ++k) {
      sum += sorted[k].amount * std::pow(1.0 + rate, -times[k].periods) /
             (1.0 + times[k].fraction * rate);
    }
    return sum;
  };
  // The flows' worth falls as the rate rises: bracket its zero, then halve to full precision.
  double low = 0.0, high = 0.0;
  const double atZero = worth(0.0);
  if (atZero > 0) {
    high = 1.0;
    while (worth(high) > 0) {
      low = high, high *= 2.0;
      if (high > 1e9) return Failure{"no rate balances the advances and payments"};
    }
  } else if (atZero < 0) {
    low = -0.5;
    while (worth(low) < 0) {
      high = low, low = (low - 1.0) / 2.0;
      if (low < -1.0 + 1e-12) return Failure{"no rate balances the advances and payments"};
    }
  }
  for (int step = 0; step < 400 && high - low > 1e-15; ++step) {
    const double middle = (low + high) / 2.0;
    if (middle <= low || middle >= high) break;
    (worth(middle) > 0 ? low : high) = middle;
  }
  apr.unitRate = (low + high) / 2.0;
  apr.exactPercent = apr.unitRate * apr.unit.periodsPerYear * 100.0;
  apr.percent = std::round(apr.exactPercent * 100.0) / 100.0;
  return apr;
}

bool DisclosedAprAccurate(const TransactionApr& apr, double disclosedPercent) {
  const double tolerance = apr.regularity.regular ? 0.125 : 0.25;
  return std::fabs(disclosedPercent - apr.exactPercent) <= tolerance + 1e-9;
}

}  // namespace qm
