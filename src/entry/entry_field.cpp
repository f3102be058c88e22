#include "entry/entry_field.h"

#include <cmath>

#include "console/cell_screen.h"
#include "help/help_screens.h"
#include "ui/display.h"
#include "ui/text_field_editor.h"

namespace qm {

std::string& TextOf(LoanWorksheet& w, LoanField field) {
  switch (field) {
    case LoanField::Amount:
      return w.amountText;
    case LoanField::Points:
      return w.pointsText;
    case LoanField::Fees:
      return w.feesText;
    case LoanField::Rate:
      return w.rateText;
    case LoanField::Term:
      return w.termText;
    case LoanField::Balloon:
      return w.balloonText;
    case LoanField::Payment:
      return w.paymentText;
    case LoanField::DueDate:
      return w.dueDateText;
  }
  return w.amountText;
}

FieldExit EditTextAt(Display& display, const LoanWorksheet& w, std::string& text, int row,
                     int column, int width, int wipeWidth) {
  display.console.MoveCursor(row, column);
  if (wipeWidth > 0)
    display.console.PrintAt(std::string(static_cast<size_t>(wipeWidth), ' '), row, column, 0);
  const FieldExit exit = EditTextField(display, text, {width, true, HelpOfCalculation(display, w)});
  text = std::string(TrimBlanks(text));
  std::string shown = text;
  if (static_cast<int>(shown.size()) < width) shown.resize(static_cast<size_t>(width), ' ');
  display.console.PrintAt(shown, row, column, display.Color(15));
  return exit;
}

FieldExit EditField(Display& display, LoanWorksheet& w, const EntryLayout& layout, LoanField field,
                    int width, int wipeWidth) {
  return EditTextAt(display, w, TextOf(w, field), FieldRow(layout, field), kValueColumn, width,
                    wipeWidth);
}

}  // namespace qm
