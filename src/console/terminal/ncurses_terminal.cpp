#include "console/terminal/ncurses_terminal.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "format/cp437.h"

namespace qm {

namespace {

// Signal handlers can only reach static state: the write end of the self-pipe that wakes the key
// wait (owned by the terminal, -1 while none is), the flags, and what a crash handler must write
// to put the terminal back.
int wakeWriteFd = -1;
volatile sig_atomic_t quitRequested = 0;
volatile sig_atomic_t resizeRequested = 0;
struct termios savedTermios;
bool termiosSaved = false;
int terminalInputFd = STDIN_FILENO;
int terminalOutputFd = STDOUT_FILENO;
char crashRestore[256];
size_t crashRestoreLength = 0;

void Wake() {
  if (wakeWriteFd >= 0) {
    char byte = 1;
    ssize_t ignored = write(wakeWriteFd, &byte, 1);
    (void)ignored;
  }
}

void OnQuitSignal(int) {
  int saved = errno;
  quitRequested = 1;
  Wake();
  errno = saved;
}

void OnResizeSignal(int) {
  int saved = errno;
  resizeRequested = 1;
  Wake();
  errno = saved;
}

void OnCrashSignal(int signal) {
  if (crashRestoreLength > 0) {
    ssize_t ignored = write(terminalOutputFd, crashRestore, crashRestoreLength);
    (void)ignored;
  }
  if (termiosSaved) tcsetattr(terminalInputFd, TCSANOW, &savedTermios);
  // The handler was installed with SA_RESETHAND: raising again ends the program as before.
  raise(signal);
}

constexpr int kQuitSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// The other signals whose default action ends the process (the real-time ones besides). Each
// gets the crash handler unless it was ignored when the program started; the action it had is
// put back with the terminal. SIGXFSZ is not among them: the program ignores it, so that a write
// past the file-size limit fails with EFBIG.
constexpr int kOtherFatalSignals[] = {SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,  SIGXCPU,
                                      SIGSYS,  SIGTRAP, SIGIO,   SIGPWR,    SIGSTKFLT};
struct sigaction fatalPrevious[NSIG];
bool fatalInstalled[NSIG] = {};

void InstallHandler(int signal, void (*handler)(int), int flags) {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(signal, &action, nullptr);
}

void InstallFatalHandler(int signal) {
  if (signal <= 0 || signal >= NSIG) return;
  if (sigaction(signal, nullptr, &fatalPrevious[signal]) != 0) return;
  if (fatalPrevious[signal].sa_handler == SIG_IGN) return;
  InstallHandler(signal, OnCrashSignal, SA_RESETHAND | SA_NODEFER);
  fatalInstalled[signal] = true;
}

void RemoveFatalHandler(int signal) {
  if (signal <= 0 || signal >= NSIG || !fatalInstalled[signal]) return;
  sigaction(signal, &fatalPrevious[signal], nullptr);
  fatalInstalled[signal] = false;
}

std::string Capability(const char* name) {
  char* value = tigetstr(const_cast<char*>(name));
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

void AppendCrashRestore(const std::string& text) {
  if (crashRestoreLength + text.size() >= sizeof crashRestore) return;
  std::memcpy(crashRestore + crashRestoreLength, text.data(), text.size());
  crashRestoreLength += text.size();
}

void WriteRaw(std::FILE* output, const std::string& text) {
  if (text.empty()) return;
  std::fflush(output);
  std::fputs(text.c_str(), output);
  std::fflush(output);
}

// Terminals that send Alt+key as Esc and the key only when asked to (xterm's metaSendsEscape):
// the mode is saved (XTSAVE) before it is set and restored (XTRESTORE) at the end, so it is left
// as the user had it.
constexpr const char* kMetaSendsEscapeOn = "\033[?1036s\033[?1036h";
constexpr const char* kMetaSendsEscapeRestore = "\033[?1036r";

MonoTime MonotonicNow() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<MonoTime>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

int MillisecondsUntil(MonoTime deadline) {
  MonoTime left = deadline - MonotonicNow();
  if (left <= 0) return 0;
  MonoTime ms = (left + 999'999) / 1'000'000;
  return ms > 60'000 ? 60'000 : static_cast<int>(ms);
}

// Glyphs for a terminal whose character set is not UTF-8.
chtype NarrowGlyph(uint8_t byte) {
  switch (byte) {
    case 196:
    case 205:
      return ACS_HLINE;
    case 179:
    case 186:
      return ACS_VLINE;
    case 218:
    case 201:
    case 213:
    case 214:
      return ACS_ULCORNER;
    case 191:
    case 187:
    case 184:
    case 183:
      return ACS_URCORNER;
    case 192:
    case 200:
    case 212:
    case 211:
      return ACS_LLCORNER;
    case 217:
    case 188:
    case 190:
    case 189:
      return ACS_LRCORNER;
    case 24:
      return ACS_UARROW;
    case 25:
      return ACS_DARROW;
    case 26:
      return ACS_RARROW;
    case 27:
      return ACS_LARROW;
    case 219:
    case 178:
      return ACS_BLOCK;
    case 176:
    case 177:
      return ACS_CKBOARD;
    case 0:
      return ' ';
    default:
      return byte >= 32 && byte < 127 ? byte : '?';
  }
}

// Whether the two descriptors are the same terminal: a request written to the output then goes
// to the terminal the keys come from.
bool SameTerminal(int inputFd, int outputFd) {
  struct stat input {
  }, output{};
  return fstat(inputFd, &input) == 0 && fstat(outputFd, &output) == 0 && S_ISCHR(input.st_mode) &&
         S_ISCHR(output.st_mode) && input.st_rdev == output.st_rdev;
}

constexpr unsigned short kNeededRows = CellScreen::kRows;
constexpr unsigned short kNeededColumns = CellScreen::kColumns;
// How long a terminal asked for 80 x 25 is given to answer.
constexpr MonoTime kResizeWaitNs = 200'000'000;

// The notice of a terminal too small: the size it needs, the size it has and the way out, in
// words wrapped to its width.
std::vector<std::string> TooSmallNotice(int rowCount, int columnCount) {
  const std::string text = "QUILLMASTER needs a terminal of at least 80 x 25. This one is " +
                           std::to_string(columnCount) + " x " + std::to_string(rowCount) +
                           ": make it larger, or press Ctrl+C to leave.";
  std::vector<std::string> wrapped;
  std::string line;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.size() + 1 + word.size() > static_cast<std::size_t>(columnCount)) {
      wrapped.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) wrapped.push_back(line);
  return wrapped;
}

}  // namespace

int EscapeDelayMs(const char* value) {
  constexpr int kDefault = 25;
  if (value == nullptr || *value == '\0') return kDefault;
  long long ms = 0;
  for (const char* c = value; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9') return kDefault;
    if (ms <= 1000) ms = ms * 10 + (*c - '0');
  }
  return ms < 1 ? 1 : ms > 1000 ? 1000 : static_cast<int>(ms);
}

Result<std::unique_ptr<NcursesTerminal>> NcursesTerminal::Open(std::FILE* input,
                                                               std::FILE* output) {
  std::setlocale(LC_ALL, "");
  const int inputFd = fileno(input);
  const int outputFd = fileno(output);
  if (!isatty(inputFd) || !isatty(outputFd)) {
    return Failure{"standard input and output must be a terminal"};
  }
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') {
    return Failure{"TERM is not set"};
  }
  std::unique_ptr<NcursesTerminal> t(new NcursesTerminal());
  t->output_ = output;
  t->inputFd_ = terminalInputFd = inputFd;
  t->outputFd_ = terminalOutputFd = outputFd;
  if (tcgetattr(inputFd, &savedTermios) == 0) termiosSaved = true;
  int wakePipe[2];
  if (pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) != 0) {
    return Failure{std::string("cannot create a pipe: ") + std::strerror(errno)};
  }
  t->wakeRead_.Reset(wakePipe[0]);
  t->wakeWrite_.Reset(wakePipe[1]);
  t->escapeDelayMs_ = EscapeDelayMs(std::getenv("ESCDELAY"));
  // The size comes from the terminal itself (use_env alone would fall back to the terminal
  // description's): LINES and COLUMNS left in the environment may be another window's.
  use_env(FALSE);
  use_tioctl(TRUE);
  SCREEN* screen = newterm(nullptr, output, input);
  if (screen == nullptr) {
    return Failure{std::string("cannot use the terminal type \"") + term + "\""};
  }
  set_term(screen);
  t->screen_ = screen;
  if (Capability("cup").empty()) {
    // Without cursor addressing (TERM=dumb) nothing can be drawn in place. newterm has already
    // set the tty's modes: put them back.
    delscreen(screen);
    if (termiosSaved) tcsetattr(inputFd, TCSANOW, &savedTermios);
    return Failure{std::string("cannot use the terminal type \"") + term + "\""};
  }
  // Until the screen has once been put away and back, ncurses writes its output at every cursor
  // move, which sends a frame as one write per run of changed cells. Going through endwin and
  // one refresh before anything is drawn makes each frame a single write.
  endwin();
  refresh();
  t->active_ = true;
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  leaveok(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  t->utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;

  const char* noColor = std::getenv("NO_COLOR");
  t->noColor_ = noColor != nullptr && *noColor != '\0';
  if (has_colors() && !t->noColor_) {
    start_color();
    if (COLORS >= 16 && COLOR_PAIRS >= 129) {
      t->colorMode_ = ColorMode::Sixteen;
    } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
      t->colorMode_ = ColorMode::Eight;
      assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    }
    for (int pair = 1; pair < PairCount(t->colorMode_); ++pair) {
      PairColors colors = ColorsOfPair(pair, t->colorMode_);
      init_pair(static_cast<short>(pair), static_cast<short>(colors.foreground),
                static_cast<short>(colors.background));
    }
  }

