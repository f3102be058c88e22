/*
 * Builds the command line's help, usage and hint texts as strings and hands them back; nothing
 * here prints or keeps state. A command's help is put together in three parts: a fixed opening,
 * the option list worked out from kCommandOptions, and a fixed ending with the examples. The
 * batch's column names come from that same table, so a new option there reaches both the option
 * list and the batch paragraph without an edit here. The fixed parts carry their own line breaks
 * and blank lines, and the pieces are joined with hardly any added between them.
 */
#include "cli/help_text.h"

#include <algorithm>

#include "cli/exit_status.h"

namespace qm {

namespace {

// Ends in a line break because ProgramHelp puts the exit statuses directly after it. The lines are
// broken by hand, so an edit here has to keep them within the width by itself; Wrapped is not run
// over this text.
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
    "  apr            the APR of dated advances and payments, and whether one\n"
    "                 disclosed is accurate: quillmaster apr --flows loan.csv\n"
    "  help COMMAND   a command's options, each with an example:\n"
    "                 quillmaster help loan\n"
    "\n"
    "Without arguments, or with only /M or /B, the screens start in the current\n"
    "directory, where the company details are kept in QUILLMST.CFG.\n";

// The width the help's paragraphs are wrapped within; the batch's, a little narrower.
constexpr size_t kHelpWidth = 78;
constexpr size_t kBatchParagraphWidth = 77;
// An option's name and value take this many columns of its help, its lines the rest.
constexpr size_t kOptionColumn = 21;

// The lines of a command's options, as the table gives them.
std::string OptionsHelp(CommandKind kind) {
  // Walks the table in its own order, so the order of the options in the help is the order of
  // kCommandOptions. The line breaks come from the help's own lines, so an option a command
  // accepts needs a nonempty text for that command in the table.
  std::string text;
  for (const CommandOption& o : kCommandOptions) {
    if (!o.Accepted(kind)) continue;
    std::string_view help;
    // One option can carry different texts for different commands, each marked with a bit set of
    // commands. The first match wins, so a text for a single command has to stand before a broader
    // one that also covers it.
    for (const OptionHelp& h : o.help) {
      if ((h.commands & CommandBit(kind)) != 0) {
        help = h.text;
        break;
      }
    }
    std::string lines(help);
    // A text shared by commands writes COMMAND where the command's name belongs. Only the first
    // occurrence is replaced, and 7 is the length of that word.
    if (const size_t at = lines.find("COMMAND"); at != std::string::npos) {
      lines.replace(at, 7, CommandName(kind));
    }
    std::string named = "  ";
    if (!o.shortName.empty()) named.append(o.shortName).append(", ");
    named.append(o.name);
    if (!o.placeholder.empty()) named.append(" ").append(o.placeholder);
    // Pads the name to the column where the help starts, but keeps at least two blanks after a
    // long one: 12 characters are padded to 21, while 22 become 24 and push the first line of help
    // to the right.
    named.resize(std::max(named.size() + 2, kOptionColumn), ' ');
    text += named;
    // Splits the help at its line breaks. The first line follows the name, and later ones are
    // indented by the option column to stand under it. A line break at the very end of the text
    // adds no empty line, since start has then reached the size.
    for (size_t start = 0; start < lines.size();) {
      size_t end = lines.find('\n', start);
      if (end == std::string::npos) end = lines.size();
      if (start > 0) text.append(kOptionColumn, ' ');
      text.append(lines, start, end - start).append("\n");
      start = end + 1;
    }
  }
  return text;
}

// Closes with a blank line, as CommandHelp puts the option list directly after it; the openings of
// the other commands do the same.
constexpr std::string_view kLoanHelp =
    "Usage: quillmaster loan [OPTION]...\n"
    "       quillmaster loan --batch [FILE] [--schedule] [--format F] [--jobs N]\n"
    "\n"
    "Solves a loan as the entry screen does. Give --amount, --rate and --years and\n"
    "the payment is solved; leave one of them out and give --payment to solve it.\n"
    "A rate of 0 is an interest-free loan. Figures are digits with at most one\n"
    "point and an optional leading minus, grouped by commas or not (1,000,000.25);\n"
    "money may start with $ ($10,000.50), a rate or points end in % (--rate 5%).\n"
    "\n";

// The loan's help after its options: the batch's columns, listed from the table, then this.
constexpr std::string_view kLoanHelpEnd =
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

constexpr std::string_view kDepreciationHelp =
    "Usage: quillmaster depreciation --price P --life N [OPTION]...\n"
    "\n"
    "Depreciates an item by the straight-line and the sum-of-digits methods, period\n"
    "by period, as the depreciation screen does.\n"
    "\n";

// Opens with a blank line because the option list before it ends in a single line break.
constexpr std::string_view kDepreciationHelpEnd =
    "\n"
    "The equipment and serial number head the text and the JSON; in CSV they lead\n"
    "every row when either is given.\n"
    "\n"
    "Examples:\n"
    "  quillmaster depreciation --price 9000 --life 5 --scrap 900 --serial FT-2231\n"
    "  quillmaster depreciation --frequency monthly --price 1000 --life 12\n"
    "  quillmaster depreciation --price 1000 --life 4 --format csv\n";

// By this wording a rate of 12 is shown from 10.25 to 14.00: 12 less 1.75, then 15 steps of 0.25.
constexpr std::string_view kCompareHelp =
    "Usage: quillmaster compare --amount A --rate R --years Y [OPTION]...\n"
    "\n"
    "The payments of a grid of 16 rates, a quarter percent apart from 1.75 below\n"
    "the rate given, and 7 amounts financed, 5 percent of the amount apart around\n"
    "it, as the comparison screen shows them.\n"
    "\n";

constexpr std::string_view kCompareHelpEnd =
    "\n"
    "Example:\n"
    "  quillmaster compare --amount 10000 --rate 12 --years 5 --format csv\n";

constexpr std::string_view kAprHelp =
    "Usage: quillmaster apr --flows FILE [--disclosed R] [--format F]\n"
    "\n"
    "The annual percentage rate of any transaction, from its dated advances and\n"
    "payments: the rate of the unit-period (the period that occurs most often\n"
    "between them) that makes the payments worth the advances, each counted in\n"
    "whole unit-periods and a fraction from the first advance, times the\n"
    "unit-periods in a year, rounded to the hundredth. The CSV's header names a\n"
    "date column (YYYY-MM-DD, MM-DD-YYYY or M/D/YYYY) and an amount column; any\n"
    "other column is passed over.\n"
    "\n";

// The status 4 is written out in this text, so a change of that status has to be made here too. In
// the last example 1000 grows to 1060 in half a year, 6 percent for a unit-period that fits twice
// in a year, which gives the 12 disclosed. The doubled backslashes leave a \n for the shell's
// printf to turn into a line break.
constexpr std::string_view kAprHelpEnd =
    "\n"
    "A transaction is irregular with more than one advance, or with payment\n"
    "periods or amounts that differ other than in the first period or the first\n"
    "or final payment. With --disclosed the exit status is 4 when the disclosed\n"
    "APR is not accurate.\n"
    "\n"
    "Examples:\n"
    "  quillmaster apr --flows loan.csv\n"
    "  printf 'date,amount\\n2027-01-01,-1000\\n2027-07-01,1060\\n' |\n"
    "    quillmaster apr --flows - --disclosed 12 --format json\n";

}  // namespace

std::string ProgramHelp() {
  return std::string(kProgramHelp) + ExitStatusHelp(kHelpWidth);
}

std::string CommandHelp(CommandKind kind) {
  std::string help;
  // The command is switched on twice because the option list, built the same way for each of them,
  // stands between the opening and the ending.
  switch (kind) {
    case CommandKind::Loan:
      help = kLoanHelp;
      break;
    case CommandKind::Depreciation:
      help = kDepreciationHelp;
      break;
    case CommandKind::Compare:
      help = kCompareHelp;
      break;
    case CommandKind::Apr:
      help = kAprHelp;
      break;
  }
  help += OptionsHelp(kind);
  switch (kind) {
    case CommandKind::Loan:
      // The wrapped paragraph stops in the middle of a sentence, "is passed through", and
      // kLoanHelpEnd goes on with "into the row's output". Wrapped's closing line break parts the
      // two, so neither can be reworded without the other.
      help += "\n" +
              Wrapped("A batch's header names its columns like the options (" +
                          JoinedNames(BatchColumnNames(), ", ") +
                          ") in any order and letter case; any other column is passed through",
                      kBatchParagraphWidth) +
              std::string(kLoanHelpEnd);
      break;
    case CommandKind::Depreciation:
      help += kDepreciationHelpEnd;
      break;
    case CommandKind::Compare:
      help += kCompareHelpEnd;
      break;
    case CommandKind::Apr:
      // This is the one command whose help also lists the exit statuses, after its examples.
      help += std::string(kAprHelpEnd) + ExitStatusHelp(kHelpWidth);
      break;
  }
  return help;
}

std::vector<std::string> BatchColumnNames() {
  std::vector<std::string> names;
  // Keeps the table's order, which is the order the names have in the loan's help.
  for (const CommandOption& o : kCommandOptions) {
    if (o.batchColumn) names.push_back(ColumnName(o));
  }
  return names;
}

std::string JoinedNames(const std::vector<std::string>& names, std::string_view last) {
  std::string joined;
  for (size_t i = 0; i < names.size(); ++i) {
    // The last separator is used exactly as given, blanks included: a, b and c with " and " give
    // "a, b and c", and two names give "a and b". A single name gets no separator, and an empty
    // list gives an empty string.
    if (i > 0) joined += i + 1 == names.size() ? last : ", ";
    joined += names[i];
  }
  return joined;
}

std::string HelpHint(std::optional<CommandKind> kind) {
  // Without a command the hint points to the program's help, otherwise to that command's own.
  if (!kind) return "Try 'quillmaster --help'.\n";
  return "Try 'quillmaster " + std::string(CommandName(*kind)) + " --help'.\n";
}

std::string CommandWithoutOptions(CommandKind kind) {
  // The messages carry no line break at the end, unlike HelpHint's.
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
    case CommandKind::Apr:
      return "apr: the transaction's flows are needed, as in: quillmaster apr --flows loan.csv";
  }
  // Reached only by a value outside the commands listed; the function still has to return a string
  // then.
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

std::string Wrapped(std::string_view text, size_t width) {
  std::string wrapped;
  std::string line;
  for (size_t start = 0; start < text.size();) {
    // Only blanks separate words. A line break inside the text would count as part of a word and
    // upset the width.
    size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(start, end - start);
    // The 1 is the blank that would join the word to the line. At width 10, "aaaa bbbb" takes 9
    // and fits, while a further "cccc" would make 14 and starts a new line. A word longer than the
    // width is not cut; it gets a line of its own that runs over.
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      wrapped.append(line).append("\n");
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line.append(word);
    start = end + 1;
  }
  // The last line is still unwritten when the loop ends. An empty text therefore gives one empty
  // line.
  return wrapped.append(line).append("\n");
}

}  // namespace qm
