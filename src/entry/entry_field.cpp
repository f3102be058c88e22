/*
 * Edits one text in place on the screen and leaves it trimmed in the caller's string. A loan field
 * is first turned into its worksheet text and its layout row, then goes through the same editing
 * as a free-standing text. Number checks are left to the callers, which act on the returned exit.
 */
#include "entry/entry_field.h"

#include <cmath>

#include "console/cell_screen.h"
#include "help/help_screens.h"
#include "ui/display.h"
#include "ui/text_field_editor.h"

namespace qm {

namespace {

// Giving a pointer to member instead of a reference lets the const and the non-const TextOf share
// this one mapping.
std::string LoanWorksheet::*TextMember(LoanField field) {
  switch (field) {
    case LoanField::Amount:
      return &LoanWorksheet::amountText;
    case LoanField::Points:
      return &LoanWorksheet::pointsText;
    case LoanField::Fees:
      return &LoanWorksheet::feesText;
    case LoanField::Rate:
      return &LoanWorksheet::rateText;
    case LoanField::Term:
      return &LoanWorksheet::termText;
    case LoanField::Balloon:
      return &LoanWorksheet::balloonText;
    case LoanField::Payment:
      return &LoanWorksheet::paymentText;
    case LoanField::DueDate:
      return &LoanWorksheet::dueDateText;
  }
  return &LoanWorksheet::amountText;
}

}  // namespace

std::string& TextOf(LoanWorksheet& w, LoanField field) {
  return w.*TextMember(field);
}

const std::string& TextOf(const LoanWorksheet& w, LoanField field) {
  return w.*TextMember(field);
}

FieldExit EditTextAt(Display& display, const LoanWorksheet& w, std::string& text, int row,
                     int column, int width, int wipeWidth) {
  display.console.MoveCursor(row, column);
  if (wipeWidth > 0)
    display.console.PrintAt(std::string(static_cast<size_t>(wipeWidth), ' '), row, column, 0);
  const FieldExit exit = EditTextField(display, text, {width, true, HelpOfCalculation(display, w)});
  // On a quit the text is neither trimmed nor drawn again. The other exits, Escape and Up
  // included, go through both steps.
  if (exit == FieldExit::Quit) return exit;
  text = std::string(TrimBlanks(text));
  std::string shown = text;
  // Pads but never cuts: "1500" in a width of 10 gets six blanks, which cover leftovers of a
  // longer value.
  if (static_cast<int>(shown.size()) < width) shown.resize(static_cast<size_t>(width), ' ');
  display.console.PrintAt(shown, row, column, display.Color(15));
  return exit;
}

// The row comes from layout, so DrawEntryScreen must have set it first.
FieldExit EditField(Display& display, LoanWorksheet& w, const EntryLayout& layout, LoanField field,
                    int width, int wipeWidth) {
  return EditTextAt(display, w, TextOf(w, field), FieldRow(layout, field), kValueColumn, width,
                    wipeWidth);
}

}  // namespace qm
