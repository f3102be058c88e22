// The entry screen shared by the calculations: its fields, their labels and prompts, and its frame.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/screen_states.h"
#include "app/worksheet.h"
#include "finance/loan_terms.h"

namespace qm {

struct Display;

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

// The header (the frequency name and frequencySuffix) and the field labels of calculation w; sets
// the layout's field rows and prompts.
void DrawEntryScreen(Display& display, const LoanWorksheet& w, const std::string& frequencySuffix,
                     EntryLayout& layout);
// The prompt lines of calculation w's fields, unused lines empty.
std::array<std::string, 8> EntryPrompts(const LoanWorksheet& w);
// The screen row of a field, as DrawEntryScreen set it.
int16_t& FieldRow(EntryLayout& layout, LoanField field);
int16_t FieldRow(const EntryLayout& layout, LoanField field);

}  // namespace qm
