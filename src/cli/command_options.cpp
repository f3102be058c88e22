#include "cli/command_options.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>

#include "cli/command_output.h"
#include "cli/help_text.h"
#include "cli/saved_quote.h"
#include "format/number_text.h"

namespace qm {

namespace {

constexpr size_t kLongestFigure = 32;

constexpr CommandKind kCommands[] = {CommandKind::Loan, CommandKind::Depreciation,
                                     CommandKind::Compare, CommandKind::Apr};

std::string Lowered(std::string_view text) {
  std::string lowered(text);
  // The cast is needed because tolower is undefined for a negative char, which a byte above 127
  // can be.
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lowered;
}

// The frequencies' names in lower case, made from the engine's table once.
struct LoweredName {
  // A fixed array lets the names be built at compile time; size marks the end, as the rest stays
  // zero.
  std::array<char, 16> text{};
  size_t size = 0;
  constexpr std::string_view View() const { return {text.data(), size}; }
};

// A frequency name longer than 16 characters stops the build here.
static_assert(std::ranges::all_of(kPaymentFrequencies, [](const PaymentFrequency& f) {
  return f.name.size() <= LoweredName{}.text.size();
}));

constexpr std::array<LoweredName, kPaymentFrequencies.size()> kFrequencyOptionNames = [] {
  std::array<LoweredName, kPaymentFrequencies.size()> names{};
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string_view name = kPaymentFrequencies[i].name;
    for (size_t c = 0; c < name.size(); ++c) {
      const char letter = name[c];
      // std::tolower cannot run at compile time, so capitals are shifted by hand and other
      // characters are copied.
      names[i].text[c] =
          letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
    }
    names[i].size = name.size();
  }
  return names;
}();

// The digits of text[from, from + length) as a number, or -1 when one is not a digit.
int DigitsValue(std::string_view text, size_t from, size_t length) {
  // The caller keeps from + length inside the text and the length short: nine digits always fit an
  // int. An empty range gives 0, so callers must refuse that themselves.
  int value = 0;
  for (size_t i = from; i < from + length; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// A mistyped word's suggestion among names: the nearest, when it is at most a third of the
// word's length away (and at most 2).
template <class Names>
std::optional<std::string_view> Nearest(std::string_view word, const Names& names) {
  std::optional<std::string_view> best;
  // One more than the limit, so that the strict comparison below admits the limit itself. Four
  // letters allow 1 edit; twelve would allow 4 but are capped at 2.
  size_t bestDistance = std::min<size_t>(2, std::max<size_t>(1, word.size() / 3)) + 1;
  for (std::string_view name : names) {
    // Only the typed word is lowered, as the names offered are lower case already. "LOAN", which
    // CommandNamed does not match, is then at distance 0 and brings up loan.
    const size_t distance = EditDistance(Lowered(word), name);
    // On a tie the earlier name stays.
    if (distance < bestDistance) {
      best = name;
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace

// An exact match, letter case included; near misses are left to NearestCommand.
std::optional<CommandKind> CommandNamed(std::string_view word) {
  for (CommandKind kind : kCommands) {
    if (word == CommandName(kind)) return kind;
  }
  return std::nullopt;
}

std::string_view CommandName(CommandKind kind) {
  switch (kind) {
    case CommandKind::Loan:
      return "loan";
    case CommandKind::Depreciation:
      return "depreciation";
    case CommandKind::Compare:
      return "compare";
    case CommandKind::Apr:
      return "apr";
  }
  return "";
}

// An insertion, a deletion, a replacement and a swap of neighbouring letters each count 1. From
// "laon" to "loan" is 1 by the swap and would be 2 without it, which is beyond the limit Nearest
// sets for four letters.
size_t EditDistance(std::string_view a, std::string_view b) {
  // Optimal string alignment over three rows of the table.
  std::vector<size_t> before(b.size() + 1), previous(b.size() + 1), current(b.size() + 1);
  // The row for an empty a: reaching j letters takes j insertions.
  for (size_t j = 0; j <= b.size(); ++j) previous[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    current[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
      // A swap uses up two letters on both sides, so it builds on the row two back; the tests on i
      // and j keep those indexes in range.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        current[j] = std::min(current[j], before[j - 2] + 1);
      }
    }
    // Rotates the rows without copying; current is left with the oldest one, which the next pass
    // overwrites.
    before.swap(previous);
    previous.swap(current);
  }
  // The rotation has moved the last finished row here. With a empty, it is the starting row and
  // gives b's length.
  return previous[b.size()];
}

// The view returned outlives the vector, because the names are string literals.
std::optional<std::string_view> NearestCommand(std::string_view word) {
  std::vector<std::string_view> names;
  for (CommandKind kind : kCommands) names.push_back(CommandName(kind));
  names.push_back("help");
  return Nearest(word, names);
}

std::optional<std::string_view> NearestOption(CommandKind kind, std::string_view option) {
  std::vector<std::string_view> names;
  for (const CommandOption& o : kCommandOptions) {
    if (o.Accepted(kind)) names.push_back(o.name);
  }
  return Nearest(option, names);
}

const CommandOption* OptionNamed(std::string_view name) {
  for (const CommandOption& o : kCommandOptions) {
    if (o.name == name) return &o;
  }
  return nullptr;
}

std::string ColumnName(const CommandOption& option) {
  std::string name(option.name.substr(2));
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
}

std::optional<Failure> SetOption(CommandOptions& options, const CommandOption& option,
                                 std::string_view shown, std::string_view value) {
  switch (option.value) {
    case OptionValue::Help:
      options.help = true;
      break;
    case OptionValue::Flag: {
      // Given alone, the flag is set; with a value (a batch's cell, a saved quote's), as it says.
      const std::optional<bool> set = value.empty() ? true : YesOrNo(value);
      if (!set) {
        return Failure{OptionError(shown, value, "give yes or no, true or false, 1 or 0")};
      }
      options.*option.flag = *set;
      break;
    }
    case OptionValue::Figure: {
      // Read into the figure already held, so that its texts keep their room.
      std::optional<GivenFigure>& figure = options.*option.figure;
      if (!figure) figure.emplace();
      if (!ReadFigureInto(value, option.unit, *figure)) {
        figure.reset();
        return Failure{OptionError(shown, value, kNotANumber)};
      }
      break;
    }
    case OptionValue::Frequency: {
      const std::optional<Frequency> frequency = FrequencyNamed(value);
      // The frequencies beyond the screens' are a loan's only.
      if (!frequency || (options.kind != CommandKind::Loan && !OnScreens(*frequency))) {
        return Failure{OptionError(shown, value, FrequencyRule(options.kind))};
      }
      options.frequency = *frequency;
      break;
    }
    case OptionValue::Compounding: {
      const std::optional<Frequency> frequency = FrequencyNamed(value);
      if (!frequency) return Failure{OptionError(shown, value, CompoundingRule())};
      options.compounding = *frequency;
      break;
    }
    case OptionValue::Date: {
      const Result<CalendarDate> date = ReadDate(value);
      if (!date) return Failure{OptionError(shown, value, date.error().reason)};
      options.*option.date = GivenDate{std::string(value), *date};
      break;
    }
    case OptionValue::OddDays: {
      const std::optional<OddDays> oddDays = OddDaysNamed(value);
      if (!oddDays) return Failure{OptionError(shown, value, kOddDaysRule)};
      options.oddDays = *oddDays;
      break;
    }
    case OptionValue::Whole: {
      const std::string most = std::to_string(option.most);
      const int whole = value.size() <= most.size() ? DigitsValue(value, 0, value.size()) : -1;
      if (value.empty() || whole < option.least || whole > option.most) {
        return Failure{OptionError(shown, value,
                                   "the " + std::string(shown.substr(2)) +
                                       " must be a whole number from " +
                                       std::to_string(option.least) + " to " + most)};
      }
      options.*option.whole = whole;
      break;
    }
    case OptionValue::Format: {
      // The formats the command writes, and the rule that names them.
      std::vector<std::string> names;
      bool found = false;
      for (const OutputFormatName& f : kOutputFormats) {
        if (!CommandWrites(options.kind, f.format)) continue;
        names.emplace_back(f.name);
        if (value == f.name) {
          options.format = f.format;
          found = true;
        }
      }
      if (!found) {
        return Failure{OptionError(shown, value, "the format is " + JoinedNames(names, " or "))};
      }
      options.formatGiven = true;
      break;
    }
    case OptionValue::Text:
      options.*option.text = std::string(value);
      break;
    case OptionValue::Texts:
      (options.*option.texts).emplace_back(value);
      break;
    case OptionValue::MaybeFile:
      options.batch = true;
      options.batchFile = std::string(value);
      break;
  }
  return std::nullopt;
}

std::optional<Frequency> FrequencyNamed(std::string_view name) {
  const std::string lowered = Lowered(name);
  for (const PaymentFrequency& f : kPaymentFrequencies) {
    const std::string_view named = FrequencyOptionName(f.frequency);
    if (lowered == named) return f.frequency;
    // A hyphenated name also without its hyphen: "biweekly".
    std::string joined(named);
    std::erase(joined, '-');
    if (joined != named && lowered == joined) return f.frequency;
  }
  return std::nullopt;
}

std::optional<std::string> ChangingTermsTimingConflict(const CommandOptions& options,
                                                       std::string_view prefix) {
  // Terms that change are walked in arrears, at the rate of the payments' frequency.
  const bool column = prefix.empty();
  const bool steps = !options.rateFrom.empty();
  const std::string_view stepsName = column ? "rate_from" : "--rate-from";
  if (options.inAdvance && (options.interestOnly || steps)) {
    return OptionError(column ? "in_advance" : "--in-advance", "",
                       "not with " + std::string(column ? "interest_only" : "--interest-only") +
                           " or " + std::string(stepsName));
  }
  if (steps && options.compounding && *options.compounding != options.frequency) {
    return OptionError(column ? "compounding" : "--compounding",
                       FrequencyOptionName(*options.compounding),
                       "not with " + std::string(stepsName));
  }
  return std::nullopt;
}

std::optional<OddDays> OddDaysNamed(std::string_view name) {
  const std::string lowered = Lowered(name);
  for (const OddDays oddDays : {OddDays::FirstPayment, OddDays::Prepaid}) {
    if (lowered == OddDaysName(oddDays)) return oddDays;
  }
  return std::nullopt;
}

std::string_view OddDaysName(OddDays oddDays) {
  return oddDays == OddDays::Prepaid ? "prepaid" : "first-payment";
}

// Indexed by the enumerator's value, so the engine's table must list the frequencies in the
// enumeration's order.
std::string_view FrequencyOptionName(Frequency frequency) {
  return kFrequencyOptionNames[static_cast<size_t>(frequency)].View();
}

namespace {

std::string FrequencyNames(CommandKind kind) {
  std::vector<std::string> names;
  for (const PaymentFrequency& f : kPaymentFrequencies) {
    if (kind == CommandKind::Loan || OnScreens(f.frequency)) {
      names.emplace_back(FrequencyOptionName(f.frequency));
    }
  }
  return JoinedNames(names, " or ");
}

}  // namespace

std::string FrequencyRule(CommandKind kind) {
  return "the frequency is " + FrequencyNames(kind);
}

std::string CompoundingRule() {
  return "the compounding is " + FrequencyNames(CommandKind::Loan);
}

std::optional<bool> YesOrNo(std::string_view text) {
  const std::string lowered = Lowered(text);
  for (const std::string_view yes : {"yes", "true", "1"}) {
    if (lowered == yes) return true;
  }
  for (const std::string_view no : {"no", "false", "0"}) {
    if (lowered == no) return false;
  }
  return std::nullopt;
}

namespace {

bool IsAsciiDigit(char c) {
  return c >= '0' && c <= '9';
}

// The powers of ten that a double holds exactly.
constexpr std::array<double, 23> kExactPowersOfTen = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

}  // namespace

bool ReadFigureInto(std::string_view text, FigureUnit unit, GivenFigure& figure) {
  // The number is built here; a text whose number outgrows it is no figure.
  char number[kLongestFigure];
  size_t size = 0;
  std::string_view rest = text;
  const bool negative = rest.starts_with('-');
  if (negative) {
    number[size++] = '-';
    rest.remove_prefix(1);
  }
  if (unit == FigureUnit::Money && rest.starts_with('$')) rest.remove_prefix(1);
  if (unit == FigureUnit::Percent && rest.ends_with('%')) rest.remove_suffix(1);
  // The digits' value as they are read: exact while at most 19 digits are significant.
  uint64_t digits = 0;
  int significant = 0;
  const auto put = [&](char c) {
    if (size == kLongestFigure) return false;
    number[size++] = c;
    if ((digits != 0 || c != '0') && ++significant <= 19) {
      digits = digits * 10 + static_cast<uint64_t>(c - '0');
    }
    return true;
  };
  // The point, and whether a comma comes before it, found in one pass: a figure is a few bytes.
  size_t point = 0;
  bool grouped = false;
  while (point < rest.size() && rest[point] != '.') grouped |= rest[point++] == ',';
  const bool hasPoint = point < rest.size();
  const std::string_view whole = rest.substr(0, point);
  const std::string_view fraction = hasPoint ? rest.substr(point + 1) : std::string_view();
  // Grouped, the whole part is one to three digits, then commas each followed by three.
  if (grouped && whole.front() == ',') return false;
  for (size_t i = 0; i < whole.size(); ++i) {
    const bool commaPlace = grouped && (whole.size() - i) % 4 == 0;
    if (commaPlace) {
      if (whole[i] != ',') return false;
    } else if (IsAsciiDigit(whole[i])) {
      if (!put(whole[i])) return false;
    } else {
      return false;
    }
  }
  if (whole.empty() && fraction.empty()) return false;
  if (hasPoint) {
    if (size == kLongestFigure) return false;
    number[size++] = '.';
    for (const char c : fraction) {
      if (!IsAsciiDigit(c) || !put(c)) return false;
    }
  }
  const std::string_view numberText(number, size);
  // A mantissa of at most 2^53 over a power of ten a double holds exactly: one correctly
  // rounded division, the value every correctly rounded reading gives.
  const size_t decimals = fraction.size();
  double value = 0;
  if (significant <= 19 && digits <= (uint64_t{1} << 53) && decimals < kExactPowersOfTen.size()) {
    value = static_cast<double>(digits) / kExactPowersOfTen[decimals];
    if (negative) value = -value;
  } else {
    value = NumberValue(numberText);
  }
  // Cleared and appended, which costs less than a general assignment.
  figure.text.clear();
  figure.text.append(text);
  figure.number.clear();
  figure.number.append(numberText);
  figure.value = value;
  return true;
}

std::optional<GivenFigure> ReadFigure(std::string_view text, FigureUnit unit) {
  GivenFigure figure;
  if (!ReadFigureInto(text, unit, figure)) return std::nullopt;
  return figure;
}

// Gives "--jobs 0: rule", or "--jobs: rule" when the value is empty.
std::string OptionError(std::string_view option, std::string_view value, std::string_view rule) {
  std::string message = PrintableText(option);
  if (!value.empty()) message.append(" ").append(PrintableText(value));
  return message.append(": ").append(rule);
}

namespace {

Result<CommandOptions> ParseGivenOptions(CommandKind kind,
                                         const std::vector<std::string>& arguments) {
  CommandOptions options;
  options.kind = kind;
  // An item's life is counted in years unless --frequency says otherwise.
  if (kind == CommandKind::Depreciation) options.frequency = Frequency::Yearly;
  options.none = arguments.empty();
  // --help (or -h) anywhere among the options is all that is asked.
  for (const std::string& argument : arguments) {
    if (argument == "--") break;
    if (argument == "--help" || argument == "-h") {
      options.help = true;
      return options;
    }
  }
  std::vector<const CommandOption*> seen;
  std::vector<std::string> operands;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--") {
      operands.insert(operands.end(), arguments.begin() + static_cast<ptrdiff_t>(i) + 1,
                      arguments.end());
      break;
    }
    if (!argument.starts_with("-") || argument == "-") {
      operands.push_back(argument);
      continue;
    }
    std::string_view name = argument;
    std::optional<std::string> inlineValue;
    if (const size_t equals = argument.find('=');
        argument.starts_with("--") && equals != std::string::npos) {
      name = std::string_view(argument).substr(0, equals);
      inlineValue = argument.substr(equals + 1);
    }
    const CommandOption* found = OptionNamed(name);
    if (found == nullptr || !found->Accepted(kind) || found->value == OptionValue::Help) {
      std::string rule = "unknown option of " + std::string(CommandName(kind));
      if (const auto nearest = NearestOption(kind, name)) {
        rule += " (did you mean " + std::string(*nearest) + "?)";
      }
      return Failure{OptionError(name, "", rule), FailureKind::Usage};
    }
    if (found->value != OptionValue::Texts &&
        std::find(seen.begin(), seen.end(), found) != seen.end()) {
      return Failure{OptionError(name, "", "given twice"), FailureKind::Usage};
    }
    seen.push_back(found);

    std::string value;
    switch (found->value) {
      case OptionValue::MaybeFile:
        if (inlineValue) {
          value = *inlineValue;
          if (value.empty()) return Failure{OptionError(name, "", "the file's name is empty")};
        } else if (i + 1 < arguments.size() &&
                   (!arguments[i + 1].starts_with("-") || arguments[i + 1] == "-")) {
          value = arguments[++i];
        }
        break;
      case OptionValue::Flag:
      case OptionValue::Help:
        // A loan's term that a batch's column gives says yes or no beside its name too.
        if (inlineValue && found->batchColumn) {
          value = *inlineValue;
        } else if (inlineValue) {
          return Failure{OptionError(name, "", "takes no value"), FailureKind::Usage};
        }
        break;
      default:
        if (inlineValue) {
          value = *inlineValue;
        } else if (i + 1 < arguments.size()) {
          value = arguments[++i];
        } else {
          return Failure{OptionError(name, "", "a value is needed"), FailureKind::Usage};
        }
        break;
    }
    if (std::optional<Failure> failure = SetOption(options, *found, name, value)) {
      return *std::move(failure);
    }
    if (found->loanTerm) {
      const bool flagAlone = found->value == OptionValue::Flag && value.empty();
      options.terms.emplace_back(name.substr(2), flagAlone ? "yes" : value);
    }
  }

  // What follows the options: only a batch's file.
  if (options.batch && options.batchFile.empty() && operands.size() == 1) {
    options.batchFile = operands.front();
    operands.clear();
  }
  if (!operands.empty()) return Failure{OptionError(operands.front(), "", "unexpected argument")};

  // The options that exclude one another.
  if (options.schedule && options.payoff) {
    return Failure{OptionError("--payoff", options.payoff->text, "not with --schedule")};
  }
  if (options.batch) {
    for (const CommandOption* o : seen) {
      if (!o->withBatch) {
        return Failure{OptionError(o->name, "", "not with --batch: the loans come from its input")};
      }
    }
    if (!options.formatGiven) options.format = OutputFormat::Csv;
    if (options.format == OutputFormat::Text || options.format == OutputFormat::Html) {
      return Failure{OptionError("--format", options.format == OutputFormat::Text ? "text" : "html",
                                 "a batch is written as csv or json")};
    }
  } else if (options.jobs != 0) {
    return Failure{OptionError("--jobs", std::to_string(options.jobs), "only with --batch")};
  }
  if (options.firstPayment && !options.loanDate && !FrequencyInfo(options.frequency).hasDueDates) {
    return Failure{OptionError("--first-payment", options.firstPayment->text, kDueDatesRule)};
  }
  if (std::optional<std::string> refusal = ChangingTermsTimingConflict(options, "--")) {
    return Failure{*refusal};
  }
  if (options.inAdvance && options.payoff) {
    return Failure{OptionError("--payoff", options.payoff->text, "not with --in-advance")};
  }
  if (options.oddDays && !options.loanDate) {
    return Failure{OptionError("--odd-days", OddDaysName(*options.oddDays), kNoLoanDateRule)};
  }
  if (options.format == OutputFormat::Html && options.payoff) {
    return Failure{OptionError("--payoff", options.payoff->text, "not with --format html")};
  }
  if (options.companyFile && options.format != OutputFormat::Html) {
    return Failure{OptionError("--company", *options.companyFile, "only with --format html")};
  }
  if (options.extraFrom && !options.extra) {
    return Failure{OptionError("--extra-from", *options.extraFrom, "give the --extra it starts")};
  }
  return options;
}

}  // namespace

Result<CommandOptions> ParseCommandOptions(CommandKind kind,
                                           const std::vector<std::string>& arguments) {
  Result<CommandOptions> given = ParseGivenOptions(kind, arguments);
  if (!given || !given->fromFile) return given;
  // A saved quote's terms, each overridden by the same option given here.
  const std::string& file = *given->fromFile;
  const Result<QuoteOptions> saved = LoadQuote(file);
  if (!saved) return Failure{OptionError("--from", file, saved.error().reason), saved.error().kind};
  auto isGiven = [&](std::string_view name) {
    return std::any_of(given->terms.begin(), given->terms.end(),
                       [&](const auto& term) { return term.first == name; });
  };
  // The frequency the loan is worked out with: the one given here, else the file's.
  std::optional<Frequency> frequency = Frequency::Monthly;
  if (isGiven("frequency")) {
    frequency = given->frequency;
  } else {
    for (const auto& [name, value] : *saved) {
      if (name == "frequency") frequency = FrequencyNamed(value);
    }
  }
  // A loan date, given here or saved, gives every frequency due dates.
  bool loanDated = given->loanDate.has_value();
  for (const auto& [name, value] : *saved) loanDated = loanDated || name == "loan-date";
  std::string notices;
  std::vector<std::string> merged;
  for (const auto& [name, value] : *saved) {
    const std::string option = "--" + name;
    const CommandOption* known = OptionNamed(option);
    if (known == nullptr || !known->loanTerm) {
      return Failure{
          OptionError("--from", file, "it holds " + option + ", which is no loan's term")};
    }
    if (isGiven(name)) continue;
    if (known->date == &CommandOptions::firstPayment && !loanDated && frequency &&
        !FrequencyInfo(*frequency).hasDueDates) {
      // Only monthly payments have due dates: the loan is reopened without the file's.
      notices += "quillmaster: " +
                 OptionError("--from", file,
                             "the saved first payment " + PrintableText(value) +
                                 " is dropped: " + std::string(FrequencyOptionName(*frequency)) +
                                 " payments have no due dates") +
                 "\n";
      continue;
    }
    merged.push_back(option + "=" + value);
  }
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (arguments[i] == "--from") {
      ++i;  // and its value
    } else if (!arguments[i].starts_with("--from=")) {
      merged.push_back(arguments[i]);
    }
  }
  Result<CommandOptions> options = ParseGivenOptions(kind, merged);
  if (!options) return Failure{OptionError("--from", file, options.error().reason)};
  options.value().notices = std::move(notices);
  return options;
}

}  // namespace qm
