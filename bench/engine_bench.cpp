// The engine alone: one value in, one function called, no terminal and no App.
#include <benchmark/benchmark.h>

#include "finance/amortization.h"
#include "finance/depreciation.h"
#include "finance/formulas.h"
#include "finance/loan_solution.h"
#include "finance/loan_terms.h"
#include "format/cents.h"

#include <optional>
#include <vector>

namespace {

// The longest schedule the entry allows: 2600 weekly payments of a 150000 loan at 3 %.
void BM_AmortizationSchedule2600(benchmark::State& state) {
  const double rate = qm::PeriodicRateOf(3, 52);
  const double payment = qm::RoundToCents(qm::SolvePayment(150000, rate, 2600, 0));
  for (auto _ : state) {
    auto schedule = qm::BuildAmortizationSchedule(150000, rate, payment, 2600);
    benchmark::DoNotOptimize(schedule.rows.data());
  }
}
BENCHMARK(BM_AmortizationSchedule2600)->Unit(benchmark::kMicrosecond);

// The walks of a batch's summaries: 256 monthly loans of 60 to 360 payments, walked one at a
// time and all at once.
std::vector<qm::AmortizationWalkTerms> BatchWalks() {
  std::vector<qm::AmortizationWalkTerms> walks;
  for (int i = 0; i < 256; ++i) {
    const double amount = 5000 + (i * 7919) % 395000;
    const double rate = qm::PeriodicRateOf(3 + (i % 97) * 0.25, 12);
    const auto count = static_cast<int16_t>(12 * (5 + i % 26));
    walks.push_back({amount, rate, qm::ComputedLoanPayment(amount, rate, count, 0), count});
  }
  return walks;
}

void BM_BatchWalksOneAtATime(benchmark::State& state) {
  const std::vector<qm::AmortizationWalkTerms> walks = BatchWalks();
  for (auto _ : state) {
    for (const qm::AmortizationWalkTerms& w : walks) {
      auto totals =
          qm::AmortizationTotalsOf(w.amountFinanced, w.periodicRate, w.payment, w.paymentCount);
      benchmark::DoNotOptimize(totals);
    }
  }
}
BENCHMARK(BM_BatchWalksOneAtATime)->Unit(benchmark::kMicrosecond);

// In the widest vectors the processor has (0) and in the narrowest (1).
void BM_BatchWalksAtOnce(benchmark::State& state) {
  const std::vector<qm::AmortizationWalkTerms> walks = BatchWalks();
  std::vector<qm::AmortizationTotals> totals(walks.size());
  const auto vectors = state.range(0) == 0 ? qm::WalkVectors::Widest : qm::WalkVectors::Narrowest;
  for (auto _ : state) {
    qm::AmortizationTotalsOfMany(walks, totals, vectors);
    benchmark::DoNotOptimize(totals.data());
  }
}
BENCHMARK(BM_BatchWalksAtOnce)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_DepreciationSchedule9999(benchmark::State& state) {
  for (auto _ : state) {
    auto schedule = qm::BuildDepreciationSchedule(49995000, 49995000, 9999);
    benchmark::DoNotOptimize(schedule.sumOfDigitsTable.data());
  }
}
BENCHMARK(BM_DepreciationSchedule9999)->Unit(benchmark::kMicrosecond);

// A whole loan from its terms: each unknown solved, the schedule and the summary with its APR.
void SolveOne(benchmark::State& state, const qm::LoanTerms& terms) {
  for (auto _ : state) {
    auto loan = qm::SolveLoan(terms);
    benchmark::DoNotOptimize(loan.ok());
  }
}

qm::LoanTerms Terms(std::optional<double> amount, std::optional<double> rate,
                    std::optional<double> years, std::optional<double> payment) {
  qm::LoanTerms t;
  t.amount = amount;
  t.rate = rate;
  t.years = years;
  t.payment = payment;
  return t;
}

void BM_SolveLoanPayment360(benchmark::State& state) {
  SolveOne(state, Terms(200000, 6.5, 30, std::nullopt));
}
BENCHMARK(BM_SolveLoanPayment360)->Unit(benchmark::kMicrosecond);

void BM_SolveLoanRate60(benchmark::State& state) {
  SolveOne(state, Terms(10000, std::nullopt, 5, 222.44));
}
BENCHMARK(BM_SolveLoanRate60)->Unit(benchmark::kMicrosecond);

// The summary alone, on a schedule built once: the closing payment, the list of payments and
// the actuarial rate of the payments.
void AprOfOne(benchmark::State& state, const qm::LoanTerms& terms) {
  const qm::SolvedLoan loan = *qm::SolveLoan(terms);
  for (auto _ : state) {
    const qm::LoanSummaryFigures summary = qm::SummarizeLoan(loan);
    benchmark::DoNotOptimize(summary.aprPercent);
  }
}

// Without fees the APR rounds to the rate the schedule runs at: the actuarial rate is only
// bracketed.
void BM_AprOfLoan360(benchmark::State& state) {
  AprOfOne(state, Terms(200000, 6.5, 30, std::nullopt));
}
BENCHMARK(BM_AprOfLoan360);

// A balloon with points and fees, its APR a point above its rate: the actuarial rate is solved.
void BM_AprOfLoanBalloonWithFees60(benchmark::State& state) {
  qm::LoanTerms terms = Terms(50000, 8, 5, std::nullopt);
  terms.points = 2;
  terms.fees = 500;
  terms.balloon = 20000;
  AprOfOne(state, terms);
}
BENCHMARK(BM_AprOfLoanBalloonWithFees60);

}  // namespace

BENCHMARK_MAIN();
