// Terminal: the one platform interface (show a frame, wait for a key or a deadline, the clock,
// the bell, the display's colours and size).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/cell_screen.h"

namespace qm {

// Local date and time of day.
struct LocalTime {
  int year = 2000, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
  int64_t nanosecond = 0;
};

// Monotonic time in nanoseconds.
using MonoTime = int64_t;

struct InputEvent {
  enum class Kind {
    None,  // the deadline passed
    Key,   // key holds a key string
    Quit,  // an interrupt, a termination signal or a hang-up: end the program through its exit
  };
  Kind kind = Kind::None;
  std::string key;
};

// The platform: a screen to show cells on, a keyboard, clocks and a bell.
class Terminal {
 public:
  virtual ~Terminal() = default;

  // Shows the cell screen and its cursor; only the cells that changed need to be sent.
  virtual void Present(const CellScreen& screen) = 0;
  // Waits for the next key until the deadline (nullopt: no limit; a past deadline: only
  // looks). Keys typed meanwhile that are not returned stay queued.
  virtual InputEvent WaitForInput(std::optional<MonoTime> deadline) = 0;
  // Waits until the deadline without reading keys; returns early only with Quit.
  virtual InputEvent Sleep(MonoTime deadline) = 0;
  // Whether the program has been asked to end, without waiting; the next wait then returns
  // Quit. Keys typed meanwhile stay queued.
  virtual bool QuitPending() = 0;
  virtual MonoTime Now() = 0;
  virtual LocalTime LocalNow() = 0;
  virtual void Bell() = 0;
  // A music-macro tune; background says whether the program goes on while it plays.
  virtual void PlayTune(std::string_view tune, bool background) = 0;
  // 0x30 for a monochrome display, 0x20 for colour.
  virtual int DisplayKind() = 0;
  // Waits until the terminal holds the whole screen (80 x 25 or more), showing meanwhile the
  // notice of a terminal too small and dropping keys; Quit when the program is asked to end
  // first. A terminal that always holds the screen returns at once.
  virtual InputEvent WaitUntilLargeEnough() { return {}; }
};

}  // namespace qm
