/*
 * Decides where the loan fields stand and draws their labels, leaving the rows and prompts in the
 * layout for the field editing to use later. The rows depend on the calculation kind and on
 * whether the chosen frequency has due dates, so both must be set in the worksheet first. Fields
 * are handled by number, which requires the LoanField values to follow the order of kLoanFields.
 */
#include "entry/entry_screen.h"

#include "ui/display.h"
#include "ui/screen_helpers.h"

namespace qm {

namespace {

int16_t EntryLayout::*RowOf(LoanField field) {
  switch (field) {
    case LoanField::Amount:
      return &EntryLayout::amountRow;
    case LoanField::Points:
      return &EntryLayout::pointsRow;
    case LoanField::Fees:
      return &EntryLayout::feesRow;
    case LoanField::Rate:
      return &EntryLayout::rateRow;
    case LoanField::Term:
      return &EntryLayout::termRow;
    case LoanField::Balloon:
      return &EntryLayout::balloonRow;
    case LoanField::Payment:
      return &EntryLayout::paymentRow;
    case LoanField::DueDate:
      return &EntryLayout::dueDateRow;
  }
  return &EntryLayout::amountRow;
}

}  // namespace

int16_t& FieldRow(EntryLayout& layout, LoanField field) {
  return layout.*RowOf(field);
}

int16_t FieldRow(const EntryLayout& layout, LoanField field) {
  return layout.*RowOf(field);
}

std::array<std::string, 8> EntryPrompts(const LoanWorksheet& w) {
  std::array<std::string, 8> prompts;
  // Depreciation fills the first three prompts, in the order its entry asks for them, and the
  // other five stay empty.
  if (w.calculationKind == CalculationKind::Depreciation) {
    prompts[0] = "Enter the PURCHASE PRICE of the item being depreciated";
    prompts[1] = "Enter the EXPECTED LIFE of the item in " + w.periodPlural;
    prompts[2] = "Enter the SCRAP VALUE for the item or [ENTER] for 0";
    return prompts;
  }
  // All eight prompts are copied, even where the payment or the due date is not drawn.
  for (std::size_t k = 0; k < kLoanFields.size(); ++k) {
    prompts[k] = std::string(kLoanFields[k].prompt);
  }
  return prompts;
}

void DrawEntryScreen(Display& display, const LoanWorksheet& w, const std::string& frequencySuffix,
                     EntryLayout& layout) {
  ShowCentered(display, true, 4, w.frequencyName + frequencySuffix, display.Color(15));
  // Despite the name, this holds for whichever frequencies have due dates, and only for a specific
  // loan.
  const bool monthly = w.calculationKind == CalculationKind::SpecificLoan &&
                       FrequencyOfPeriods(w.periodsPerYear).hasDueDates;
  // With a due date there are eight fields two rows apart, so they start at row 7 to end at 21.
  // Without it, seven fields run from 8 to 20.
  static constexpr int16_t kMonthlyRows[] = {7, 9, 11, 13, 15, 17, 19, 21};
  static constexpr int16_t kOtherRows[] = {8, 10, 12, 14, 16, 18, 20};
  static constexpr int16_t kComparisonRows[] = {9, 11, 13, 15, 17, 19, 20};
  for (int k = 0; k < 7; ++k) {
    FieldRow(layout, static_cast<LoanField>(k)) = monthly ? kMonthlyRows[k] : kOtherRows[k];
  }
  // Written only when the date is shown; otherwise dueDateRow keeps its former value.
  if (monthly) layout.dueDateRow = kMonthlyRows[7];
  if (w.calculationKind == CalculationKind::Comparison) {
    // Replaces the first six rows just set: field 3 moves from row 14 to 15. The payment row stays
    // at 20 from the general table.
    for (int k = 0; k < 6; ++k) FieldRow(layout, static_cast<LoanField>(k)) = kComparisonRows[k];
  }
  for (int k = 0; k < 6; ++k) {
    display.console.PrintAt(kLoanFields[static_cast<size_t>(k)].label,
                            FieldRow(layout, static_cast<LoanField>(k)), kLabelColumn,
                            display.Color(11));
  }
  // The payment label is built here because it starts with the frequency name, and it appears only
  // for a specific loan.
  if (w.calculationKind == CalculationKind::SpecificLoan) {
    display.console.PrintAt(w.frequencyName + " payment", layout.paymentRow, kLabelColumn,
                            display.Color(11));
  }
  layout.prompts = EntryPrompts(w);
  if (monthly) {
    display.console.PrintAt(kLoanFields[7].label, layout.dueDateRow, kLabelColumn,
                            display.Color(11));
  }
}

}  // namespace qm
