// Presenting cell screens through the ncursesw terminal into a pseudo-terminal of 80 x 25
// (TERM=xterm-256color, UTF-8): a whole screen, a schedule page turned by PgDn, and one changed
// cell. A thread reads the other end as a terminal emulator would; bytes_per_present is what
// the terminal was sent for each screen.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "console/cell_screen.h"
#include "console/terminal/ncurses_terminal.h"
#include "loan/schedule_display.h"
#include "loan/schedule_fixture.h"

namespace {

// The program's end of a pseudo-terminal, and a reader that counts what reaches the other end.
class PseudoTerminal {
 public:
  PseudoTerminal() {
    struct winsize size = {25, 80, 0, 0};
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) {
      std::perror("openpty");
      std::exit(1);
    }
    input_ = fdopen(dup(slave_), "r");
    output_ = fdopen(slave_, "w");
    reader_ = std::thread([this] { Read(); });
  }
  ~PseudoTerminal() {
    stop_ = true;
    reader_.join();
    std::fclose(input_);
    std::fclose(output_);
    close(master_);
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  std::FILE* Input() const { return input_; }
  std::FILE* Output() const { return output_; }

  // The bytes received so far, once nothing more has arrived for 50 ms.
  size_t Settled() {
    size_t seen = received_;
    for (;;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (received_ == seen) return seen;
      seen = received_;
    }
  }

 private:
  void Read() {
    char buffer[65536];
    while (!stop_) {
      struct pollfd p = {master_, POLLIN, 0};
      if (poll(&p, 1, 10) <= 0) continue;
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n > 0) received_ += static_cast<size_t>(n);
    }
  }

  int master_ = -1;
  int slave_ = -1;
  std::FILE* input_ = nullptr;
  std::FILE* output_ = nullptr;
  std::atomic<size_t> received_ = 0;
  std::atomic<bool> stop_ = false;
  std::thread reader_;
};

std::unique_ptr<qm::NcursesTerminal> OpenTerminal(PseudoTerminal& pty) {
  setenv("TERM", "xterm-256color", 1);
  setenv("LC_ALL", "C.UTF-8", 1);
  auto opened = qm::NcursesTerminal::Open(pty.Input(), pty.Output());
  if (!opened) {
    std::fprintf(stderr, "cannot open the terminal: %s\n", opened.error().reason.c_str());
    std::exit(1);
  }
  return std::move(opened.value());
}

// Presents the screens in turn, after a first one that is not counted, and reports the bytes
// each presentation sent.
void PresentInTurn(benchmark::State& state, const qm::CellScreen& a, const qm::CellScreen& b) {
  PseudoTerminal pty;
  auto terminal = OpenTerminal(pty);
  terminal->Present(a);
  const size_t before = pty.Settled();
  bool second = true;
  for (auto _ : state) {
    terminal->Present(second ? b : a);
    second = !second;
  }
  const size_t sent = pty.Settled() - before;
  state.counters["bytes_per_present"] =
      static_cast<double>(sent) / static_cast<double>(state.iterations());
  terminal->Restore();
}

// Every cell changes: a different character and colour in each.
void BM_PresentWholeScreen(benchmark::State& state) {
  qm::CellScreen a, b;
  a.FillWindow(1, 1, 25, 80, 0x1F, '\xB1');
  b.FillWindow(1, 1, 25, 80, 0x70, 'X');
  a.cursor.visible = b.cursor.visible = false;
  PresentInTurn(state, a, b);
}
BENCHMARK(BM_PresentWholeScreen)->Unit(benchmark::kMicrosecond);

// The twelve rows of a 360-payment schedule, turned by PgDn and PgUp.
void BM_PresentSchedulePage(benchmark::State& state) {
  qm::test::ScheduleFixture fixture;
  fixture.SettleLoan(100000, 8.0f, 360);
  fixture.Run(qm::ShowSchedule);
  const qm::CellScreen first = fixture.terminal.Frame();
  fixture.Type("PgDn");
  fixture.Run(qm::ShowSchedule);
  PresentInTurn(state, first, fixture.terminal.Frame());
}
BENCHMARK(BM_PresentSchedulePage)->Unit(benchmark::kMicrosecond);

// One cell of a full schedule screen changes.
void BM_PresentOneCell(benchmark::State& state) {
  qm::test::ScheduleFixture fixture;
  fixture.SettleLoan(100000, 8.0f, 360);
  fixture.Run(qm::ShowSchedule);
  const qm::CellScreen a = fixture.terminal.Frame();
  qm::CellScreen b = a;
  b.At(12, 40).character = '*';
  PresentInTurn(state, a, b);
}
BENCHMARK(BM_PresentOneCell)->Unit(benchmark::kMicrosecond);

// Nothing changes: what a wait costs when the screen was already sent.
void BM_PresentUnchanged(benchmark::State& state) {
  qm::test::ScheduleFixture fixture;
  fixture.SettleLoan(100000, 8.0f, 360);
  fixture.Run(qm::ShowSchedule);
  const qm::CellScreen a = fixture.terminal.Frame();
  PresentInTurn(state, a, a);
}
BENCHMARK(BM_PresentUnchanged)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
