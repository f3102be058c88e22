/*
 * Shows the list of payment frequencies and copies the chosen row's name, period count and period
 * words into the worksheet.
 */
#include "loan/frequencies.h"

#include "app/app.h"
#include "ui/screen_helpers.h"
#include "ui/selection_list.h"

namespace qm {

void ApplyFrequency(App& app, int16_t index) {
  // An index outside the table, such as -1 or the table's size, falls back to the first row.
  if (index < 0 || index >= static_cast<int16_t>(kPaymentFrequencies.size())) index = 0;
  const PaymentFrequency& f = kPaymentFrequencies[static_cast<size_t>(index)];
  LoanWorksheet& w = app.worksheet;
  w.frequencyName = f.name;
  w.periodsPerYear = f.periodsPerYear;
  w.periodSingular = f.singular;
  w.periodPlural = f.plural;
}

bool ChooseFrequency(App& app) {
  ShowCentered(app, true, 4, app.titleLine, app.Color(15));
  ShowCentered(app, false, 8, "Do you want to calculate for:", app.Color(14));
  ShowCentered(app, true, 25, "\x18\x19=Scroll    [ENTER]=Select    Line #=Select    <Esc>=Abort",
               app.Color(14));
  app.console.DrawFrame(20, 20, 22, 60, 1, app.Color(12));
  SelectFromList(app, kFrequencyStyle, app.frequencyNames, app.worksheet.frequencyIndex);
  // 2 is the exit by Esc, and ApplyFrequency is then skipped.
  if (app.fieldExit == 2) return false;
  ApplyFrequency(app, app.worksheet.frequencyIndex);
  return true;
}

}  // namespace qm
