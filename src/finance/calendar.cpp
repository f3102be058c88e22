#include "finance/calendar.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "finance/frequency.h"
#include "format/number_text.h"

namespace qm {

namespace {

// Division rounding towards minus infinity, so months before the start fall in earlier years.
int FloorDivide(int a, int b) {
  return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0);
}

int16_t WholeNumber(std::string_view text) {
  const double value = std::nearbyint(NumberValue(text));
  return static_cast<int16_t>(value >= -32768.0 && value <= 32767.0 ? value : 0.0);
}

// The date payment number `payment` (1 for the first) of a monthly loan is due: the month after
// month from the first payment's, on the first payment's day lowered to the month's end.
CalendarDate DueDateOf(const CalendarDate& firstPayment, int payment) {
  const CalendarMonth due = MonthOfPayment(firstPayment.month, firstPayment.year, payment);
  return CalendarDate{due.year, due.month,
                      std::min(firstPayment.day, LastDayOfMonth(due.month, due.year))};
}

}  // namespace

std::array<std::string, 13> MonthNames() {
  static constexpr std::string_view kMonths = "Jan,Feb,Mar,Apr,May,Jun,Jul,Aug,Sep,Oct,Nov,Dec";
  std::array<std::string, 13> names;
  for (size_t i = 0; i < 12; ++i) names[i + 1] = std::string(kMonths.substr(i * 4, 3));
  return names;
}

std::string DateText(const CalendarDate& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", date.month, date.day, date.year);
  return text;
}

std::optional<CalendarDate> ReadDisplayDate(std::string_view shown) {
  if (shown.size() < 10) return std::nullopt;
  return CalendarDate{WholeNumber(shown.substr(6, 4)), WholeNumber(shown.substr(0, 2)),
                      WholeNumber(shown.substr(3, 2))};
}

Result<CalendarDate> ReadDate(std::string_view text) {
  static constexpr std::string_view kForms =
      "not a date in a known form: MM-DD-YYYY, M/D/YYYY, YYYY-MM-DD or YYYY/MM/DD";
  // Three runs of digits between two like separators.
  const size_t first = text.find_first_of("-/");
  if (first == std::string_view::npos) return Failure{std::string(kForms)};
  const char separator = text[first];
  const size_t second = text.find(separator, first + 1);
  if (second == std::string_view::npos) return Failure{std::string(kForms)};
  const std::string_view parts[] = {
      text.substr(0, first), text.substr(first + 1, second - first - 1), text.substr(second + 1)};
  for (const std::string_view part : parts) {
    if (part.empty() || part.size() > 4 ||
        !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      return Failure{std::string(kForms)};
    }
  }
  const auto value = [](std::string_view digits) {
    int number = 0;
    for (const char c : digits) number = number * 10 + (c - '0');
    return number;
  };
  CalendarDate date;
  if (parts[0].size() == 4 && parts[1].size() == 2 && parts[2].size() == 2) {
    date = {value(parts[0]), value(parts[1]), value(parts[2])};
  } else {
    // The month first: two digits each with '-', one or two with '/'.
    const size_t shortest = separator == '-' ? 2 : 1;
    if (parts[2].size() != 4 || parts[0].size() < shortest || parts[0].size() > 2 ||
        parts[1].size() < shortest || parts[1].size() > 2) {
      return Failure{std::string(kForms)};
    }
    date = {value(parts[2]), value(parts[0]), value(parts[1])};
  }
  if (date.year < 1) return Failure{"not a real day: the years run from 1 to 9999"};
  if (date.month < 1 || date.month > 12) {
    return Failure{"not a real day: there is no month " + std::to_string(date.month)};
  }
  const int lastDay = LastDayOfMonth(date.month, date.year);
  if (date.day < 1 || date.day > lastDay) {
    return Failure{"not a real day: " + MonthNames()[static_cast<size_t>(date.month)] + " " +
                   std::to_string(date.year) + " has days 1 to " + std::to_string(lastDay)};
  }
  return date;
}

int LastDayOfMonth(int month, int year) {
  if (month == 2) {
    const int lastTwoDigits = ((year % 100) + 100) % 100;
    return lastTwoDigits % 4 == 0 ? 29 : 28;
  }
  if (month == 4 || month == 6 || month == 9 || month == 11) return 30;
  return 31;
}

CalendarMonth MonthOfPayment(int startMonth, int startYear, int payment) {
  const int monthsFromJanuary = startMonth - 1 + payment - 1;
  const int years = FloorDivide(monthsFromJanuary, 12);
  return CalendarMonth{monthsFromJanuary - years * 12 + 1, startYear + years};
}

bool DueDatesFit(int startMonth, int startYear, int paymentCount) {
  return MonthOfPayment(startMonth, startYear, std::max(paymentCount, 1)).year <= kLastDueYear;
}

int CalendarYearOfPayment(const CalendarDate& today, int periodsPerYear, int payment) {
  namespace chr = std::chrono;
  const auto stepDays = [&](long days) {
    const chr::sys_days date =
        chr::sys_days(chr::year{today.year} / chr::month{static_cast<unsigned>(today.month)} /
                      chr::day{static_cast<unsigned>(today.day)}) +
        chr::days{days};
    return static_cast<int>(chr::year_month_day(date).year());
  };
  const auto floorDivide = [](int a, int b) { return a / b - (a % b != 0 && a < 0 ? 1 : 0); };
  switch (periodsPerYear) {
    case 1:
      return today.year + payment;
    case 12:
      return today.year + floorDivide(today.month - 1 + payment, 12);
    case 24: {
      const int half = (today.month - 1) * 2 + (today.day > 15 ? 1 : 0);
      return today.year + floorDivide(half + payment, 24);
    }
    case 26:
      return stepDays(14L * payment);
    case 52:
      return stepDays(7L * payment);
    default:
      if (periodsPerYear <= 0) return today.year;
      return stepDays(std::lround(365.25 * payment / periodsPerYear));
  }
}

PaymentDate DateOfPayment(const LoanCalendar& calendar, int payment) {
  PaymentDate date;
  if (FrequencyOfPeriods(calendar.periodsPerYear).hasDueDates) {
    date.due = DueDateOf(calendar.firstPayment, payment);
    date.calendarYear = date.due->year;
  } else {
    date.calendarYear = CalendarYearOfPayment(calendar.made, calendar.periodsPerYear, payment);
  }
  return date;
}

}  // namespace qm
