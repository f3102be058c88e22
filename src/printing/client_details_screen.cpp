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
#include "ui/date_field_editor.h"
#include "ui/screen_helpers.h"
#include "ui/text_field_editor.h"

namespace qm {

namespace {

constexpr int kLabelColumn = 10;
constexpr int kFieldColumn = 35;
constexpr int16_t kTextWidth = 35;
constexpr int kPromptRow = 25;
constexpr int kMessageRow = 24;

enum class Step { Name, Street, City, Equipment, Serial, Date, Choice };

struct TextField {
  std::string ClientDetails::*text;
  std::string_view label;
  std::string_view prompt;
};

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

bool IsDepreciation(const App& app) {
  return app.worksheet.calculationKind == CalculationKind::Depreciation;
}

bool AsksDate(const App& app) {
  return IsDepreciation(app) || app.worksheet.periodsPerYear == 12;
}

// The screen row of a step's field in the layout of the current calculation; 0 when the
// calculation does not ask it.
int RowOf(const App& app, Step step) {
  struct Rows {
    int name, street, city, equipment, serial, date;
  };
  static constexpr Rows kMonthlyLoan{10, 12, 14, 0, 0, 16};
  static constexpr Rows kOtherLoan{12, 14, 16, 0, 0, 0};
  static constexpr Rows kDepreciation{9, 11, 13, 15, 17, 19};
  const Rows& rows = IsDepreciation(app)                  ? kDepreciation
                     : app.worksheet.periodsPerYear == 12 ? kMonthlyLoan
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

void ShowText(Display& display, int row, const std::string& text) {
  std::string shown = text;
  shown.resize(static_cast<size_t>(kTextWidth), ' ');
  display.console.PrintAt(shown, row, kFieldColumn, display.Color(15));
}

void DrawScreen(App& app) {
  ClearWorkArea(app);
  app.clockKey = 0;
  ShowCentered(app, true, 2, app.reportMenuItems[1], app.Color(14));
  for (Step step : {Step::Name, Step::Street, Step::City, Step::Equipment, Step::Serial}) {
    const int row = RowOf(app, step);
    if (row == 0) continue;
    const TextField& field = FieldOf(step);
    app.console.PrintAt(field.label, row, kLabelColumn, app.Color(15));
    ShowText(app, row, app.client.*field.text);
  }
  if (const int row = RowOf(app, Step::Date); row != 0) {
    app.console.PrintAt(IsDepreciation(app) ? "DATE PURCHASED" : "FIRST PAYMENT DUE", row,
                        kLabelColumn, app.Color(15));
    app.console.PrintAt(ShownDate(app.worksheet.dueDateText), row, kFieldColumn, app.Color(15));
  }
}

FieldExit EditText(App& app, Step step) {
  const TextField& field = FieldOf(step);
  const int row = RowOf(app, step);
  std::string& text = app.client.*field.text;
  ShowCentered(app, true, kPromptRow, field.prompt, app.Color(15));
  app.console.MoveCursor(row, kFieldColumn);
  app.console.ShowCursor();
  const FieldExit exit = EditTextField(app, text, {kTextWidth, false, {}});
  text = std::string(TrimBlanks(text));
  ShowText(app, row, text);
  return exit;
}

// The first payment or purchase date. A loan's confirmed date becomes its first payment's, which
// the displayed and the printed schedule read. A loan's date from which the last payment would
// fall past the last year a date holds is refused with its message and edited again.
FieldExit EditDate(App& app) {
  LoanWorksheet& w = app.worksheet;
  const int row = RowOf(app, Step::Date);
  ShowCentered(app, true, kPromptRow,
               IsDepreciation(app) ? "Enter the DATE when the equipment was purchased"
                                   : "Enter the DATE when the first payment is due",
               app.Color(15));
  bool refused = false;
  for (;;) {
    app.console.MoveCursor(row, kFieldColumn);
    app.console.ShowCursor();
    const FieldExit exit = EditDateField(app, w.dueDateText, HelpOfCalculation(app, app.worksheet));
    const std::string shown = ShownDate(w.dueDateText);
    app.console.PrintAt(shown, row, kFieldColumn, app.Color(15));
    if (refused) ShowCentered(app, true, kMessageRow, "", app.Color(15));
    if (exit != FieldExit::Accepted || shown.size() != 10) return exit;
    const CalendarDate date = *ReadDisplayDate(shown);
    if (IsDepreciation(app)) return exit;
    if (!DueDatesFit(date.month, date.year, app.loan.paymentCount)) {
      ShowLastDueDateTooLate(app);
      refused = true;
      continue;
    }
    app.firstPayment = date;
    return exit;
  }
}

void ShowChoiceHint(Display& display) {
  display.console.HideCursor();
  ShowCentered(display, true, kPromptRow,
               "\x18=Scroll    S=Summary only    T=Table and Summary    <Esc>=Abort",
               display.Color(15));
}

Step Previous(const App& app, Step step) {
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
      return IsDepreciation(app) ? Step::Serial : Step::City;
    case Step::Choice:
      return AsksDate(app) ? Step::Date : Step::Choice;
  }
  return Step::Name;
}

Step Following(const App& app, Step step) {
  switch (step) {
    case Step::Name:
      return Step::Street;
    case Step::Street:
      return Step::City;
    case Step::City:
      if (IsDepreciation(app)) return Step::Equipment;
      return AsksDate(app) ? Step::Date : Step::Choice;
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
  DrawScreen(app);
  Step step = Step::Name;
  for (;;) {
    if (step == Step::Choice) {
      ShowChoiceHint(app);
      std::string key;
      WaitKey(app, key);
      if (key == keys::kUp) {
        step = Previous(app, step);
      } else if (key == keys::kEsc) {
        return ReturnToTables(app);
      } else if (key == "T" || key == "t" || key == "S" || key == "s") {
        app.client.reportKind = (key == "T" || key == "t") ? 0.0f : -1.0f;
        return Next::PrintReport;
      }
      continue;
    }

    const FieldExit exit = step == Step::Date ? EditDate(app) : EditText(app, step);
    if (exit == FieldExit::Up) {
      step = Previous(app, step);
    } else if (exit == FieldExit::Escape) {
      return ReturnToTables(app);
    } else {
      step = Following(app, step);
    }
  }
}

}  // namespace qm
