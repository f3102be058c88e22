// The figures behind every screen: the annual rate search at its longest, and the number texts
// and pictures each displayed figure goes through.
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <string_view>

#include "console/cell_screen.h"
#include "finance/formulas.h"
#include "finance/rate_search.h"
#include "format/number_text.h"
#include "format/picture.h"
#include "ui/picture_cells.h"

namespace {

struct RateCase {
  double principal;
  double payment;
  int16_t count;
  int16_t periodsPerYear;
};

void SearchRate(benchmark::State& state, const RateCase& c) {
  const qm::RateSearchTerms terms{static_cast<float>(c.principal), c.count, c.periodsPerYear,
                                  c.payment};
  double rate = 0;
  for (auto _ : state) {
    rate = qm::SearchAnnualRate(terms);
    benchmark::DoNotOptimize(rate);
  }
  state.counters["rate"] = rate;
}

// Payments far above what any rate up to 200 % explains: every step goes up, through the
// power of the growth each time.
void BM_RateSearchSaturating(benchmark::State& state) {
  SearchRate(state, {1000, 5000, 12, 12});
}
BENCHMARK(BM_RateSearchSaturating);

// The longest count the entry allows: 2600 weekly payments of a 150000 loan at 3 %.
void BM_RateSearchLongestCount(benchmark::State& state) {
  const double payment = qm::SolvePayment(150000, 3.0 / 52 * static_cast<double>(0.01f), 2600, 0);
  SearchRate(state, {150000, payment, 2600, 52});
}
BENCHMARK(BM_RateSearchLongestCount);

// A count just below the longest: every count takes the power at every step.
void BM_RateSearchLongestCountWithPower(benchmark::State& state) {
  const double payment = qm::SolvePayment(150000, 3.0 / 52 * static_cast<double>(0.01f), 2599, 0);
  SearchRate(state, {150000, payment, 2599, 52});
}
BENCHMARK(BM_RateSearchLongestCountWithPower);

// Figures of every kind a screen shows: money, rates, counts, tiny and huge values.
constexpr std::array<double, 8> kValues = {10000.0,     222.44, -3346.7649, 0.0099999998,
                                           1234567.891, 11.99,  1.5e17,     4.0e-9};

void BM_NumberTextDouble(benchmark::State& state) {
  for (auto _ : state) {
    for (double v : kValues) benchmark::DoNotOptimize(qm::NumberText(v));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kValues.size()));
}
BENCHMARK(BM_NumberTextDouble);

void BM_NumberTextSingle(benchmark::State& state) {
  for (auto _ : state) {
    for (double v : kValues) benchmark::DoNotOptimize(qm::NumberText(static_cast<float>(v)));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kValues.size()));
}
BENCHMARK(BM_NumberTextSingle);

void BM_NumberTextInteger(benchmark::State& state) {
  for (auto _ : state) {
    for (int v = 2590; v < 2598; ++v) benchmark::DoNotOptimize(qm::NumberText(v));
  }
  state.SetItemsProcessed(state.iterations() * 8);
}
BENCHMARK(BM_NumberTextInteger);

struct PictureCase {
  std::string_view text;
  std::string_view picture;
};

// The pictures the screens and the comparison grid use, a grouped one and an overflow.
constexpr std::array<PictureCase, 6> kPictures = {{
    {" 222.44", "##########.##"},
    {" 1234567.891", "############,.##"},
    {"-3346.7649", "########.##"},
    {" 11.99", "##.##"},
    {" 2600", "####"},
    {" 1.5D+17", "##########.##"},
}};

void BM_FormatPicture(benchmark::State& state) {
  for (auto _ : state) {
    for (const PictureCase& c : kPictures) {
      benchmark::DoNotOptimize(qm::FormatPicture(c.text, c.picture));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kPictures.size()));
}
BENCHMARK(BM_FormatPicture);

// A figure from its binary value to the screen cells, as each schedule cell is drawn.
void BM_NumberIntoCells(benchmark::State& state) {
  qm::CellScreen screen;
  for (auto _ : state) {
    for (double v : kValues) {
      qm::PrintPictureAt(screen, qm::NumberText(v), "##########.##", qm::kKeepAttribute, 14, -1, 8,
                         22);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kValues.size()));
}
BENCHMARK(BM_NumberIntoCells);

}  // namespace

BENCHMARK_MAIN();
