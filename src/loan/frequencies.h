#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace qm {

struct App;

struct PaymentFrequency {
  std::string_view name;
  int16_t periodsPerYear;
  std::string_view singular;
  std::string_view plural;
};

inline constexpr std::array<PaymentFrequency, 5> kPaymentFrequencies = {{
    {"MONTHLY", 12, "MONTH", "MONTHS"},
    {"WEEKLY", 52, "WEEK", "WEEKS"},
    {"BI-WEEKLY", 26, "BI-WEEK", "BI-WEEKS"},
    {"SEMI-MONTHLY", 24, "SEMI-MONTH", "SEMI-MONTHS"},
    {"YEARLY", 1, "YEAR", "YEARS"},
}};

// Sets the worksheet's frequency name, periods per year and period words from row index.
void ApplyFrequency(App& app, int16_t index);
// The frequency choice screen; false when it was left with Esc.
bool ChooseFrequency(App& app);

}  // namespace qm
