#include "shell/company_setup.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/app.h"
#include "console/cell_screen.h"
#include "shell/configuration.h"
#include "ui/screen_helpers.h"
#include "ui/text_field_editor.h"

namespace qm {

namespace {

enum class SetupField { Name, Address, City, Phone };

struct FieldLayout {
  std::string App::*text;
  int row;  // the label stands on the row below
  int16_t editWidth;
  int redrawWidth;
  std::string_view label;
};

constexpr int kValueColumn = 11;
constexpr int kClearHintRow = 21;
constexpr int kPromptRow = 24;
constexpr int kQuestionRow = 25;

const std::array<FieldLayout, 4> kFields = {{
    {&App::companyName, 8, 56, 60, "Company Name"},
    {&App::companyAddress, 11, 60, 60, "Address"},
    {&App::companyCity, 14, 60, 60, "City, State Zip"},
    {&App::companyPhone, 17, 24, 24, "Phone"},
}};

const FieldLayout& Layout(SetupField field) {
  return kFields[static_cast<std::size_t>(field)];
}

struct CompanyDetails {
  std::string name, address, city, phone;
};

CompanyDetails DetailsOf(const App& app) {
  return {app.companyName, app.companyAddress, app.companyCity, app.companyPhone};
}

void PutDetails(App& app, const CompanyDetails& details) {
  app.companyName = details.name;
  app.companyAddress = details.address;
  app.companyCity = details.city;
  app.companyPhone = details.phone;
}

// Row 25 blanked in the key-help colour.
void BlankQuestionRow(Display& display) {
  display.console.PrintAt(std::string(74, ' '), kQuestionRow, 4, display.Color(12));
}

// Asks question on row 25 and returns the one key that answers it.
std::string Ask(Display& display, std::string_view question) {
  ShowCentered(display, true, kQuestionRow, question, display.Color(4, 15));
  std::string key;
  WaitKey(display, key);
  BlankQuestionRow(display);
  return key;
}

std::string AskAbort(Display& display) {
  return Ask(display, "Abort all changes and return? (Y/N)");
}
std::string AskSave(Display& display) {
  return Ask(display, "Save all the changes and return? (Y/N)");
}

// What went wrong with the configuration file, on row 25 in white on red.
void ShowConfigProblem(Display& display, const std::string& problem) {
  if (problem.empty()) return;
  BlankQuestionRow(display);
  ShowCentered(display, false, kQuestionRow, std::string_view(problem).substr(0, 74),
               display.Color(4, 15));
}

FieldExit EditField(App& app, SetupField field) {
  const FieldLayout& layout = Layout(field);
  std::string& text = app.*layout.text;
  app.console.MoveCursor(layout.row, kValueColumn);
  app.console.ShowCursor();
  const FieldExit exit = EditTextField(app, text, {layout.editWidth, false, {}});
  text = std::string(TrimBlanks(text));
  std::string shown = text;
  shown.resize(static_cast<std::size_t>(layout.redrawWidth), ' ');
  app.console.PrintAt(shown, layout.row, kValueColumn, app.Color(15));
  return exit;
}

void DrawSetupScreen(App& app) {
  for (const FieldLayout& layout : kFields) {
    app.console.PrintAt(app.*layout.text, layout.row, kValueColumn, app.Color(15));
    app.console.PrintAt(layout.label, layout.row + 1, kValueColumn, app.Color(11));
  }
  ShowCentered(app, true, kClearHintRow, "Alt+C clears the entry field", app.Color(14));
}

bool IsYes(const std::string& key) {
  return key == "Y" || key == "y";
}
bool IsNo(const std::string& key) {
  return key == "N" || key == "n";
}

}  // namespace

Next RunCompanySetup(App& app) {
  ClearWorkArea(app);
  ReadConfiguration(app);
  // What the program had when the screen opened: put back unless saved, in case the file
  // cannot be read again when the screen is left.
  const CompanyDetails before = DetailsOf(app);
  DrawSetupScreen(app);
  ShowConfigProblem(app, app.configProblem);

  bool saved = false;
  bool keptUnsaved = false;
  SetupField field = SetupField::Name;
  for (;;) {
    const FieldExit exit = EditField(app, field);
    if (exit == FieldExit::Up) {
      if (field != SetupField::Name) field = static_cast<SetupField>(static_cast<int>(field) - 1);
      continue;
    }
    if (exit == FieldExit::Escape) {
      if (IsYes(AskAbort(app))) break;
      continue;
    }
    if (field != SetupField::Phone) {
      field = static_cast<SetupField>(static_cast<int>(field) + 1);
      continue;
    }
    std::string key;
    do {
      key = AskSave(app);
    } while (!IsYes(key) && !IsNo(key));
    if (IsNo(key)) break;
    if (WriteConfiguration(app)) {
      saved = true;
      break;
    }
    if (app.configFile.notRegular) {
      // No save can ever write there: the details typed are what the program goes on with.
      ShowCentered(app, true, kPromptRow,
                   "Not saved, but used until the program ends: press any key to return",
                   app.Color(15));
      ShowConfigProblem(app, app.configProblem);
      std::string any;
      WaitKey(app, any);
      keptUnsaved = true;
      break;
    }
    // Nothing was saved: say why and open the fields again with what was typed.
    ShowCentered(app, true, kPromptRow,
                 "Not saved: press Enter through the fields to try again, or Esc to abort",
                 app.Color(15));
    ShowConfigProblem(app, app.configProblem);
    field = SetupField::Name;
  }

  if (keptUnsaved) {
    const CompanyDetails typed = DetailsOf(app);
    ReadConfiguration(app);
    PutDetails(app, typed);
  } else {
    if (!saved) PutDetails(app, before);
    ReadConfiguration(app);
  }
  ClearWorkArea(app);
  ShowCentered(app, true, 2, app.companyName, app.Color(14));
  return Next::ReturningMainMenu;
}

}  // namespace qm
