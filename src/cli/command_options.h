// The command line's options: their parsing into the values each command (loan, depreciation,
// compare, apr) takes, with the refusal that names the option.
#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "finance/calendar.h"
#include "finance/frequency.h"
#include "finance/loan_terms.h"
#include "finance/odd_first_period.h"
#include "format/result.h"

namespace qm {

enum class CommandKind { Loan, Depreciation, Compare, Apr };
enum class OutputFormat { Text, Csv, Json, Html };

// The output formats by their option names, in the order the rule names them; only the loan
// writes HTML (a client's quote).
struct OutputFormatName {
  OutputFormat format;
  std::string_view name;
};
inline constexpr std::array<OutputFormatName, 4> kOutputFormats = {{
    {OutputFormat::Text, "text"},
    {OutputFormat::Csv, "csv"},
    {OutputFormat::Json, "json"},
    {OutputFormat::Html, "html"},
}};
constexpr bool CommandWrites(CommandKind kind, OutputFormat format) {
  return format != OutputFormat::Html || kind == CommandKind::Loan;
}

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

// A date (a first payment's, a loan's), as given (in a form ReadDate reads) and as the
// calendar's day.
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
  // Interest compounded apart from the payments, and payments at the start of their periods.
  std::optional<Frequency> compounding;
  bool inAdvance = false;
  // The day the loan is made, and how its odd first period's interest is dealt with.
  std::optional<GivenDate> loanDate;
  std::optional<OddDays> oddDays;
  std::optional<GivenFigure> payoff;
  // A transaction's dated flows: the CSV file they are read from ("-": standard input), and the
  // APR disclosed for it.
  std::optional<std::string> flows;
  std::optional<GivenFigure> disclosed;
  bool schedule = false;
  bool batch = false;
  std::string batchFile;  // empty or "-": standard input
  int jobs = 0;           // 0: one per core
  // Extra principal payments, and the quote: where its terms are saved or read from, whom it is
  // for and the configuration file of the company it is headed with.
  std::optional<std::string> extra, extraFrom;
  std::vector<std::string> extraAt;
  // Terms that change over the loan: the interest-only payments' count, and the rate steps, each
  // text one or more K=R joined by ';'.
  std::optional<std::string> interestOnly;
  std::vector<std::string> rateFrom;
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

// The commands an option belongs to, as a set of bits.
constexpr unsigned CommandBit(CommandKind kind) {
  return 1u << static_cast<unsigned>(kind);
}
inline constexpr unsigned kEveryCommand =
    CommandBit(CommandKind::Loan) | CommandBit(CommandKind::Depreciation) |
    CommandBit(CommandKind::Compare) | CommandBit(CommandKind::Apr);

// What an option's value is, which says how it is read and where it is kept.
enum class OptionValue {
  Help,         // none: the command's help is asked
  Flag,         // none: sets the flag; a batch's column of one says yes or no
  Figure,       // a figure, in the unit
  Frequency,    // a frequency's name
  Compounding,  // a frequency's name, how often the interest compounds
  Date,         // a date
  OddDays,      // how an odd first period's interest is dealt with
  Whole,        // a whole number from least to most
  Format,       // an output format's name
  Text,         // any text, as given
  Texts,        // any text, as often as needed
  MaybeFile,    // a file's name, or none for standard input
};

// An option's help for some of its commands: the lines after its name, the last ending in an
// example.
struct OptionHelp {
  unsigned commands = 0;
  std::string_view text{};
};

// One option of the command line: its name, the commands it belongs to, its value and where that
// is kept, and its help. The parser, the help, the suggestions and a batch's columns read it.
struct CommandOption {
  std::string_view name{};         // "--amount"
  std::string_view shortName{};    // "-h", or empty
  std::string_view placeholder{};  // the value as the help names it: "A"
  unsigned commands = 0;
  OptionValue value = OptionValue::Flag;
  FigureUnit unit = FigureUnit::Plain;
  std::optional<GivenFigure> CommandOptions::*figure = nullptr;
  std::optional<std::string> CommandOptions::*text = nullptr;
  std::vector<std::string> CommandOptions::*texts = nullptr;
  bool CommandOptions::*flag = nullptr;
  int CommandOptions::*whole = nullptr;
  std::optional<GivenDate> CommandOptions::*date = nullptr;
  std::optional<LoanField> loanField{};  // a loan figure's field on the entry screen
  bool loanTerm = false;                 // a loan's term, which a quote keeps
  bool withBatch = false;                // taken beside --batch
  bool batchColumn = false;              // a batch's column, named as the option with '_' for '-'
  int least = 0, most = 0;               // a whole number's limits
  std::array<OptionHelp, 4> help{};
  constexpr bool Accepted(CommandKind kind) const { return (commands & CommandBit(kind)) != 0; }
};

namespace option_commands {
inline constexpr unsigned kLoan = CommandBit(CommandKind::Loan);
inline constexpr unsigned kDepreciation = CommandBit(CommandKind::Depreciation);
inline constexpr unsigned kCompare = CommandBit(CommandKind::Compare);
inline constexpr unsigned kApr = CommandBit(CommandKind::Apr);
}  // namespace option_commands

// Every option, in the order the help lists them.
inline constexpr auto kCommandOptions = [] {
  using namespace option_commands;
  using O = CommandOptions;
  using V = OptionValue;
  using U = FigureUnit;
  using F = LoanField;
  return std::to_array<CommandOption>({
      {.name = "--frequency",
       .placeholder = "F",
       .commands = kLoan | kDepreciation | kCompare,
       .value = V::Frequency,
       .loanTerm = true,
       .batchColumn = true,
       .help = {{{kLoan,
                  "monthly (the default), weekly, bi-weekly, semi-monthly,\n"
                  "yearly, quarterly or semi-annual: --frequency weekly"},
                 {kDepreciation,
                  "the periods: yearly (the default), monthly, weekly,\n"
                  "bi-weekly or semi-monthly: --frequency monthly"},
                 {kCompare,
                  "monthly (the default), weekly, bi-weekly, semi-monthly or\n"
                  "yearly: --frequency bi-weekly"}}}},
      {.name = "--amount",
       .placeholder = "A",
       .commands = kLoan | kCompare,
       .value = V::Figure,
       .unit = U::Money,
       .figure = &O::amount,
       .loanField = F::Amount,
       .loanTerm = true,
       .batchColumn = true,
       .help = {{{kLoan, "the net amount to the borrower: --amount 25000"},
                 {kCompare, "the net amount, more than 0: --amount 10000"}}}},
      {.name = "--points",
       .placeholder = "P",
       .commands = kLoan | kCompare,
       .value = V::Figure,
       .unit = U::Percent,
       .figure = &O::points,
       .loanField = F::Points,
       .loanTerm = true,
       .batchColumn = true,
       .help = {{{kLoan, "points financed, 0 to 35: --points 1.5"},
                 {kCompare, "points financed, 0 to 35: --points 2"}}}},
      {.name = "--fees",
       .placeholder = "F",
       .commands = kLoan | kCompare,
       .value = V::Figure,
       .unit = U::Money,
       .figure = &O::fees,
       .loanField = F::Fees,
       .loanTerm = true,
       .batchColumn = true,
       .help = {{{kLoan | kCompare, "additional fees financed: --fees 150"}}}},
      {.name = "--rate",
       .placeholder = "R",
       .commands = kLoan | kCompare,
       .value = V::Figure,
       .unit = U::Percent,
       .figure = &O::rate,
       .loanField = F::Rate,
       .loanTerm = true,
       .batchColumn = true,
       .help = {{{kLoan, "the annual rate in percent, 0 to 35: --rate 7.25"},
                 {kCompare,
                  "the annual rate in percent, more than 0 and 35 or less:\n"
                  "--rate 12"}}}},
      {.name = "--years",
       .placeholder = "Y",
       .commands = kLoan | kCompare,
       .value = V::Figure,
       .figure = &O::years,
       .loanField = F::Term,
       .loanTerm = true,
       .batchColumn = true,
       .help = {{{kLoan,
                  "the term, 0.0192 to 50 years and 1 to 2600 payments:\n"
                  "--years 30"},
                 {kCompare,
                  "the term, 0.0192 to 50 years and 1 to 2600 payments:\n"
                  "--years 5"}}}},
      {.name = "--balloon",
       .placeholder = "B",
       .commands = kLoan | kCompare,
       .value = V::Figure,
       .unit = U::Money,
       .figure = &O::balloon,
       .loanField = F::Balloon,
       .loanTerm = true,
       .batchColumn = true,
       .help = {{{kLoan,
                  "a final balloon payment, with all three figures:\n"
                  "--balloon 5000"},
                 {kCompare, "a final balloon payment: --balloon 2000"}}}},
      {.name = "--payment",
       .placeholder = "X",
       .commands = kLoan,
       .value = V::Figure,
       .unit = U::Money,
       .figure = &O::payment,
       .loanField = F::Payment,
       .loanTerm = true,
       .batchColumn = true,
       .help = {{{kLoan, "the payment, to solve the figure left out: --payment 222.44"}}}},
      {.name = "--interest-only",
       .placeholder = "K",
       .commands = kLoan,
       .value = V::Text,
       .text = &O::interestOnly,
       .loanTerm = true,
       .batchColumn = true,
       .help = {{{kLoan,
                  "the first K payments pay only the interest; the rest repay\n"
                  "the amount (a --payment is theirs): --interest-only 60"}}}},
      {.name = "--rate-from",
       .placeholder = "K=R",
       .commands = kLoan,
       .value = V::Texts,
       .texts = &O::rateFrom,
       .loanTerm = true,
       .batchColumn = true,
       .help = {{{kLoan,
                  "the annual rate from payment K on, 0 to 35, as often as\n"
                  "needed (a batch's rate_from as K=R;K=R); the payment is\n"
                  "worked out again at each, so only the payment is solved:\n"
                  "--rate-from 61=7"}}}},
      {.name = "--first-payment",
       .placeholder = "D",
       .commands = kLoan,
       .value = V::Date,
       .date = &O::firstPayment,
       .loanTerm = true,
       .batchColumn = true,
       .help = {{{kLoan,
                  "a monthly loan's first due date (today when left out;\n"
                  "needed for every frequency with --loan-date):\n"
                  "MM-DD-YYYY, M/D/YYYY or MM/DD/YYYY, the month first as\n"
                  "on the screens, or YYYY-MM-DD or YYYY/MM/DD:\n"
                  "--first-payment 2025-01-31"}}}},
      {.name = "--in-advance",
       .commands = kLoan,
       .value = V::Flag,
       .flag = &O::inAdvance,
       .loanTerm = true,
       .batchColumn = true,
       .help = {{{kLoan,
                  "each payment at the start of its period, the first on the\n"
                  "day the loan is made (the first payment date), so that it\n"
                  "carries no interest; a balloon falls at the end of the last\n"
                  "period: --in-advance"}}}},
      {.name = "--compounding",
       .placeholder = "F",
       .commands = kLoan,
       .value = V::Compounding,
       .loanTerm = true,
       .batchColumn = true,
       .help = {{{kLoan,
                  "how often the rate compounds, as --frequency names it (the\n"
                  "payments' frequency when left out); the rate per period is\n"
                  "(1 + R / F)^(F / payments a year) - 1:\n"
                  "--compounding semi-annual"}}}},
      {.name = "--loan-date",
       .placeholder = "D",
       .commands = kLoan,
       .value = V::Date,
       .date = &O::loanDate,
       .loanTerm = true,
       .batchColumn = true,
       .help = {{{kLoan,
                  "the day the loan is made and interest starts, on or\n"
                  "before --first-payment; every frequency's payments then\n"
                  "fall on due dates (one regular period before the first\n"
                  "payment when left out): --loan-date 2027-01-01"}}}},
      {.name = "--odd-days",
       .placeholder = "M",
       .commands = kLoan,
       .value = V::OddDays,
       .loanTerm = true,
       .batchColumn = true,
       .help = {{{kLoan,
                  "the interest of a first period longer or shorter than\n"
                  "the others: first-payment (the default: in the first\n"
                  "payment) or prepaid (at the loan date, per diem on the\n"
                  "amount financed): --odd-days prepaid"}}}},
      {.name = "--schedule",
       .commands = kLoan,
       .value = V::Flag,
       .flag = &O::schedule,
       .withBatch = true,
       .help = {{{kLoan, "add every payment's row: --schedule"}}}},
      {.name = "--payoff",
       .placeholder = "K",
       .commands = kLoan,
       .value = V::Figure,
       .figure = &O::payoff,
       .help = {{{kLoan,
                  "the payoff amount of each day of period K; the days start\n"
                  "from the balance after payment K - 1 for monthly, bi-weekly\n"
                  "and semi-monthly loans (the amount financed for K = 1), and\n"
                  "after payment K for weekly ones; none for yearly:\n"
                  "--payoff 12"}}}},
      {.name = "--price",
       .placeholder = "P",
       .commands = kDepreciation,
       .value = V::Figure,
       .unit = U::Money,
       .figure = &O::price,
       .help = {{{kDepreciation, "the purchase price, more than 0: --price 15000"}}}},
      {.name = "--life",
       .placeholder = "N",
       .commands = kDepreciation,
       .value = V::Figure,
       .figure = &O::life,
       .help = {{{kDepreciation, "the life in periods, 1 to 9999: --life 5"}}}},
      {.name = "--scrap",
       .placeholder = "S",
       .commands = kDepreciation,
       .value = V::Figure,
       .unit = U::Money,
       .figure = &O::scrap,
       .help = {{{kDepreciation, "the scrap value at the end (0 when left out): --scrap 1500"}}}},
      {.name = "--equipment",
       .placeholder = "NAME",
       .commands = kDepreciation,
       .value = V::Text,
       .text = &O::equipment,
       .help = {{{kDepreciation,
                  "the equipment depreciated, at most 35 characters:\n"
                  "--equipment \"Forklift truck\""}}}},
      {.name = "--serial",
       .placeholder = "ID",
       .commands = kDepreciation,
       .value = V::Text,
       .text = &O::serial,
       .help = {{{kDepreciation,
                  "its ID or serial number, at most 35 characters:\n"
                  "--serial FT-2231"}}}},
      {.name = "--flows",
       .placeholder = "FILE",
       .commands = kApr,
       .value = V::Text,
       .text = &O::flows,
       .help = {{{kApr,
                  "the transaction's advances (negative) and payments\n"
                  "(positive): a CSV with date and amount columns, or - for\n"
                  "standard input: --flows loan.csv"}}}},
      {.name = "--disclosed",
       .placeholder = "R",
       .commands = kApr,
       .value = V::Figure,
       .unit = U::Percent,
       .figure = &O::disclosed,
       .help = {{{kApr,
                  "also say whether a disclosed APR is accurate: within 1/8\n"
                  "of a point of the exact APR for a regular transaction,\n"
                  "1/4 for an irregular one: --disclosed 9.75"}}}},
      {.name = "--format",
       .placeholder = "F",
       .commands = kEveryCommand,
       .value = V::Format,
       .withBatch = true,
       .help = {{{kLoan,
                  "text (the default), csv, json or html (a quote a client\n"
                  "can read, with a chart, for A4 or Letter): --format csv"},
                 {kDepreciation, "text (the default), csv or json: --format json"},
                 {kCompare, "text (the default), csv or json: --format csv"},
                 {kApr, "text (the default), csv or json: --format json"}}}},
      {.name = "--extra",
       .placeholder = "A",
       .commands = kLoan,
       .value = V::Text,
       .text = &O::extra,
       .loanTerm = true,
       .batchColumn = true,
       .help = {{{kLoan,
                  "extra principal paid with every payment from\n"
                  "--extra-from on: --extra 200"}}}},
      {.name = "--extra-from",
       .placeholder = "K",
       .commands = kLoan,
       .value = V::Text,
       .text = &O::extraFrom,
       .loanTerm = true,
       .batchColumn = true,
       .help = {{{kLoan,
                  "the payment the --extra starts with (1 when left out):\n"
                  "--extra-from 13"}}}},
      {.name = "--extra-at",
       .placeholder = "K=A",
       .commands = kLoan,
       .value = V::Texts,
       .texts = &O::extraAt,
       .loanTerm = true,
       .help = {{{kLoan,
                  "a one-off extra with payment K, as often as needed:\n"
                  "--extra-at 12=5000\n"
                  "Extras are paid once the loan is solved and take no part\n"
                  "in solving it; the APR stays the contract's, on the\n"
                  "scheduled payments, as Regulation Z discloses it."}}}},
      {.name = "--client",
       .placeholder = "NAME",
       .commands = kLoan,
       .value = V::Text,
       .text = &O::client,
       .loanTerm = true,
       .help = {{{kLoan, "whom the quote is for: --client \"Mary Jones\""}}}},
      {.name = "--company",
       .placeholder = "FILE",
       .commands = kLoan,
       .value = V::Text,
       .text = &O::companyFile,
       .help = {{{kLoan,
                  "head an html quote with the company of a configuration\n"
                  "file, read only: --company QUILLMST.CFG"}}}},
      {.name = "--save",
       .placeholder = "FILE",
       .commands = kLoan,
       .value = V::Text,
       .text = &O::saveFile,
       .help = {{{kLoan,
                  "also keep the loan's terms (the figures as given, the\n"
                  "frequency, the first payment date, the extras and the\n"
                  "client) in FILE: --save quote.json"}}}},
      {.name = "--from",
       .placeholder = "FILE",
       .commands = kLoan,
       .value = V::Text,
       .text = &O::fromFile,
       .help = {{{kLoan,
                  "the terms of a saved quote; options given beside it\n"
                  "override the file's: --from quote.json --format html"}}}},
      {.name = "--batch",
       .placeholder = "[FILE]",
       .commands = kLoan,
       .value = V::MaybeFile,
       .withBatch = true,
       .help = {{{kLoan,
                  "one loan per CSV row of FILE, or of standard input when\n"
                  "FILE is - or left out: --batch loans.csv"}}}},
      {.name = "--jobs",
       .placeholder = "N",
       .commands = kLoan,
       .value = V::Whole,
       .whole = &O::jobs,
       .withBatch = true,
       .least = 1,
       .most = 1024,
       .help = {{{kLoan,
                  "a batch's rows solved on N cores (all by default); each\n"
                  "job past 64 takes up to 1 MiB more memory: --jobs 4"}}}},
      {.name = "--help",
       .shortName = "-h",
       .commands = kEveryCommand,
       .value = V::Help,
       .help = {{{kEveryCommand, "show this text: quillmaster COMMAND --help"}}}},
  });
}();

// A loan figure's option: its field, its name (the option without its dashes, a batch's column),
// where the options hold it and how it may be written.
struct LoanFigureOption {
  LoanField field;
  std::string_view name;
  std::optional<GivenFigure> CommandOptions::*member;
  FigureUnit unit;
};
// The loan figures' options, in the table's order: amount, points, fees, rate, years, balloon,
// payment.
inline constexpr auto kLoanFigureOptions = [] {
  constexpr size_t count = static_cast<size_t>(std::ranges::count_if(
      kCommandOptions, [](const CommandOption& o) { return o.loanField.has_value(); }));
  std::array<LoanFigureOption, count> figures{};
  size_t i = 0;
  for (const CommandOption& o : kCommandOptions) {
    if (o.loanField) figures[i++] = {*o.loanField, o.name.substr(2), o.figure, o.unit};
  }
  return figures;
}();

// The option named so (with its dashes), or nothing.
const CommandOption* OptionNamed(std::string_view name);
// The name of a batch's column of the option: "first_payment".
std::string ColumnName(const CommandOption& option);
// Reads an option's value into options; the refusal names the option as shown ("--amount", or a
// batch's column "amount").
std::optional<Failure> SetOption(CommandOptions& options, const CommandOption& option,
                                 std::string_view shown, std::string_view value);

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
// yearly, quarterly, semi-annual, in any case; biweekly, semimonthly and semiannual too), or
// nothing.
std::optional<Frequency> FrequencyNamed(std::string_view name);
// The name the command line gives a frequency: "bi-weekly".
std::string_view FrequencyOptionName(Frequency frequency);

// A figure's text as people and spreadsheets write it: an optional '-', the unit's '$' before
// or '%' after the number, and the number: digits with at most one point, the whole part
// either plain or grouped in threes by commas (1,000,000.25), at most 32 characters without
// the commas. Nothing when the text is not such a number.
std::optional<GivenFigure> ReadFigure(std::string_view text, FigureUnit unit);
// The same read into figure, whose texts keep their room; false, figure left as it was, when the
// text is not such a number.
bool ReadFigureInto(std::string_view text, FigureUnit unit, GivenFigure& figure);
// The rule of a figure that ReadFigure does not read.
inline constexpr std::string_view kNotANumber = "not a number";

// "--name value: rule", the form of every refusal; the value is shown with its control bytes
// escaped.
std::string OptionError(std::string_view option, std::string_view value, std::string_view rule);

// The refusal of payments in advance with interest-only payments or rate steps, or of rate
// steps compounded apart from the payments, naming the option as an option (prefix "--") or a
// batch's column (prefix ""); nothing when the options have neither.
std::optional<std::string> ChangingTermsTimingConflict(const CommandOptions& options,
                                                       std::string_view prefix);

// How an odd first period's interest is dealt with, by its option's name: "first-payment" or
// "prepaid", in any case; nothing for another.
std::optional<OddDays> OddDaysNamed(std::string_view name);
std::string_view OddDaysName(OddDays oddDays);
inline constexpr std::string_view kOddDaysRule = "the odd days are first-payment or prepaid";
// The rules of a loan date that the options break.
inline constexpr std::string_view kNoLoanDateRule = "only with --loan-date";

// The rule of a frequency that is not one of a command's: the screens' five for depreciation and
// compare, every one for a loan.
// Written from the frequency table: "the frequency is monthly, weekly, ... or yearly".
std::string FrequencyRule(CommandKind kind = CommandKind::Loan);
// The rule of a compounding frequency that is not one: "the compounding is monthly, ...".
std::string CompoundingRule();
// A batch's yes or no (yes, no, true, false, 1, 0 in any case), or nothing.
std::optional<bool> YesOrNo(std::string_view text);

}  // namespace qm
