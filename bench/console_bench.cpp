// Start-up, key decoding and a menu keystroke on the scripted terminal: the program's own share
// of the work, without the terminal's.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/app.h"
#include "console/key_decoder.h"
#include "console/keys.h"
#include "shell/program_loop.h"
#include "support/screen_text.h"
#include "support/scripted_terminal.h"

namespace {

struct Directory {
  Directory() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "quillmaster-bench-XXXXXX").string();
    path = mkdtemp(pattern.data());
    previous = std::filesystem::current_path();
    std::filesystem::current_path(path);
  }
  ~Directory() {
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(path);
  }
  std::filesystem::path path, previous;
};

void RunUntilWaiting(qm::App& app) {
  try {
    qm::RunApp(app);
  } catch (const qm::EndOfScript&) {
  }
}

// From nothing to the first full frame of the title screen, the configuration file included.
void BM_StartToFirstFrame(benchmark::State& state) {
  Directory directory;
  for (auto _ : state) {
    qm::ScriptedTerminal terminal;
    qm::App app(terminal);
    RunUntilWaiting(app);
    benchmark::DoNotOptimize(terminal.Frame());
  }
}
BENCHMARK(BM_StartToFirstFrame);

// One Down arrow on the main menu: the program's work between two waits.
void BM_MainMenuDownArrow(benchmark::State& state) {
  Directory directory;
  const int keys = 1000;
  for (auto _ : state) {
    state.PauseTiming();
    qm::ScriptedTerminal terminal;
    qm::App app(terminal);
    terminal.TypeKey(qm::keys::kEnter);
    for (int i = 0; i < keys; ++i) terminal.TypeKey(qm::keys::kDown);
    state.ResumeTiming();
    RunUntilWaiting(app);
  }
  state.SetItemsProcessed(state.iterations() * keys);
}
BENCHMARK(BM_MainMenuDownArrow)->Unit(benchmark::kMillisecond);

void BM_DecodeKeys(benchmark::State& state) {
  qm::KeySequenceTable table;
  table.AddCapability("kcuu1", "\033OA");
  table.AddCapability("khome", "\033[1~");
  const std::string burst = "\033OA\033[B12345.67\033[21;3~\033s\xC3\xA9\r\033[1;5D";
  std::size_t decoded = 0;
  for (auto _ : state) {
    std::string_view rest(burst);
    while (!rest.empty()) {
      qm::DecodedKey k = qm::DecodeKey(rest, true, table, true);
      rest.remove_prefix(k.consumed);
      ++decoded;
    }
  }
  benchmark::DoNotOptimize(decoded);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(burst.size()));
}
BENCHMARK(BM_DecodeKeys);

}  // namespace

BENCHMARK_MAIN();