  static constexpr const char* kKeyCapabilities[] = {
      "kcuu1", "kcud1", "kcub1", "kcuf1", "khome", "kend", "kpp", "knp", "kich1", "kdch1", "kf1",
      "kf2",   "kf3",   "kf4",   "kf5",   "kf6",   "kf7",  "kf8", "kf9", "kf10",  "kf11",  "kf12"};
  for (const char* name : kKeyCapabilities) t->keyTable_.AddCapability(name, Capability(name));

  t->setCursorStyle_ = Capability("Ss");
  // Style 0 puts back the cursor the user configured, where Se would force a block.
  if (!t->setCursorStyle_.empty()) t->resetCursorStyle_ = "\033[0 q";
  crashRestoreLength = 0;
  AppendCrashRestore(Capability("sgr0"));
  AppendCrashRestore(Capability("cnorm"));
  AppendCrashRestore(t->resetCursorStyle_);
  AppendCrashRestore(Capability("rmkx"));
  AppendCrashRestore(Capability("rmcup"));
  AppendCrashRestore(kMetaSendsEscapeRestore);

  wakeWriteFd = t->wakeWrite_.Get();
  signal(SIGPIPE, SIG_IGN);
  for (int s : kQuitSignals) InstallHandler(s, OnQuitSignal, 0);
  InstallHandler(SIGWINCH, OnResizeSignal, 0);
  for (int s : kCrashSignals) InstallHandler(s, OnCrashSignal, SA_RESETHAND | SA_NODEFER);
  for (int s : kOtherFatalSignals) InstallFatalHandler(s);
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) InstallFatalHandler(s);

  WriteRaw(output, kMetaSendsEscapeOn);
  if ((LINES < CellScreen::kRows || COLS < CellScreen::kColumns) &&
      SameTerminal(inputFd, outputFd)) {
    t->AskForSize();
  }
  return t;
}

