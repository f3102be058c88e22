#include "console/terminal/ncurses_terminal.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "console/cell_screen.h"
#include "console/keys.h"

namespace qm {
namespace {

// How long a look at the pseudo-terminal may wait: far longer than any step takes, so that a
// loaded machine only makes a test slower.
constexpr auto kPatience = std::chrono::seconds(60);
constexpr MonoTime kPatienceNs = 60'000'000'000;

// What was sent to the terminal's side of a pseudo-terminal up to now, read on the emulator's
// side: a marker is written after it, and everything before the marker is taken.
std::string SentBefore(int terminalSide, int emulatorSide) {
  static constexpr std::string_view kMarker = "<all sent>";
  EXPECT_EQ(write(terminalSide, kMarker.data(), kMarker.size()),
            static_cast<ssize_t>(kMarker.size()));
  std::string received;
  const auto until = std::chrono::steady_clock::now() + kPatience;
  char buffer[4096];
  while (received.find(kMarker) == std::string::npos) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    struct pollfd p = {emulatorSide, POLLIN, 0};
    if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) {
      ADD_FAILURE() << "the marker never came through";
      return received;
    }
    const ssize_t n = read(emulatorSide, buffer, sizeof buffer);
    if (n <= 0) break;
    received.append(buffer, static_cast<size_t>(n));
  }
  return received.substr(0, received.find(kMarker));
}

// Waits until so many typed bytes wait to be read on the terminal's side.
void WaitForTypedBytes(int terminalSide, int count) {
  const auto until = std::chrono::steady_clock::now() + kPatience;
  int waiting = 0;
  while (ioctl(terminalSide, FIONREAD, &waiting) == 0 && waiting < count &&
         std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_GE(waiting, count) << "the typed bytes never arrived";
}

// The ncurses terminal on a pseudo-terminal of 80 x 25; the test plays the terminal emulator on
// the other end.
class NcursesTerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    struct winsize size = {25, 80, 0, 0};
    ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, &size), 0);
    input_ = fdopen(dup(slave_), "r");
    output_ = fdopen(dup(slave_), "w");
    ASSERT_EQ(tcgetattr(slave_, &before_), 0);
    setenv("TERM", "xterm-256color", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    auto opened = NcursesTerminal::Open(input_, output_);
    ASSERT_TRUE(opened) << opened.error().reason;
    terminal_ = std::move(opened.value());
    opening_ = Sent();
  }
  void TearDown() override {
    terminal_.reset();
    if (input_ != nullptr) std::fclose(input_);
    if (output_ != nullptr) std::fclose(output_);
    close(slave_);
    close(master_);
    std::setlocale(LC_ALL, "C");
  }

  // What the terminal has sent since the last look.
  std::string Sent() { return SentBefore(slave_, master_); }

  int master_ = -1, slave_ = -1;
  std::FILE* input_ = nullptr;
  std::FILE* output_ = nullptr;
  struct termios before_ {};
  std::unique_ptr<NcursesTerminal> terminal_;
  std::string opening_;  // what Open sent
};

TEST_F(NcursesTerminalTest, DrawsOnTheGivenTerminalReadsItsKeysAndPutsItBack) {
  CellScreen screen;
  screen.PrintAt("LEDGER \xC4\xC4", 3, 10, 0x1F);
  terminal_->Present(screen);
  EXPECT_NE(Sent().find("LEDGER \u2500\u2500"), std::string::npos);

  ASSERT_EQ(write(master_, "\033[B", 3), 3);
  const InputEvent event = terminal_->WaitForInput(terminal_->Now() + kPatienceNs);
  EXPECT_EQ(event.kind, InputEvent::Kind::Key);
  EXPECT_EQ(event.key, keys::kDown);

  terminal_->Restore();
  const std::string closing = Sent();
  EXPECT_NE(closing.find("\033[?1049l"), std::string::npos);  // off the alternate screen
  struct termios after {};
  ASSERT_EQ(tcgetattr(slave_, &after), 0);
  EXPECT_EQ(after.c_lflag, before_.c_lflag);
  EXPECT_EQ(after.c_iflag, before_.c_iflag);
  EXPECT_EQ(after.c_oflag, before_.c_oflag);
}

// xterm's metaSendsEscape is saved before it is set and restored at the end, never forced off.
TEST_F(NcursesTerminalTest, PutsMetaSendsEscapeBackAsItWas) {
  const size_t save = opening_.find("\033[?1036s"), set = opening_.find("\033[?1036h");
  ASSERT_NE(save, std::string::npos);
  EXPECT_NE(set, std::string::npos);
  EXPECT_LT(save, set);
  terminal_->Restore();
  const std::string closing = Sent();
  EXPECT_NE(closing.find("\033[?1036r"), std::string::npos);
  EXPECT_EQ(closing.find("\033[?1036l"), std::string::npos);
}

