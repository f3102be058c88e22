// The largest schedules: building a 2600-payment amortization table and a 9999-period
// depreciation table behind their progress bars, drawing the first screen of each, and turning
// a page.
#include <benchmark/benchmark.h>

#include <string_view>

#include "app/app.h"
#include "console/keys.h"
#include "finance/formulas.h"
#include "finance/loan_solution.h"
#include "finance/loan_terms.h"
#include "loan/schedule_display.h"
#include "loan/schedule_tables.h"
#include "support/scripted_terminal.h"

namespace {

void FillTables(qm::App& app) {
  static constexpr std::string_view kMonths = "JanFebMarAprMayJunJulAugSepOctNovDec";
  // Month names are stored from index 1, so slot 0 is left alone: i = 1 takes the three letters at
  // offset 3, "Feb", into monthNames[2].
  for (size_t i = 0; i < 12; ++i) app.monthNames[i + 1] = std::string(kMonths.substr(i * 3, 3));
  app.mainMenuItems[0] = "Calculate a specific loan";
}

// 150000 at 3 % over 2600 monthly payments, first due on Jan 31, 1992.
void SettleLargestLoan(qm::App& app) {
  // Only the labels, the frequency and the first date are set here. The amount, rate and payment
  // count come from SolveLargestLoan, which has to run before a loan schedule is drawn.
  qm::LoanWorksheet& w = app.worksheet;
  w.calculationKind = qm::CalculationKind::SpecificLoan;
  w.frequencyName = "MONTHLY";
  w.periodsPerYear = 12;
  w.periodSingular = "MONTH";
  app.firstPayment = qm::CalendarDate{1992, 1, 31};
}

// The engine's work for the largest loan: its schedule and summary, as SolveLoan does them.
void SolveLargestLoan(qm::App& app) {
  qm::SolvedLoan& loan = app.loan;
  loan.amountFinanced = loan.netAmount = 150000;
  loan.annualRatePercent = 3.0f;
  loan.periodicRateFraction = qm::PeriodicRateOf(3.0, 12);
  // At about 0.0025 a month the first interest is 375, and the annuity formula gives a payment
  // near 375.57, so the balance hardly falls at first and the loan needs its full length.
  qm::LoanSchedule built = qm::BuildLoanSchedule(
      loan.amountFinanced, loan.periodicRateFraction,
      qm::SolvePayment(loan.amountFinanced, loan.periodicRateFraction, 2600, 0), 2600, 0, true);
  // The payment and count are taken from the built schedule, not from the request, so the loan
  // agrees with its rows.
  loan.payment = built.payment;
  loan.paymentCount = built.paymentCount;
  loan.schedule = std::move(built.schedule);
  // The summary is worked from the loan itself, so the amounts, rate, payment, count and schedule
  // must all be in place by now.
  loan.summary = qm::SummarizeLoan(loan);
  qm::ShowLoanTableBuilt(app, app.loan);
}

// The four figures are set by hand and must agree: 2500000 less the scrap value of 100000 leaves
// 2400000 to depreciate, about 240 for each of the 9999 periods.
void SettleLongestDepreciation(qm::App& app) {
  app.worksheet.calculationKind = qm::CalculationKind::Depreciation;
  app.worksheet.frequencyName = "SEMI-MONTHLY";
  app.worksheet.periodsPerYear = 24;
  app.worksheet.periodSingular = "SEMI-MONTH";
  app.depreciation.purchasePrice = 2500000;
  app.depreciation.itemLife = 9999;
  app.depreciation.scrapValue = 100000;
  app.depreciation.depreciableAmount = 2400000;
}

// The display up to its first key wait, the screen handed to the terminal included.
void DrawFirstScreen(qm::App& app) {
  // The view lives in the app and outlasts a call, so it is put back to the first row for each
  // drawing to start from the same place.
  app.scheduleView.top = 1;
  // Running out of scripted keys is the normal way out. Keys queued beforehand are handled first,
  // which is how the PgDn benchmark turns its pages.
  try {
    qm::ShowSchedule(app);
  } catch (const qm::EndOfScript&) {
  }
}

void BM_SolveAmortizationTable2600(benchmark::State& state) {
  // The app is built on this terminal, so the terminal is declared first and destroyed last.
  qm::ScriptedTerminal terminal;
  qm::App app(terminal);
  FillTables(app);
  SettleLargestLoan(app);
  for (auto _ : state) {
    SolveLargestLoan(app);
    benchmark::DoNotOptimize(app.loan.schedule.rows.data());
  }
}
BENCHMARK(BM_SolveAmortizationTable2600)->Unit(benchmark::kMicrosecond);

void BM_DrawAmortizationScreen(benchmark::State& state) {
  qm::ScriptedTerminal terminal;
  qm::App app(terminal);
  FillTables(app);
  SettleLargestLoan(app);
  // Solved once, outside the timed loop, so that only the drawing is measured.
  SolveLargestLoan(app);
  for (auto _ : state) {
    DrawFirstScreen(app);
    benchmark::DoNotOptimize(terminal.Frame());
  }
}
BENCHMARK(BM_DrawAmortizationScreen)->Unit(benchmark::kMicrosecond);

void BM_BuildAndDrawAmortization2600(benchmark::State& state) {
  qm::ScriptedTerminal terminal;
  qm::App app(terminal);
  FillTables(app);
  SettleLargestLoan(app);
  for (auto _ : state) {
    SolveLargestLoan(app);
    DrawFirstScreen(app);
    benchmark::DoNotOptimize(terminal.Frame());
  }
}
BENCHMARK(BM_BuildAndDrawAmortization2600)->Unit(benchmark::kMicrosecond);

// One PgDn in the 2600-payment schedule: its twelve rows drawn into the cell screen anew and
// the screen handed to the terminal.
void BM_AmortizationScreenPageDown(benchmark::State& state) {
  qm::ScriptedTerminal terminal;
  qm::App app(terminal);
  FillTables(app);
  SettleLargestLoan(app);
  SolveLargestLoan(app);
  // At twelve rows a page, 200 presses go from row 1 to row 2401, still short of the 2600th, so no
  // press is spent at the end of the table.
  const int keys = 200;
  for (auto _ : state) {
    // The previous pass used up its keys, so each pass queues them again with the clock stopped.
    state.PauseTiming();
    for (int i = 0; i < keys; ++i) terminal.TypeKey(qm::keys::kPageDown);
    state.ResumeTiming();
    DrawFirstScreen(app);
    benchmark::DoNotOptimize(terminal.Frame());
  }
  // Counted per key press, though each pass also draws the opening screen before the first press.
  state.SetItemsProcessed(state.iterations() * keys);
}
BENCHMARK(BM_AmortizationScreenPageDown)->Unit(benchmark::kMicrosecond);

void BM_BuildDepreciationTable9999(benchmark::State& state) {
  qm::ScriptedTerminal terminal;
  qm::App app(terminal);
  FillTables(app);
  SettleLongestDepreciation(app);
  for (auto _ : state) {
    // The inputs are settled once above; each pass builds the whole table again in the same app.
    qm::BuildDepreciationTable(app, app.depreciation);
    benchmark::DoNotOptimize(app.depreciation.schedule.sumOfDigitsTable.data());
  }
}
BENCHMARK(BM_BuildDepreciationTable9999)->Unit(benchmark::kMicrosecond);

void BM_BuildAndDrawDepreciation9999(benchmark::State& state) {
  qm::ScriptedTerminal terminal;
  qm::App app(terminal);
  FillTables(app);
  SettleLongestDepreciation(app);
  for (auto _ : state) {
    qm::BuildDepreciationTable(app, app.depreciation);
    DrawFirstScreen(app);
    benchmark::DoNotOptimize(terminal.Frame());
  }
}
BENCHMARK(BM_BuildAndDrawDepreciation9999)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
