// A batch of 100,000 loans of 60 to 360 monthly payments through the batch command, from CSV
// text in memory to text out, on one thread and on 15: loans per second, beside the same loans
// worked by a hand-written integer-cents loop, the figure one thread is held to (within 2x).

#include <benchmark/benchmark.h>

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/batch.h"
#include "cli/csv_input.h"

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

constexpr int kLoans = 100000;

void CountLoans(benchmark::State& state, size_t bytes) {
  state.counters["loans_per_second"] =
      benchmark::Counter(static_cast<double>(kLoans) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

// The output only counted, as a pipe to a fast reader would take it.
class CountingSink : public qm::ByteSink {
 public:
  bool Write(std::string_view bytes) override {
    bytes_ += bytes.size();
    return true;
  }
  size_t bytes_ = 0;
};

// The batch on state.range(0) threads (1: the caller's thread alone), in CSV or JSON, of
// summaries or schedules.
void RunLoanBatch(benchmark::State& state, qm::OutputFormat format, bool schedule) {
  const std::string input = BatchOf(kLoans);
  qm::BatchSettings settings;
  settings.format = format;
  settings.schedule = schedule;
  settings.jobs = static_cast<int>(state.range(0));
  const std::atomic<bool> never{false};
  size_t bytes = 0;
  for (auto _ : state) {
    qm::TextSource source(input);
    CountingSink sink;
    const qm::BatchResult result = qm::RunBatch(source, sink, settings, never);
    if (result.end != qm::BatchResult::End::Finished || result.answered != kLoans) {
      state.SkipWithError("the batch did not answer every loan");
      return;
    }
    bytes += sink.bytes_;
  }
  CountLoans(state, bytes);
}

void BM_LoanBatch(benchmark::State& state) {
  RunLoanBatch(state, qm::OutputFormat::Csv, false);
}
BENCHMARK(BM_LoanBatch)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(15)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_LoanBatchJson(benchmark::State& state) {
  RunLoanBatch(state, qm::OutputFormat::Json, false);
}
BENCHMARK(BM_LoanBatchJson)->Arg(1)->Arg(15)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoanBatchSchedules(benchmark::State& state) {
  RunLoanBatch(state, qm::OutputFormat::Csv, true);
}
BENCHMARK(BM_LoanBatchSchedules)->Arg(1)->Arg(15)->Unit(benchmark::kMillisecond)->UseRealTime();

// The hand-written loop: each row read with from_chars, the payment, the rate or the amount from
// the closed forms (Newton's method for a rate), the schedule in integer cents with the interest
// rounded from one multiplication, the APR of a loan with fees by Newton's method, and the
// summary's money written from whole cents.

double Field(std::string_view& line) {
  const size_t comma = line.find(',');
  const std::string_view text = line.substr(0, comma);
  line.remove_prefix(comma == std::string_view::npos ? line.size() : comma + 1);
  double value = NAN;
  if (!text.empty()) std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

void PutCents(std::string& out, int64_t cents) {
  if (cents < 0) {
    out += '-';
    cents = -cents;
  }
  char digits[24];
  char* end = std::to_chars(digits, digits + sizeof digits, cents / 100).ptr;
  *end++ = '.';
  *end++ = static_cast<char>('0' + cents % 100 / 10);
  *end++ = static_cast<char>('0' + cents % 10);
  out.append(digits, end);
  out += ',';
}

double Discount(double i, int n) {
  return std::pow(1 + i, -n);
}

// The rate per period at which n payments repay the amount.
double RateOf(double amount, double payment, int n) {
  double i = payment / amount;
  for (int step = 0; step < 50; ++step) {
    const double v = Discount(i, n);
    const double f = amount * i / (1 - v) - payment;
    const double h = i * 1e-7;
    const double slope = (amount * (i + h) / (1 - Discount(i + h, n)) - payment - f) / h;
    const double next = i - f / slope;
    if (std::fabs(next - i) < 1e-15) break;
    i = next;
  }
  return i;
}

void HandWrittenBatch(std::string_view input, std::string& out) {
  input.remove_prefix(input.find('\n') + 1);
  out +=
      "solved,net_amount,loan_fees,amount_financed,rate,finance_charges,total_of_payments,apr,"
      "payment_count,payment,final_payment,balloon_payment\n";
  while (!input.empty()) {
    const size_t end = input.find('\n');
    std::string_view line = input.substr(0, end);
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    const double amount = Field(line), points = Field(line), fees = Field(line), rate = Field(line),
                 years = Field(line), balloon = Field(line), given = Field(line);
    const int n = static_cast<int>(std::lround(years * 12));
    const double af = std::isnan(amount) ? NAN
                                         : amount * (1 + (std::isnan(points) ? 0 : points) / 100) +
                                               (std::isnan(fees) ? 0 : fees);
    const double b = std::isnan(balloon) ? 0 : balloon;
    double i = rate / 1200;
    int64_t financed = 0, payment = 0;
    char solved = 'p';
    if (std::isnan(given)) {
      financed = std::llround(af * 100);
      const double v = Discount(i, n);
      payment = std::llround((af - b * v) / (1 - v) * i * 100);
    } else if (std::isnan(rate)) {
      solved = 'r';
      financed = std::llround(af * 100);
      payment = std::llround(given * 100);
      i = RateOf(af, given, n);
    } else {
      solved = 'a';
      payment = std::llround(given * 100);
      financed = std::llround(given * (1 - Discount(i, n)) / i * 100);
    }
    const int64_t balloonCents = std::llround(b * 100);
    int64_t balance = financed, interestSum = 0;
    int rows = 0;
    int64_t last = payment;
    for (int r = 1; r <= n; ++r) {
      const int64_t interest = std::llround(static_cast<double>(balance) * i);
      interestSum += interest;
      rows = r;
      if (balance + interest <= payment) {
        last = balance + interest;
        balance = 0;
        break;
      }
      balance -= payment - interest;
    }
    if (balance > balloonCents) last += balance - balloonCents;
    double apr = i * 1200;
    const int64_t net = std::isnan(amount) ? financed : std::llround(amount * 100);
    if (net != financed)
      apr = RateOf(static_cast<double>(net), static_cast<double>(payment), n) * 1200;
    out += solved;
    out += ',';
    PutCents(out, net);
    PutCents(out, financed - net);
    PutCents(out, financed);
    PutCents(out, std::llround((solved == 'r' ? i * 1200 : rate) * 100));
    PutCents(out, interestSum);
    PutCents(out, financed + interestSum);
    PutCents(out, std::llround(apr * 100));
    out += std::to_string(rows);
    out += ',';
    PutCents(out, payment);
    PutCents(out, last);
    PutCents(out, balloonCents);
    out.back() = '\n';
  }
}

void BM_IntegerCentsLoop(benchmark::State& state) {
  const std::string input = BatchOf(kLoans);
  size_t bytes = 0;
  std::string out;
  for (auto _ : state) {
    out.clear();
    HandWrittenBatch(input, out);
    bytes += out.size();
    benchmark::DoNotOptimize(out.data());
  }
  CountLoans(state, bytes);
}
BENCHMARK(BM_IntegerCentsLoop)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
