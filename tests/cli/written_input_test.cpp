// Dates, figures and names as people and spreadsheets write them, read by the command line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/command_options.h"

namespace qm {
namespace {

// Every command run here is told that this is today, so whatever it derives from the current day
// comes out the same on each run.
const CalendarDate kToday{1991, 3, 7};

CommandOutcome Loan(std::vector<std::string> options) {
  return RunCommand(CommandKind::Loan, options, "", kToday);
}

// The other options are valid and fixed, so the date alone decides the outcome. JSON is asked for
// because it writes the date back in one form, whichever form was typed.
CommandOutcome FirstPaymentLoan(const std::string& date) {
  return Loan({"--amount", "1000", "--rate", "5", "--years", "1", "--format", "json",
               "--first-payment", date});
}

// The order of the fields follows from where the year stands: year first means year, month, day,
// and year last means month, day, year. So 02-01-2027 is the first of February, not the second of
// January.
TEST(WrittenInput, EachDateFormIsTheSameDayTheMonthBeforeTheDay) {
  struct Case {
    const char* text;
    const char* iso;
  };
  // With slashes and the year last, month and day may each have one digit or two, independently of
  // each other, as in 01/1/2027.
  const Case cases[] = {
      {"02-01-2027", "2027-02-01"}, {"2027-02-01", "2027-02-01"}, {"2/1/2027", "2027-02-01"},
      {"02/01/2027", "2027-02-01"}, {"2027/02/01", "2027-02-01"}, {"12/31/2027", "2027-12-31"},
      {"2/29/2000", "2000-02-29"},  {"1900/02/29", "1900-02-29"}, {"01/1/2027", "2027-01-01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const CommandOutcome outcome = FirstPaymentLoan(c.text);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    // The member's name and both quotes are part of the text searched for, so the date must be the
    // whole value of first_payment and not a piece of a longer one.
    EXPECT_NE(outcome.out.find(std::string("\"first_payment\":\"") + c.iso + "\""),
              std::string::npos)
        << outcome.out;
  }
}

// Two refusals are kept apart. Text that fits none of the four forms gets the list of forms; text
// that fits one but names no day gets the reason, which may be its year, its month or the length
// of that month. 2027/2/1 fails on its form, while 2/0/2027 has a good form and fails on its day.
TEST(WrittenInput, ADateInNoKnownFormIsToldFromOneThatIsNoDay) {
  const std::string kForms =
      "not a date in a known form: MM-DD-YYYY, M/D/YYYY, YYYY-MM-DD or YYYY/MM/DD";
  struct Case {
    const char* text;
    std::string rule;
  };
  const Case cases[] = {
      {"2027.02.01", kForms},
      {"2-1-2027", kForms},  // single digits only with slashes
      {"2027/2/1", kForms},
      {"02/01/27", kForms},
      {"2027-02/01", kForms},
      {"02-01-2027x", kForms},
      {"1/2/3/2027", kForms},
      {"Feb 1 2027", kForms},
      {"", kForms},
      {"2027/02/29", "not a real day: Feb 2027 has days 1 to 28"},
      {"2027-04-31", "not a real day: Apr 2027 has days 1 to 30"},
      {"2/0/2027", "not a real day: Feb 2027 has days 1 to 28"},
      {"13/01/2027", "not a real day: there is no month 13"},
      {"00-10-2027", "not a real day: there is no month 0"},
      {"0000-01-01", "not a real day: the years run from 1 to 9999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const CommandOutcome outcome = FirstPaymentLoan(c.text);
    EXPECT_EQ(outcome.status, 2);
    // An empty date leaves out the blank after the option, giving "--first-payment: not a date..."
    // where other text gives "--first-payment 2/0/2027: not a real day...".
    EXPECT_EQ(outcome.err, "quillmaster: --first-payment" + std::string(*c.text ? " " : "") +
                               c.text + ": " + c.rule + "\n");
  }
}

// A figure that is read keeps two texts: the one typed, and the number without its commas and
// sign. Nothing else is tidied, so $10,000.50 gives 10000.50 with its last zero, and "12." keeps
// its point.
TEST(WrittenInput, FiguresWithGroupingCommasAndTheirUnitsSign) {
  struct Case {
    const char* text;
    FigureUnit unit;
    const char* number;  // nullptr: refused
  };
  const auto M = FigureUnit::Money;
  const auto P = FigureUnit::Percent;
  const auto N = FigureUnit::Plain;
  // Commas are optional, but once used they must cut the whole part into threes behind a first
  // group of one to three digits, and none may follow the point. The dollar comes after the minus
  // and before the digits, the percent sign comes last, and each is taken only for its own unit. A
  // minus or a point without a digit is no number.
  const Case cases[] = {
      {"1,000", M, "1000"},
      {"1,000,000.25", M, "1000000.25"},
      {"$10,000.50", M, "10000.50"},
      {"-$1,000", M, "-1000"},
      {"$.5", M, ".5"},
      {"12.", M, "12."},
      {"999,999", N, "999999"},
      {"5%", P, "5"},
      {"-0.25%", P, "-0.25"},
      {"1,00", M, nullptr},
      {"1000,000", M, nullptr},
      {",000", M, nullptr},
      {"1,000,00", M, nullptr},
      {"1,,000", M, nullptr},
      {"1,000.000,0", M, nullptr},
      {"1 000", M, nullptr},
      {"$", M, nullptr},
      {"$$5", M, nullptr},
      {"$-5", M, nullptr},
      {"5$", M, nullptr},
      {"5%", M, nullptr},
      {"$5", P, nullptr},
      {"%5", P, nullptr},
      {"5%%", P, nullptr},
      {"5%", N, nullptr},
      {"$5", N, nullptr},
      {"-", N, nullptr},
      {".", N, nullptr},
      {"", N, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<GivenFigure> figure = ReadFigure(c.text, c.unit);
    // Comparing presence first ends the test on a mismatch, so the lines below never dereference
    // an empty optional; a case rightly refused has nothing more to compare.
    ASSERT_EQ(figure.has_value(), c.number != nullptr);
    if (!figure) continue;
    EXPECT_EQ(figure->text, c.text);
    EXPECT_EQ(figure->number, c.number);
  }
  // 32 digits at most, the commas not counted.
  EXPECT_TRUE(ReadFigure(std::string(32, '1'), N));
  EXPECT_FALSE(ReadFigure(std::string(33, '1'), N));
  // The leading 1 and nine groups make 28 digits and nine commas. With .25 that is 30 digits in 40
  // characters, so it could not be read if the commas counted towards the limit.
  std::string grouped = "1";
  for (int i = 0; i < 9; ++i) grouped += ",000";
  EXPECT_TRUE(ReadFigure(grouped + ".25", M));
  EXPECT_FALSE(ReadFigure(grouped + ".2555", M));
}

// The signs and commas must be gone before the loan is worked out and written, so the same loan
// typed with and without them has to give the same output, byte for byte.
TEST(WrittenInput, EachOptionTakesItsOwnUnit) {
  const CommandOutcome written = Loan({"--amount", "$10,000.00", "--points", "1%", "--fees", "$150",
                                       "--rate", "12%", "--years", "5", "--format", "json"});
  const CommandOutcome plain = Loan({"--amount", "10000.00", "--points", "1", "--fees", "150",
                                     "--rate", "12", "--years", "5", "--format", "json"});
  EXPECT_EQ(written.status, 0) << written.err;
  // The inputs are written as numbers, so the JSON stays valid.
  EXPECT_EQ(written.out, plain.out);
  // The amount shows its two zeros because the number is written as typed, less the dollar and the
  // comma, and not formatted again.
  EXPECT_NE(written.out.find("\"inputs\":{\"amount\":10000.00,\"points\":1,\"fees\":150,"),
            std::string::npos)
      << written.out;

  struct Case {
    CommandKind kind;
    std::vector<std::string> options;
    std::string err;
  };
  // Each command has a single bad figure among good ones, so the message can only be about that
  // one. The Depreciation case also shows that units belong to options, not to commands: its price
  // takes a dollar while its life refuses a percent sign.
  const Case refused[] = {
      {CommandKind::Loan,
       {"--amount", "10000%", "--rate", "5", "--years", "1"},
       "--amount 10000%: not a number"},
      {CommandKind::Loan,
       {"--amount", "10000", "--rate", "$5", "--years", "1"},
       "--rate $5: not a number"},
      {CommandKind::Loan,
       {"--amount", "10000", "--rate", "5", "--years", "$1"},
       "--years $1: not a number"},
      {CommandKind::Loan,
       {"--amount", "1000,0", "--rate", "5", "--years", "1"},
       "--amount 1000,0: not a number"},
      {CommandKind::Depreciation, {"--price", "$1,500", "--life", "5%"}, "--life 5%: not a number"},
      {CommandKind::Loan,
       {"--amount", "10000", "--rate", "5", "--years", "1", "--extra", "5%"},
       "--extra 5%: not a number"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.err);
    const CommandOutcome outcome = RunCommand(c.kind, c.options, "", kToday);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err, "quillmaster: " + c.err + "\n");
  }
  EXPECT_EQ(
      RunCommand(CommandKind::Depreciation, {"--price", "$1,500", "--life", "5"}, "", kToday).out,
      RunCommand(CommandKind::Depreciation, {"--price", "1500", "--life", "5"}, "", kToday).out);
  // In --extra-at only the part behind the equals sign is money, so 3=$2,000 must act as 3=2000.
  EXPECT_EQ(Loan({"--amount", "1000", "--rate", "5", "--years", "1", "--extra", "$1,000",
                  "--extra-at", "3=$2,000"})
                .out,
            Loan({"--amount", "1000", "--rate", "5", "--years", "1", "--extra", "1000",
                  "--extra-at", "3=2000"})
                .out);
}

// Amount, rate, term and payment are tied together, so three of them give the fourth. The advice
// therefore depends on what is there: with the payment given, two of the other three are enough,
// and without it the message offers both ways, all three others or two and the payment. A
// frequency is none of the four, so alone it counts as nothing given.
TEST(WrittenInput, TooFewFiguresNameWhatIsMissingAndHowToGiveIt) {
  struct Case {
    std::vector<std::string> options;
    std::string err;
  };
  const Case cases[] = {
      {{"--amount", "10000", "--rate", "5"},
       "the term is missing: give --years, or --payment to solve the term"},
      {{"--rate", "5", "--years", "5"},
       "the amount is missing: give --amount, or --payment to solve the amount"},
      {{"--rate", "12", "--payment", "100"},
       "the amount and the term are missing: give --amount or --years, and --payment solves the "
       "other"},
      {{"--amount", "10000", "--payment", "100"},
       "the rate and the term are missing: give --rate or --years, and --payment solves the "
       "other"},
      {{"--rate", "5"},
       "the amount and the term are missing: give --amount and --years, or one of them and "
       "--payment to solve the other"},
      {{"--payment", "100"},
       "the amount, the rate and the term are missing: give two of --amount, --rate and "
       "--years, and --payment solves the third"},
      {{"--frequency", "weekly"},
       "the amount, the rate and the term are missing: give --amount, --rate and --years, or "
       "two of them and --payment to solve the third"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    const CommandOutcome outcome = Loan(c.options);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err, "quillmaster: " + c.err + "\n");
  }
}

// Case is ignored and a name's own hyphen may be left out, but nothing may stand in for it, double
// it or be added elsewhere: bi_weekly, semi--monthly and month-ly are all refused.
TEST(WrittenInput, FrequenciesWithOrWithoutTheirHyphen) {
  struct Case {
    const char* name;
    std::optional<Frequency> frequency;
  };
  const Case cases[] = {
      {"bi-weekly", Frequency::BiWeekly},
      {"biweekly", Frequency::BiWeekly},
      {"BiWeekly", Frequency::BiWeekly},
      {"semimonthly", Frequency::SemiMonthly},
      {"SEMI-MONTHLY", Frequency::SemiMonthly},
      {"monthly", Frequency::Monthly},
      {"bi weekly", std::nullopt},
      {"bi_weekly", std::nullopt},
      {"month-ly", std::nullopt},
      {"semi--monthly", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both sides are optionals, so a refused name compares equal to nullopt and needs no branch of
    // its own.
    EXPECT_EQ(FrequencyNamed(c.name), c.frequency);
  }
  const CommandOutcome outcome = Loan({"--frequency", "biweekly", "--amount", "1000", "--rate", "5",
                                       "--years", "1", "--format", "csv"});
  // The output uses the hyphenated name although biweekly was typed. The line break in front ties
  // the match to the start of a record.
  EXPECT_NE(outcome.out.find("\r\nbi-weekly,payment,"), std::string::npos) << outcome.err;
}

}  // namespace
}  // namespace qm
