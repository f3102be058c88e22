// The session: what lasts for the whole run (display, tables, company details and their file,
// the printer setting).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/configuration_file.h"
#include "ui/display.h"

namespace qm {

// What lasts for the whole run, whatever is calculated: the display, the lock keys found at
// start, the shared tables, the company details with the file they are kept in, and where
// reports are printed. One per run; never copied.
struct Session : Display {
  explicit Session(Terminal& terminal, std::vector<std::string> arguments = {})
      : Display(terminal, std::move(arguments)) {}

  bool savedNumLock = false;
  bool savedCapsLock = false;

  // Shared tables
  std::string productName;
  std::string releaseText;
  std::string titleLine;
  std::string configFileName;
  std::array<std::string, 13> monthNames;
  std::array<std::string, 4> mainMenuItems;
  std::array<std::string, 5> frequencyNames;
  std::array<std::string, 6> reportMenuItems;
  // The main menu's highlighted line, kept between visits (4 the setup, 5 the title screen).
  int16_t menuChoice = 0;

  // Company details and the configuration record they came from
  std::string companyName;
  std::string companyAddress;
  std::string companyCity;
  std::string companyPhone;
  ConfigurationFile configFile;
  // What went wrong with the configuration file, shown on the title screen; empty when nothing.
  std::string configProblem;

  // Where reports go: empty for LPT1.PRN in the current directory, "|command" for a command
  // the report is piped into, anything else a file or device appended to.
  std::string printerSetting;
};

}  // namespace qm
