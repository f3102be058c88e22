#include "compare/loan_comparison.h"

#include <array>

#include "app/app.h"
#include "compare/comparison_grid.h"
#include "entry/entry_field.h"
#include "entry/entry_screen.h"
#include "entry/frequencies.h"
#include "finance/comparison.h"
#include "finance/loan_terms.h"
#include "format/number_text.h"
#include "ui/screen_helpers.h"

namespace qm {

namespace {

// Amount, points, fees, rate, term and balloon, in the comparison's own widths.
constexpr std::array<int, 6> kFieldWidths = {7, 6, 6, 6, 5, 7};

// Takes an accepted field's text into the terms; false when the field's rule refuses it.
bool TakeField(const LoanWorksheet& w, LoanField field, ComparisonTerms& terms) {
  const double value = NumberValue(TextOf(w, field));
  switch (field) {
    case LoanField::Amount:
      terms.amount = value;
      break;
    case LoanField::Points:
      terms.points = value;
      break;
    case LoanField::Fees:
      terms.fees = value;
      break;
    case LoanField::Rate:
      terms.rate = value;
      break;
    case LoanField::Term:
      terms.years = value;
      break;
    case LoanField::Balloon:
      terms.balloon = value;
      break;
    case LoanField::Payment:
    case LoanField::DueDate:
      return false;
  }
  return !RefusalOfComparisonField(terms, field);
}

// The six fields in order: Accepted when all are taken, else Escape or Quit as one was left.
FieldExit EnterComparisonFigures(Display& display, LoanWorksheet& w, const EntryLayout& layout,
                                 ComparisonTerms& terms) {
  size_t k = 0;
  while (k < kFieldWidths.size()) {
    const auto field = static_cast<LoanField>(k);
    ShowCentered(display, true, 25, layout.prompts[k], display.Color(15));
    if (field == LoanField::Amount) {
      ShowCentered(display, true, 24, "? for HELP", display.Color(12));
    }
    for (;;) {
      const FieldExit exit = EditField(display, w, layout, field, kFieldWidths[k]);
      if (exit == FieldExit::Escape || exit == FieldExit::Quit) return exit;
      if (exit == FieldExit::Up) {
        if (k > 0) --k;
        break;
      }
      if (TakeField(w, field, terms)) {
        ++k;
        break;
      }
      display.console.Beep();
    }
  }
  return FieldExit::Accepted;
}

}  // namespace

Next RunLoanComparison(App& app) {
  if (const std::optional<Next> left = OpenCalculation(app, CalculationKind::Comparison))
    return *left;
  ClearWorkArea(app);
  DrawEntryScreen(app, app.worksheet, app.frequencySuffix, app.entry);
  app.console.SetNumLock(-1);
  ComparisonTerms terms;
  terms.periodsPerYear = app.worksheet.periodsPerYear;
  switch (EnterComparisonFigures(app, app.worksheet, app.entry, terms)) {
    case FieldExit::Quit:
      return Next::Exit;
    case FieldExit::Accepted:
      break;
    default:
      return Next::LoanComparison;
  }
  // Each field has passed its rule as it was taken, so the terms are not refused here.
  const Result<ComparisonGrid, ComparisonRefusal> grid = CompareLoans(terms);
  if (!grid) return Next::LoanComparison;
  return ShowComparisonGrid(app, app.worksheet.frequencyName, *grid);
}

}  // namespace qm
