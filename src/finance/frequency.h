// The payment frequencies: their names, the periods a year of each, and what else differs by
// frequency (due dates, the payoff table).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace qm {

// How often payments fall due, in the order the frequency list offers them; the screens offer the
// first kScreenFrequencyCount, the command line every one.
enum class Frequency : int16_t {
  Monthly,
  Weekly,
  BiWeekly,
  SemiMonthly,
  Yearly,
  Quarterly,
  SemiAnnual
};

// What differs by frequency: the names, the periods a year, whether payments fall due on dates
// (a first payment's date and the schedule's due dates), and the payoff table: the days it covers
// and whether they start from the balance after the period's own payment rather than the one
// before; and how far apart its due dates fall when the loan has a date of its own: monthsApart
// months on the first payment's day, or for 0, by days (semi-monthly on two days of each month,
// the others 364 / periodsPerYear days apart).
struct PaymentFrequency {
  Frequency frequency;
  std::string_view name;
  int16_t periodsPerYear;
  std::string_view singular;
  std::string_view plural;
  bool hasDueDates;
  int16_t payoffDays;  // 0: no payoff table
  bool payoffAfterPayment;
  int16_t monthsApart;  // 0: stepped by days
};

inline constexpr std::array<PaymentFrequency, 7> kPaymentFrequencies = {{
    {Frequency::Monthly, "MONTHLY", 12, "MONTH", "MONTHS", true, 31, false, 1},
    {Frequency::Weekly, "WEEKLY", 52, "WEEK", "WEEKS", false, 7, true, 0},
    {Frequency::BiWeekly, "BI-WEEKLY", 26, "BI-WEEK", "BI-WEEKS", false, 14, false, 0},
    {Frequency::SemiMonthly, "SEMI-MONTHLY", 24, "SEMI-MONTH", "SEMI-MONTHS", false, 16, false, 0},
    {Frequency::Yearly, "YEARLY", 1, "YEAR", "YEARS", false, 0, false, 12},
    {Frequency::Quarterly, "QUARTERLY", 4, "QUARTER", "QUARTERS", false, 0, false, 3},
    {Frequency::SemiAnnual, "SEMI-ANNUAL", 2, "HALF-YEAR", "HALF-YEARS", false, 0, false, 6},
}};

// The frequencies the screens offer: the table's first five.
inline constexpr size_t kScreenFrequencyCount = 5;
constexpr bool OnScreens(Frequency frequency) {
  return static_cast<size_t>(frequency) < kScreenFrequencyCount;
}

constexpr const PaymentFrequency& FrequencyInfo(Frequency frequency) {
  return kPaymentFrequencies[static_cast<size_t>(frequency)];
}

// The frequency with a count of periods a year, for the places that hold only the count; a count
// no frequency has is taken as yearly's (no due dates, no payoff table).
constexpr const PaymentFrequency& FrequencyOfPeriods(int periodsPerYear) {
  for (const PaymentFrequency& f : kPaymentFrequencies) {
    if (f.periodsPerYear == periodsPerYear) return f;
  }
  return FrequencyInfo(Frequency::Yearly);
}

// The words of the due-date rule: the frequencies whose payments have due dates.
inline constexpr std::string_view kDueDatesRule = "only monthly payments have due dates";

}  // namespace qm
