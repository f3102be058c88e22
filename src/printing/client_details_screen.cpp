/*
 * Fills in the details a report needs before it is printed, as a walk through steps held in one
 * variable. The layout is drawn once; a loop then runs the editor of the current step, and the way
 * the editor was left picks the step before or after it. Edits go straight into the shared app
 * state: texts into the client, the date text into the worksheet, a loan's checked date into the
 * first payment. Which steps exist, and on which rows, depends on the calculation, so the row
 * table and the two step functions must agree. Printing is reached only from the last step.
 */
#include "printing/client_details_screen.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/app.h"
#include "console/cell_screen.h"
#include "console/keys.h"
#include "finance/calendar.h"
#include "format/number_text.h"
#include "help/help_screens.h"
#include "loan/schedule_tables.h"
#include "loan/solving.h"
#include "printing/print_run.h"
#include "report/report_description.h"
#include "ui/date_field_editor.h"
#include "ui/screen_helpers.h"
#include "ui/text_field_editor.h"

namespace qm {

namespace {

constexpr int kLabelColumn = 10;
constexpr int kFieldColumn = 35;
constexpr int16_t kTextWidth = kClientTextWidth;
constexpr int kPromptRow = 25;
constexpr int kMessageRow = 24;

// The order matters: the first five values index the table in FieldOf, so a new text step needs
// its entry at the same place there.
enum class Step { Name, Street, City, Equipment, Serial, Date, Choice };

// The pointer to member lets one drawing loop and one editor serve each of the texts, reading and
// writing the client's own string.
struct TextField {
  std::string ClientDetails::*text;
  std::string_view label;
  std::string_view prompt;
};

// Valid only for Name to Serial. Date and Choice have no entry and would index past the end of the
// table, so callers keep them away.
const TextField& FieldOf(Step step) {
  static const TextField kFields[] = {
      {&ClientDetails::clientName, "CLIENTS NAME", "Enter the NAME of your client"},
      {&ClientDetails::clientStreet, "STREET ADDRESS", "Enter the STREET ADDRESS of your client"},
      {&ClientDetails::clientCityLine, "CITY, STATE  ZIP CODE",
       "Enter the CITY, STATE and ZIP CODE of your client"},
      {&ClientDetails::equipmentName, "EQUIPMENT NAME", "Describe the EQUIPMENT being depreciated"},
      {&ClientDetails::serialNumber, "SERIAL NUMBER",
       "Enter any ID or SERIAL NUMBER for the equipment"},
  };
  return kFields[static_cast<int>(step)];
}

bool IsDepreciation(const LoanWorksheet& w) {
  return w.calculationKind == CalculationKind::Depreciation;
}

bool AsksDate(const LoanWorksheet& w) {
  return IsDepreciation(w) || FrequencyOfPeriods(w.periodsPerYear).hasDueDates;
}

// The screen row of a step's field in the layout of the current calculation; 0 when the
// calculation does not ask it.
int RowOf(const LoanWorksheet& w, Step step) {
  // A row of 0 marks a field the calculation does not ask, which DrawScreen skips.
  struct Rows {
    int name, street, city, equipment, serial, date;
  };
  static constexpr Rows kMonthlyLoan{10, 12, 14, 0, 0, 16};
  static constexpr Rows kOtherLoan{12, 14, 16, 0, 0, 0};
  static constexpr Rows kDepreciation{9, 11, 13, 15, 17, 19};
  // Depreciation is tested first, so its layout never depends on the periods per year.
  const Rows& rows = IsDepreciation(w)                                  ? kDepreciation
                     : FrequencyOfPeriods(w.periodsPerYear).hasDueDates ? kMonthlyLoan
                                                                        : kOtherLoan;
  switch (step) {
    case Step::Name:
      return rows.name;
    case Step::Street:
      return rows.street;
    case Step::City:
      return rows.city;
    case Step::Equipment:
      return rows.equipment;
    case Step::Serial:
      return rows.serial;
    case Step::Date:
      return rows.date;
    case Step::Choice:
      break;
  }
  return 0;
}

// Padding to the full field width wipes what is left of a longer text shown there before; a text
// beyond that width is cut on the screen only.
void ShowText(Display& display, int row, const std::string& text) {
  std::string shown = text;
  shown.resize(static_cast<size_t>(kTextWidth), ' ');
  display.console.PrintAt(shown, row, kFieldColumn, display.Color(15));
}

void DrawScreen(Display& display, const std::string& heading, const LoanWorksheet& w,
                const ClientDetails& client) {
  ClearWorkArea(display);
  display.clockKey = 0;
  ShowCentered(display, true, 2, heading, display.Color(14));
  for (Step step : {Step::Name, Step::Street, Step::City, Step::Equipment, Step::Serial}) {
    const int row = RowOf(w, step);
    if (row == 0) continue;
    const TextField& field = FieldOf(step);
    display.console.PrintAt(field.label, row, kLabelColumn, display.Color(15));
    ShowText(display, row, client.*field.text);
  }
  // The date is drawn apart from the other fields because its label varies with the calculation
  // and its text lives in the worksheet, not in the client.
  if (const int row = RowOf(w, Step::Date); row != 0) {
    display.console.PrintAt(IsDepreciation(w) ? "DATE PURCHASED" : "FIRST PAYMENT DUE", row,
                            kLabelColumn, display.Color(15));
    display.console.PrintAt(ShownDate(w.dueDateText), row, kFieldColumn, display.Color(15));
  }
}

FieldExit EditText(Display& display, const LoanWorksheet& w, ClientDetails& client, Step step) {
  const TextField& field = FieldOf(step);
  const int row = RowOf(w, step);
  std::string& text = client.*field.text;
  ShowCentered(display, true, kPromptRow, field.prompt, display.Color(15));
  display.console.MoveCursor(row, kFieldColumn);
  display.console.ShowCursor();
  const FieldExit exit = EditTextField(display, text, {kTextWidth, false, {}});
  // Quitting skips the trimming and the repaint; Up and Escape still get both, so a half-finished
  // text is kept trimmed.
  if (exit == FieldExit::Quit) return exit;
  text = std::string(TrimBlanks(text));
  ShowText(display, row, text);
  return exit;
}

// The first payment or purchase date. A loan's confirmed date becomes its first payment's, which
// the displayed and the printed schedule read. A loan's date from which the last payment would
// fall past the last year a date holds is refused with its message and edited again.
FieldExit EditDate(Display& display, LoanWorksheet& w, int paymentCount,
                   CalendarDate& firstPayment) {
  const int row = RowOf(w, Step::Date);
  ShowCentered(display, true, kPromptRow,
               IsDepreciation(w) ? "Enter the DATE when the equipment was purchased"
                                 : "Enter the DATE when the first payment is due",
               display.Color(15));
  bool refused = false;
  for (;;) {
    display.console.MoveCursor(row, kFieldColumn);
    // Needed on the way back from the choice step, whose hint hides the cursor.
    display.console.ShowCursor();
    const FieldExit exit = EditDateField(display, w.dueDateText, HelpOfCalculation(display, w));
    if (exit == FieldExit::Quit) return exit;
    const std::string shown = ShownDate(w.dueDateText);
    display.console.PrintAt(shown, row, kFieldColumn, display.Color(15));
    // The refusal message stays up during the next edit and is wiped once that edit ends, before
    // the new date is checked.
    if (refused) ShowCentered(display, true, kMessageRow, "", display.Color(15));
    // Up, Escape or a shown date that is not ten characters long leaves here, so firstPayment
    // keeps its earlier value and the dereference below is reached only with a full-length date.
    if (exit != FieldExit::Accepted || shown.size() != 10) return exit;
    const CalendarDate date = *ReadDisplayDate(shown);
    // A purchase date stays in the worksheet's text alone; firstPayment belongs to loans.
    if (IsDepreciation(w)) return exit;
    if (!DueDatesFit(date.month, date.year, paymentCount)) {
      ShowLastDueDateTooLate(display);
      refused = true;
      continue;
    }
    firstPayment = date;
    return exit;
  }
}

void ShowChoiceHint(Display& display) {
  display.console.HideCursor();
  // \x18 is the up arrow in code page 437.
  ShowCentered(display, true, kPromptRow,
               "\x18=Scroll    S=Summary only    T=Table and Summary    <Esc>=Abort",
               display.Color(15));
}

Step Previous(const LoanWorksheet& w, Step step) {
  switch (step) {
    case Step::Name:
    case Step::Street:
      return Step::Name;
    case Step::City:
      return Step::Street;
    case Step::Equipment:
      return Step::City;
    case Step::Serial:
      return Step::Equipment;
    case Step::Date:
      // Must mirror Following: Date is entered from Serial for a depreciation and from City for a
      // loan.
      return IsDepreciation(w) ? Step::Serial : Step::City;
    case Step::Choice:
      return AsksDate(w) ? Step::Date : Step::Choice;
  }
  return Step::Name;
}

// A depreciation passes through all the steps, a loan with due dates goes Name, Street, City,
// Date, Choice, and another loan goes from City right to Choice. Equipment is entered only for a
// depreciation, so the steps after it need no test.
Step Following(const LoanWorksheet& w, Step step) {
  switch (step) {
    case Step::Name:
      return Step::Street;
    case Step::Street:
      return Step::City;
    case Step::City:
      if (IsDepreciation(w)) return Step::Equipment;
      return AsksDate(w) ? Step::Date : Step::Choice;
    case Step::Equipment:
      return Step::Serial;
    case Step::Serial:
      return Step::Date;
    case Step::Date:
    case Step::Choice:
      break;
  }
  return Step::Choice;
}

}  // namespace

Next RunClientDetails(App& app) {
  LoanWorksheet& w = app.worksheet;
  DrawScreen(app, app.reportMenuItems[1], w, app.client);
  Step step = Step::Name;
  for (;;) {
    if (step == Step::Choice) {
      ShowChoiceHint(app);
      std::string key;
      if (WaitKey(app, key) == Flow::Quit) return Next::Exit;
      if (key == keys::kUp) {
        step = Previous(w, step);
      } else if (key == keys::kEsc) {
        return ReturnToTables(app, w.calculationKind, app.mainMenuItems[2]);
      } else if (key == "T" || key == "t" || key == "S" || key == "s") {
        // 0 asks for the table and summary, -1 for the summary only. It is set only here, so
        // leaving with Esc keeps the earlier choice.
        app.client.reportKind = (key == "T" || key == "t") ? 0.0f : -1.0f;
        return Next::PrintReport;
      }
      // After Up this starts the loop on the new step; after an unknown key it shows the hint
      // again and waits for another.
      continue;
    }

    const FieldExit exit = step == Step::Date
                               ? EditDate(app, w, app.loan.paymentCount, app.firstPayment)
                               : EditText(app, w, app.client, step);
    if (exit == FieldExit::Quit) return Next::Exit;
    if (exit == FieldExit::Up) {
      step = Previous(w, step);
    } else if (exit == FieldExit::Escape) {
      return ReturnToTables(app, w.calculationKind, app.mainMenuItems[2]);
    } else {
      // Any other exit moves on, and EditText does not insist on a text, so a field may be left
      // blank.
      step = Following(w, step);
    }
  }
}

}  // namespace qm
