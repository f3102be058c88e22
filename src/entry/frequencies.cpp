#include "entry/frequencies.h"

#include <array>
#include <string>

#include "app/app.h"
#include "ui/screen_helpers.h"
#include "ui/selection_list.h"

namespace qm {

void ApplyFrequency(App& app, int16_t index) {
  if (index < 0 || index >= static_cast<int16_t>(kPaymentFrequencies.size())) index = 0;
  const PaymentFrequency& f = kPaymentFrequencies[static_cast<size_t>(index)];
  LoanWorksheet& w = app.worksheet;
  w.frequency = f.frequency;
  w.frequencyName = f.name;
  w.periodsPerYear = f.periodsPerYear;
  w.periodSingular = f.singular;
  w.periodPlural = f.plural;
}

// Under the list: how many payments or depreciation calculations a year the highlighted line
// makes.
ListLayout FrequencyList(App& app) {
  const bool depreciation = app.worksheet.calculationKind == CalculationKind::Depreciation;
  app.frequencySuffix = depreciation ? " depreciation" : " payments";
  ListLayout layout;
  layout.firstRow = 10;
  layout.column = depreciation ? 26 : 28;
  layout.textWidth = depreciation ? 26 : 22;
  layout.suffix = app.frequencySuffix;
  layout.showStatus = [&app, depreciation](int16_t line) {
    static constexpr std::array<const char*, 5> kCounts = {" 12 ", " 52 ", " 26 ", " 24 ", " 1 "};
    const std::string word = depreciation ? "DEPRECIATION CALCULATION" : "PAYMENT";
    const std::string plural = line == 4 ? "" : "S";
    const char* count = line >= 0 && line < 5 ? kCounts[static_cast<size_t>(line)] : "";
    ShowCentered(app, false, 21, std::string(count) + word + plural + " per year ", app.Color(15));
  };
  return layout;
}

bool ChooseFrequency(App& app) {
  ShowCentered(app, true, 4, app.titleLine, app.Color(15));
  ShowCentered(app, false, 8, "Do you want to calculate for:", app.Color(14));
  ShowCentered(app, true, 25, "\x18\x19=Scroll    [ENTER]=Select    Line #=Select    <Esc>=Abort",
               app.Color(14));
  app.console.DrawFrame(20, 20, 22, 60, 1, app.Color(12));
  if (SelectFromList(app, FrequencyList(app), app.frequencyNames, app.worksheet.frequencyIndex) ==
      FieldExit::Escape) {
    return false;
  }
  ApplyFrequency(app, app.worksheet.frequencyIndex);
  return true;
}

}  // namespace qm
