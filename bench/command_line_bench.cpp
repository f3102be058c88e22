// A batch of 100,000 loans of 60 to 360 monthly payments, summary only, through the batch
// command: from CSV text in memory to CSV text out. Reports loans per second.

#include <benchmark/benchmark.h>

#include <string>

#include "cli/command_line.h"

namespace {

std::string BatchOf(int loans) {
  std::string input = "amount,points,fees,rate,years,balloon,payment\n";
  for (int i = 0; i < loans; ++i) {
    const int years = 5 + i % 26;  // 60 to 360 payments
    const int amount = 5000 + (i * 7919) % 395000;
    const double rate = 3 + (i % 97) * 0.25;
    switch (i % 4) {
      case 0:  // the payment solved
        input += std::to_string(amount) + ",1,150," + std::to_string(rate) + "," +
                 std::to_string(years) + ",,\n";
        break;
      case 1:  // with a balloon
        input += std::to_string(amount) + ",,," + std::to_string(rate) + "," +
                 std::to_string(years) + "," + std::to_string(amount / 5) + ",\n";
        break;
      case 2:  // the rate solved
        input += std::to_string(amount) + ",,,," + std::to_string(years) + ",," +
                 std::to_string(amount / (years * 8)) + "\n";
        break;
      default:  // the amount solved
        input += ",,," + std::to_string(rate) + "," + std::to_string(years) + ",," +
                 std::to_string(100 + i % 2000) + "\n";
        break;
    }
  }
  return input;
}

void BM_LoanBatch(benchmark::State& state) {
  constexpr int kLoans = 100000;
  const std::string input = BatchOf(kLoans);
  size_t bytes = 0;
  for (auto _ : state) {
    const qm::CommandOutcome outcome = qm::RunLoanBatch(input, qm::OutputFormat::Csv);
    bytes += outcome.out.size();
    benchmark::DoNotOptimize(outcome.out.data());
  }
  state.counters["loans_per_second"] =
      benchmark::Counter(static_cast<double>(kLoans) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_LoanBatch)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
