/*
 * Turns dates into text and back, and knows how long each month is. One reader takes fixed
 * positions from a text laid out as mm-dd-yyyy and tests only its length; the other accepts
 * several written forms and refuses what is not a real day. That stricter reader rests on the
 * month lengths, and they on the leap year rule, so changing the rule changes which dates are
 * accepted.
 */
#include "calendar/dates.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "format/number_text.h"

namespace qm {

namespace {

// The range is tested before the cast, since converting a double that does not fit int16_t is
// undefined. 40000 gives 0, and so does a NaN, which fails both comparisons.
int16_t WholeNumber(std::string_view text) {
  const double value = std::nearbyint(NumberValue(text));
  return static_cast<int16_t>(value >= -32768.0 && value <= 32767.0 ? value : 0.0);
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
  // The separators are not looked at and the parts are not checked against the calendar, so
  // 02-31-2024 comes back as written.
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
  // The second separator must equal the first, so 3/5-2024 fails here. A third one stays in the
  // last part and fails the digit test.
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
  if (date.year < 1 || date.year > kLastYear) {
    return Failure{"not a real day: the years run from 1 to " + std::to_string(kLastYear)};
  }
  // The month is settled before its length is asked for: LastDayOfMonth gives 31 for a month 13,
  // and the name lookup below has no index above 12.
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

bool IsLeapYear(int year) {
  // Adding 100 brings a negative remainder into 0 to 99: -4 becomes 96.
  const int lastTwoDigits = ((year % 100) + 100) % 100;
  return lastTwoDigits % 4 == 0;
}

int LastDayOfMonth(int month, int year) {
  if (month == 2) return IsLeapYear(year) ? 29 : 28;
  if (month == 4 || month == 6 || month == 9 || month == 11) return 30;
  return 31;
}

}  // namespace qm