void NcursesTerminal::AskForSize() {
  const int rowsBefore = LINES, columnsBefore = COLS;
  char request[32];
  std::snprintf(request, sizeof request, "\033[8;%d;%dt", std::max(rowsBefore, CellScreen::kRows),
                std::max(columnsBefore, CellScreen::kColumns));
  WriteRaw(output_, request);
  // The terminal's answer, if it gives one, is a new size (and SIGWINCH): looked for every
  // 20 ms until it fits or the wait is over.
  const MonoTime deadline = MonotonicNow() + kResizeWaitNs;
  struct winsize size {};
  for (;;) {
    if (ioctl(outputFd_, TIOCGWINSZ, &size) == 0 && size.ws_row >= kNeededRows &&
        size.ws_col >= kNeededColumns) {
      break;
    }
    const int left = MillisecondsUntil(deadline);
    if (left <= 0) break;
    bool ignored = false;
    WaitReadable(false, std::min(left, 20), ignored);
  }
  if (ioctl(outputFd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0 &&
      (size.ws_row != rowsBefore || size.ws_col != columnsBefore)) {
    resizeterm(size.ws_row, size.ws_col);
    resizeRequested = 0;
    sizeBefore_ = Size{rowsBefore, columnsBefore};
  }
}

NcursesTerminal::~NcursesTerminal() {
  Restore();
  CloseWakePipe();
}

void NcursesTerminal::CloseWakePipe() {
  if (wakeWriteFd == wakeWrite_.Get()) wakeWriteFd = -1;
  wakeWrite_.Close();
  wakeRead_.Close();
}

void NcursesTerminal::Restore() {
  if (!active_) return;
  active_ = false;
  for (int s : kQuitSignals) InstallHandler(s, SIG_DFL, 0);
  for (int s : kCrashSignals) InstallHandler(s, SIG_DFL, 0);
  for (int s : kOtherFatalSignals) RemoveFatalHandler(s);
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) RemoveFatalHandler(s);
  InstallHandler(SIGWINCH, SIG_DFL, 0);
  attrset(A_NORMAL);
  curs_set(1);
  refresh();
  if (cursorShape_ >= 0) WriteRaw(output_, resetCursorStyle_);
  WriteRaw(output_, kMetaSendsEscapeRestore);
  endwin();
  if (sizeBefore_) {
    char request[32];
    std::snprintf(request, sizeof request, "\033[8;%d;%dt", sizeBefore_->rowCount,
                  sizeBefore_->columnCount);
    WriteRaw(output_, request);
  }
  // Without use_env a screen left behind would give the next one the size of the description.
  delscreen(screen_);
  screen_ = nullptr;
  if (termiosSaved) tcsetattr(inputFd_, TCSANOW, &savedTermios);
  CloseWakePipe();
}

