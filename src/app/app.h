#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "console/console.h"
#include "depreciation/depreciation_figures.h"
#include "loan/schedules.h"
#include "loan/worksheet.h"
#include "reports/client_details.h"
#include "shell/configuration_file.h"
#include "ui/display.h"

namespace qm {

// Program-wide state: the console, the colour scheme, the shared tables, the company details,
// the worksheets and the editor state. Every screen takes it by reference.
struct App : Display {
  explicit App(Terminal& terminal, std::vector<std::string> arguments = {})
      : Display(terminal, std::move(arguments)) {}

  int16_t savedNumLock = 0;
  int16_t savedCapsLock = 0;

  // Shared tables
  std::string productName;
  std::string releaseText;
  std::string titleLine;
  std::string configFileName;
  std::array<std::string, 13> monthNames;
  std::array<std::string, 4> mainMenuItems;
  std::array<std::string, 5> frequencyNames;
  std::array<std::string, 6> reportMenuItems;
  int16_t menuChoice = 0;

  // Company details and the configuration record they came from
  std::string companyName;
  std::string companyAddress;
  std::string companyCity;
  std::string companyPhone;
  ConfigurationFile configFile;
  // What went wrong with the configuration file, shown on the title screen; empty when nothing.
  std::string configProblem;

  // Editor and list state
  std::string frequencySuffix;

  LoanWorksheet worksheet;
  DepreciationFigures depreciation;
  Schedules schedules;
  ClientDetails client;
  // Where reports go: empty for LPT1.PRN in the current directory, "|command" for a command
  // the report is piped into, anything else a file or device appended to.
  std::string printerSetting;
};

}  // namespace qm
