#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/terminal.h"

namespace qm {

// Thrown when the program waits and the script has nothing left: the run ends and control
// goes back to the test.
struct EndOfScript {};
// Thrown when the program polls the keyboard over and over while no time passes.
struct SpinDetected {};

// An in-memory terminal for tests: a queue of keys and pauses, a clock the test sets, a record
// of bells and tunes, and the last frame shown.
class ScriptedTerminal : public Terminal {
 public:
  struct Tune {
    std::string text;
    bool background;
  };

  explicit ScriptedTerminal(LocalTime start = LocalTime{1991, 3, 7, 10, 5, 0, 0});

  // Script
  void TypeKey(std::string key);
  void Pause(int64_t nanoseconds);  // no key for this long
  void PauseTicks(int ticks);
  void RequestQuit();  // the next wait reports a termination request; QuitPending sees it first
  // The terminal's size at the start (25 x 80 unless set), and a change of it that the program
  // sees when it next waits.
  void SetSize(int rowCount, int columnCount);
  void Resize(int rowCount, int columnCount);
  // Calls check when the program next waits, with the frame it shows then.
  void Then(std::function<void()> check);
  bool ScriptEmpty() const { return script_.empty(); }
  void SetDisplayKind(int kind) { displayKind_ = kind; }

  // Record
  const CellScreen& Frame() const { return frame_; }
  int FramesShown() const { return framesShown_; }
  int Bells() const { return bells_; }
  const std::vector<Tune>& Tunes() const { return tunes_; }

  // Terminal
  void Present(const CellScreen& screen) override;
  InputEvent WaitForInput(std::optional<MonoTime> deadline) override;
  InputEvent Sleep(MonoTime deadline) override;
  // True when the script's next item is a quit request, which stays for the next wait.
  bool QuitPending() override;
  MonoTime Now() override { return now_; }
  LocalTime LocalNow() override;
  void Bell() override { ++bells_; }
  void PlayTune(std::string_view tune, bool background) override;
  int DisplayKind() override { return displayKind_; }
  // Runs the script while the terminal is smaller than the screen: checks run, pauses pass,
  // keys are dropped, until a resize makes it large enough or a quit request comes.
  InputEvent WaitUntilLargeEnough() override;

 private:
  struct Item {
    enum class Kind { Key, Pause, Quit, Check, Resize } kind;
    std::string key;
    int64_t remaining = 0;
    std::function<void()> check;
    int rowCount = 0, columnCount = 0;
  };

  // Runs the checks and applies the resizes at the head of the script.
  void RunChecks();
  bool LargeEnough() const;

  void Advance(int64_t nanoseconds);
  // Lets time run towards the deadline through pauses at the head of the script.
  void RunPausesUntil(MonoTime deadline);

  std::deque<Item> script_;
  int64_t startSeconds_;  // seconds since 1970 of the start time, as local civil time
  MonoTime now_ = 1'000'000'000;
  MonoTime startMono_ = 1'000'000'000;
  CellScreen frame_;
  int framesShown_ = 0;
  int bells_ = 0;
  std::vector<Tune> tunes_;
  int displayKind_ = 0x20;
  int rowCount_ = CellScreen::kRows;
  int columnCount_ = CellScreen::kColumns;
  int pollsWithoutTime_ = 0;
  bool headAvailable_ = false;
};

}  // namespace qm
