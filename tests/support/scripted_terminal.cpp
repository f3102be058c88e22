/*
 * Plays a queued script to the program under test, in simulated time. The test queues items first;
 * the program's waits then consume them from the front, and the clock moves only when a pause is
 * played or a sleep runs to its deadline. WaitForInput and Sleep share the queue, the clock and
 * headAvailable_, which tells whether the key at the front has already been typed. A wait that
 * finds the queue empty throws EndOfScript, which returns control to the test.
 */
#include "support/scripted_terminal.h"

#include <algorithm>

namespace qm {

namespace {

// The count goes back to 0 only when time advances, so a loop that polls without ever waiting ends
// in SpinDetected instead of hanging the test.
constexpr int kMaxPollsWithoutTime = 100000;

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian calendar).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // Years are counted from March, so that a leap day is the last day of its year: January and
  // February belong to the year before. 1991-03-07 gives era 4, yoe 391, doy 6 and doe 142815,
  // hence day 7735.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // mp is the month counted from March, so 10 and 11 are January and February of the next civil
  // year. Day 7735 gives doy 6 and mp 0, which is March 7.
  const int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

}  // namespace

ScriptedTerminal::ScriptedTerminal(LocalTime start)
    : startSeconds_(DaysFromCivil(start.year, start.month, start.day) * 86400 + start.hour * 3600 +
                    start.minute * 60 + start.second) {
  // The start's fraction of a second goes into now_ but not into startMono_, so LocalNow finds it
  // in the elapsed time and reports the start time exactly.
  now_ += start.nanosecond;
  startMono_ = 1'000'000'000;
}

void ScriptedTerminal::TypeKey(std::string key) {
  script_.push_back(Item{Item::Kind::Key, std::move(key), 0, {}});
}

void ScriptedTerminal::Pause(int64_t nanoseconds) {
  if (nanoseconds > 0) script_.push_back(Item{Item::Kind::Pause, {}, nanoseconds, {}});
}

void ScriptedTerminal::PauseTicks(int ticks) {
  // A tick is about 54.925 ms. The cast drops the fraction of a nanosecond, and the 1 added keeps
  // the pause from ending just short of the last tick.
  Pause(static_cast<int64_t>(ticks * (65536.0 * 1e9 / 1193182.0)) + 1);
}

void ScriptedTerminal::RequestQuit() {
  script_.push_back(Item{Item::Kind::Quit, {}, 0, {}});
}

void ScriptedTerminal::Then(std::function<void()> check) {
  script_.push_back(Item{Item::Kind::Check, {}, 0, std::move(check)});
}

void ScriptedTerminal::SetSize(int rowCount, int columnCount) {
  rowCount_ = rowCount;
  columnCount_ = columnCount;
}

void ScriptedTerminal::Resize(int rowCount, int columnCount) {
  script_.push_back(Item{Item::Kind::Resize, {}, 0, {}, rowCount, columnCount});
}

bool ScriptedTerminal::LargeEnough() const {
  return rowCount_ >= CellScreen::kRows && columnCount_ >= CellScreen::kColumns;
}

void ScriptedTerminal::RunChecks() {
  while (!script_.empty() && (script_.front().kind == Item::Kind::Check ||
                              script_.front().kind == Item::Kind::Resize)) {
    // The item leaves the queue before its check runs, so a check that looks at the script or adds
    // to it does not meet itself.
    Item item = std::move(script_.front());
    script_.pop_front();
    if (item.kind == Item::Kind::Resize) {
      SetSize(item.rowCount, item.columnCount);
    } else {
      item.check();
    }
  }
}

// Sizes are compared again after each item, so the items behind the resize that suffices stay
// queued for the next wait. A quit request is returned while the terminal is still too small.
InputEvent ScriptedTerminal::WaitUntilLargeEnough() {
  while (!LargeEnough()) {
    if (script_.empty()) throw EndOfScript{};
    Item item = std::move(script_.front());
    script_.pop_front();
    switch (item.kind) {
      case Item::Kind::Check:
        item.check();
        break;
      case Item::Kind::Resize:
        SetSize(item.rowCount, item.columnCount);
        break;
      case Item::Kind::Pause:
        Advance(item.remaining);
        break;
      case Item::Kind::Key:  // the notice is all the operator sees
        break;
      case Item::Kind::Quit:
        return InputEvent{InputEvent::Kind::Quit, {}};
    }
  }
  return {};
}

