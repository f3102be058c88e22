/*
 * Runs the loan command: turns the given options into loan terms, has the engine solve them, and
 * writes the result as text, HTML, CSV or JSON. RunLoan goes step by step through solving, the
 * first payment's date, the payoff, the extra payments, the company file and the saved quote, and
 * only then writes output. A step that fails returns a Failure naming the option at fault, and
 * RunLoan turns it into an error message and an exit status. StartGivenLoan, SolveGivenLoan and
 * FirstPaymentOf take a prefix for the names in their messages, "--" for options or empty for bare
 * column names.
 */
#include "cli/loan_command.h"

#include <cmath>
#include <cstdio>
#include <tuple>

#include "cli/changing_terms_options.h"
#include "cli/command_output.h"
#include "cli/exit_status.h"
#include "cli/exported_schedule.h"
#include "cli/output_record.h"
#include "cli/quote_options.h"
#include "cli/record_writer.h"
#include "cli/saved_quote.h"
#include "finance/disclosure.h"
#include "finance/extra_payments.h"
#include "finance/loan_terms.h"
#include "finance/payoff.h"
#include "format/number_text.h"
#include "format/picture.h"
#include "report/disclosure_text.h"
#include "report/html_quote.h"
#include "report/report_description.h"
#include "report/report_text.h"

