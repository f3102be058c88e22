#include "cli/help_text.h"

#include "finance/comparison.h"
#include "finance/depreciation.h"
#include "finance/loan_terms.h"
#include "report/report_description.h"

namespace qm {

namespace {

constexpr std::string_view kProgramHelp =
    "Usage: quillmaster [/M | /B]\n"
    "       quillmaster COMMAND [OPTION]...\n"
    "       quillmaster help [COMMAND]\n"
    "       quillmaster -h | --help | -V | --version\n"
    "\n"
    "A full-screen loan and depreciation calculator for an 80 x 25 terminal. Its\n"
    "commands print one calculation for a script or a spreadsheet, worked out to\n"
    "the same cents as the screens, without the terminal or QUILLMST.CFG.\n"
    "\n"
    "  /M, /B         start the screens in the monochrome scheme (in any argument,\n"
    "                 any letter case): quillmaster /M\n"
    "  -h, --help     show this text: quillmaster --help\n"
    "  -V, --version  show the version: quillmaster --version\n"
    "  --             end the options; the command follows: quillmaster -- loan ...\n"
    "\n"
    "Commands:\n"
    "  loan           a loan's summary, schedule or payoff; a batch of loans from CSV\n"
    "                 quillmaster loan --amount 10000 --rate 12 --years 5\n"
    "  depreciation   straight-line and sum-of-digits depreciation\n"
    "                 quillmaster depreciation --price 15000 --life 5 --scrap 1500\n"
    "  compare        the payments of 16 rates and 7 amounts around a loan\n"
    "                 quillmaster compare --amount 10000 --rate 12 --years 5\n"
    "  help COMMAND   a command's options, each with an example:\n"
    "                 quillmaster help loan\n"
    "\n"
    "Without arguments, or with only /M or /B, the screens start in the current\n"
    "directory, where the company details are kept in QUILLMST.CFG.\n"
    "Exit status: 0 done; 1 the output or input failed; 2 a usage error or bad\n"
    "figures; 3 a batch refused some rows; 130 and 143 ended by SIGINT or SIGTERM.\n";

// The terms' ranges as the help writes them, from the engine's.
std::string TermRange() {
  return TermYearsRange() + " years and " + PaymentCountRange() + " payments";
}

std::string ClientTextRange() {
  return "at most " + std::to_string(kClientTextWidth) + " characters";
}

std::string LoanHelp() {
  return std::string() +
         "Usage: quillmaster loan [OPTION]...\n"
         "       quillmaster loan --batch [FILE] [--schedule] [--format F] [--jobs N]\n"
         "\n"
         "Solves a loan as the entry screen does. Give --amount, --rate and --years and\n"
         "the payment is solved; leave one of them out and give --payment to solve it.\n"
         "A rate of 0 is an interest-free loan. Figures are digits with at most one\n"
         "point and an optional leading minus, grouped by commas or not (1,000,000.25);\n"
         "money may start with $ ($10,000.50), a rate or points end in % (--rate 5%).\n"
         "\n"
         "  --frequency F      monthly (the default), weekly, bi-weekly, semi-monthly or\n"
         "                     yearly: --frequency weekly\n"
         "  --amount A         the net amount to the borrower: --amount 25000\n"
         "  --points P         points financed, " +
         PointsRange() +
         ": --points 1.5\n"
         "  --fees F           additional fees financed: --fees 150\n"
         "  --rate R           the annual rate in percent, " +
         AnnualRateRange() +
         ": --rate 7.25\n"
         "  --years Y          the term, " +
         TermRange() +
         ":\n"
         "                     --years 30\n"
         "  --balloon B        a final balloon payment, with all three figures:\n"
         "                     --balloon 5000\n"
         "  --payment X        the payment, to solve the figure left out: --payment 222.44\n"
         "  --first-payment D  a monthly loan's first due date (today when left out):\n"
         "                     MM-DD-YYYY, M/D/YYYY or MM/DD/YYYY, the month first as\n"
         "                     on the screens, or YYYY-MM-DD or YYYY/MM/DD:\n"
         "                     --first-payment 2025-01-31\n"
         "  --schedule         add every payment's row: --schedule\n"
         "  --payoff K         the payoff amount of each day of period K; the days start\n"
         "                     from the balance after payment K - 1 for monthly, bi-weekly\n"
         "                     and semi-monthly loans (the amount financed for K = 1), and\n"
         "                     after payment K for weekly ones; none for yearly:\n"
         "                     --payoff 12\n"
         "  --format F         text (the default), csv, json or html (a quote a client\n"
         "                     can read, with a chart, for A4 or Letter): --format csv\n"
         "  --extra A          extra principal paid with every payment from\n"
         "                     --extra-from on: --extra 200\n"
         "  --extra-from K     the payment the --extra starts with (1 when left out):\n"
         "                     --extra-from 13\n"
         "  --extra-at K=A     a one-off extra with payment K, as often as needed:\n"
         "                     --extra-at 12=5000\n"
         "                     Extras are paid once the loan is solved and take no part\n"
         "                     in solving it; the APR stays the contract's, on the\n"
         "                     scheduled payments, as Regulation Z discloses it.\n"
         "  --client NAME      whom the quote is for: --client \"Mary Jones\"\n"
         "  --company FILE     head an html quote with the company of a configuration\n"
         "                     file, read only: --company QUILLMST.CFG\n"
         "  --save FILE        also keep the loan's terms (the figures as given, the\n"
         "                     frequency, the first payment date, the extras and the\n"
         "                     client) in FILE: --save quote.json\n"
         "  --from FILE        the terms of a saved quote; options given beside it\n"
         "                     override the file's: --from quote.json --format html\n"
         "  --batch [FILE]     one loan per CSV row of FILE, or of standard input when\n"
         "                     FILE is - or left out: --batch loans.csv\n"
         "  --jobs N           a batch's rows solved on N cores (all by default): --jobs 4\n"
         "  -h, --help         show this text: quillmaster loan --help\n"
         "\n"
         "A batch's header names its columns like the options (frequency, amount,\n"
         "points, fees, rate, years, balloon, payment, first_payment, extra,\n"
         "extra_from) in any order and letter case; any other column is passed through\n"
         "into the row's output. Figures and dates are written as for the options (a\n"
         "field with a comma quoted, as spreadsheets write it: \"$10,000\"). Each\n"
         "row gives its summary (its schedule's rows with --schedule) or its error in\n"
         "the error column; standard error counts the rows answered and refused.\n"
         "\n"
         "Examples:\n"
         "  quillmaster loan --amount 10000 --rate 12 --years 5\n"
         "  quillmaster loan --amount 10000 --years 5 --payment 222.44     # the rate\n"
         "  quillmaster loan --amount 10000 --rate 0 --years 1 --schedule --format csv\n"
         "  quillmaster loan --amount 100 --rate 12 --years 1 --payoff 3\n"
         "  quillmaster loan --amount 200000 --rate 6.5 --years 30 --extra 200 --save q\n"
         "  quillmaster loan --from q --client \"Mary Jones\" --format html > quote.html\n"
         "  printf 'id,amount,rate,years\\n7,10000,12,5\\n' | quillmaster loan --batch\n";
}

std::string DepreciationHelp() {
  return std::string() +
         "Usage: quillmaster depreciation --price P --life N [OPTION]...\n"
         "\n"
         "Depreciates an item by the straight-line and the sum-of-digits methods, period\n"
         "by period, as the depreciation screen does.\n"
         "\n"
         "  --frequency F      the periods: yearly (the default), monthly, weekly,\n"
         "                     bi-weekly or semi-monthly: --frequency monthly\n"
         "  --price P          the purchase price, more than 0: --price 15000\n"
         "  --life N           the life in periods, " +
         ItemLifeRange() +
         ": --life 5\n"
         "  --scrap S          the scrap value at the end (0 when left out): --scrap 1500\n"
         "  --equipment NAME   the equipment depreciated, " +
         ClientTextRange() +
         ":\n"
         "                     --equipment \"Forklift truck\"\n"
         "  --serial ID        its ID or serial number, " +
         ClientTextRange() +
         ":\n"
         "                     --serial FT-2231\n"
         "  --format F         text (the default), csv or json: --format json\n"
         "  -h, --help         show this text: quillmaster depreciation --help\n"
         "\n"
         "The equipment and serial number head the text and the JSON; in CSV they lead\n"
         "every row when either is given.\n"
         "\n"
         "Examples:\n"
         "  quillmaster depreciation --price 9000 --life 5 --scrap 900 --serial FT-2231\n"
         "  quillmaster depreciation --frequency monthly --price 1000 --life 12\n"
         "  quillmaster depreciation --price 1000 --life 4 --format csv\n";
}

std::string CompareHelp() {
  return std::string() +
         "Usage: quillmaster compare --amount A --rate R --years Y [OPTION]...\n"
         "\n"
         "The payments of a grid of 16 rates, a quarter percent apart from 1.75 below\n"
         "the rate given, and 7 amounts financed, 5 percent of the amount apart around\n"
         "it, as the comparison screen shows them.\n"
         "\n"
         "  --frequency F      monthly (the default), weekly, bi-weekly, semi-monthly or\n"
         "                     yearly: --frequency bi-weekly\n"
         "  --amount A         the net amount, more than 0: --amount 10000\n"
         "  --points P         points financed, " +
         PointsRange() +
         ": --points 2\n"
         "  --fees F           additional fees financed: --fees 150\n"
         "  --rate R           the annual rate in percent, " +
         ComparisonRateRange() +
         ":\n"
         "                     --rate 12\n"
         "  --years Y          the term, " +
         TermRange() +
         ":\n"
         "                     --years 5\n"
         "  --balloon B        a final balloon payment: --balloon 2000\n"
         "  --format F         text (the default), csv or json: --format csv\n"
         "  -h, --help         show this text: quillmaster compare --help\n"
         "\n"
         "Example:\n"
         "  quillmaster compare --amount 10000 --rate 12 --years 5 --format csv\n";
}

}  // namespace

std::string ProgramHelp() {
  return std::string(kProgramHelp);
}

std::string CommandHelp(CommandKind kind) {
  switch (kind) {
    case CommandKind::Loan:
      return LoanHelp();
    case CommandKind::Depreciation:
      return DepreciationHelp();
    case CommandKind::Compare:
      return CompareHelp();
  }
  return ProgramHelp();
}

std::string HelpHint(std::optional<CommandKind> kind) {
  if (!kind) return "Try 'quillmaster --help'.\n";
  return "Try 'quillmaster " + std::string(CommandName(*kind)) + " --help'.\n";
}

std::string CommandWithoutOptions(CommandKind kind) {
  switch (kind) {
    case CommandKind::Loan:
      return "loan: the loan's figures are needed, as in: quillmaster loan --amount 10000 "
             "--rate 12 --years 5";
    case CommandKind::Depreciation:
      return "depreciation: the item's figures are needed, as in: quillmaster depreciation "
             "--price 15000 --life 5";
    case CommandKind::Compare:
      return "compare: the loan's figures are needed, as in: quillmaster compare --amount "
             "10000 --rate 12 --years 5";
  }
  return {};
}

std::string BatchUsage() {
  return "quillmaster: --batch: the loans come from a file or a pipe, one CSV row each\n"
         "Usage: quillmaster loan --batch FILE\n"
         "       ... | quillmaster loan --batch\n"
         "Example: printf 'amount,rate,years\\n10000,12,5\\n' | quillmaster loan --batch\n"
         "Standard input is a terminal: to type the rows there, give --batch -\n"
         "(end them with Ctrl+D).\n";
}

}  // namespace qm