void NcursesTerminal::Present(const CellScreen& screen) {
  frame_ = screen;
  Draw(screen, !framePresent_);
  framePresent_ = true;
}

bool NcursesTerminal::LargeEnough() const {
  return LINES >= CellScreen::kRows && COLS >= CellScreen::kColumns;
}

void NcursesTerminal::Draw(const CellScreen& screen, bool full) {
  if (!LargeEnough()) {
    if (!tooSmall_) {
      erase();
      attrset(A_NORMAL);
      const std::vector<std::string> notice = TooSmallNotice(LINES, COLS);
      for (int row = 0; row < LINES && row < static_cast<int>(notice.size()); ++row) {
        mvaddnstr(row, 0, notice[static_cast<std::size_t>(row)].c_str(), COLS);
      }
      curs_set(0);
      refresh();
      tooSmall_ = true;
    }
    return;
  }
  if (tooSmall_) {
    erase();
    tooSmall_ = false;
    full = true;
  }
  for (int r = 1; r <= CellScreen::kRows; ++r) {
    for (int c = 1; c <= CellScreen::kColumns; ++c) {
      const Cell& cell = screen.At(r, c);
      if (!full && cell == shown_.At(r, c)) continue;
      CursesStyle style = StyleOfAttribute(cell.attribute, colorMode_);
      attr_t attrs = A_NORMAL;
      if (style.bold) attrs |= A_BOLD;
      if (style.reverse) attrs |= A_REVERSE;
      if (style.blink) attrs |= A_BLINK;
      if (utf8_) {
        wchar_t text[2] = {static_cast<wchar_t>(Cp437ToUnicode(cell.character)), L'\0'};
        cchar_t glyph;
        setcchar(&glyph, text, attrs, static_cast<short>(style.pair), nullptr);
        mvadd_wch(r - 1, c - 1, &glyph);
      } else {
        mvaddch(r - 1, c - 1, NarrowGlyph(cell.character) | attrs | COLOR_PAIR(style.pair));
      }
    }
  }
  shown_ = screen;
  const Cursor& cursor = screen.cursor;
  const bool underline = cursor.lastLine - cursor.firstLine <= 3;
  if (cursor.visible) {
    move(cursor.row - 1, cursor.column - 1);
    if (setCursorStyle_.empty()) {
      curs_set(underline ? 1 : 2);
    } else {
      curs_set(1);
    }
  } else {
    curs_set(0);
  }
  refresh();
  if (cursor.visible && !setCursorStyle_.empty()) {
    // DECSCUSR: 4 steady underline, 2 steady block.
    int shape = underline ? 4 : 2;
    if (shape != cursorShape_) {
      WriteRaw(output_,
               tparm(const_cast<char*>(setCursorStyle_.c_str()), shape, 0, 0, 0, 0, 0, 0, 0, 0));
      cursorShape_ = shape;
    }
  }
}

