/*
 * Turns the figures of a loan's disclosure into text: dollar amounts, the four headline figures,
 * the payment schedule as one sentence, and an ASCII box holding all of them. DisclosureBoxLines
 * builds on the other functions: it sizes its boxes by the finished figures, wraps the headings to
 * that width and sets the schedule sentence below. The figures and the sentence carry no layout of
 * their own, so an HTML page can place the same words in its own markup. Nothing is kept between
 * calls.
 */
#include "report/disclosure_text.h"

#include <algorithm>
#include <cctype>

#include "calendar/dates.h"
#include "format/cp437.h"
#include "format/number_text.h"
#include "format/picture.h"

namespace qm {

namespace {

// The box's inner width: four boxes with their borders and a blank either side fill 77 columns.
constexpr size_t kBoxWidth = 16;
// The width the payment schedule is wrapped to under the boxes; the boxes take theirs from
// kBoxWidth.
constexpr size_t kLineWidth = 79;

std::string Lowered(std::string_view text) {
  std::string out(text);
  // std::tolower is undefined for negative values other than EOF, so a char above 0x7F must become
  // unsigned first.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// How long a period of the frequency is, in words: "a week", "two weeks".
std::string_view PeriodWords(int periodsPerYear) {
  // The words have to read well before both "after the last" and "after the loan is made"; a
  // frequency not listed still gives a whole sentence through "one period".
  switch (periodsPerYear) {
    case 52:
      return "a week";
    case 26:
      return "two weeks";
    case 24:
      return "half a month";
    case 12:
      return "a month";
    case 4:
      return "three months";
    case 2:
      return "six months";
    case 1:
      return "a year";
    default:
      return "one period";
  }
}

// "59 payments", or with the frequency's name "59 monthly payments".
std::string Payments(int count, std::string_view kind) {
  std::string out = std::to_string(count) + " ";
  // The kind brings its own blank, so an empty one leaves "59 payments" with a single blank.
  if (!kind.empty()) out += std::string(kind) + " ";
  return out + (count == 1 ? "payment" : "payments");
}

// The text's words in lines of at most width characters; a longer word has a line of its own.
std::vector<std::string> Wrapped(std::string_view text, size_t width) {
  std::vector<std::string> lines;
  std::string line;
  size_t at = 0;
  while (at < text.size()) {
    // The last word has no blank behind it: find gives npos, which min turns into the text's end,
    // and stepping past that ends the loop. Blanks in a row give empty words, which are skipped,
    // so an empty text gives no lines at all.
    const size_t end = std::min(text.find(' ', at), text.size());
    const std::string_view word = text.substr(at, end - at);
    at = end + 1;
    if (word.empty()) continue;
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(std::move(line));
      // A moved-from string has an unspecified value, so it is cleared before the next word is
      // added.
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

}  // namespace

std::string DollarText(double value) {
  const std::string text(TrimBlanks(FormatPicture(NumberText(value), "###############,.##")));
  // The minus sign goes before the dollar sign: "-25.00" becomes "-$25.00".
  return !text.empty() && text.front() == '-' ? "-$" + text.substr(1) : "$" + text;
}

std::array<std::string, 4> DisclosureFigures(const LoanDisclosure& disclosure) {
  const std::string rate(TrimBlanks(FormatPicture(NumberText(disclosure.aprPercent), "#####.##")));
  return {(disclosure.aprOver ? "over " : "") + rate + " %", DollarText(disclosure.financeCharge),
          DollarText(disclosure.amountFinanced), DollarText(disclosure.totalOfPayments)};
}

std::string PaymentScheduleText(const LoanDisclosure& disclosure, Frequency frequency) {
  const PaymentFrequency& info = FrequencyInfo(frequency);
  const std::string kind = Lowered(info.name);
  const std::string_view period = PeriodWords(info.periodsPerYear);
  std::string out;
  int lastNumber = 0;
  for (const DisclosedPayments& group : disclosure.schedule) {
    // The first group alone names the frequency and counts from the day of the loan; later groups
    // refer back to the payments before them. Two groups, 59 payments from number 1 and one at
    // number 60, give "59 monthly payments of ..., then ...".
    const bool first = out.empty();
    // True when the group follows straight on, as 60 does after 59; only then is "a month after
    // the last" correct, and otherwise the payment's number is given.
    const bool next = group.firstNumber == lastNumber + 1;
    const std::string amount = DollarText(group.amount);
    if (group.balloon) {
      out += ", and a balloon payment of " + amount;
      if (group.firstDue) {
        out += " on " + DateText(*group.firstDue);
      } else {
        // Payments in advance open their periods, so a balloon at the end of the last period falls
        // one period after the last payment; otherwise it falls together with that payment.
        out += disclosure.inAdvance ? " " + std::string(period) + " after the last"
                                    : std::string(" with the last");
      }
    } else if (first || group.count > 1) {
      if (!first) out += ", then ";
      out += Payments(group.count, first ? std::string_view(kind) : std::string_view()) + " of " +
             amount;
      if (group.firstDue) {
        out += (group.count == 1 ? " on " : " from ") + DateText(*group.firstDue);
      } else if (first && disclosure.inAdvance) {
        out += group.count == 1 ? ", on the day the loan is made"
                                : ", the first on the day the loan is made";
      } else if (first) {
        out += (group.count == 1 ? ", " : ", the first ") + std::string(period) +
               " after the loan is made";
      } else if (next) {
        out += ", the first " + std::string(period) + " after the last";
      } else {
        out += ", the first with payment " + std::to_string(group.firstNumber);
      }
    } else {
      out += ", then " + amount;
      if (group.firstDue) {
        out += " on " + DateText(*group.firstDue);
      } else if (next) {
        out += " " + std::string(period) + " after the last";
      } else {
        out += " with payment " + std::to_string(group.firstNumber);
      }
    }
    // The highest number covered so far: 59 payments from number 1 give 1 + 59 - 1 = 59. The
    // maximum keeps a group that starts lower, such as a balloon sharing the last payment's
    // number, from moving it back.
    lastNumber = std::max(lastNumber, group.firstNumber + group.count - 1);
  }
  return out.empty() ? "no payments" : out;
}

std::vector<std::string> DisclosureBoxLines(const LoanDisclosure& disclosure, Frequency frequency) {
  const std::array<std::string, 4> figures = DisclosureFigures(disclosure);
  // All four boxes share one width, widened to the longest figure because figures are not wrapped.
  size_t width = kBoxWidth;
  for (const std::string& figure : figures) width = std::max(width, figure.size());
  std::array<std::vector<std::string>, 4> titles, words;
  size_t titleLines = 0, wordLines = 0;
  for (size_t i = 0; i < 4; ++i) {
    titles[i] = Wrapped(kDisclosureHeadings[i].title, width);
    words[i] = Wrapped(kDisclosureHeadings[i].words, width);
    // The boxes are as tall as their longest text. At width 16 "ANNUAL PERCENTAGE RATE" needs two
    // lines and "FINANCE CHARGE" one, so the latter gets a blank second line from lineOf.
    titleLines = std::max(titleLines, titles[i].size());
    wordLines = std::max(wordLines, words[i].size());
  }
  const std::string border = [&] {
    std::string line = "+";
    for (size_t i = 0; i < 4; ++i) line += std::string(width + 2, '-') + "+";
    return line;
  }();
  // One row of the four boxes: each cell's text at the left, or at the right for a figure.
  auto row = [&](auto cell, bool right) {
    std::string line = "|";
    for (size_t i = 0; i < 4; ++i) {
      const std::string text = cell(i);
      // A text longer than the box, such as a long word left whole by Wrapped, gets no padding;
      // without the min the unsigned subtraction would wrap round to a huge length.
      const std::string pad(width - std::min(width, text.size()), ' ');
      line += " " + (right ? pad + text : text + pad) + " |";
    }
    return line;
  };
  auto lineOf = [](const std::vector<std::string>& lines, size_t k) {
    return k < lines.size() ? lines[k] : std::string();
  };
  std::vector<std::string> lines{border};
  for (size_t k = 0; k < titleLines; ++k) {
    lines.push_back(row([&](size_t i) { return lineOf(titles[i], k); }, false));
  }
  lines.push_back(row([](size_t) { return std::string(); }, false));
  for (size_t k = 0; k < wordLines; ++k) {
    lines.push_back(row([&](size_t i) { return lineOf(words[i], k); }, false));
  }
  lines.push_back(row([](size_t) { return std::string(); }, false));
  lines.push_back(row([&](size_t i) { return figures[i]; }, true));
  lines.push_back(border);
  lines.emplace_back("Your payment schedule:");
  for (std::string& line : Wrapped(PaymentScheduleText(disclosure, frequency), kLineWidth)) {
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace qm
