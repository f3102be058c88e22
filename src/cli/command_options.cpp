#include "cli/command_options.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "format/number_text.h"

namespace qm {

namespace {

constexpr size_t kLongestFigure = 32;

enum class Option {
  Frequency,
  Amount,
  Points,
  Fees,
  Rate,
  Years,
  Balloon,
  Payment,
  FirstPayment,
  Schedule,
  Payoff,
  Format,
  Batch,
  Price,
  Life,
  Scrap,
};

struct OptionName {
  Option option;
  std::string_view name;
  bool takesValue;
};

constexpr std::array<OptionName, 16> kOptions = {{
    {Option::Frequency, "--frequency", true},
    {Option::Amount, "--amount", true},
    {Option::Points, "--points", true},
    {Option::Fees, "--fees", true},
    {Option::Rate, "--rate", true},
    {Option::Years, "--years", true},
    {Option::Balloon, "--balloon", true},
    {Option::Payment, "--payment", true},
    {Option::FirstPayment, "--first-payment", true},
    {Option::Schedule, "--schedule", false},
    {Option::Payoff, "--payoff", true},
    {Option::Format, "--format", true},
    {Option::Batch, "--batch", false},
    {Option::Price, "--price", true},
    {Option::Life, "--life", true},
    {Option::Scrap, "--scrap", true},
}};

bool Accepts(CommandKind kind, Option option) {
  switch (kind) {
    case CommandKind::Loan:
      return option <= Option::Batch;
    case CommandKind::Depreciation:
      return option == Option::Frequency || option == Option::Format || option >= Option::Price;
    case CommandKind::Compare:
      return option <= Option::Balloon || option == Option::Format;
  }
  return false;
}

std::string_view CommandName(CommandKind kind) {
  switch (kind) {
    case CommandKind::Loan:
      return "loan";
    case CommandKind::Depreciation:
      return "depreciation";
    case CommandKind::Compare:
      return "compare";
  }
  return "";
}

std::string Lowered(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lowered;
}

// The frequencies' names in lower case, made from the engine's table once.
struct LoweredName {
  std::array<char, 16> text{};
  size_t size = 0;
  constexpr std::string_view View() const { return {text.data(), size}; }
};

static_assert(std::ranges::all_of(kPaymentFrequencies, [](const PaymentFrequency& f) {
  return f.name.size() <= LoweredName{}.text.size();
}));

constexpr std::array<LoweredName, kPaymentFrequencies.size()> kFrequencyOptionNames = [] {
  std::array<LoweredName, kPaymentFrequencies.size()> names{};
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string_view name = kPaymentFrequencies[i].name;
    for (size_t c = 0; c < name.size(); ++c) {
      const char letter = name[c];
      names[i].text[c] =
          letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
    }
    names[i].size = name.size();
  }
  return names;
}();

// mm-dd-yyyy, the month 1 to 12, the day 1 to 31 and the year 1 to 9999.
std::optional<GivenDate> ReadDate(std::string_view text) {
  if (text.size() != 10 || text[2] != '-' || text[5] != '-') return std::nullopt;
  auto number = [&](size_t from, size_t length) {
    int value = 0;
    for (size_t i = from; i < from + length; ++i) {
      if (!std::isdigit(static_cast<unsigned char>(text[i]))) return -1;
      value = value * 10 + (text[i] - '0');
    }
    return value;
  };
  GivenDate date{std::string(text), number(0, 2), number(3, 2), number(6, 4)};
  if (date.month < 1 || date.month > 12 || date.day < 1 || date.day > 31 || date.year < 1) {
    return std::nullopt;
  }
  return date;
}

}  // namespace

std::optional<CommandKind> CommandNamed(std::string_view word) {
  for (CommandKind kind : {CommandKind::Loan, CommandKind::Depreciation, CommandKind::Compare}) {
    if (word == CommandName(kind)) return kind;
  }
  return std::nullopt;
}

std::optional<Frequency> FrequencyNamed(std::string_view name) {
  const std::string lowered = Lowered(name);
  for (const PaymentFrequency& f : kPaymentFrequencies) {
    if (lowered == FrequencyOptionName(f.frequency)) return f.frequency;
  }
  return std::nullopt;
}

std::string_view FrequencyOptionName(Frequency frequency) {
  return kFrequencyOptionNames[static_cast<size_t>(frequency)].View();
}

std::optional<GivenFigure> ReadFigure(std::string_view text) {
  if (text.empty() || text.size() > kLongestFigure) return std::nullopt;
  size_t i = text[0] == '-' ? 1 : 0;
  int digits = 0;
  int points = 0;
  for (; i < text.size(); ++i) {
    if (text[i] == '.') {
      ++points;
    } else if (std::isdigit(static_cast<unsigned char>(text[i]))) {
      ++digits;
    } else {
      return std::nullopt;
    }
  }
  if (digits == 0 || points > 1) return std::nullopt;
  return GivenFigure{std::string(text), NumberValue(text)};
}

