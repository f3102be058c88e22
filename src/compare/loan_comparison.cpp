#include "compare/loan_comparison.h"

#include <array>
#include <cmath>

#include "app/app.h"
#include "compare/comparison_grid.h"
#include "entry/entry_field.h"
#include "entry/entry_screen.h"
#include "entry/frequencies.h"
#include "format/number_text.h"
#include "ui/screen_helpers.h"

namespace qm {

namespace {

// Amount, points, fees, rate, term and balloon, in the comparison's own widths.
constexpr std::array<int, 6> kFieldWidths = {7, 6, 6, 6, 5, 7};

// Takes an accepted field's text into the figures; false when the value is refused.
bool TakeField(App& app, LoanField field, ComparisonFigures& figures) {
  LoanWorksheet& w = app.worksheet;
  const double value = NumberValue(TextOf(w, field));
  switch (field) {
    case LoanField::Amount:
      w.netAmount = value;
      figures.comparisonStep = static_cast<float>(w.netAmount / 20.0);
      return w.netAmount > 0;
    case LoanField::Points:
      w.pointsFactor = static_cast<float>(value / 100.0 + 1.0);
      return w.pointsFactor <= 1.35f && w.pointsFactor >= 1.0f;
    case LoanField::Fees:
      w.additionalFees = static_cast<float>(value);
      figures.comparisonBase =
          static_cast<double>(w.pointsFactor) * w.netAmount + static_cast<double>(w.additionalFees);
      return true;
    case LoanField::Rate:
      w.annualRate = static_cast<float>(value);
      return w.annualRate <= 35.0f && w.annualRate > 0.0f;
    case LoanField::Term: {
      w.termYears = static_cast<float>(value);
      const double years = static_cast<double>(w.termYears);
      // Checked before the count is taken, so the count always fits.
      if (!(years <= 50.0 && years >= static_cast<double>(0.0192f))) return false;
      const double count = std::nearbyint(w.periodsPerYear * years);
      w.paymentCount = static_cast<int16_t>(count);
      figures.paymentCountText = NumberText(static_cast<int>(w.paymentCount));
      return count <= 2600.0 && count >= 0.99;
    }
    case LoanField::Balloon:
      w.balloonPayment = value;
      return w.balloonPayment <= figures.comparisonBase;
    case LoanField::Payment:
    case LoanField::DueDate:
      break;
  }
  return false;
}

// The six fields in order; false when one was left with Esc.
bool EnterComparisonFigures(App& app, ComparisonFigures& figures) {
  size_t k = 0;
  while (k < kFieldWidths.size()) {
    const auto field = static_cast<LoanField>(k);
    ShowCentered(app, true, 25, app.entry.prompts[k], app.Color(15));
    if (field == LoanField::Amount) ShowCentered(app, true, 24, "? for HELP", app.Color(12));
    for (;;) {
      const FieldExit exit = EditField(app, field, kFieldWidths[k]);
      if (exit == FieldExit::Escape) return false;
      if (exit == FieldExit::Up) {
        if (k > 0) --k;
        break;
      }
      if (TakeField(app, field, figures)) {
        ++k;
        break;
      }
      app.console.Beep();
    }
  }
  return true;
}

}  // namespace

Next RunLoanComparison(App& app) {
  app.worksheet.calculationKind = CalculationKind::Comparison;
  ShowCentered(app, true, 2, app.mainMenuItems[1], app.Color(14));
  ClearWorkArea(app);
  if (!ChooseFrequency(app)) return Next::ReturningMainMenu;
  ClearWorkArea(app);
  DrawEntryScreen(app);
  app.console.SetNumLock(-1);
  ComparisonFigures figures;
  if (!EnterComparisonFigures(app, figures)) return Next::LoanComparison;
  return ShowComparisonGrid(app, figures);
}

}  // namespace qm