void ScriptedTerminal::Present(const CellScreen& screen) {
  frame_ = screen;
  ++framesShown_;
}

void ScriptedTerminal::Advance(int64_t nanoseconds) {
  if (nanoseconds <= 0) return;
  now_ += nanoseconds;
  pollsWithoutTime_ = 0;
}

void ScriptedTerminal::RunPausesUntil(MonoTime deadline) {
  // A pause longer than the time left is only shortened: 100 ms with a deadline 30 ms away leaves
  // 70 ms at the front for the next wait.
  while (!script_.empty() && script_.front().kind == Item::Kind::Pause && now_ < deadline) {
    Item& pause = script_.front();
    int64_t step = std::min(pause.remaining, deadline - now_);
    Advance(step);
    pause.remaining -= step;
    if (pause.remaining <= 0) script_.pop_front();
  }
}

InputEvent ScriptedTerminal::WaitForInput(std::optional<MonoTime> deadline) {
  // A deadline that is not in the future makes this a poll, which runs no checks and lets no time
  // pass.
  const bool poll = deadline && *deadline <= now_;
  if (poll) {
    if (++pollsWithoutTime_ > kMaxPollsWithoutTime) throw SpinDetected{};
  } else {
    do {
      RunChecks();
      // Without a deadline the pauses run to their end in this one call. The loop repeats because
      // a pause may uncover another check or resize.
      RunPausesUntil(deadline.value_or(INT64_MAX));
    } while (!script_.empty() && (script_.front().kind == Item::Kind::Check ||
                                  script_.front().kind == Item::Kind::Resize));
  }
  if (script_.empty()) {
    // A program may drain the keyboard after the last key; the run ends only at its next real
    // wait.
    if (poll) return {};
    throw EndOfScript{};
  }
  Item& head = script_.front();
  switch (head.kind) {
    case Item::Kind::Key: {
      // A key is typed while the program waits: a poll sees it only after a wait.
      if (poll && !headAvailable_) return {};
      InputEvent event{InputEvent::Kind::Key, std::move(head.key)};
      script_.pop_front();
      // The following key has not been typed yet, so polls do not see it until a Sleep has passed
      // over it.
      headAvailable_ = false;
      return event;
    }
    case Item::Kind::Quit:
      script_.pop_front();
      return InputEvent{InputEvent::Kind::Quit, {}};
    case Item::Kind::Pause:
    case Item::Kind::Check:
    case Item::Kind::Resize:
      // The deadline came within the pause.
      return {};
  }
  return {};
}

InputEvent ScriptedTerminal::Sleep(MonoTime deadline) {
  for (;;) {
    RunChecks();
    RunPausesUntil(deadline);
    if (now_ >= deadline) return {};
    if (script_.empty() ||
        (script_.front().kind != Item::Kind::Check && script_.front().kind != Item::Kind::Resize)) {
      break;
    }
  }
  if (script_.empty()) throw EndOfScript{};
  // A quit request cuts the sleep short, with the clock left before the deadline.
  if (script_.front().kind == Item::Kind::Quit) {
    script_.pop_front();
    return InputEvent{InputEvent::Kind::Quit, {}};
  }
  // The next key is typed during the sleep and waits in the queue.
  Advance(deadline - now_);
  // The key stays in the queue, and from now on even a poll may take it.
  headAvailable_ = true;
  return {};
}

bool ScriptedTerminal::QuitPending() {
  return !script_.empty() && script_.front().kind == Item::Kind::Quit;
}

LocalTime ScriptedTerminal::LocalNow() {
  const int64_t elapsed = now_ - startMono_;
  const int64_t seconds = startSeconds_ + elapsed / 1'000'000'000;
  LocalTime t;
  int64_t days = seconds / 86400;
  int64_t secondOfDay = seconds % 86400;
  CivilFromDays(days, t.year, t.month, t.day);
  t.hour = static_cast<int>(secondOfDay / 3600);
  t.minute = static_cast<int>(secondOfDay / 60 % 60);
  t.second = static_cast<int>(secondOfDay % 60);
  t.nanosecond = elapsed % 1'000'000'000;
  return t;
}

void ScriptedTerminal::PlayTune(std::string_view tune, bool background) {
  tunes_.push_back(Tune{std::string(tune), background});
}

}  // namespace qm
