// The Console: the console operations by their names (print, read keys, wait ticks, lock keys,
// today's date) over a CellScreen and a Terminal.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/cell_screen.h"
#include "console/terminal.h"

namespace qm {

// How a wait that reads no key ended: the program goes on, or it has been asked to end (a
// signal, Ctrl+C, the terminal gone) and the caller leaves for the exit. A key wait says the
// same with keys::kQuit.
// clang-format off
enum class [[nodiscard]] Flow { Continue, Quit };
// clang-format on

struct LockKeys {
  bool numLock = false;
  bool capsLock = false;
};

// The console operations over the cell screen and the terminal. The terminal sees the screen
// only when the program is about to wait.
class Console {
 public:
  explicit Console(Terminal& terminal, std::vector<std::string> arguments = {});

  CellScreen& Screen() {
    dirty_ = true;
    return screen_;
  }
  const CellScreen& Screen() const { return screen_; }
  Terminal& GetTerminal() { return terminal_; }

  // Cell output
  void PrintAt(std::string_view text, int row, int column, int attribute);
  void FillWindow(int top, int left, int bottom, int right, int attribute, uint8_t character);
  void DrawFrame(int top, int left, int bottom, int right, int style, int attribute);
  std::vector<uint8_t> SaveWindow(int top, int left, int bottom, int right) const;
  void RestoreWindow(int top, int left, int bottom, int right, const std::vector<uint8_t>& buffer);
  void SetColors(int foreground, int background, int border = 0);
  void ClearScreen();
  void SetTextMode();

  // Cursor
  void MoveCursor(int row, int column);
  int CursorRow() const { return screen_.cursor.row; }
  int CursorColumn() const { return screen_.cursor.column; }
  void ShowCursor();
  void HideCursor();
  void SetCursorShape(int firstLine, int lastLine);
  std::pair<int, int> GetCursorShape() const;

  // Keyboard. Once the program has been asked to end, every key wait returns keys::kQuit at
  // once and every other wait Flow::Quit, so no wait can lose the request.
  std::string ReadKey();          // never waits
  std::string ReadKeyBlocking();  // waits; an extended key is returned as NUL, keys::kQuit whole
  // Waits for a key at most until the deadline; empty when none came.
  std::string WaitForKey(std::optional<MonoTime> deadline);
  // Throws away the keys typed so far, without waiting.
  Flow DiscardTypedKeys();
  LockKeys ReadLockKeys() const { return locks_; }
  // Returns once the terminal holds the whole screen, or with Quit when the program is asked
  // to end before.
  Flow WaitUntilLargeEnough();
  // Whether the program has been asked to end (a signal, Ctrl+C, the terminal gone); never
  // waits.
  bool QuitPending() { return quitting_ || terminal_.QuitPending(); }
  void SetNumLock(int state);
  void SetCapsLock(int state);

  // Machine, time and sound
  int ReadDisplayKind() { return terminal_.DisplayKind(); }
  Flow WaitTicks(int count);
  // Waits for the given time without reading keys (they stay queued).
  Flow Delay(int64_t nanoseconds);
  void PlayTune(std::string_view tune);
  void Beep();
  bool TuneInBackground() const { return tuneBackground_; }
  std::string TodayText();
  std::string TimeText();
  float SecondsSinceMidnight();
  LocalTime LocalNow() { return terminal_.LocalNow(); }
  MonoTime Now() { return terminal_.Now(); }
  std::string CommandTail() const;

  // Sends the screen to the terminal if it changed since it was last sent.
  void Present();

 private:
  MonoTime TickTime(int64_t tick) const;
  Flow SleepUntil(MonoTime deadline);
  int64_t TickAt(MonoTime time) const;

  Terminal& terminal_;
  CellScreen screen_;
  std::vector<std::string> arguments_;
  LockKeys locks_;
  bool tuneBackground_ = false;
  bool dirty_ = true;
  bool quitting_ = false;  // a wait has reported the request to end
  MonoTime tickEpoch_;
};

}  // namespace qm
