// The loan worksheet: the calculation kind, the frequency, the texts typed in the entry fields
// and the flags that steer between them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "finance/frequency.h"

namespace qm {

// Which calculation runs; None after the main menu is entered from the title screen.
enum class CalculationKind : int16_t { None, SpecificLoan, Comparison, Depreciation };

// The calculation being entered: which one runs, the payment frequency, the texts typed in the
// entry fields and the flags that steer the way between the fields. The figures are the
// engine's, worked out from the texts.
struct LoanWorksheet {
  // Frequency and kind
  CalculationKind calculationKind = CalculationKind::None;
  int16_t frequencyIndex = 0;  // the frequency list's current line, never reset
  Frequency frequency = Frequency::Monthly;
  std::string frequencyName;  // e.g. "MONTHLY"
  int16_t periodsPerYear = 12;
  std::string periodSingular;  // e.g. "MONTH"
  std::string periodPlural;    // e.g. "MONTHS"

  // Typed texts, one per entry field; kept between calculations
  std::string amountText, pointsText, feesText, rateText, termText, balloonText, paymentText;
  std::string dueDateText;  // first payment date, mmddyyyy

  // Flags
  bool amountUnknown = false;
  bool rateUnknown = false;
  bool termUnknown = false;
  bool paymentBlank = false;
  bool paymentEntered = false;  // the payment field was left with a figure in this entry
  // The count a payment set over the typed term: the loan's until the term field is edited.
  int16_t solvedPaymentCount = 0;
  bool returningFromDueDate = false;
  bool termSolved = false;
};

}  // namespace qm
