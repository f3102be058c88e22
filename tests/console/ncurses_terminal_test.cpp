#include "console/terminal/ncurses_terminal.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "console/cell_screen.h"
#include "console/keys.h"

namespace qm {
namespace {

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
    opening_ = Drain(50);
  }
  void TearDown() override {
    terminal_.reset();
    if (input_ != nullptr) std::fclose(input_);
    if (output_ != nullptr) std::fclose(output_);
    close(slave_);
    close(master_);
    std::setlocale(LC_ALL, "C");
  }

  // What arrives until nothing more comes for quietMs.
  std::string Drain(int quietMs) {
    std::string received;
    struct pollfd p = {master_, POLLIN, 0};
    char buffer[4096];
    while (poll(&p, 1, quietMs) > 0) {
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      received.append(buffer, static_cast<size_t>(n));
    }
    return received;
  }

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
  EXPECT_NE(Drain(100).find("LEDGER \u2500\u2500"), std::string::npos);

  ASSERT_EQ(write(master_, "\033[B", 3), 3);
  const InputEvent event = terminal_->WaitForInput(terminal_->Now() + 2'000'000'000);
  EXPECT_EQ(event.kind, InputEvent::Kind::Key);
  EXPECT_EQ(event.key, keys::kDown);

  terminal_->Restore();
  const std::string closing = Drain(100);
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
  const std::string closing = Drain(100);
  EXPECT_NE(closing.find("\033[?1036r"), std::string::npos);
  EXPECT_EQ(closing.find("\033[?1036l"), std::string::npos);
}

// The size is the terminal's own, whatever LINES and COLUMNS say, and a terminal type that cannot
// move the cursor is refused with the tty left as it was.
TEST_F(NcursesTerminalTest, AsksTheTerminalItsSizeAndRefusesOneWithoutCursorAddressing) {
  terminal_.reset();
  Drain(50);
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
  const std::string drawn = Drain(100);
  EXPECT_NE(drawn.find("LEDGER"), std::string::npos);
  EXPECT_EQ(drawn.find("needs a terminal"), std::string::npos);
  terminal_.reset();
  Drain(50);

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
  Drain(50);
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
  EXPECT_GE(Drain(100).size(), 2000u);

  screen.At(12, 40).character = '*';
  terminal_->Present(screen);
  const std::string oneCell = Drain(100);
  EXPECT_NE(oneCell.find('*'), std::string::npos);
  EXPECT_LT(oneCell.size(), 80u) << "less than a row for one cell";

  terminal_->Present(screen);
  EXPECT_EQ(Drain(100), "");
}

}  // namespace
}  // namespace qm
