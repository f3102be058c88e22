#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "finance/frequency.h"
#include "format/result.h"

namespace qm {

enum class CommandKind { Loan, Depreciation, Compare };
enum class OutputFormat { Text, Csv, Json };

// A figure as given: the text, and the value the entry field reads from it.
struct GivenFigure {
  std::string text;
  double value = 0;
};

// A first payment's date, mm-dd-yyyy.
struct GivenDate {
  std::string text;
  int month = 0, day = 0, year = 0;
};

// One command's options, each checked for its form but not yet against the others.
struct CommandOptions {
  CommandKind kind = CommandKind::Loan;
  Frequency frequency = Frequency::Monthly;
  std::optional<GivenFigure> amount, points, fees, rate, years, balloon, payment;
  std::optional<GivenFigure> price, life, scrap;
  std::optional<GivenDate> firstPayment;
  std::optional<GivenFigure> payoff;
  bool schedule = false;
  bool batch = false;
  OutputFormat format = OutputFormat::Text;
  bool formatGiven = false;
};

// The command a first argument names, or nothing when it names none.
std::optional<CommandKind> CommandNamed(std::string_view word);

// The options after the command's name; the error is a message naming the option, its value and
// the rule.
Result<CommandOptions> ParseCommandOptions(CommandKind kind,
                                           const std::vector<std::string>& arguments);

// The frequency an option or a batch column names (monthly, weekly, bi-weekly, semi-monthly,
// yearly, in any case), or nothing.
std::optional<Frequency> FrequencyNamed(std::string_view name);
// The name the command line gives a frequency: "bi-weekly".
std::string_view FrequencyOptionName(Frequency frequency);

// A figure's text read as the entry field reads it: an optional '-', digits with at most one
// point, at most 32 characters. Nothing when the text is not such a number.
std::optional<GivenFigure> ReadFigure(std::string_view text);

// "--name value: rule", the form of every refusal.
std::string OptionError(std::string_view option, std::string_view value, std::string_view rule);

}  // namespace qm
