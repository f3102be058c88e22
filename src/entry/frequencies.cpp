/*
 * Lets the user pick how often payments or depreciation fall and copies that frequency's figures
 * and words into the worksheet. Opening a calculation records its kind, draws its heading and runs
 * the choice, which builds a list worded for that kind. The worksheet's frequency index links the
 * steps: the list works on it, and an accepted choice is looked up by it in the frequency table.
 */
#include "entry/frequencies.h"

#include <array>
#include <string>

#include "app/app.h"
#include "ui/display.h"
#include "ui/screen_helpers.h"

namespace qm {

void ApplyFrequency(LoanWorksheet& w, int16_t index) {
  // An index outside the table falls back to the first frequency. Only this copy is corrected, not
  // w.frequencyIndex.
  if (index < 0 || index >= static_cast<int16_t>(kScreenFrequencyCount)) index = 0;
  const PaymentFrequency& f = kPaymentFrequencies[static_cast<size_t>(index)];
  w.frequency = f.frequency;
  w.frequencyName = f.name;
  w.periodsPerYear = f.periodsPerYear;
  w.periodSingular = f.singular;
  w.periodPlural = f.plural;
}

// Under the list: how many payments or depreciation calculations a year the highlighted line
// makes.
ListLayout FrequencyList(Display& display, CalculationKind kind, std::string& frequencySuffix) {
  const bool depreciation = kind == CalculationKind::Depreciation;
  // Set while the list is being built, so the suffix changes even if the choice is then left with
  // Esc.
  frequencySuffix = depreciation ? " depreciation" : " payments";
  ListLayout layout;
  layout.firstRow = 10;
  // Both layouts centre on the same column: 26 + 26 / 2 and 28 + 22 / 2 are 39.
  layout.column = depreciation ? 26 : 28;
  layout.textWidth = depreciation ? 26 : 22;
  layout.suffix = frequencySuffix;
  // The callback holds display by reference, so display must outlive the returned layout. The flag
  // is copied because it is a local.
  layout.showStatus = [&display, depreciation](int16_t line) {
    static constexpr std::array<const char*, 5> kCounts = {" 12 ", " 52 ", " 26 ", " 24 ", " 1 "};
    const std::string word = depreciation ? "DEPRECIATION CALCULATION" : "PAYMENT";
    const std::string plural = line == 4 ? "" : "S";
    const char* count = line >= 0 && line < 5 ? kCounts[static_cast<size_t>(line)] : "";
    ShowCentered(display, false, 21, std::string(count) + word + plural + " per year ",
                 display.Color(15));
  };
  return layout;
}

FieldExit ChooseFrequency(Display& display, const std::string& titleLine,
                          std::span<const std::string> frequencyNames, LoanWorksheet& w,
                          std::string& frequencySuffix) {
  ShowCentered(display, true, 4, titleLine, display.Color(15));
  ShowCentered(display, false, 8, "Do you want to calculate for:", display.Color(14));
  ShowCentered(display, true, 25,
               "\x18\x19=Scroll    [ENTER]=Select    Line #=Select    <Esc>=Abort",
               display.Color(14));
  // Drawn before the list runs, so that the status text on row 21 falls inside this frame.
  display.console.DrawFrame(20, 20, 22, 60, 1, display.Color(12));
  const FieldExit exit =
      SelectFromList(display, FrequencyList(display, w.calculationKind, frequencySuffix),
                     frequencyNames, w.frequencyIndex);
  // Leaving the list any other way keeps the name, periods and words of the earlier frequency.
  if (exit == FieldExit::Accepted) ApplyFrequency(w, w.frequencyIndex);
  return exit;
}

std::optional<Next> OpenCalculation(App& app, CalculationKind kind) {
  // Must come before the choice, which reads the kind from the worksheet to word its list. It
  // stays set even if the choice is left.
  app.worksheet.calculationKind = kind;
  // Kinds count from 1 in main-menu order, so kind 1 takes item 0. A kind of 0 would index far
  // outside the menu.
  const auto menuLine = static_cast<size_t>(static_cast<int>(kind) - 1);
  ShowCentered(app, true, 2, app.mainMenuItems[menuLine], app.Color(14));
  ClearWorkArea(app);
  switch (
      ChooseFrequency(app, app.titleLine, app.frequencyNames, app.worksheet, app.frequencySuffix)) {
    case FieldExit::Accepted:
      return std::nullopt;
    case FieldExit::Quit:
      return Next::Exit;
    default:
      return Next::ReturningMainMenu;
  }
}

}  // namespace qm
