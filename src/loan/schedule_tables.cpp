#include "loan/schedule_tables.h"

#include <algorithm>
#include <cmath>

#include "app/app.h"
#include "format/cents.h"
#include "format/number_text.h"
#include "ui/screen_helpers.h"

namespace qm {

namespace {

constexpr int kBarRow = 20;
constexpr int kBarColumn = 16;
constexpr int kBarLength = 50;
constexpr char kShade = '\xB1';

// The bar inside the progress frame: after row r of n it is INT(r / n x 50) shade blocks long.
// Only the cells that grow are written, which leaves the same cells as rewriting the whole bar.
class ProgressBar {
 public:
  ProgressBar(App& app, int rows) : app_(app), rows_(rows) { ShowProgressFrame(app_); }

  void Step(int row) {
    const int length = static_cast<int>(
        std::floor(static_cast<double>(row) / static_cast<double>(rows_) * kBarLength));
    if (length <= shown_) return;
    app_.console.PrintAt(std::string(static_cast<size_t>(length - shown_), kShade), kBarRow,
                         kBarColumn + shown_, app_.Color(15));
    shown_ = length;
  }

 private:
  App& app_;
  int rows_;
  int shown_ = 0;
};

// Division rounding towards minus infinity, so months before the start fall in earlier years.
int FloorDivide(int a, int b) {
  return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0);
}

}  // namespace

void BuildAmortizationTable(App& app) {
  LoanWorksheet& ws = app.worksheet;
  Schedules& s = app.schedules;
  const int count = std::max<int>(0, ws.paymentCount);

  s.amortizationTable.assign(static_cast<size_t>(count) + 1, AmortizationRow{});
  s.amortizationTable[0][3] = ws.amountFinanced;
  s.financeCharges = 0;
  s.totalOfPayments = 0;
  ws.aprPercent = 0;
  ws.payment = RoundToCents(ws.payment);

  ProgressBar bar(app, count);
  for (int r = 1; r <= count; ++r) {
    bar.Step(r);
    const double previous = s.amortizationTable[static_cast<size_t>(r - 1)][3];
    const double interest = RoundToCents(previous * ws.periodicRate);
    const double principal = RoundToCents(ws.payment - interest);
    const double balance = RoundToCents(previous - principal);
    s.amortizationTable[static_cast<size_t>(r)] = {0, principal, interest, balance};
    s.financeCharges += interest;
  }
}

void BuildDepreciationTable(App& app) {
  const DepreciationFigures& d = app.depreciation;
  Schedules& s = app.schedules;
  // The entry accepts lives of 1 to 9999 only; a life below 1 gives an empty table rather than
  // a division by zero.
  const int life = std::max<int>(0, d.itemLife);

  s.straightLinePerPeriod =
      life > 0 ? static_cast<float>(static_cast<double>(d.depreciableAmount) / life) : 0.0f;
  s.sumOfDigits = static_cast<float>((static_cast<double>(life) + 1) * life / 2.0);
  s.remainingLife = static_cast<float>(life);
  app.worksheet.paymentCount = static_cast<int16_t>(life);

  s.sumOfDigitsTable.assign(static_cast<size_t>(life) + 1, 0.0);
  s.sumOfDigitsTable[0] = d.purchasePrice;

  ProgressBar bar(app, life);
  for (int r = 1; r <= life; ++r) {
    bar.Step(r);
    s.sumOfDigitsTable[static_cast<size_t>(r)] = static_cast<double>(d.depreciableAmount) *
                                                 static_cast<double>(s.remainingLife) /
                                                 static_cast<double>(s.sumOfDigits);
    s.remainingLife = static_cast<float>(static_cast<double>(s.remainingLife) - 1);
  }
}

MonthAndDay MonthOfRow(const std::array<std::string, 13>& monthNames, int month, int year,
                       int day) {
  MonthAndDay result{{}, day};
  if (month < 1 || month > 12) return result;
  result.name = monthNames[static_cast<size_t>(month)];
  int last = 31;
  if (month == 2) {
    const int lastTwoDigits = ((year % 100) + 100) % 100;
    last = lastTwoDigits % 4 == 0 ? 29 : 28;
  } else if (month == 4 || month == 6 || month == 9 || month == 11) {
    last = 30;
  }
  result.day = std::min(day, last);
  return result;
}

CalendarMonth MonthOfPayment(int startMonth, int startYear, int payment) {
  const int monthsFromJanuary = startMonth - 1 + payment - 1;
  const int years = FloorDivide(monthsFromJanuary, 12);
  return CalendarMonth{monthsFromJanuary - years * 12 + 1, startYear + years};
}

bool DueDatesFit(int startMonth, int startYear, int paymentCount) {
  return MonthOfPayment(startMonth, startYear, std::max(paymentCount, 1)).year <= kLastDueYear;
}

std::string DueDateText(const App& app, int payment) {
  const LoanWorksheet& ws = app.worksheet;
  const CalendarMonth due = MonthOfPayment(ws.scheduleStartMonth, ws.scheduleStartYear, payment);
  const MonthAndDay date = MonthOfRow(app.monthNames, due.month, due.year, ws.firstPaymentDay);
  return date.name + NumberText(date.day) + "," + NumberText(due.year);
}

}  // namespace qm