namespace qm {

namespace {

// The text lines of what the extras do, in the summary's columns.
void AppendExtrasText(std::string& out, const LoanWithExtras& paid) {
  out += FormatReportPicture(paid.paymentCount,
                             "     Payments with the extras                    #,###") +
         "\n";
  // A figure too wide for its field runs on over the blanks of its label, as the summary's do.
  out += FormatReportPicture(paid.interestPaid,
                             "     Interest with the extras        $##,###,###,###.##") +
         "\n";
  out += FormatReportPicture(paid.interestSaved,
                             "     Interest saved                  $##,###,###,###.##") +
         "\n";
  // The line is left out when the result carries no date for the last payment.
  if (paid.lastPaymentDate) {
    out += "     Last payment                          " + DateText(*paid.lastPaymentDate) + "\n";
  }
}

// The lines of the terms the summary does not show: payments in advance, and a rate compounded
// apart from them.
void AppendTermsText(std::string& out, const SolvedLoan& loan) {
  // Pads the label so that the value ends at column 50, with at least two blanks between them.
  // "Payments" with its indent takes 13 characters and "IN ADVANCE" takes 10, so the label is
  // padded to 40. The subtraction is unsigned, so a value must not be longer than 50 characters.
  const auto line = [&out](std::string_view label, std::string_view value) {
    std::string text = "     " + std::string(label);
    text.resize(std::max<size_t>(text.size() + 2, 50 - value.size()), ' ');
    out += text + std::string(value) + "\n";
  };
  if (loan.inAdvance) line("Payments", "IN ADVANCE");
  // The loan holds compounding as a number of periods a year, so it is turned back into a
  // frequency to find its name.
  if (loan.compoundingPerYear != loan.periodsPerYear) {
    line("Interest compounded",
         FrequencyInfo(FrequencyOfPeriods(loan.compoundingPerYear).frequency).name);
  }
}

// The schedule with extras as text: the number or the due date, what is paid, its extra part,
// the principal, the interest and the balance.
void AppendExtrasScheduleText(std::string& out, const LoanWithExtras& paid,
                              const LoanCalendar& calendar) {
  out += "\n  Payment        Due     Payment      Extra    Principal     Interest      Balance\n";
  // Rows count from 0 and payments from 1. The rows are those of the loan as paid with the extras,
  // so their number decides where the table ends, not the loan's own payment count.
  for (size_t i = 0; i < paid.rows.size(); ++i) {
    const ExtraPaymentRow& row = paid.rows[i];
    const int number = static_cast<int>(i) + 1;
    const std::optional<CalendarDate> due = DateOfPayment(calendar, number).due;
    char line[160];
    // A payment without a due date leaves ten blanks, so the figures after it stay in their
    // columns.
    std::snprintf(line, sizeof line, "%9d %10s", number, due ? DateText(*due).c_str() : "");
    std::string text = line;
    // The order of the figures is that of the heading above, and each takes a field of 13
    // characters. A change to one needs the same change to the other.
    for (const double figure : {row.payment, row.extra, row.principal, row.interest, row.balance}) {
      text += FormatReportPicture(figure, " #########.##");
    }
    out += text + "\n";
  }
}

// A dated loan's text lines: the loan date, the first payment's and the interest prepaid at the
// loan date.
void AppendLoanDateText(std::string& out, const OddFirstPeriod& period) {
  out += "     Loan date                             " + DateText(period.loanDate) + "\n";
  out += "     First payment due                     " + DateText(period.firstDue) + "\n";
  // Interest for the odd days is listed only when it is prepaid; with another treatment no such
  // line appears.
  if (period.oddDays == OddDays::Prepaid) {
    out += FormatReportPicture(period.prepaidInterest,
                               "     Odd days' interest prepaid      $##,###,###,###.##") +
           "\n";
  }
}

// Keeps a figure that was not given apart from one given as 0. The solver takes the missing ones
// as unknowns, so the two must not be merged.
std::optional<double> ValueOf(const std::optional<GivenFigure>& figure) {
  if (!figure) return std::nullopt;
  return figure->value;
}

// "--" and "rate" give "--rate"; an empty prefix leaves the bare name.
std::string Named(std::string_view prefix, std::string_view name) {
  return std::string(prefix) + std::string(name);
}

// The payoff table of one period: the payment number asked, the schedule row whose balance it
// starts from, and the amount of each day from day 1.
struct Payoff {
  int start = 0;
  // 0 stands for the time before the first payment, when the balance is the amount financed.
  int balanceRow = 0;
  double startingBalance = 0;
  std::vector<float> amounts;
};

// Call it only when a payoff was asked for, since options.payoff is read without a test, and with
// a loan already solved, since the payment count, schedule and segments are used.
Result<Payoff> PayoffOf(const CommandOptions& options, const SolvedLoan& loan) {
  // The number arrives as a floating-point figure and is rounded to a whole one before the range
  // test, so 2.6 asks for payment 3.
  const double number = std::nearbyint(options.payoff->value);
  // Written as a negated range so that a value that is not a number is refused as well, before the
  // conversion to int below.
  if (!(number >= 1 && number <= loan.paymentCount)) {
    return Failure{
        OptionError("--payoff", options.payoff->text,
                    "the payment number must be from 1 to " + std::to_string(loan.paymentCount))};
  }
  const int16_t days = PayoffDays(loan.periodsPerYear);
  // No days means that payments of this frequency have no table, which is refused here before an
  // empty one is built.
  if (days == 0) {
    return Failure{OptionError(
        "--payoff", options.payoff->text,
        std::string(FrequencyOptionName(loan.frequency)) + " payments have no payoff table")};
  }
  Payoff payoff;
  payoff.start = static_cast<int>(number);
  // The row the balance is taken from depends on the payment frequency, so it can differ from the
  // payment asked for; both are kept because the output names both.
  payoff.balanceRow = PayoffBalanceRow(loan.periodsPerYear, payoff.start);
  payoff.startingBalance = BalanceAfter(loan.schedule.rows, payoff.balanceRow);
  // The rate in force over the period: a rate step's, from its payment on.
  const TermsSegment* terms = SegmentAt(loan.segments, payoff.start);
  // When no segment covers the payment, the loan's single rate applies. The table must hold at
  // least as many amounts as there are days, because that many are copied out of it below.
  const PayoffTable table = BuildPayoffTable(
      payoff.startingBalance, terms ? terms->annualRatePercent : loan.annualRatePercent, days);
  // The screen shows day d with the amount after d - 1 days of interest.
  payoff.amounts.assign(table.amounts.begin(), table.amounts.begin() + days);
  return payoff;
}

// What the table starts from: the balance after payment balanceRow (the amount financed before
// the first).
std::string PayoffStartText(const Payoff& payoff) {
  if (payoff.balanceRow == 0) return "THE AMOUNT FINANCED";
  return "THE BALANCE AFTER PAYMENT " + std::to_string(payoff.balanceRow);
}

void AppendPayoffText(std::string& out, const Payoff& payoff, int16_t periodsPerYear) {
  out += "\n     PAYOFF AMOUNTS ";
  // The frequency decides whether the number given is read as a payment already made or as the
  // period the days belong to.
  out += FrequencyOfPeriods(periodsPerYear).payoffAfterPayment ? "AFTER PAYMENT " : "OF PERIOD ";
  out += std::to_string(payoff.start) + ", FROM " + PayoffStartText(payoff) + "\n";
  out += "     (day 1 is that balance; each day after it adds a day's interest)\n";
  out += "\n     Day       Payoff amount\n";
  for (size_t d = 0; d < payoff.amounts.size(); ++d) {
    char day[16];
    std::snprintf(day, sizeof day, "%8d", static_cast<int>(d + 1));
    out += day;
    out += "     ";
    bool valid = true;
    out += RenderPictureUncut(NumberText(payoff.amounts[d]), "###,###,###.##", valid);
    out += '\n';
  }
}

// The figure a refusal speaks of, as given.
std::string GivenText(const CommandOptions& options, LoanField field) {
  // The due date is not among the loan figures in the table, so it is looked up apart. A figure
  // that was not given yields an empty text.
  if (field == LoanField::DueDate) return options.firstPayment ? options.firstPayment->text : "";
  for (const LoanFigureOption& f : kLoanFigureOptions) {
    if (f.field == field) {
      // The table stores a pointer to the member of CommandOptions that holds each figure, so the
      // figure's text is reached without a case for each field.
      const std::optional<GivenFigure>& given = options.*f.member;
      return given ? given->text : std::string();
    }
  }
  return {};
}

std::string_view FigureName(LoanField field) {
  for (const LoanFigureOption& f : kLoanFigureOptions) {
    if (f.field == field) return f.name;
  }
  // Fields outside the table are reported under this name, which matches the due date that
  // GivenText handles apart.
  return "first-payment";
}

// When too many of the amount, the rate and the term are missing: which they are, and the
// options that give them, the payment solving one.
std::string MissingFigures(const LoanTerms& terms, std::string_view prefix) {
  const LoanUnknowns unknowns = UnknownsOf(terms);
  std::vector<std::string> figures, options;
  // The words for a figure and its option can differ: the term is given by "years". The list's
  // order is the order in the message.
  for (const auto& [missing, figure, option] :
       {std::tuple{unknowns.amount, "amount", "amount"}, std::tuple{unknowns.rate, "rate", "rate"},
        std::tuple{unknowns.term, "term", "years"}}) {
    if (!missing) continue;
    figures.push_back(std::string("the ") + figure);
    options.push_back(Named(prefix, option));
  }
  // Joins words with blanks set around the last connective: "a, b and c". Used for both the
  // figures and the options.
  const auto joined = [](const std::vector<std::string>& words, std::string_view last) {
    std::string text;
    for (size_t i = 0; i < words.size(); ++i) {
      if (i > 0) text += i + 1 == words.size() ? std::string(" ") + std::string(last) + " " : ", ";
      text += words[i];
    }
    return text;
  };
  const std::string payment = Named(prefix, "payment");
  std::string rule = joined(figures, "and") + (figures.size() == 1 ? " is" : " are") + " missing: ";
  // With one figure missing, the message for a missing rate reads "the rate is missing: give
  // --rate, or --payment to solve the rate".
  if (figures.size() == 1) {
    return rule + "give " + options[0] + ", or " + payment + " to solve " + figures[0];
  }
  const std::string other = figures.size() == 2 ? "the other" : "the third";
  const std::string some = figures.size() == 2 ? "one" : "two";
  // The payment can solve one unknown, so with it given, one fewer is needed. Amount and term
  // missing give "give --amount or --years, and --payment solves the other"; with the rate missing
  // too, it is "give two of --amount, --rate and --years, and --payment solves the third".
  if (terms.payment) {
    return rule + "give " + (figures.size() == 2 ? "" : "two of ") +
           joined(options, figures.size() == 2 ? "or" : "and") + ", and " + payment + " solves " +
           other;
  }
  // No payment yet: the reader can give the missing figures themselves, or one fewer and the
  // payment. Amount and term missing end in "or one of them and --payment to solve the other".
  return rule + "give " + joined(options, "and") + ", or " + some + " of them and " + payment +
         " to solve " + other;
}

}  // namespace

// Copies the options into the engine's terms and starts the solving, leaving FinishSolvingLoan to
// the caller; SolveGivenLoan does both. Figures that were not given stay empty and become the
// unknowns. A refusal by the engine names a field, and this function translates it into the option
// or column the user wrote, with the text as given.
Result<LoanInSolving> StartGivenLoan(const CommandOptions& options, std::string_view prefix,
                                     ScheduleRows kept) {
  LoanTerms terms;
  terms.frequency = options.frequency;
  terms.amount = ValueOf(options.amount);
  terms.points = ValueOf(options.points);
  terms.fees = ValueOf(options.fees);
  terms.rate = ValueOf(options.rate);
  terms.years = ValueOf(options.years);
  terms.balloon = ValueOf(options.balloon);
  terms.payment = ValueOf(options.payment);
  if (options.compounding) {
    terms.compoundingPerYear = FrequencyInfo(*options.compounding).periodsPerYear;
  }
  terms.inAdvance = options.inAdvance;
  // An unknown is left out here, so a rate given as 0 is an interest-free loan.
  terms.zeroRateKnown = true;
  // A first payment's date enters the terms only together with a loan date. Without one it has no
  // part in the solving and serves FirstPaymentOf for the due dates alone.
  if (options.loanDate) {
    terms.loanDate = options.loanDate->date;
    if (options.firstPayment) terms.firstPayment = options.firstPayment->date;
    // Paid in advance, the first payment falls on the loan date.
    if (options.inAdvance && !options.firstPayment) terms.firstPayment = terms.loanDate;
    // Odd days count toward the first payment unless the options choose otherwise.
    terms.oddDays = options.oddDays.value_or(OddDays::FirstPayment);
  }
  // An empty prefix means the figures come from columns, so the messages about changing terms use
  // the column names; otherwise the default names apply.
  const ChangingTermsNames changingNames =
      prefix.empty() ? kChangingTermsColumnNames : ChangingTermsNames{};
  Result<GivenChangingTerms> changing = ChangingTermsOf(options, changingNames);
  if (!changing) return changing.error();
  terms.interestOnlyCount = changing->interestOnlyCount;
  terms.rateSteps = changing->rateSteps;
  Result<LoanInSolving, LoanRefusal> solved = StartSolvingLoan(terms, kept);
  if (!solved) {
    const LoanRefusal& refusal = solved.error();
    // Refusals of the changing terms come first because they are tied to their own options, not to
    // one of the loan fields that FigureName knows. The option is read without a test, relying on
    // this refusal arising only when an interest-only period was given.
    if (refusal.changingTerm == ChangingTermsRefusal::Term::InterestOnly) {
      return Failure{
          OptionError(changingNames.interestOnly, *options.interestOnly, refusal.message)};
    }
    if (refusal.changingTerm == ChangingTermsRefusal::Term::RateStep) {
      // The step is an index into the texts as given, so stepTexts and rateSteps must stay in the
      // same order.
      return Failure{
          OptionError(changingNames.rateFrom, changing->stepTexts[refusal.step], refusal.message)};
    }
    std::string rule = refusal.message;
    // The engine words a payment's bound through the screen's picture; a message shows the
    // plain figure.
    if (refusal.reason == LoanRefusal::Reason::BelowMinimum) {
      rule = MinimumPaymentRule("$" + MoneyText(refusal.minimum));
    } else if (refusal.reason == LoanRefusal::Reason::RateTooLarge) {
      rule = MaximumPaymentRule("$" + MoneyText(refusal.maximum));
    }
    // Several figures are at fault here, so the message lists them and the options that help,
    // rather than quoting a single option's text.
    if (refusal.reason == LoanRefusal::Reason::TooManyUnknowns) {
      return Failure{MissingFigures(terms, prefix)};
    }
    return Failure{OptionError(Named(prefix, FigureName(refusal.field)),
                               GivenText(options, refusal.field), rule)};
  }
  return std::move(solved.value());
}

Result<SolvedLoan> SolveGivenLoan(const CommandOptions& options, std::string_view prefix,
                                  ScheduleRows kept) {
  Result<LoanInSolving> solving = StartGivenLoan(options, prefix, kept);
  if (!solving) return std::move(solving.error());
  // Finishing works on the loan in place, so it has to come before the loan is moved out.
  FinishSolvingLoan(*solving);
  return std::move(solving->loan);
}

// Gives the date the due dates count from, or an empty date as a success when the payment
// frequency has no due dates. A failure means the last payment would fall too late.
Result<std::optional<CalendarDate>> FirstPaymentOf(const SolvedLoan& loan,
                                                   const CommandOptions& options,
                                                   const CalendarDate& today,
                                                   std::string_view prefix) {
  // The last payment must fall within the last year a date can have.
  auto lastBeyond = [&](const CalendarDate& first) {
    // With no first payment given, the message quotes the date that was used instead.
    return Failure{
        OptionError(Named(prefix, "first-payment"),
                    options.firstPayment ? options.firstPayment->text : DateText(first),
                    "the last payment would fall after the year " + std::to_string(kLastDueYear))};
  };
  if (loan.oddFirstPeriod) {
    // A dated loan's, of any frequency: given, and on or after the loan date.
    const CalendarDate& first = loan.oddFirstPeriod->firstDue;
    if (DueDateOfPayment(FrequencyInfo(loan.frequency), first, loan.paymentCount).year >
        kLastDueYear) {
      return lastBeyond(first);
    }
    return std::optional<CalendarDate>(first);
  }
  // This is not an error: the loan is valid and its payments simply carry no dates.
  if (!FrequencyOfPeriods(loan.periodsPerYear).hasDueDates) return std::optional<CalendarDate>();
  // Without a given date the schedule starts today, so the same options can give other due dates
  // on another day.
  const CalendarDate first = options.firstPayment ? options.firstPayment->date : today;
  if (!DueDatesFit(first.month, first.year, loan.paymentCount)) return lastBeyond(first);
  return std::optional<CalendarDate>(first);
}

std::optional<CalendarDate> DueDateOf(const SolvedLoan& loan,
                                      const std::optional<CalendarDate>& firstPayment, int number) {
  if (!firstPayment) return std::nullopt;
  // Only the due date is read from the result, so an empty date is passed in the place where
  // RunLoan gives today's.
  return DateOfPayment(CalendarOfLoan(loan, *firstPayment, CalendarDate{}), number).due;
}

// The loan paid with the extras the options give, or the option that cannot be: each part is
// checked against the loan by the engine, so that the refusal names its option.
Result<std::optional<LoanWithExtras>> ExtrasOfLoan(const CommandOptions& options,
                                                   const SolvedLoan& loan,
                                                   const LoanCalendar& calendar,
                                                   const ExtraOptionNames& names) {
  // No extras asked for is a success holding nothing, which lets callers tell it from a refusal.
  if (!options.extra && !options.extraFrom && options.extraAt.empty()) {
    return std::optional<LoanWithExtras>();
  }
  const Result<ExtraPayments> extras =
      ExtrasOf(GivenExtras{options.extra, options.extraFrom, options.extraAt}, names);
  if (!extras) return extras.error();
  if (options.extra) {
    // The amount first, from payment 1, so that its refusal names the extra, not where it starts.
    const ExtraPayments amount{extras->recurring, 1, {}};
    if (const Status checked = CheckExtras(loan, amount); !checked) {
      return Failure{OptionError(names.extra, *options.extra, checked.error().reason)};
    }
    const ExtraPayments recurring{extras->recurring, extras->recurringFrom, {}};
    if (const Status checked = CheckExtras(loan, recurring); !checked) {
      // The amount has already passed from payment 1, so what fails now comes from where it
      // starts; that option is named if it was given.
      return Failure{options.extraFrom
                         ? OptionError(names.extraFrom, *options.extraFrom, checked.error().reason)
                         : OptionError(names.extra, *options.extra, checked.error().reason)};
    }
  }
  for (size_t i = 0; i < extras->oneOffs.size(); ++i) {
    // Each single payment is checked alone, with no recurring part. The refusal quotes extraAt at
    // the same index, so ExtrasOf must keep the order in which they were given.
    const ExtraPayments one{0, 1, {extras->oneOffs[i]}};
    if (const Status checked = CheckExtras(loan, one); !checked) {
      return Failure{OptionError(names.extraAt, options.extraAt[i], checked.error().reason)};
    }
  }
  // The parts passed one by one; now the loan is paid with them together, and a failure here is
  // passed on as it is, without the name of an option.
  Result<LoanWithExtras> paid = PayWithExtras(loan, *extras, calendar);
  if (!paid) return paid.error();
  return std::optional<LoanWithExtras>(std::move(paid.value()));
}

// Works in two stages: first everything that can be refused, with the saved quote last, and then
// the output. No refusal follows the saving, so a refused loan leaves no new quote behind.
CommandOutcome RunLoan(const CommandOptions& options, const CalendarDate& today) {
  CommandOutcome outcome;
  outcome.err = options.notices;
  // Sets the status from the kind of failure and empties the output, so a refusal leaves only
  // error text. Notices already in the error text are kept ahead of the message.
  auto refuse = [&](const Failure& failure) {
    outcome.status = ExitStatus(failure.kind);
    outcome.failure = failure.kind;
    outcome.out.clear();
    outcome.err += "quillmaster: " + failure.reason + "\n";
    return outcome;
  };
  Result<SolvedLoan> solved = SolveGivenLoan(options, "--");
  if (!solved) return refuse(solved.error());
  const SolvedLoan& loan = *solved;

  const Result<std::optional<CalendarDate>> first = FirstPaymentOf(loan, options, today, "--");
  if (!first) return refuse(first.error());
  std::optional<Payoff> payoff;
  if (options.payoff) {
    Result<Payoff> found = PayoffOf(options, loan);
    if (!found) return refuse(found.error());
    payoff = *found;
  }
  const CalendarDate dated = first->value_or(today);
  const LoanCalendar calendar = CalendarOfLoan(loan, dated, today);
  const Result<std::optional<LoanWithExtras>> extras = ExtrasOfLoan(options, loan, calendar);
  if (!extras) return refuse(extras.error());
  const std::optional<LoanWithExtras>& withExtras = *extras;
  std::optional<ReportCompany> company;
  // Only the HTML quote uses the company, but a file that cannot be read refuses the loan in any
  // format.
  if (options.companyFile) {
    Result<ReportCompany> read = CompanyOfFile(*options.companyFile);
    if (!read) return refuse(read.error());
    company = *read;
  }
  if (options.saveFile) {
    // The terms as given, and the first payment's date the loan was worked out with.
    QuoteOptions terms = options.terms;
    // Adding the date keeps a quote reopened on a later day from starting at that day instead.
    if (*first && !options.firstPayment) {
      terms.emplace_back("first-payment", DateText(dated));
    }
    const std::string document = QuoteDocument(terms);
    // A quote --from would refuse is refused as the options that make it.
    if (const Status fits = CheckQuoteSize(document); !fits) {
      return refuse(Failure{OptionError("--save", *options.saveFile, fits.error().reason)});
    }
    // A failed write is marked OutputFailed, so that its status comes from that kind and not from
    // the one for a bad option.
    if (const Status saved = SaveQuote(*options.saveFile, document); !saved) {
      return refuse(Failure{OptionError("--save", *options.saveFile, saved.error().reason),
                            FailureKind::OutputFailed});
    }
  }
  // A notice and not a refusal: the status stays as it was and the output follows. The text of
  // --payment is read without a test, so the engine must set this flag only when a payment was
  // given.
  if (loan.actualPaymentDiffers) {
    outcome.err += "quillmaster: " +
                   OptionError("--payment", options.payment->text,
                               "the actual " + std::string(FrequencyInfo(loan.frequency).name) +
                                   " payments will be $" + MoneyText(loan.payment)) +
                   "\n";
  }

  std::string& out = outcome.out;
  switch (options.format) {
    case OutputFormat::Text: {
      AppendTrimmedLines(out, DisclosureBoxLines(DiscloseLoan(loan, calendar), loan.frequency));
      if (withExtras) out += std::string(kExtrasNotScheduled) + "\n";
      out += '\n';
      const ReportDescription report = DescribeSolvedLoan(loan, dated, today, DateText(today));
      AppendTrimmedLines(out, ReportSummaryLines(report));
      if (loan.oddFirstPeriod) AppendLoanDateText(out, *loan.oddFirstPeriod);
      AppendTermsText(out, loan);
      if (withExtras) AppendExtrasText(out, *withExtras);
      // With extras their own schedule takes the place of the regular one, since the two differ in
      // rows and columns.
      if (options.schedule) {
        if (withExtras) {
          AppendExtrasScheduleText(out, *withExtras, calendar);
        } else {
          AppendTrimmedLines(out, ReportScheduleLines(report));
        }
      }
      if (payoff) AppendPayoffText(out, *payoff, loan.periodsPerYear);
      break;
    }
    case OutputFormat::Html: {
      QuoteDescription quote;
      // The quote points at the loan and the extras without owning them; both are locals that
      // outlive the call to HtmlQuote.
      quote.loan = &loan;
      quote.calendar = calendar;
      quote.company = company;
      quote.clientName = options.client.value_or("");
      quote.withExtras = withExtras ? &*withExtras : nullptr;
      quote.todayText = DateText(today);
      out += HtmlQuote(quote);
      break;
    }
    case OutputFormat::Csv:
    case OutputFormat::Json: {
      RecordLayout layout;
      // The layout is fixed before the writer exists. A schedule takes precedence over a payoff,
      // and with neither the record is the summary alone.
      layout.rows = options.schedule
                        ? (withExtras ? RecordRows::ExtrasSchedule : RecordRows::Schedule)
                    : payoff ? RecordRows::Payoff
                             : RecordRows::Summary;
      layout.extras = withExtras.has_value();
      layout.loanDates = options.loanDate.has_value();
      layout.steps = !loan.segments.empty();
      const std::unique_ptr<RecordWriter> writer = MakeRecordWriter(options.format, layout);
      const auto inputs = InputFields(options);
      // The writer is called in a fixed order: Begin, the summary, schedule rows, the payoff's
      // heading and its days, EndRecord, End. One loan makes one record here.
      writer->Begin(out);
      writer->Summary(out, {},
                      LoanRecord{&loan, inputs, *first, withExtras ? &*withExtras : nullptr});
      if (options.schedule && withExtras) {
        // Runs over the rows actually paid, which can be fewer than the loan's payment count.
        for (size_t i = 0; i < withExtras->rows.size(); ++i) {
          const int number = static_cast<int>(i) + 1;
          writer->ScheduleRow(out, ExtraScheduleRowFields(number, withExtras->rows[i],
                                                          DateOfPayment(calendar, number).due));
        }
      } else if (options.schedule) {
        // Payments are numbered from 1 to the count inclusive. The due date comes from the
        // optional first payment, so a loan without due dates gets rows without them.
        for (int i = 1; i <= loan.paymentCount; ++i) {
          writer->ScheduleRow(
              out, ScheduleRowFields(ExportedRowOf(loan, i), DueDateOf(loan, *first, i)));
        }
      }
      if (payoff) {
        writer->Payoff(out,
                       PayoffFields(payoff->start, payoff->balanceRow, payoff->startingBalance));
        // Index 0 is day 1, the starting balance before any day's interest is added.
        for (size_t d = 0; d < payoff->amounts.size(); ++d) {
          writer->PayoffRow(out, PayoffRowFields(static_cast<int>(d + 1), payoff->amounts[d]));
        }
      }
      writer->EndRecord(out);
      writer->End(out);
      break;
    }
  }
  return outcome;
}

}  // namespace qm
