#include "shell/company_setup.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/session.h"
#include "console/cell_screen.h"
#include "console/keys.h"
#include "shell/configuration.h"
#include "ui/screen_helpers.h"
#include "ui/text_field_editor.h"

namespace qm {

namespace {

enum class SetupField { Name, Address, City, Phone };

struct FieldLayout {
  std::string Session::*text;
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
    {&Session::companyName, 8, 56, 60, "Company Name"},
    {&Session::companyAddress, 11, 60, 60, "Address"},
    {&Session::companyCity, 14, 60, 60, "City, State Zip"},
    {&Session::companyPhone, 17, 24, 24, "Phone"},
}};

const FieldLayout& Layout(SetupField field) {
  return kFields[static_cast<std::size_t>(field)];
}

struct CompanyDetails {
  std::string name, address, city, phone;
};

CompanyDetails DetailsOf(const Session& session) {
  return {session.companyName, session.companyAddress, session.companyCity, session.companyPhone};
}

void PutDetails(Session& session, const CompanyDetails& details) {
  session.companyName = details.name;
  session.companyAddress = details.address;
  session.companyCity = details.city;
  session.companyPhone = details.phone;
}

// Row 25 blanked in the key-help colour.
void BlankQuestionRow(Display& display) {
  display.console.PrintAt(std::string(74, ' '), kQuestionRow, 4, display.Color(12));
}

// Asks question on row 25 and returns the one key that answers it, or keys::kQuit.
std::string Ask(Display& display, std::string_view question) {
  ShowCentered(display, true, kQuestionRow, question, display.Color(4, 15));
  std::string key;
  if (WaitKey(display, key) == Flow::Quit) return key;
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

// Edits text in the field's place and width, then shows it trimmed over the field's redraw width.
FieldExit EditField(Display& display, SetupField field, std::string& text) {
  const FieldLayout& layout = Layout(field);
  display.console.MoveCursor(layout.row, kValueColumn);
  display.console.ShowCursor();
  const FieldExit exit = EditTextField(display, text, {layout.editWidth, false, {}});
  if (exit == FieldExit::Quit) return exit;
  text = std::string(TrimBlanks(text));
  std::string shown = text;
  shown.resize(static_cast<std::size_t>(layout.redrawWidth), ' ');
  display.console.PrintAt(shown, layout.row, kValueColumn, display.Color(15));
  return exit;
}

void DrawSetupScreen(Session& session) {
  for (const FieldLayout& layout : kFields) {
    session.console.PrintAt(session.*layout.text, layout.row, kValueColumn, session.Color(15));
    session.console.PrintAt(layout.label, layout.row + 1, kValueColumn, session.Color(11));
  }
  ShowCentered(session, true, kClearHintRow, "Alt+C clears the entry field", session.Color(14));
}

bool IsYes(const std::string& key) {
  return key == "Y" || key == "y";
}
bool IsNo(const std::string& key) {
  return key == "N" || key == "n";
}

}  // namespace

Next RunCompanySetup(Session& session) {
  ClearWorkArea(session);
  ReadConfiguration(session);
  // What the program had when the screen opened: put back unless saved, in case the file
  // cannot be read again when the screen is left.
  const CompanyDetails before = DetailsOf(session);
  DrawSetupScreen(session);
  ShowConfigProblem(session, session.configProblem);

  bool saved = false;
  bool keptUnsaved = false;
  SetupField field = SetupField::Name;
  for (;;) {
    // A quit leaves at once: nothing is saved and the details are left as they stand.
    const FieldExit exit = EditField(session, field, session.*Layout(field).text);
    if (exit == FieldExit::Quit) return Next::Exit;
    if (exit == FieldExit::Up) {
      if (field != SetupField::Name) field = static_cast<SetupField>(static_cast<int>(field) - 1);
      continue;
    }
    if (exit == FieldExit::Escape) {
      const std::string answer = AskAbort(session);
      if (answer == keys::kQuit) return Next::Exit;
      if (IsYes(answer)) break;
      continue;
    }
    if (field != SetupField::Phone) {
      field = static_cast<SetupField>(static_cast<int>(field) + 1);
      continue;
    }
    std::string key;
    do {
      key = AskSave(session);
      if (key == keys::kQuit) return Next::Exit;
    } while (!IsYes(key) && !IsNo(key));
    if (IsNo(key)) break;
    if (WriteConfiguration(session)) {
      saved = true;
      break;
    }
    if (session.configFile.notRegular) {
      // No save can ever write there: the details typed are what the program goes on with.
      ShowCentered(session, true, kPromptRow,
                   "Not saved, but used until the program ends: press any key to return",
                   session.Color(15));
      ShowConfigProblem(session, session.configProblem);
      std::string any;
      if (WaitKey(session, any) == Flow::Quit) return Next::Exit;
      keptUnsaved = true;
      break;
    }
    // Nothing was saved: say why and open the fields again with what was typed.
    ShowCentered(session, true, kPromptRow,
                 "Not saved: press Enter through the fields to try again, or Esc to abort",
                 session.Color(15));
    ShowConfigProblem(session, session.configProblem);
    field = SetupField::Name;
  }

  if (keptUnsaved) {
    const CompanyDetails typed = DetailsOf(session);
    ReadConfiguration(session);
    PutDetails(session, typed);
  } else {
    if (!saved) PutDetails(session, before);
    ReadConfiguration(session);
  }
  ClearWorkArea(session);
  ShowCentered(session, true, 2, session.companyName, session.Color(14));
  return Next::ReturningMainMenu;
}

}  // namespace qm
