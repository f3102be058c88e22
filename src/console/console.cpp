/*
 * Turns the program's screen, key, time and sound calls into changes to an in-memory cell screen
 * and requests to the terminal. Drawing only marks the screen dirty; key waits, tick waits and
 * delays call Present first, so the user sees the latest picture before the program pauses. A quit
 * reported by a wait is latched in quitting_, and later waits return it without blocking. Timer
 * ticks are counted from the moment the console was built.
 */
#include "console/console.h"

#include <cmath>
#include <cstdio>

#include "console/keys.h"

namespace qm {

namespace {

// The PC timer: 1193182 Hz divided by 65536, about 18.2 ticks a second.
constexpr double kTickNanoseconds = 65536.0 * 1e9 / 1193182.0;

// The remainder keeps the text to two digits and a possible sign, which fits the buffer.
std::string TwoDigits(int n) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02d", n % 100);
  return buffer;
}

}  // namespace

// The terminal is held by reference and must outlive the console.
Console::Console(Terminal& terminal, std::vector<std::string> arguments)
    : terminal_(terminal), arguments_(std::move(arguments)), tickEpoch_(terminal.Now()) {}

void Console::PrintAt(std::string_view text, int row, int column, int attribute) {
  dirty_ = true;
  screen_.PrintAt(text, row, column, attribute);
}

void Console::FillWindow(int top, int left, int bottom, int right, int attribute,
                         uint8_t character) {
  dirty_ = true;
  screen_.FillWindow(top, left, bottom, right, attribute, character);
}

void Console::DrawFrame(int top, int left, int bottom, int right, int style, int attribute) {
  dirty_ = true;
  screen_.DrawFrame(top, left, bottom, right, style, attribute);
}

std::vector<uint8_t> Console::SaveWindow(int top, int left, int bottom, int right) const {
  return screen_.SaveWindow(top, left, bottom, right);
}

void Console::RestoreWindow(int top, int left, int bottom, int right,
                            const std::vector<uint8_t>& buffer) {
  dirty_ = true;
  screen_.RestoreWindow(top, left, bottom, right, buffer);
}

void Console::SetColors(int foreground, int background, int border) {
  screen_.SetColors(foreground, background, border);
}

void Console::ClearScreen() {
  dirty_ = true;
  screen_.ClearScreen();
}

void Console::SetTextMode() {
  // The terminal is always an 80 x 25 cell screen; selecting the mode clears it.
  ClearScreen();
}

void Console::MoveCursor(int row, int column) {
  dirty_ = true;
  screen_.cursor.row = row;
  screen_.cursor.column = column;
}

void Console::ShowCursor() {
  dirty_ = true;
  screen_.cursor.visible = true;
}

void Console::HideCursor() {
  dirty_ = true;
  screen_.cursor.visible = false;
}

void Console::SetCursorShape(int firstLine, int lastLine) {
  dirty_ = true;
  screen_.cursor.firstLine = firstLine;
  screen_.cursor.lastLine = lastLine;
}

std::pair<int, int> Console::GetCursorShape() const {
  return {screen_.cursor.firstLine, screen_.cursor.lastLine};
}

void Console::Present() {
  // dirty_ starts true, so the first call sends the screen even if nothing was drawn.
  if (!dirty_) return;
  terminal_.Present(screen_);
  dirty_ = false;
}

std::string Console::ReadKey() {
  // A deadline of now makes this a poll: it returns empty when no key is ready, but still presents
  // a changed screen.
  return WaitForKey(terminal_.Now());
}

std::string Console::WaitForKey(std::optional<MonoTime> deadline) {
  if (quitting_) {
    // Still a look at the terminal, without waiting: a loop that went on waiting for keys after
    // the quit shows as the spin it is instead of a silent one.
    (void)terminal_.WaitForInput(terminal_.Now());
    return keys::kQuit;
  }
  Present();
  InputEvent event = terminal_.WaitForInput(deadline);
  if (event.kind == InputEvent::Kind::Quit) {
    quitting_ = true;
    return keys::kQuit;
  }
  if (event.kind == InputEvent::Kind::Key) return event.key;
  // Neither a key nor a quit: the empty string tells callers to poll again or give up.
  return {};
}

Flow Console::DiscardTypedKeys() {
  for (std::string key = ReadKey(); !key.empty(); key = ReadKey()) {
    if (key == keys::kQuit) return Flow::Quit;
  }
  return Flow::Continue;
}

Flow Console::WaitUntilLargeEnough() {
  // Once the quit is latched the terminal is not asked again, so this cannot block.
  if (!quitting_ && terminal_.WaitUntilLargeEnough().kind == InputEvent::Kind::Quit) {
    quitting_ = true;
  }
  return quitting_ ? Flow::Quit : Flow::Continue;
}

