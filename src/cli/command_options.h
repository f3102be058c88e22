// The command line's options: their parsing into the values each command (loan, depreciation,
// compare) takes, with the refusal that names the option.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "finance/calendar.h"
#include "finance/frequency.h"
#include "finance/loan_terms.h"
#include "format/result.h"

namespace qm {

enum class CommandKind { Loan, Depreciation, Compare };
enum class OutputFormat { Text, Csv, Json, Html };

// A figure as given: the text, the number it writes without a sign of money or percent and
// without grouping commas ("-10000.50"), and the value the entry field reads from that number.
struct GivenFigure {
  std::string text;
  std::string number;
  double value = 0;
};

// What a figure may be written with besides its number: a leading '$' on money, a trailing '%'
// on a rate or points.
enum class FigureUnit { Plain, Money, Percent };

// A first payment's date, as given (in a form ReadDate reads) and as the calendar's day.
struct GivenDate {
  std::string text;
  CalendarDate date;
};

// One command's options, each checked for its form but not yet against the others.
struct CommandOptions {
  CommandKind kind = CommandKind::Loan;
  Frequency frequency = Frequency::Monthly;  // a depreciation's: yearly
  std::optional<GivenFigure> amount, points, fees, rate, years, balloon, payment;
  std::optional<GivenFigure> price, life, scrap;
  // The depreciated equipment's name and its ID or serial number, as given.
  std::optional<std::string> equipment, serial;
  std::optional<GivenDate> firstPayment;
  std::optional<GivenFigure> payoff;
  bool schedule = false;
  bool batch = false;
  std::string batchFile;  // empty or "-": standard input
  int jobs = 0;           // 0: one per core
  // Extra principal payments, and the quote: where its terms are saved or read from, whom it is
  // for and the configuration file of the company it is headed with.
  std::optional<std::string> extra, extraFrom;
  std::vector<std::string> extraAt;
  std::optional<std::string> saveFile, fromFile, client, companyFile;
  // The loan's terms as given, each option's name without its dashes and its value, for --save.
  std::vector<std::pair<std::string, std::string>> terms;
  OutputFormat format = OutputFormat::Text;
  bool formatGiven = false;
  // What reading the options has to say without refusing them: whole lines for standard error.
  std::string notices;
  bool help = false;
  bool none = false;  // no option at all was given
};

// A loan figure's option: its field, its name (the option without its dashes, a batch's column),
// where the options hold it and how it may be written.
struct LoanFigureOption {
  LoanField field;
  std::string_view name;
  std::optional<GivenFigure> CommandOptions::*member;
  FigureUnit unit;
};
inline constexpr LoanFigureOption kLoanFigureOptions[] = {
    {LoanField::Amount, "amount", &CommandOptions::amount, FigureUnit::Money},
    {LoanField::Points, "points", &CommandOptions::points, FigureUnit::Percent},
    {LoanField::Fees, "fees", &CommandOptions::fees, FigureUnit::Money},
    {LoanField::Rate, "rate", &CommandOptions::rate, FigureUnit::Percent},
    {LoanField::Term, "years", &CommandOptions::years, FigureUnit::Plain},
    {LoanField::Balloon, "balloon", &CommandOptions::balloon, FigureUnit::Money},
    {LoanField::Payment, "payment", &CommandOptions::payment, FigureUnit::Money},
};

// The command a word names, or nothing when it names none.
std::optional<CommandKind> CommandNamed(std::string_view word);
std::string_view CommandName(CommandKind kind);
// The command's name nearest a mistyped word, when one is near enough to suggest.
std::optional<std::string_view> NearestCommand(std::string_view word);
// The option of a command nearest a mistyped one, when one is near enough to suggest.
std::optional<std::string_view> NearestOption(CommandKind kind, std::string_view option);
// The number of single-byte insertions, deletions, substitutions and swaps of neighbours that
// turn one word into the other.
size_t EditDistance(std::string_view a, std::string_view b);

// The options after the command's name; the error is a message naming the option, its value and
// the rule. "--" ends the options: what follows is an operand (a batch's file).
Result<CommandOptions> ParseCommandOptions(CommandKind kind,
                                           const std::vector<std::string>& arguments);

// The frequency an option or a batch column names (monthly, weekly, bi-weekly, semi-monthly,
// yearly, in any case; biweekly and semimonthly too), or nothing.
std::optional<Frequency> FrequencyNamed(std::string_view name);
// The name the command line gives a frequency: "bi-weekly".
std::string_view FrequencyOptionName(Frequency frequency);

// A figure's text as people and spreadsheets write it: an optional '-', the unit's '$' before
// or '%' after the number, and the number: digits with at most one point, the whole part
// either plain or grouped in threes by commas (1,000,000.25), at most 32 characters without
// the commas. Nothing when the text is not such a number.
std::optional<GivenFigure> ReadFigure(std::string_view text, FigureUnit unit);
// The rule of a figure that ReadFigure does not read.
inline constexpr std::string_view kNotANumber = "not a number";

// "--name value: rule", the form of every refusal; the value is shown with its control bytes
// escaped.
std::string OptionError(std::string_view option, std::string_view value, std::string_view rule);

// The rule of a frequency that is not one.
inline constexpr std::string_view kFrequencyRule =
    "the frequency is monthly, weekly, bi-weekly, semi-monthly or yearly";

}  // namespace qm
