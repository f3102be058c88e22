#include "console/terminal/ncurses_terminal.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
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
    std::string error;
    terminal_ = NcursesTerminal::Open(error, input_, output_);
    ASSERT_TRUE(terminal_) << error;
    Drain(50);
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
  EXPECT_NE(Drain(100).find("\033[?1049l"), std::string::npos);  // off the alternate screen
  struct termios after {};
  ASSERT_EQ(tcgetattr(slave_, &after), 0);
  EXPECT_EQ(after.c_lflag, before_.c_lflag);
  EXPECT_EQ(after.c_iflag, before_.c_iflag);
  EXPECT_EQ(after.c_oflag, before_.c_oflag);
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