std::string OptionError(std::string_view option, std::string_view value, std::string_view rule) {
  std::string message(option);
  if (!value.empty()) message.append(" ").append(value);
  return message.append(": ").append(rule);
}

Result<CommandOptions> ParseCommandOptions(CommandKind kind,
                                           const std::vector<std::string>& arguments) {
  CommandOptions options;
  options.kind = kind;
  std::vector<Option> seen;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    std::string_view name = argument;
    std::optional<std::string> inlineValue;
    if (const size_t equals = argument.find('=');
        argument.starts_with("--") && equals != 0 && equals != std::string::npos) {
      name = std::string_view(argument).substr(0, equals);
      inlineValue = argument.substr(equals + 1);
    }
    const OptionName* found = nullptr;
    for (const OptionName& o : kOptions) {
      if (o.name == name) found = &o;
    }
    if (found == nullptr || !Accepts(kind, found->option)) {
      if (!argument.starts_with("-")) {
        return Failure{OptionError(argument, "", "unexpected argument")};
      }
      return Failure{OptionError(name, "", "unknown option of " + std::string(CommandName(kind)))};
    }
    for (Option o : seen) {
      if (o == found->option) return Failure{OptionError(name, "", "given twice")};
    }
    seen.push_back(found->option);

    std::string value;
    if (found->takesValue) {
      if (inlineValue) {
        value = *inlineValue;
      } else if (i + 1 < arguments.size()) {
        value = arguments[++i];
      } else {
        return Failure{OptionError(name, "", "a value is needed")};
      }
    } else if (inlineValue) {
      return Failure{OptionError(name, "", "takes no value")};
    }

    auto figure = [&](std::optional<GivenFigure>& into) -> std::optional<Failure> {
      into = ReadFigure(value);
      if (!into) return Failure{OptionError(name, value, "not a number")};
      return std::nullopt;
    };
    std::optional<Failure> failure;
    switch (found->option) {
      case Option::Frequency: {
        const std::optional<Frequency> frequency = FrequencyNamed(value);
        if (!frequency) {
          return Failure{OptionError(
              name, value, "the frequency is monthly, weekly, bi-weekly, semi-monthly or yearly")};
        }
        options.frequency = *frequency;
        break;
      }
      case Option::Amount:
        failure = figure(options.amount);
        break;
      case Option::Points:
        failure = figure(options.points);
        break;
      case Option::Fees:
        failure = figure(options.fees);
        break;
      case Option::Rate:
        failure = figure(options.rate);
        break;
      case Option::Years:
        failure = figure(options.years);
        break;
      case Option::Balloon:
        failure = figure(options.balloon);
        break;
      case Option::Payment:
        failure = figure(options.payment);
        break;
      case Option::Price:
        failure = figure(options.price);
        break;
      case Option::Life:
        failure = figure(options.life);
        break;
      case Option::Scrap:
        failure = figure(options.scrap);
        break;
      case Option::Payoff:
        failure = figure(options.payoff);
        break;
      case Option::FirstPayment:
        options.firstPayment = ReadDate(value);
        if (!options.firstPayment) {
          return Failure{OptionError(name, value, "the date must be a real MM-DD-YYYY")};
        }
        break;
      case Option::Schedule:
        options.schedule = true;
        break;
      case Option::Batch:
        options.batch = true;
        break;
      case Option::Format:
        if (value == "text") {
          options.format = OutputFormat::Text;
        } else if (value == "csv") {
          options.format = OutputFormat::Csv;
        } else if (value == "json") {
          options.format = OutputFormat::Json;
        } else {
          return Failure{OptionError(name, value, "the format is text, csv or json")};
        }
        options.formatGiven = true;
        break;
    }
    if (failure) return *failure;
  }

  // The options that exclude one another.
  if (options.schedule && options.payoff) {
    return Failure{OptionError("--payoff", options.payoff->text, "not with --schedule")};
  }
  if (options.batch) {
    for (Option o : seen) {
      if (o != Option::Batch && o != Option::Format) {
        return Failure{OptionError(kOptions[static_cast<size_t>(o)].name, "",
                                   "not with --batch: the loans come from standard input")};
      }
    }
    if (!options.formatGiven) options.format = OutputFormat::Csv;
    if (options.format == OutputFormat::Text) {
      return Failure{OptionError("--format", "text", "a batch is written as csv or json")};
    }
  }
  if (options.firstPayment && options.frequency != Frequency::Monthly) {
    return Failure{OptionError("--first-payment", options.firstPayment->text,
                               "only monthly payments have due dates")};
  }
  return options;
}

}  // namespace qm