std::string Console::ReadKeyBlocking() {
  std::string key;
  while (key.empty()) key = WaitForKey(std::nullopt);
  // The scan code is dropped here, so callers that must tell extended keys apart need ReadKey or
  // WaitForKey.
  if (keys::IsExtended(key) && key != keys::kQuit) return std::string(1, '\0');
  return key;
}

void Console::SetNumLock(int state) {
  // -1 turns the lock on, 0 turns it off, and other values leave it as it is. Only locks_ changes;
  // the terminal is not told.
  if (state == -1) locks_.numLock = true;
  if (state == 0) locks_.numLock = false;
}

void Console::SetCapsLock(int state) {
  if (state == -1) locks_.capsLock = true;
  if (state == 0) locks_.capsLock = false;
}

int64_t Console::TickAt(MonoTime time) const {
  // The result satisfies TickTime(tick) <= time < TickTime(tick + 1); the floor is a first
  // estimate that the two loops correct.
  int64_t tick =
      static_cast<int64_t>(std::floor(static_cast<double>(time - tickEpoch_) / kTickNanoseconds));
  // The division and TickTime round apart: at a boundary the quotient can fall just short of it.
  while (TickTime(tick + 1) <= time) ++tick;
  while (TickTime(tick) > time) --tick;
  return tick;
}

MonoTime Console::TickTime(int64_t tick) const {
  // Rounded up to the first whole nanosecond inside the tick: a tick lasts about 54925401.15 ns,
  // so tick 1 starts 54925402 ns after the epoch.
  return tickEpoch_ +
         static_cast<MonoTime>(std::ceil(static_cast<double>(tick) * kTickNanoseconds));
}

Flow Console::SleepUntil(MonoTime deadline) {
  // Sleep may return before the deadline, so the clock is checked again each time round.
  while (terminal_.Now() < deadline) {
    if (terminal_.Sleep(deadline).kind == InputEvent::Kind::Quit) {
      quitting_ = true;
      return Flow::Quit;
    }
  }
  return Flow::Continue;
}

Flow Console::WaitTicks(int count) {
  // Checked before the count, so even a wait of zero ticks reports a pending quit.
  if (quitting_) return Flow::Quit;
  if (count <= 0) return Flow::Continue;
  Present();
  // Waits for tick boundaries, not full tick lengths: a count of 1 ends at the next boundary,
  // anywhere from almost at once to about 55 ms away.
  return SleepUntil(TickTime(TickAt(terminal_.Now()) + count));
}

Flow Console::Delay(int64_t nanoseconds) {
  if (quitting_) return Flow::Quit;
  if (nanoseconds <= 0) return Flow::Continue;
  Present();
  // The clock is read after Present, so time spent sending the screen does not shorten the delay.
  return SleepUntil(terminal_.Now() + nanoseconds);
}

void Console::PlayTune(std::string_view tune) {
  // Writing the bound as i + 1 keeps an empty tune from wrapping the unsigned size.
  for (std::size_t i = 0; i + 1 < tune.size(); ++i) {
    // Clearing bit 0x20 folds lower case to upper: 'm' (0x6D) becomes 'M' (0x4D).
    char a = static_cast<char>(tune[i] & ~0x20);
    char b = static_cast<char>(tune[i + 1] & ~0x20);
    if (a == 'M' && b == 'B') tuneBackground_ = true;
    if (a == 'M' && b == 'F') tuneBackground_ = false;
  }
  // The last MB or MF in the text decides for the whole tune, and a tune with neither keeps the
  // mode of the one before.
  terminal_.PlayTune(tune, tuneBackground_);
}

void Console::Beep() {
  terminal_.Bell();
}

std::string Console::TodayText() {
  // One reading supplies all three parts, so the date cannot mix two days around midnight.
  LocalTime t = terminal_.LocalNow();
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d-%02d-%04d", t.month % 100, t.day % 100,
                t.year % 10000);
  return buffer;
}

std::string Console::TimeText() {
  LocalTime t = terminal_.LocalNow();
  return TwoDigits(t.hour) + ":" + TwoDigits(t.minute) + ":" + TwoDigits(t.second);
}

float Console::SecondsSinceMidnight() {
  LocalTime t = terminal_.LocalNow();
  double seconds =
      t.hour * 3600.0 + t.minute * 60.0 + t.second + static_cast<double>(t.nanosecond) * 1e-9;
  // A float this large steps by 1/128 second, so 23:59:59.999 rounds up to 86400.
  return static_cast<float>(seconds);
}

// Joins the arguments with single spaces, drops leading spaces and raises ASCII letters: "a" and
// "/b c" give "A /B C".
std::string Console::CommandTail() const {
  std::string tail;
  for (std::size_t i = 0; i < arguments_.size(); ++i) {
    if (i > 0) tail += ' ';
    tail += arguments_[i];
  }
  std::size_t start = tail.find_first_not_of(' ');
  // A tail that is empty or all spaces has no start; substr would throw on npos.
  tail = start == std::string::npos ? std::string() : tail.substr(start);
  for (char& c : tail) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return tail;
}

}  // namespace qm
