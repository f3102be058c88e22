#include "loan/schedule_tables.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "finance/amortization.h"
#include "finance/calendar.h"
#include "finance/depreciation.h"
#include "format/cents.h"
#include "format/number_text.h"
#include "ui/display.h"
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
  ProgressBar(Display& display, int rows) : display_(display), rows_(rows) {
    ShowProgressFrame(display_);
  }

  void Step(int row) {
    const int length = static_cast<int>(
        std::floor(static_cast<double>(row) / static_cast<double>(rows_) * kBarLength));
    if (length <= shown_) return;
    display_.console.PrintAt(std::string(static_cast<size_t>(length - shown_), kShade), kBarRow,
                             kBarColumn + shown_, display_.Color(15));
    shown_ = length;
  }

 private:
  Display& display_;
  int rows_;
  int shown_ = 0;
};

}  // namespace

void ShowLoanTableBuilt(Display& display, const SolvedLoan& loan) {
  // The engine built the schedule with the loan: the bar shows it whole.
  const int count = std::max<int>(1, loan.paymentCount);
  ProgressBar bar(display, count);
  bar.Step(count);
}

void BuildDepreciationTable(Display& display, DepreciationFigures& d) {
  // The entry accepts lives of 1 to 9999 only; a life below 1 gives an empty table rather than
  // a division by zero.
  const int life = std::max<int>(0, d.itemLife);
  ProgressBar bar(display, life);
  d.schedule = BuildDepreciationSchedule(d.purchasePrice, d.depreciableAmount, life,
                                         [&bar](int row, int) { bar.Step(row); });
}

std::string DueDateText(const std::array<std::string, 13>& monthNames,
                        const CalendarDate& firstPayment, int payment) {
  const CalendarDate due =
      *DateOfPayment(LoanCalendar{FrequencyInfo(Frequency::Monthly).periodsPerYear, firstPayment,
                                  CalendarDate{}},
                     payment)
           .due;
  return monthNames[static_cast<size_t>(due.month)] + NumberText(due.day) + "," +
         NumberText(due.year);
}

}  // namespace qm
