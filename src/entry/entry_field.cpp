#include "entry/entry_field.h"

#include <cmath>

#include "app/app.h"
#include "console/cell_screen.h"
#include "help/help_screens.h"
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

FieldExit EditTextAt(App& app, std::string& text, int row, int column, int width, int wipeWidth) {
  app.console.MoveCursor(row, column);
  if (wipeWidth > 0)
    app.console.PrintAt(std::string(static_cast<size_t>(wipeWidth), ' '), row, column, 0);
  const FieldExit exit = EditTextField(app, text, {width, true, HelpOfCalculation(app)});
  text = std::string(TrimBlanks(text));
  std::string shown = text;
  if (static_cast<int>(shown.size()) < width) shown.resize(static_cast<size_t>(width), ' ');
  app.console.PrintAt(shown, row, column, app.Color(15));
  return exit;
}

FieldExit EditField(App& app, LoanField field, int width, int wipeWidth) {
  return EditTextAt(app, TextOf(app.worksheet, field), FieldRow(app, field), kValueColumn, width,
                    wipeWidth);
}

}  // namespace qm
