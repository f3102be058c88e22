/*
 * Reads the interest-only count and the rate steps from their option texts, and stops at the first
 * text that does not parse. Each step is kept twice, as numbers and as the text given, at the same
 * index in both lists.
 */
#include "cli/changing_terms_options.h"

namespace qm {

namespace {

// A whole number of at most five digits that fits a 16-bit integer.
std::optional<int16_t> ReadCount(std::string_view text) {
  // Five digits reach at most 99999, so the sum below cannot overflow an int. "00012" reads as 12,
  // while "32768" passes this test and fails the range check.
  if (text.empty() || text.size() > 5) return std::nullopt;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > 32767) return std::nullopt;
  return static_cast<int16_t>(value);
}

}  // namespace

Result<GivenChangingTerms> ChangingTermsOf(const CommandOptions& options,
                                           const ChangingTermsNames& names) {
  GivenChangingTerms given;
  if (options.interestOnly) {
    given.interestOnlyCount = ReadCount(*options.interestOnly);
    if (!given.interestOnlyCount) {
      return Failure{
          OptionError(names.interestOnly, *options.interestOnly, "not a count of payments")};
    }
  }
  for (const std::string& text : options.rateFrom) {
    std::string_view rest = text;
    for (;;) {
      // "61=7;121=6.5" gives two steps, for payments 61 and 121. After a trailing ';' an empty
      // step is left, which has no '=' and is refused.
      const size_t end = rest.find(';');
      const std::string_view step = rest.substr(0, end);
      const size_t equals = step.find('=');
      const std::optional<int16_t> number =
          equals == std::string_view::npos ? std::nullopt : ReadCount(step.substr(0, equals));
      const std::optional<GivenFigure> rate =
          equals == std::string_view::npos
              ? std::nullopt
              : ReadFigure(step.substr(equals + 1), FigureUnit::Percent);
      if (!number || !rate) {
        return Failure{
            OptionError(names.rateFrom, step, "give a payment number and a rate, as 61=7")};
      }
      given.rateSteps.push_back({*number, rate->value});
      given.stepTexts.emplace_back(step);
      if (end == std::string_view::npos) break;
      rest.remove_prefix(end + 1);
    }
  }
  return given;
}

}  // namespace qm
