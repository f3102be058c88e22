#include "entry/entry_screen.h"

#include "app/app.h"
#include "ui/screen_helpers.h"

namespace qm {

int16_t& FieldRow(App& app, LoanField field) {
  switch (field) {
    case LoanField::Amount:
      return app.entry.amountRow;
    case LoanField::Points:
      return app.entry.pointsRow;
    case LoanField::Fees:
      return app.entry.feesRow;
    case LoanField::Rate:
      return app.entry.rateRow;
    case LoanField::Term:
      return app.entry.termRow;
    case LoanField::Balloon:
      return app.entry.balloonRow;
    case LoanField::Payment:
      return app.entry.paymentRow;
    case LoanField::DueDate:
      return app.entry.dueDateRow;
  }
  return app.entry.amountRow;
}

void FillEntryPrompts(App& app) {
  LoanWorksheet& w = app.worksheet;
  for (auto& prompt : app.entry.prompts) prompt.clear();
  if (w.calculationKind == CalculationKind::Depreciation) {
    app.entry.prompts[0] = "Enter the PURCHASE PRICE of the item being depreciated";
    app.entry.prompts[1] = "Enter the EXPECTED LIFE of the item in " + w.periodPlural;
    app.entry.prompts[2] = "Enter the SCRAP VALUE for the item or [ENTER] for 0";
    return;
  }
  for (std::size_t k = 0; k < kLoanFields.size(); ++k) {
    app.entry.prompts[k] = std::string(kLoanFields[k].prompt);
  }
}

void DrawEntryScreen(App& app) {
  LoanWorksheet& w = app.worksheet;
  ShowCentered(app, true, 4, w.frequencyName + app.frequencySuffix, app.Color(15));
  const bool monthly = w.calculationKind == CalculationKind::SpecificLoan && w.periodsPerYear == 12;
  static constexpr int16_t kMonthlyRows[] = {7, 9, 11, 13, 15, 17, 19, 21};
  static constexpr int16_t kOtherRows[] = {8, 10, 12, 14, 16, 18, 20};
  static constexpr int16_t kComparisonRows[] = {9, 11, 13, 15, 17, 19, 20};
  for (int k = 0; k < 7; ++k) {
    FieldRow(app, static_cast<LoanField>(k)) = monthly ? kMonthlyRows[k] : kOtherRows[k];
  }
  if (monthly) app.entry.dueDateRow = kMonthlyRows[7];
  if (w.calculationKind == CalculationKind::Comparison) {
    for (int k = 0; k < 6; ++k) FieldRow(app, static_cast<LoanField>(k)) = kComparisonRows[k];
  }
  for (int k = 0; k < 6; ++k) {
    app.console.PrintAt(kLoanFields[static_cast<size_t>(k)].label,
                        FieldRow(app, static_cast<LoanField>(k)), kLabelColumn, app.Color(11));
  }
  if (w.calculationKind == CalculationKind::SpecificLoan) {
    app.console.PrintAt(w.frequencyName + " payment", app.entry.paymentRow, kLabelColumn,
                        app.Color(11));
  }
  FillEntryPrompts(app);
  if (monthly) {
    app.console.PrintAt(kLoanFields[7].label, app.entry.dueDateRow, kLabelColumn, app.Color(11));
  }
}

}  // namespace qm