// The size is the terminal's own, whatever LINES and COLUMNS say, and a terminal type that cannot
// move the cursor is refused with the tty left as it was.
TEST_F(NcursesTerminalTest, AsksTheTerminalItsSizeAndRefusesOneWithoutCursorAddressing) {
  terminal_.reset();
  Sent();
  setenv("LINES", "20", 1);
  setenv("COLUMNS", "60", 1);
  auto opened = NcursesTerminal::Open(input_, output_);
  unsetenv("LINES");
  unsetenv("COLUMNS");
  ASSERT_TRUE(opened) << opened.error().reason;
  terminal_ = std::move(opened.value());
  CellScreen screen;
  screen.PrintAt("LEDGER", 25, 74, 0x1F);
  terminal_->Present(screen);
  const std::string drawn = Sent();
  EXPECT_NE(drawn.find("LEDGER"), std::string::npos);
  EXPECT_EQ(drawn.find("needs a terminal"), std::string::npos);
  terminal_.reset();
  Sent();

  setenv("TERM", "dumb", 1);
  const auto refused = NcursesTerminal::Open(input_, output_);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().reason, "cannot use the terminal type \"dumb\"");
  struct termios after {};
  ASSERT_EQ(tcgetattr(slave_, &after), 0);
  EXPECT_EQ(after.c_lflag, before_.c_lflag);
  EXPECT_EQ(after.c_iflag, before_.c_iflag);
}

// The descriptors the process has open.
int OpenDescriptors() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    ++count;
  }
  return count;
}

// A terminal that cannot be opened leaves no descriptor behind, whichever step refuses it. Each
// attempt runs in a child, as ncurses keeps the memory of a terminal type it did not find.
TEST_F(NcursesTerminalTest, AFailedOpenLeavesNoDescriptorOpen) {
  terminal_.reset();
  Sent();
  constexpr int kOpened = 100;
  for (const char* term : {"qm-no-such-terminal", "dumb"}) {
    SCOPED_TRACE(term);
    setenv("TERM", term, 1);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const int before = OpenDescriptors();
      const auto opened = NcursesTerminal::Open(input_, output_);
      if (opened ||
          opened.error().reason != std::string("cannot use the terminal type \"") + term + "\"") {
        _exit(kOpened);
      }
      _exit(OpenDescriptors() - before);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), kOpened) << "opened, or refused for another reason";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "descriptors left open";
  }
}

// Sets the pseudo-terminal's size, as a terminal emulator does when its window changes.
void SetSize(int master, unsigned short rows, unsigned short columns) {
  struct winsize size = {rows, columns, 0, 0};
  ASSERT_EQ(ioctl(master, TIOCSWINSZ, &size), 0);
}

// While the notice of a small terminal is up, keys do nothing (the operator cannot see what they
// would change); Ctrl+C still ends the program.
TEST_F(NcursesTerminalTest, KeysDoNothingWhileTheTerminalIsTooSmall) {
  CellScreen screen;
  screen.PrintAt("LEDGER", 3, 10, 0x1F);
  terminal_->Present(screen);
  Sent();
  SetSize(master_, 10, 40);
  raise(SIGWINCH);
  ASSERT_EQ(write(master_, "\033[6~\033[6~x", 9), 9);
  // All of them wait to be read before the wait starts, so that they are read in it.
  WaitForTypedBytes(slave_, 9);
  EXPECT_EQ(terminal_->WaitForInput(terminal_->Now() + 300'000'000).kind, InputEvent::Kind::None);
  const std::string notice = Sent();
  EXPECT_NE(notice.find("QUILLMASTER needs a terminal of at least"), std::string::npos);
  EXPECT_NE(notice.find("40 x 10"), std::string::npos) << "the size it has";
  EXPECT_NE(notice.find("Ctrl+C to leave."), std::string::npos);
  EXPECT_EQ(notice.find("LEDGER"), std::string::npos);

  SetSize(master_, 25, 80);
  raise(SIGWINCH);
  ASSERT_EQ(write(master_, "\033[B", 3), 3);
  const InputEvent down = terminal_->WaitForInput(terminal_->Now() + kPatienceNs);
  EXPECT_EQ(down.kind, InputEvent::Kind::Key);
  EXPECT_EQ(down.key, keys::kDown) << "the first key typed at 80 x 25";
  EXPECT_NE(Sent().find("LEDGER"), std::string::npos);

  SetSize(master_, 10, 40);
  raise(SIGWINCH);
  ASSERT_EQ(write(master_, "\x03", 1), 1);
  EXPECT_EQ(terminal_->WaitForInput(terminal_->Now() + kPatienceNs).kind, InputEvent::Kind::Quit);
}

