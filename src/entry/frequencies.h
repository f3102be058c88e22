// The payment frequency list and its choice screen.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include <optional>

#include "app/next.h"
#include "app/worksheet.h"
#include "finance/frequency.h"
#include "ui/selection_list.h"

namespace qm {

struct App;
struct Display;

// Sets w's frequency name, periods per year and period words from row index.
void ApplyFrequency(LoanWorksheet& w, int16_t index);
// The frequency list of a calculation of the kind: its layout, the word after each line and the
// status line under it, which draws on display. Sets frequencySuffix to that word.
ListLayout FrequencyList(Display& display, CalculationKind kind, std::string& frequencySuffix);
// The frequency choice screen under titleLine, from w's frequency line on; sets w's frequency
// and frequencySuffix when one is chosen (Accepted); Escape or Quit as the list was left.
FieldExit ChooseFrequency(Display& display, const std::string& titleLine,
                          std::span<const std::string> frequencyNames, LoanWorksheet& w,
                          std::string& frequencySuffix);
// Opens a calculation of the kind: its main-menu line as the heading of row 2, the work area
// cleared and its frequency chosen. Nothing when a frequency was chosen; otherwise where to go:
// the exit on a quit, the returning main menu on Esc.
std::optional<Next> OpenCalculation(App& app, CalculationKind kind);

}  // namespace qm
