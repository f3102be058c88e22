// The words and the plain-text box of a loan's Truth-in-Lending disclosure, which the HTML quote
// and the command line's text form lay out.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "finance/disclosure.h"
#include "finance/frequency.h"

namespace qm {

// The four boxes in order: the title and the words under it.
struct DisclosureHeading {
  std::string_view title;
  std::string_view words;
};
inline constexpr std::array<DisclosureHeading, 4> kDisclosureHeadings = {{
    {"ANNUAL PERCENTAGE RATE", "the cost of your credit as a yearly rate"},
    {"FINANCE CHARGE", "the dollar amount the credit will cost you"},
    {"Amount Financed", "the amount of credit provided to you or on your behalf"},
    {"Total of Payments",
     "the amount you will have paid after you have made all payments as scheduled"},
}};

// Said under the schedule of a loan paid with extras.
inline constexpr std::string_view kExtrasNotScheduled =
    "Extra payments are not scheduled payments: none of these figures includes them.";

// An amount with its dollar sign, grouped by three: "$3,613.68", "-$25.00".
std::string DollarText(double value);

// The four figures as the boxes show them, in kDisclosureHeadings' order: "12.88 %" (after
// "over " for an APR past what is shown), then the three amounts in dollars.
std::array<std::string, 4> DisclosureFigures(const LoanDisclosure& disclosure);

// The payment schedule in words: how many payments of what and when they fall due, on their due
// dates or, for payments without them, in periods from the loan's start ("59 monthly payments of
// $222.44 from 02-01-2027, then $222.80 on 01-01-2032").
std::string PaymentScheduleText(const LoanDisclosure& disclosure, Frequency frequency);

// The box in plain ASCII, at most 79 columns: the four boxes side by side with their words,
// then the payment schedule, wrapped at the words.
std::vector<std::string> DisclosureBoxLines(const LoanDisclosure& disclosure, Frequency frequency);

}  // namespace qm