// A terminal smaller than 80 x 25 at the start is asked to become so (xterm's window-size request)
// and, if it did, asked back to its size at the end; one that stays small gets the notice; and
// no request goes to an output that is not the terminal of the keys.
TEST_F(NcursesTerminalTest, AsksASmallTerminalFor80By25) {
  terminal_.reset();
  Sent();
  constexpr const char* kRequest = "\033[8;25;80t";
  struct Case {
    std::string name;
    bool honoured;     // the emulator resizes when asked
    bool otherOutput;  // the output is another terminal than the input
  };
  const Case cases[] = {
      {"a terminal that resizes", true, false},
      {"a terminal that ignores the request", false, false},
      {"an output that is another terminal", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int otherMaster = -1, otherSlave = -1;
    struct winsize small = {24, 80, 0, 0};
    ASSERT_EQ(openpty(&otherMaster, &otherSlave, nullptr, nullptr, &small), 0);
    std::FILE* output = c.otherOutput ? fdopen(dup(otherSlave), "w") : output_;
    const int emulator = c.otherOutput ? otherMaster : master_;
    const int emulated = c.otherOutput ? otherSlave : slave_;
    SetSize(master_, 24, 80);
    // The emulator's side: reads what the program sends while the terminal opens and resizes
    // as soon as it is asked to; what it has not read by then is taken after the opening.
    std::atomic<bool> opening = true;
    std::string sent;
    std::thread reader([&] {
      char buffer[4096];
      bool resized = false;
      while (opening) {
        struct pollfd p = {emulator, POLLIN, 0};
        if (poll(&p, 1, 10) <= 0) continue;
        const ssize_t n = read(emulator, buffer, sizeof buffer);
        if (n <= 0) break;
        sent.append(buffer, static_cast<size_t>(n));
        if (c.honoured && !resized && sent.find(kRequest) != std::string::npos) {
          SetSize(master_, 25, 80);
          SetSize(otherMaster, 25, 80);
          resized = true;
        }
      }
    });
    auto opened = NcursesTerminal::Open(input_, output);
    opening = false;
    reader.join();
    sent += SentBefore(emulated, emulator);
    ASSERT_TRUE(opened) << opened.error().reason;
    EXPECT_EQ(sent.find(kRequest) != std::string::npos, !c.otherOutput);
    CellScreen screen;
    screen.PrintAt("LEDGER", 3, 10, 0x1F);
    opened.value()->Present(screen);
    const std::string drawn = SentBefore(emulated, emulator);
    EXPECT_EQ(drawn.find("LEDGER") != std::string::npos, c.honoured && !c.otherOutput);
    EXPECT_EQ(drawn.find("needs a terminal") != std::string::npos, !c.honoured || c.otherOutput);
    opened.value()->Restore();
    const std::string closing = SentBefore(emulated, emulator);
    EXPECT_EQ(closing.find("\033[8;24;80t") != std::string::npos, c.honoured && !c.otherOutput)
        << "asked back to its size only when it was resized";
    opened.value().reset();
    if (c.otherOutput) std::fclose(output);
    close(otherSlave);
    close(otherMaster);
  }
}

TEST(EscapeDelay, IsAWholeNumberOfMillisecondsOrTheDefault) {
  struct Case {
    const char* value;
    int ms;
  };
  const Case cases[] = {{nullptr, 25},  {"", 25},       {"abc", 25},
                        {"10ms", 25},   {"-5", 25},     {" 40", 25},
                        {"2.5", 25},    {"40", 40},     {"0", 1},
                        {"1000", 1000}, {"5000", 1000}, {"99999999999999999999", 1000}};
  for (const auto& c : cases) {
    EXPECT_EQ(EscapeDelayMs(c.value), c.ms) << (c.value ? c.value : "unset");
  }
}

TEST_F(NcursesTerminalTest, SendsOnlyTheChangedCells) {
  CellScreen screen;
  for (int row = 1; row <= CellScreen::kRows; ++row) {
    screen.PrintAt(std::string(CellScreen::kColumns, static_cast<char>('A' + row)), row, 1,
                   0x17 + row);
  }
  terminal_->Present(screen);
  EXPECT_GE(Sent().size(), 2000u);

  screen.At(12, 40).character = '*';
  terminal_->Present(screen);
  const std::string oneCell = Sent();
  EXPECT_NE(oneCell.find('*'), std::string::npos);
  EXPECT_LT(oneCell.size(), 80u) << "less than a row for one cell";

  terminal_->Present(screen);
  EXPECT_EQ(Sent(), "");
}

}  // namespace
}  // namespace qm
