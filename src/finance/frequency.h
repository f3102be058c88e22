// The payment frequencies, their names and the periods a year of each.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace qm {

// How often payments fall due, in the order the frequency list offers them.
enum class Frequency : int16_t { Monthly, Weekly, BiWeekly, SemiMonthly, Yearly };

struct PaymentFrequency {
  Frequency frequency;
  std::string_view name;
  int16_t periodsPerYear;
  std::string_view singular;
  std::string_view plural;
};

inline constexpr std::array<PaymentFrequency, 5> kPaymentFrequencies = {{
    {Frequency::Monthly, "MONTHLY", 12, "MONTH", "MONTHS"},
    {Frequency::Weekly, "WEEKLY", 52, "WEEK", "WEEKS"},
    {Frequency::BiWeekly, "BI-WEEKLY", 26, "BI-WEEK", "BI-WEEKS"},
    {Frequency::SemiMonthly, "SEMI-MONTHLY", 24, "SEMI-MONTH", "SEMI-MONTHS"},
    {Frequency::Yearly, "YEARLY", 1, "YEAR", "YEARS"},
}};

constexpr const PaymentFrequency& FrequencyInfo(Frequency frequency) {
  return kPaymentFrequencies[static_cast<size_t>(frequency)];
}

}  // namespace qm
