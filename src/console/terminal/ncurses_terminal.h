// The real terminal through ncursesw: drawing, keys, signals, resizes, and the terminal restored
// at the end or on a crash.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "console/key_decoder.h"
#include "console/terminal.h"
#include "console/terminal/attribute_style.h"
#include "format/file_descriptor.h"
#include "format/result.h"

struct screen;  // ncurses' SCREEN

namespace qm {

// The Esc key's wait in milliseconds for a value of ESCDELAY (nullptr when unset): a whole number
// from 1 to 1000; anything else gives the default, 25.
int EscapeDelayMs(const char* value);

// The real terminal through ncursesw: cells drawn as their Unicode glyphs in the PC colours,
// keys read from the same terminal and decoded here, signals and resizes handled, and the terminal
// put back as it was when this object goes (or the program crashes).
class NcursesTerminal : public Terminal {
 public:
  // Takes over the terminal on input and output (standard input and output by default, or
  // another terminal device, as the benchmarks use a pseudo-terminal); the reason when that is
  // not possible.
  static Result<std::unique_ptr<NcursesTerminal>> Open(std::FILE* input = stdin,
                                                       std::FILE* output = stdout);
  ~NcursesTerminal() override;
  NcursesTerminal(const NcursesTerminal&) = delete;
  NcursesTerminal& operator=(const NcursesTerminal&) = delete;

  void Present(const CellScreen& screen) override;
  InputEvent WaitForInput(std::optional<MonoTime> deadline) override;
  InputEvent Sleep(MonoTime deadline) override;
  bool QuitPending() override;
  MonoTime Now() override;
  LocalTime LocalNow() override;
  void Bell() override;
  void PlayTune(std::string_view tune, bool background) override;
  int DisplayKind() override;
  InputEvent WaitUntilLargeEnough() override;

  // Puts the terminal back; safe to call more than once.
  void Restore();

 private:
  NcursesTerminal() = default;
  void Draw(const CellScreen& screen, bool full);
  void HandleResize();
  bool LargeEnough() const;
  bool ReadInput();  // false when the terminal is gone
  void WaitReadable(bool withInput, int timeoutMs, bool& inputReady);
  void CloseWakePipe();
  // Asks a terminal smaller than 80 x 25 to become so, and waits briefly for it.
  void AskForSize();

  ::screen* screen_ = nullptr;
  std::FILE* output_ = nullptr;
  int inputFd_ = -1;
  int outputFd_ = -1;
  // The self-pipe that wakes the key wait; the signal handlers write to a copy of its write end.
  FileDescriptor wakeRead_;
  FileDescriptor wakeWrite_;
  KeySequenceTable keyTable_;
  std::string input_;
  ColorMode colorMode_ = ColorMode::None;
  bool noColor_ = false;
  bool utf8_ = true;
  bool active_ = false;
  bool tooSmall_ = false;
  bool framePresent_ = false;
  int escapeDelayMs_ = 25;
  int cursorShape_ = -1;  // DECSCUSR value last sent
  std::string setCursorStyle_;
  std::string resetCursorStyle_;
  struct Size {
    int rowCount, columnCount;
  };
  // The size the terminal had before it was asked to grow, to be asked back at the end.
  std::optional<Size> sizeBefore_;
  CellScreen frame_;
  CellScreen shown_;
};

}  // namespace qm