void NcursesTerminal::HandleResize() {
  resizeRequested = 0;
  struct winsize size;
  if (ioctl(outputFd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resizeterm(size.ws_row, size.ws_col);
  }
  clearok(curscr, TRUE);
  tooSmall_ = false;
  erase();
  Draw(frame_, true);
}

void NcursesTerminal::WaitReadable(bool withInput, int timeoutMs, bool& inputReady) {
  struct pollfd fds[2];
  int count = 0;
  fds[count++] = {wakeRead_.Get(), POLLIN, 0};
  if (withInput) fds[count++] = {inputFd_, POLLIN, 0};
  inputReady = false;
  int ready = poll(fds, static_cast<nfds_t>(count), timeoutMs);
  if (ready <= 0) return;
  if (fds[0].revents & POLLIN) {
    char drain[64];
    while (read(wakeRead_.Get(), drain, sizeof drain) > 0) {
    }
  }
  if (withInput && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) inputReady = true;
}

bool NcursesTerminal::ReadInput() {
  char buffer[512];
  ssize_t n = read(inputFd_, buffer, sizeof buffer);
  if (n > 0) {
    if (input_.size() < 65536) input_.append(buffer, static_cast<size_t>(n));
    return true;
  }
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
  return false;  // end of input or an error: the terminal is gone
}

InputEvent NcursesTerminal::WaitForInput(std::optional<MonoTime> deadline) {
  for (;;) {
    if (quitRequested) {
      quitRequested = 0;
      return InputEvent{InputEvent::Kind::Quit, {}};
    }
    if (resizeRequested) HandleResize();
    while (!input_.empty()) {
      DecodedKey decoded = DecodeKey(input_, false, keyTable_, utf8_);
      if (decoded.kind == DecodedKey::Kind::Incomplete) {
        bool ready = false;
        WaitReadable(true, escapeDelayMs_, ready);
        if (ready) {
          if (!ReadInput()) return InputEvent{InputEvent::Kind::Quit, {}};
          continue;
        }
        if (quitRequested || resizeRequested) break;
        decoded = DecodeKey(input_, true, keyTable_, utf8_);
      }
      input_.erase(0, decoded.consumed);
      // While the notice is up the operator sees nothing of the screen: keys do nothing.
      if (decoded.kind == DecodedKey::Kind::Key && !tooSmall_)
        return InputEvent{InputEvent::Kind::Key, decoded.key};
      if (decoded.kind == DecodedKey::Kind::Interrupt)
        return InputEvent{InputEvent::Kind::Quit, {}};
    }
    if (quitRequested || resizeRequested) continue;
    int timeout = deadline ? MillisecondsUntil(*deadline) : -1;
    bool ready = false;
    WaitReadable(true, timeout, ready);
    if (ready) {
      if (!ReadInput()) return InputEvent{InputEvent::Kind::Quit, {}};
    } else if (!quitRequested && !resizeRequested && deadline && MonotonicNow() >= *deadline) {
      return {};
    }
  }
}

InputEvent NcursesTerminal::WaitUntilLargeEnough() {
  for (;;) {
    if (quitRequested) {
      quitRequested = 0;
      return InputEvent{InputEvent::Kind::Quit, {}};
    }
    if (resizeRequested) HandleResize();
    if (LargeEnough()) return {};
    Draw(frame_, false);  // the notice, once
    // Keys do nothing while the notice is up (an Esc left for the screens would end them), but
    // Ctrl+C leaves.
    while (!input_.empty()) {
      const DecodedKey decoded = DecodeKey(input_, true, keyTable_, utf8_);
      input_.erase(0, decoded.consumed);
      if (decoded.kind == DecodedKey::Kind::Interrupt)
        return InputEvent{InputEvent::Kind::Quit, {}};
    }
    if (quitRequested || resizeRequested) continue;
    bool ready = false;
    WaitReadable(true, -1, ready);
    if (ready && !ReadInput()) return InputEvent{InputEvent::Kind::Quit, {}};
  }
}

InputEvent NcursesTerminal::Sleep(MonoTime deadline) {
  for (;;) {
    if (quitRequested) {
      quitRequested = 0;
      return InputEvent{InputEvent::Kind::Quit, {}};
    }
    if (resizeRequested) HandleResize();
    int timeout = MillisecondsUntil(deadline);
    if (timeout <= 0) return {};
    bool ignored = false;
    WaitReadable(false, timeout, ignored);
  }
}

// A signal's flag, or else a look at the input without waiting: a Ctrl+C read or the terminal
// gone sets the flag, so the next wait returns Quit whatever keys were typed before it.
bool NcursesTerminal::QuitPending() {
  if (quitRequested) return true;
  struct pollfd input = {inputFd_, POLLIN, 0};
  if (poll(&input, 1, 0) > 0 && (input.revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
    if (!ReadInput()) quitRequested = 1;
  }
  // Escape sequences and UTF-8 hold no byte 3: one in the queue is Ctrl+C.
  if (input_.find('\x03') != std::string::npos) quitRequested = 1;
  return quitRequested != 0;
}

MonoTime NcursesTerminal::Now() {
  return MonotonicNow();
}

LocalTime NcursesTerminal::LocalNow() {
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  struct tm local;
  localtime_r(&ts.tv_sec, &local);
  return LocalTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                   local.tm_min,         local.tm_sec,     ts.tv_nsec};
}

void NcursesTerminal::Bell() {
  beep();
}

void NcursesTerminal::PlayTune(std::string_view, bool) {
  beep();
}

int NcursesTerminal::DisplayKind() {
  return colorMode_ == ColorMode::None ? 0x30 : 0x20;
}

}  // namespace qm
