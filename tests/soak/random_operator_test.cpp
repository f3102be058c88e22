#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <optional>
#include <string>

#include "soak/operator_soak.h"

namespace qm::test::soak {
namespace {

std::optional<uint64_t> EnvNumber(const char* name) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return std::nullopt;
  return std::strtoull(text, nullptr, 10);
}

// Runs end after 20 to 1000 random keys unless the keys end the program first; then the way
// to the exit is checked.
constexpr int kShortestRun = 20;
constexpr int kLongestRun = 1000;
constexpr uint64_t kDefaultKeysPerSeed = 60000;
// Below this many keys a seed need not reach every screen.
constexpr uint64_t kKeysForCoverage = 20000;

// Random keys on fresh programs, run after run, until the seed's share of keys is taken. Every
// frame is checked, every key must be taken within a bounded number of waits, and every run
// must reach the exit. QM_SOAK_KEYS sets the keys per seed; QM_SOAK_SEED runs that seed alone,
// and QM_SOAK_RUN with it just that run.
class RandomOperator : public ::testing::TestWithParam<uint64_t> {};

TEST_P(RandomOperator, EveryKeyIsTakenAndTheExitStaysReachable) {
  const uint64_t keys = EnvNumber("QM_SOAK_KEYS").value_or(kDefaultKeysPerSeed);
  uint64_t seed = GetParam();
  if (const auto chosen = EnvNumber("QM_SOAK_SEED")) {
    if (GetParam() != 1) GTEST_SKIP() << "QM_SOAK_SEED chooses one seed";
    seed = *chosen;
  }
  const std::optional<uint64_t> onlyRun = EnvNumber("QM_SOAK_RUN");

  Watchdog watchdog;
  const auto started = std::chrono::steady_clock::now();
  uint64_t taken = 0;
  int64_t runs = 0;
  int64_t earlyExits = 0;
  int64_t exitKeys = 0;
  std::array<int64_t, kScreenKinds> screens{};
  for (int64_t run = onlyRun ? static_cast<int64_t>(*onlyRun) : 0; taken < keys; ++run) {
    RunPlan plan = PlanRun(seed, run, kShortestRun, kLongestRun);
    const RunResult result = ExecutePlan(plan, [&](int key) { watchdog.Progress(seed, run, key); });
    ASSERT_TRUE(result.fault.empty()) << Describe(plan, result);
    taken += static_cast<uint64_t>(result.keysTaken);
    ++runs;
    if (result.exitedEarly) ++earlyExits;
    exitKeys += result.exitKeys;
    for (int s = 0; s < kScreenKinds; ++s)
      screens[static_cast<size_t>(s)] += result.screens[static_cast<size_t>(s)];
    if (onlyRun) break;
  }

  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started);
  std::cout << "seed " << seed << ": " << taken << " keys, " << runs << " runs, " << earlyExits
            << " ended by the random keys, " << exitKeys << " keys to the exit in the others, "
            << seconds.count() << " s\nframes:";
  for (int s = 0; s < kScreenKinds; ++s) {
    std::cout << ' ' << kScreenNames[static_cast<size_t>(s)] << ' '
              << screens[static_cast<size_t>(s)];
  }
  std::cout << '\n';
  if (taken >= kKeysForCoverage) {
    for (int s = 0; s < kScreenKinds; ++s) {
      EXPECT_GT(screens[static_cast<size_t>(s)], 0)
          << "never reached: " << kScreenNames[static_cast<size_t>(s)];
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Soak, RandomOperator, ::testing::Values(1, 2, 3, 4));

// Found by the soak (seed 103, run 11, and six more seeds): the title screen left for 45 minutes.
// From tick 43094 (39 minutes) on, a tick boundary could round below itself, WaitTicks(1)
// returned at once and the title animation polled the keyboard without letting time pass.
TEST(SoakRegression, TitleScreenLeftFor45Minutes) {
  RunPlan plan = PlanKeys("Esc");
  plan.steps.front().pauseBefore = 45 * 60'000'000'000LL;
  const std::string fault = ExecutePlan(plan).fault;
  EXPECT_TRUE(fault.empty()) << fault;
}

// The frame checks pass a screen's frame and flag each kind of cell no screen produces.
TEST(SoakChecks, FlagWhatNoScreenShows) {
  CellScreen valid;
  valid.DrawFrame(1, 2, 3, 79, 2, 9);
  valid.DrawFrame(5, 2, 23, 79, 2, 9);
  valid.PrintAt("FINANCE CHARGES     =     %1,234.56", 13, 15, 11);
  EXPECT_EQ(FrameFault(valid, Classify(valid)), "");

  struct Case {
    const char* name;
    std::function<void(CellScreen&)> change;
  };
  const Case cases[] = {
      {"nan", [](CellScreen& s) { s.PrintAt(" NAN", 10, 20, 15); }},
      {"inf", [](CellScreen& s) { s.PrintAt("-inf", 10, 20, 15); }},
      {"no digits", [](CellScreen& s) { s.PrintAt("%%%%%%", 10, 20, 15); }},
      {"frame", [](CellScreen& s) { s.PrintAt("x", 23, 40, 15); }},
      {"invisible", [](CellScreen& s) { s.PrintAt("123", 10, 20, 0x44); }},
      {"control byte", [](CellScreen& s) { s.PrintAt("\x07", 10, 20, 15); }},
      {"cursor", [](CellScreen& s) { s.cursor.column = 81; }},
  };
  for (const Case& c : cases) {
    CellScreen screen = valid;
    c.change(screen);
    EXPECT_NE(FrameFault(screen, Classify(screen)), "") << c.name;
  }
}

}  // namespace
}  // namespace qm::test::soak
