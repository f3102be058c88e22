#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "finance/loan_terms.h"

namespace qm {

struct App;

struct LoanFieldSpec {
  std::string_view label;  // the payment's label is the frequency name and " payment"
  int16_t width;           // 0 for the date field
  std::string_view prompt;
};

inline constexpr std::array<LoanFieldSpec, 8> kLoanFields = {{
    {"Amount of loan", 8, "Enter the NET AMOUNT to the borrower"},
    {"Points added to loan", 6, "Enter NUMBER OF POINTS financed with the loan  (0 to 35)"},
    {"Additional fees", 7,
     "Enter ADDITIONAL CHARGES financed with the loan  (appraisal fees, etc.)"},
    {"Interest rate", 6, "Enter the INTEREST RATE for the loan  (0 to 35%)"},
    {"Term of loan in years", 5, "Enter the TERM of the loan in YEARS  (0 to 50)"},
    {"Final balloon payment", 7, "Enter BALLOON PAYMENT at end of term  (optional)"},
    {" payment", 8, "Enter the PAYMENT AMOUNT  (manditory, if requested)"},
    {"Date of FIRST payment", 0, "Enter the DUE DATE for the first payment"},
}};

inline constexpr int kLabelColumn = 15;
inline constexpr int kValueColumn = 45;

// The header, the field rows and labels of the running calculation, and its prompts.
void DrawEntryScreen(App& app);
// The prompt lines of the running calculation's fields.
void FillEntryPrompts(App& app);
// The screen row of a field, as DrawEntryScreen set it.
int16_t& FieldRow(App& app, LoanField field);

}  // namespace qm
