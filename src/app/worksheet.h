#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "finance/frequency.h"

namespace qm {

// The loan being calculated: which calculation runs, the payment frequency, the texts typed in
// the entry fields, the figures taken from them and solved, and the flags that steer the way
// between the fields.
// Which calculation runs; None after the main menu is entered from the title screen.
enum class CalculationKind : int16_t { None, SpecificLoan, Comparison, Depreciation };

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

  // Figures of the loan comparison (a specific loan's are the engine's SolvedLoan)
  double netAmount = 0;
  float pointsFactor = 0;
  float additionalFees = 0;
  double amountFinanced = 0;
  float annualRate = 0;
  double periodicRate = 0;
  float termYears = 0;
  int16_t paymentCount = 0;
  double balloonPayment = 0;
  double payment = 0;

  // Flags
  bool amountUnknown = false;
  bool rateUnknown = false;
  bool termUnknown = false;
  bool paymentBlank = false;
  bool paymentEntered = false;  // the payment field was left with a figure in this entry
  bool returningFromDueDate = false;
  bool termSolved = false;
};

}  // namespace qm
