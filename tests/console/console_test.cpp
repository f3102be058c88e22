/*
 * Runs Console against a scripted terminal, so that waiting, keys and quitting can be tested
 * without real time passing. A test queues keys, pauses and a quit request; the script moves on
 * only while the console waits, and the terminal's clock, in nanoseconds, tells how long that
 * took. A wait for a key that outlasts the script throws EndOfScript, which the tests use to prove
 * that no key is left.
 */
#include "console/console.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/keys.h"
#include "support/scripted_terminal.h"

namespace qm {
namespace {

// One tick in nanoseconds, about 54,925,401, or some 18.2 ticks a second. It is not a whole
// number, so the comparisons below allow 1 ns.
constexpr double kTick = 65536.0 * 1e9 / 1193182.0;

TEST(Console, WaitTicksOfZeroOrLessReturnsAtOnce) {
  ScriptedTerminal terminal;
  Console console(terminal);
  const MonoTime start = terminal.Now();
  EXPECT_EQ(console.WaitTicks(0), Flow::Continue);
  EXPECT_EQ(console.WaitTicks(-5), Flow::Continue);
  EXPECT_EQ(terminal.Now(), start);
}

TEST(Console, WaitTicksEndsOnTickBoundariesWithoutDrift) {
  ScriptedTerminal terminal;
  Console console(terminal);
  terminal.Pause(1'000'000'000'000);  // no keys for a long while
  const MonoTime start = terminal.Now();
  EXPECT_EQ(console.WaitTicks(1), Flow::Continue);
  EXPECT_NEAR(static_cast<double>(terminal.Now() - start), kTick, 1.0);
  // With the wait above this makes 182 ticks, and the 18 below make 200. The total may still be
  // off by only 1 ns, so a wait has to aim at the tick boundary; a rounded length repeated each
  // time would add up its error.
  for (int i = 0; i < 181; ++i) ASSERT_EQ(console.WaitTicks(1), Flow::Continue);
  EXPECT_NEAR(static_cast<double>(terminal.Now() - start), 182 * kTick, 1.0);
  EXPECT_EQ(console.WaitTicks(18), Flow::Continue);
  EXPECT_NEAR(static_cast<double>(terminal.Now() - start), 200 * kTick, 1.0);
}

// From a tick boundary a tick is always a whole tick away, also where the division of the time by
// the tick length rounds below the boundary (tick 43094 is the first).
TEST(Console, WaitTicksFromEveryBoundaryLastsOneTick) {
  ScriptedTerminal terminal;
  Console console(terminal);
  // The script has to outlast the loop: 100,000 ticks take about 5.5 million million nanoseconds.
  terminal.Pause(10'000'000'000'000);
  for (int tick = 1; tick <= 100'000; ++tick) {
    const MonoTime before = terminal.Now();
    ASSERT_EQ(console.WaitTicks(1), Flow::Continue);
    ASSERT_NEAR(static_cast<double>(terminal.Now() - before), kTick, 1.0) << tick;
  }
}

// The rest of the tick under way counts as the first one. Three ticks asked for in the middle of a
// tick thus end at the third boundary, about two and a half ticks later.
TEST(Console, WaitTicksFromMidTickLastsLessThanCountTicks) {
  ScriptedTerminal terminal;
  Console console(terminal);
  terminal.Pause(static_cast<int64_t>(kTick / 2));
  terminal.TypeKey("x");
  terminal.Pause(1'000'000'000);
  const MonoTime start = terminal.Now();
  EXPECT_EQ(console.WaitForKey(std::nullopt), "x");  // half a tick passes first
  EXPECT_EQ(console.WaitTicks(3), Flow::Continue);
  // The start was taken before the key wait, so the half tick spent there is subtracted.
  const double waited = static_cast<double>(terminal.Now() - start) - kTick / 2;
  EXPECT_GT(waited, 2 * kTick);
  EXPECT_LE(waited, 3 * kTick);
}

TEST(Console, CommandTailDropsLeadingBlanksAndCapitalises) {
  ScriptedTerminal terminal;
  EXPECT_EQ(Console(terminal, {"  /m"}).CommandTail(), "/M");
  // Arguments are joined with one blank, then capitalised as a whole.
  EXPECT_EQ(Console(terminal, {"x/my", "b"}).CommandTail(), "X/MY B");
  EXPECT_EQ(Console(terminal, {}).CommandTail(), "");
}

TEST(Console, LockKeysTakeMinusOneAndZeroOnly) {
  ScriptedTerminal terminal;
  Console console(terminal);
  console.SetNumLock(-1);
  // An ignored value must leave the key as it is: 1 keeps it on here, and 5 keeps it off below.
  console.SetNumLock(1);
  EXPECT_TRUE(console.ReadLockKeys().numLock);
  console.SetNumLock(0);
  console.SetNumLock(5);
  EXPECT_FALSE(console.ReadLockKeys().numLock);
  console.SetCapsLock(-1);
  EXPECT_TRUE(console.ReadLockKeys().capsLock);
}

// MB in a tune switches to the background and MF back to the foreground. A tune with neither takes
// the mode of the one before, so the first and third tunes, though the same text, play
// differently.
TEST(Console, TuneModeStaysUntilChanged) {
  ScriptedTerminal terminal;
  Console console(terminal);
  console.PlayTune("L16O3EC");
  console.PlayTune("MBL32O3EC");
  console.PlayTune("L16O3EC");
  console.PlayTune("MFL16O3EC");
  ASSERT_EQ(terminal.Tunes().size(), 4u);
  EXPECT_FALSE(terminal.Tunes()[0].background);
  EXPECT_TRUE(terminal.Tunes()[1].background);
  EXPECT_TRUE(terminal.Tunes()[2].background);
  EXPECT_FALSE(terminal.Tunes()[3].background);
  console.Beep();
  EXPECT_EQ(terminal.Bells(), 1);
}

TEST(Console, DateAndTimeTexts) {
  ScriptedTerminal terminal(LocalTime{1991, 3, 7, 9, 5, 7, 500'000'000});
  Console console(terminal);
  EXPECT_EQ(console.TodayText(), "03-07-1991");
  EXPECT_EQ(console.TimeText(), "09:05:07");
  EXPECT_FLOAT_EQ(console.SecondsSinceMidnight(), 9 * 3600 + 5 * 60 + 7.5f);
}

TEST(Console, KeysAndTheFrameShownBeforeWaiting) {
  ScriptedTerminal terminal;
  Console console(terminal);
  terminal.TypeKey(keys::kUp);
  terminal.TypeKey(keys::kEnter);
  console.PrintAt("Hi", 1, 1, 7);
  EXPECT_EQ(console.ReadKey(), "");  // typed only once the program waits
  // The Up key is a NUL followed by H, hence the explicit length of 2.
  EXPECT_EQ(console.WaitForKey(std::nullopt), std::string("\0H", 2));
  // The text was never sent explicitly; the wait for a key shows the changed screen first.
  EXPECT_EQ(terminal.Frame().At(1, 1).character, 'H');
  const int frames = terminal.FramesShown();
  EXPECT_EQ(console.ReadKeyBlocking(), "\r");
  EXPECT_EQ(terminal.FramesShown(), frames);  // nothing changed, nothing sent
  EXPECT_THROW(console.ReadKeyBlocking(), EndOfScript);
}

// A request to end comes back from whichever wait sees it, and from every wait after it at once,
// whatever keys are queued: no wait can lose it.
TEST(Console, AQuitEndsEveryWaitFromTheFirstThatSeesIt) {
  struct Case {
    const char* name;
    std::function<bool(Console&)> firstWait;  // true when it reported the quit
  };
  const std::vector<Case> cases = {
      {"key wait", [](Console& c) { return c.WaitForKey(std::nullopt) == keys::kQuit; }},
      {"blocking read", [](Console& c) { return c.ReadKeyBlocking() == keys::kQuit; }},
      {"ticks", [](Console& c) { return c.WaitTicks(5) == Flow::Quit; }},
      {"delay", [](Console& c) { return c.Delay(1'000'000'000) == Flow::Quit; }},
      {"size wait", [](Console& c) { return c.WaitUntilLargeEnough() == Flow::Quit; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedTerminal terminal;
    Console console(terminal);
    // One row short of the 25 the screen needs, since at full size there would be nothing to wait
    // for.
    if (std::string(c.name) == "size wait") terminal.SetSize(24, 80);
    // The quit comes after 1 ms, well inside the five ticks and the one-second delay, so it has to
    // interrupt them.
    terminal.Pause(1'000'000);
    terminal.RequestQuit();
    // Enter is queued behind the quit, so a later wait that looked at the keys first would return
    // it instead.
    terminal.TypeKey("\r");
    EXPECT_TRUE(c.firstWait(console));
    const MonoTime after = terminal.Now();
    EXPECT_TRUE(console.QuitPending());
    EXPECT_EQ(console.ReadKey(), keys::kQuit);
    EXPECT_EQ(console.WaitForKey(std::nullopt), keys::kQuit);
    EXPECT_EQ(console.ReadKeyBlocking(), keys::kQuit);
    EXPECT_EQ(console.DiscardTypedKeys(), Flow::Quit);
    EXPECT_EQ(console.WaitTicks(5), Flow::Quit);
    EXPECT_EQ(console.Delay(1'000'000'000), Flow::Quit);
    EXPECT_EQ(console.WaitUntilLargeEnough(), Flow::Quit);
    EXPECT_EQ(terminal.Now(), after);  // none of them waited
  }
}

TEST(Console, DiscardTypedKeysDropsQueuedKeysWithoutWaiting) {
  ScriptedTerminal terminal;
  Console console(terminal);
  terminal.TypeKey("a");
  terminal.TypeKey("b");
  EXPECT_EQ(console.WaitForKey(std::nullopt), "a");
  // The script moves on only during a wait, so without this delay "b" would not be typed yet and
  // there would be nothing to discard.
  EXPECT_EQ(console.Delay(1'000'000), Flow::Continue);  // "b" is typed meanwhile
  EXPECT_EQ(console.DiscardTypedKeys(), Flow::Continue);
  EXPECT_FALSE(console.QuitPending());
  // Had "b" survived, this wait would return it; running off the script shows that it is gone.
  EXPECT_THROW((void)console.WaitForKey(std::nullopt), EndOfScript);
}

}  // namespace
}  // namespace qm
