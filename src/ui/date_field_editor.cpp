#include "ui/date_field_editor.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include "calendar/dates.h"
#include "console/keys.h"
#include "ui/display.h"

namespace qm {

namespace {

constexpr int kFieldAttribute = 112;  // black on light grey
constexpr std::string_view kRefusalTune = "L16O3EC";
constexpr int kEndPosition = 11;  // just after the year
constexpr uint8_t kScanF2 = keys::kScanF1 + 1;
constexpr uint8_t kScanF7 = keys::kScanF1 + 6;
constexpr uint8_t kScanF9 = keys::kScanF1 + 8;
const std::string kBlankDate = "  -  -    ";

bool IsDash(int position) {
  return position == 3 || position == 6;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The year a year text stands for in the calendar's leap years: its last two characters read as
// a number, blanks counting as nothing.
int LeapYearOfText(std::string_view year) {
  int number = 0;
  for (char c : year.substr(2)) {
    if (c == ' ') continue;
    if (!IsDigit(c)) break;
    number = number * 10 + (c - '0');
  }
  return number;
}

// The day text must sort below this for the month text, two digits; none for a month that is
// not one of "01" to "12".
std::optional<std::string> DayLimit(std::string_view month, int year) {
  if (month.size() != 2 || !IsDigit(month[0]) || !IsDigit(month[1])) return std::nullopt;
  const int number = (month[0] - '0') * 10 + (month[1] - '0');
  if (number < 1 || number > 12) return std::nullopt;
  const int limit = LastDayOfMonth(number, year) + 1;
  return std::string{static_cast<char>('0' + limit / 10), static_cast<char>('0' + limit % 10)};
}

// The first cell of the part that makes the date invalid, or 0 for a valid date. The parts
// are compared as texts by character code, so a blank sorts below "0".
int ErrorCell(const std::string& work) {
  const std::string_view text = work;
  const std::string_view month = text.substr(0, 2);
  const std::string_view day = text.substr(3, 2);
  const std::string_view year = text.substr(6, 4);
  if (!(month > "00" && month < "13")) return 1;
  const auto limit = DayLimit(month, LeapYearOfText(year));
  if (!limit || !(day > "00" && day < *limit)) return 4;
  if (!(year > "0000")) return 7;
  return 0;
}

// Blocks until a key arrives; the clock does not run while a date is edited.
std::string NextKey(Console& console) {
  std::string key;
  while (key.empty()) key = console.WaitForKey(std::nullopt);
  return key;
}

}  // namespace

std::string ShownDate(std::string_view value) {
  if (value.size() != 8) return std::string(value);
  return std::string(value.substr(0, 2)) + "-" + std::string(value.substr(2, 2)) + "-" +
         std::string(value.substr(4, 4));
}

FieldExit EditDateField(Display& display, std::string& value, const std::function<Flow()>& help) {
  Console& console = display.console;
  FieldExit exit = FieldExit::Accepted;
  if (!value.empty() && value.size() != 8) return exit;

  const int row = console.CursorRow();
  const int column = console.CursorColumn();
  std::string work = value.empty() ? kBlankDate : ShownDate(value);
  int position = 1;
  auto moveTo = [&](int p) {
    position = p;
    console.MoveCursor(row, column + position - 1);
  };
  auto start = [&] {
    exit = FieldExit::Accepted;
    moveTo(1);
    console.PrintAt(work, row, column, kFieldAttribute);
    console.ShowCursor();
  };
  // True when the date is valid and may leave the field.
  auto validate = [&] {
    const int cell = ErrorCell(work);
    if (cell == 0) return true;
    moveTo(cell);
    console.PlayTune(kRefusalTune);
    exit = FieldExit::Accepted;
    return false;
  };
  auto left = [&] {
    if (position <= 1) return;
    int p = position - 1;
    if (IsDash(p)) --p;
    moveTo(p);
  };
  auto right = [&] {
    if (position >= kEndPosition) return;
    int p = position + 1;
    if (IsDash(p)) ++p;
    moveTo(p);
  };

  start();
  for (;;) {
    const std::string key = NextKey(console);
    if (key == keys::kQuit) return FieldExit::Quit;
    bool leave = false;
    if (keys::IsExtended(key)) {
      switch (static_cast<uint8_t>(key[1])) {
        case keys::kScanLeft:
          left();
          break;
        case keys::kScanRight:
          right();
          break;
        case keys::kScanUp:
        case kScanF7:
          exit = FieldExit::Up;
          leave = validate();
          break;
        case keys::kScanDown:
        case kScanF9:
          leave = validate();
          break;
        case keys::kScanAltC:
        case kScanF2:
          work = kBlankDate;
          start();
          break;
        default:
          break;
      }
    } else if (key.size() == 1) {
      const char c = key[0];
      if (c == '\b') {
        left();
      } else if (c == '\r') {
        leave = validate();
      } else if (c == 27) {
        exit = FieldExit::Escape;
        leave = validate();
      } else if (static_cast<uint8_t>(c) < ' ') {
        // other control characters mean nothing here
      } else if (c == '?' || c == '/') {
        if (help && help() == Flow::Quit) return FieldExit::Quit;
      } else if (position < kEndPosition && ((c >= '0' && c <= '9') || c == ' ')) {
        console.PrintAt(std::string_view(&c, 1), row, column + position - 1, kFieldAttribute);
        work[static_cast<size_t>(position - 1)] = c;
        int p = position + 1;
        if (IsDash(p)) ++p;
        moveTo(p);
      }
    }
    if (leave) break;
  }
  value = work.substr(0, 2) + work.substr(3, 2) + work.substr(6, 4);
  console.SetColors(7, 0);
  console.HideCursor();
  return exit;
}

}  // namespace qm
