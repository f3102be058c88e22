#pragma once

// The whole program on a scripted terminal that checks every frame it is shown and how soon the
// program takes each key typed, and the random operator that types them.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/app.h"
#include "console/keys.h"
#include "shell/program_loop.h"
#include "support/app_fixture.h"
#include "support/screen_text.h"
#include "support/scripted_terminal.h"

namespace qm::test::soak {

// A fault found by the checks; it ends the run.
struct SoakFault {
  std::string what;
};

// The screens told apart by their fixed texts.
enum class Screen {
  Title,
  MainMenu,
  Frequency,
  LoanEntry,
  ComparisonEntry,
  DepreciationEntry,
  ReportMenu,
  Summary,
  LoanSchedule,
  DepreciationSchedule,
  PayoffChoice,
  PayoffTable,
  ComparisonGrid,
  CompanySetup,
  ClientDetails,
  PrintRun,
  Help,
  Other,
};
inline constexpr int kScreenKinds = static_cast<int>(Screen::Other) + 1;
inline constexpr std::array<std::string_view, kScreenKinds> kScreenNames = {"title",
                                                                            "main menu",
                                                                            "frequency",
                                                                            "loan entry",
                                                                            "comparison entry",
                                                                            "depreciation",
                                                                            "report menu",
                                                                            "summary",
                                                                            "loan schedule",
                                                                            "depreciation table",
                                                                            "payoff choice",
                                                                            "payoff table",
                                                                            "comparison grid",
                                                                            "company setup",
                                                                            "client details",
                                                                            "printing",
                                                                            "help",
                                                                            "other"};

// A row's cells as code page 437 bytes.
inline std::string RawRow(const CellScreen& screen, int row) {
  std::string text(CellScreen::kColumns, ' ');
  for (int c = 1; c <= CellScreen::kColumns; ++c) {
    text[static_cast<size_t>(c - 1)] = static_cast<char>(screen.At(row, c).character);
  }
  return text;
}

inline bool RowHas(const CellScreen& screen, int row, std::string_view text) {
  const int length = static_cast<int>(text.size());
  for (int first = 1; first + length - 1 <= CellScreen::kColumns; ++first) {
    int k = 0;
    while (k < length && screen.At(row, first + k).character ==
                             static_cast<uint8_t>(text[static_cast<size_t>(k)])) {
      ++k;
    }
    if (k == length) return true;
  }
  return false;
}

inline Screen Classify(const CellScreen& s) {
  if (RowHas(s, 25, "Press any key to return to the program")) return Screen::Help;
  if (RowHas(s, 25, "[ENTER]=Continue    <Esc>=Quit")) return Screen::Title;
  if (RowHas(s, 25, "Alt+S=Setup")) return Screen::MainMenu;
  if (RowHas(s, 12, "[ENTER] when your printer is ready") ||
      RowHas(s, 12, "PRINTING THE REPORT,") || RowHas(s, 12, "Print another report ?") ||
      RowHas(s, 6, "THE REPORT WAS NOT PRINTED")) {
    return Screen::PrintRun;
  }
  if (RowHas(s, 9, "CLIENTS NAME") || RowHas(s, 10, "CLIENTS NAME") ||
      RowHas(s, 12, "CLIENTS NAME")) {
    return Screen::ClientDetails;
  }
  if (RowHas(s, 8, "Do you want to calculate for:")) return Screen::Frequency;
  if (RowHas(s, 21, "Alt+C clears the entry field")) return Screen::CompanySetup;
  if (RowHas(s, 2, "Loan payment comparisons")) return Screen::ComparisonGrid;
  if (RowHas(s, 12, "PURCHASE PRICE OF ITEM")) return Screen::DepreciationEntry;
  if (RowHas(s, 9, "Amount of loan")) return Screen::ComparisonEntry;
  if (RowHas(s, 7, "Amount of loan") || RowHas(s, 8, "Amount of loan")) return Screen::LoanEntry;
  if (RowHas(s, 8, " 1. Display the report")) return Screen::ReportMenu;
  if (RowHas(s, 9, "NET TO BORROWER")) return Screen::Summary;
  if (RowHas(s, 6, "Straight line")) return Screen::DepreciationSchedule;
  if (RowHas(s, 6, "Principal")) return Screen::LoanSchedule;
  if (RowHas(s, 6, "DAY# - PAYOFF") || RowHas(s, 8, "DAY #") || RowHas(s, 13, "Yearly Payoff")) {
    return Screen::PayoffTable;
  }
  if (RowHas(s, 4, "Starting number")) return Screen::PayoffChoice;
  return Screen::Other;
}

// Bytes a screen may show: printable ASCII (all the operator types), the blank NUL, the arrows,
// the single and double frame lines, the shade of the progress bar.
inline bool IsScreenCharacter(uint8_t c) {
  if (c >= 0x20 && c <= 0x7E) return true;
  if (c == 0x00 || (c >= 0x18 && c <= 0x1B) || c == 0xB1) return true;
  static constexpr std::array<uint8_t, 12> kFrameLines = {196, 179, 218, 191, 192, 217,
                                                          205, 186, 201, 187, 200, 188};
  return std::find(kFrameLines.begin(), kFrameLines.end(), c) != kFrameLines.end();
}

inline bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The text a picture or a number text shows for a value that is no number: "NAN" or "INF" as a
// word in either case, a field of '%' only, or a number in exponent form.
inline std::string NotANumberText(const std::string& row, bool numbersOnly) {
  std::string upper = row;
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  for (std::string_view word : {"NAN", "INF"}) {
    for (size_t at = upper.find(word); at != std::string::npos; at = upper.find(word, at + 1)) {
      const bool before = at > 0 && IsLetter(upper[at - 1]);
      const bool after = at + word.size() < upper.size() && IsLetter(upper[at + word.size()]);
      if (!before && !after) return std::string(word);
    }
  }
  if (row.find("%%") != std::string::npos) return "%%";
  if (numbersOnly) {
    auto digit = [&](size_t i) { return i < row.size() && row[i] >= '0' && row[i] <= '9'; };
    for (size_t i = 1; i + 2 < row.size(); ++i) {
      if ((row[i] == 'E' || row[i] == 'D') && digit(i - 1) &&
          (row[i + 1] == '+' || row[i + 1] == '-') && digit(i + 2)) {
        return "exponent";
      }
    }
  }
  return {};
}

// Characters the operator typed, which text fields show as they are.
using TypedCharacters = std::array<bool, 256>;

// Why a frame is not one a screen can produce; empty when it is.
inline std::string FrameFault(const CellScreen& s, Screen kind, const TypedCharacters& typed = {}) {
  const Cursor& cursor = s.cursor;
  if (cursor.visible && (cursor.row < 1 || cursor.row > CellScreen::kRows || cursor.column < 1 ||
                         cursor.column > CellScreen::kColumns)) {
    return "the cursor is shown outside the screen at row " + std::to_string(cursor.row) +
           ", column " + std::to_string(cursor.column);
  }
  bool blank = true;
  for (int r = 1; r <= CellScreen::kRows; ++r) {
    for (int c = 1; c <= CellScreen::kColumns; ++c) {
      const Cell& cell = s.At(r, c);
      auto where = [&] { return " at row " + std::to_string(r) + ", column " + std::to_string(c); };
      if (!IsScreenCharacter(cell.character) && !typed[cell.character]) {
        return "character " + std::to_string(cell.character) + where();
      }
      const bool visible = cell.character != ' ' && cell.character != 0;
      if (visible) blank = false;
      if (visible && (cell.attribute & 15) == ((cell.attribute >> 4) & 7)) {
        return "invisible text (attribute " + std::to_string(cell.attribute) + ")" + where();
      }
    }
  }
  if (blank) return {};  // the exit clears the screen

  // Screens whose only typed texts are numbers.
  const bool numbers = kind >= Screen::LoanEntry && kind <= Screen::ComparisonGrid;
  for (int r = 1; r <= CellScreen::kRows; ++r) {
    const std::string text = NotANumberText(RawRow(s, r), numbers && r != 2);
    if (!text.empty()) return "\"" + text + "\" shown on row " + std::to_string(r);
  }
  // The help and the printing messages cover the whole screen.
  if (kind == Screen::Help || kind == Screen::PrintRun) return {};

  // The two double frames of every screen: rows 1 to 3 and 5 to 23, columns 2 to 79.
  auto expect = [&](int r, int c, uint8_t ch) {
    return s.At(r, c).character == ch ? std::string()
                                      : "the frame is broken at row " + std::to_string(r) +
                                            ", column " + std::to_string(c);
  };
  for (auto [top, bottom] : {std::pair{1, 3}, std::pair{5, 23}}) {
    for (int c = 3; c <= 78; ++c) {
      for (int r : {top, bottom}) {
        if (auto fault = expect(r, c, 205); !fault.empty()) return fault;
      }
    }
    for (int r = top + 1; r < bottom; ++r) {
      for (int c : {2, 79}) {
        if (auto fault = expect(r, c, 186); !fault.empty()) return fault;
      }
    }
    for (auto [r, c, ch] : {std::tuple{top, 2, 201}, std::tuple{top, 79, 187},
                            std::tuple{bottom, 2, 200}, std::tuple{bottom, 79, 188}}) {
      if (auto fault = expect(r, c, static_cast<uint8_t>(ch)); !fault.empty()) return fault;
    }
  }
  return {};
}

// Whether the cursor stands in a date field being edited: ten cells in the field attribute
// with dashes at the third and sixth.
inline bool InDateField(const CellScreen& s) {
  if (!s.cursor.visible) return false;
  const int row = s.cursor.row;
  for (int first = std::max(1, s.cursor.column - 10); first <= s.cursor.column; ++first) {
    if (first + 9 > CellScreen::kColumns) break;
    bool field = s.At(row, first - 1).attribute != 112 && s.At(row, first + 10).attribute != 112;
    for (int k = 0; k < 10 && field; ++k) field = s.At(row, first + k).attribute == 112;
    if (field && s.At(row, first + 2).character == '-' && s.At(row, first + 5).character == '-') {
      return true;
    }
  }
  return false;
}

// A scripted terminal that checks every frame shown, counts the screens, and fails a program
// that does not take a typed key within a bounded number of waits.
class SoakTerminal : public ScriptedTerminal {
 public:
  static constexpr int kMaxWaitsPerKey = 1000;

  using ScriptedTerminal::ScriptedTerminal;

  // Called when the next key becomes typed (its pause is over).
  void KeyTyped() {
    keyPending_ = true;
    waitsForKey_ = 0;
  }
  int KeysTaken() const { return keysTaken_; }
  void AllowCharacter(uint8_t c) { typed_[c] = c >= 0x20; }
  const std::array<int64_t, kScreenKinds>& ScreensShown() const { return screens_; }

  void Present(const CellScreen& screen) override {
    ScriptedTerminal::Present(screen);
    const Screen kind = Classify(screen);
    ++screens_[static_cast<size_t>(kind)];
    if (std::string fault = FrameFault(screen, kind, typed_); !fault.empty()) {
      throw SoakFault{fault + "\n" + Dump(screen)};
    }
  }

  InputEvent WaitForInput(std::optional<MonoTime> deadline) override {
    CountWait();
    return Taken(ScriptedTerminal::WaitForInput(deadline));
  }

  InputEvent Sleep(MonoTime deadline) override {
    CountWait();
    return Taken(ScriptedTerminal::Sleep(deadline));
  }

 private:
  void CountWait() {
    if (keyPending_ && ++waitsForKey_ > kMaxWaitsPerKey) {
      throw SoakFault{"a typed key was not taken within " + std::to_string(kMaxWaitsPerKey) +
                      " waits\n" + Dump(Frame())};
    }
  }
  InputEvent Taken(InputEvent event) {
    if (event.kind != InputEvent::Kind::None && keyPending_) {
      keyPending_ = false;
      ++keysTaken_;
    }
    return event;
  }

  bool keyPending_ = false;
  int waitsForKey_ = 0;
  int keysTaken_ = 0;
  std::array<int64_t, kScreenKinds> screens_{};
  TypedCharacters typed_{};
};

// One key of a run: its name (as KeyNamed reads it; "Byte:n" for the one character n, "Scan:n"
// for the extended key of scan code n, "Quit" for a termination request) and the time before it
// is typed.
struct Step {
  std::string key;
  int64_t pauseBefore = 0;
};

inline std::string KeyOf(const std::string& name) {
  if (name.rfind("Byte:", 0) == 0)
    return std::string(1, static_cast<char>(std::stoi(name.substr(5))));
  if (name.rfind("Scan:", 0) == 0) {
    return keys::Extended(static_cast<uint8_t>(std::stoi(name.substr(5))));
  }
  return KeyNamed(name);
}

// The random operator: keys weighted towards those the screens use.
struct WeightedKey {
  std::string_view name;
  int weight;
};
inline constexpr std::array<WeightedKey, 42> kKeyWeights = {{
    {"digit", 300},    {".", 20},     {"-", 12},       {"Enter", 150}, {"Esc", 15},
    {"Up", 22},        {"Down", 22},  {"Left", 12},    {"Right", 12},  {"PgUp", 14},
    {"PgDn", 14},      {"Home", 10},  {"End", 10},     {"Ins", 8},     {"Del", 8},
    {"Backspace", 18}, {"Alt+C", 10}, {"Alt+S", 6},    {"Alt+F10", 4}, {"?", 6},
    {"/", 2},          {"Y", 8},      {"y", 3},        {"N", 8},       {"n", 3},
    {"S", 3},          {"T", 3},      {"P", 8},        {"p", 3},       {"letter", 25},
    {"Space", 12},     {"Tab", 2},    {"F1", 3},       {"F2", 3},      {"F7", 3},
    {"F9", 3},         {"F10", 2},    {"function", 4}, {"Quit", 1},    {"byte", 3},
    {"scan", 3},       {",", 2},
}};

// Letters besides the answer keys; "A" and "I" are left out (of the raw bytes too, with '%') so
// that typed text can never spell the "NAN", "INF" or "%%" the checks look for.
inline constexpr std::string_view kLetters = "BCDEFGHJKLMOQRUVWXZbcdefghjkmoqrsuvwxz";

inline uint64_t Draw(std::mt19937_64& random, uint64_t n) {
  return random() % n;
}

inline std::string RandomKey(std::mt19937_64& random) {
  static const int total = [] {
    int sum = 0;
    for (const auto& k : kKeyWeights) sum += k.weight;
    return sum;
  }();
  int pick = static_cast<int>(Draw(random, static_cast<uint64_t>(total)));
  for (const auto& k : kKeyWeights) {
    if (pick < k.weight) {
      if (k.name == "digit") return std::string(1, static_cast<char>('0' + Draw(random, 10)));
      if (k.name == "letter") return std::string(1, kLetters[Draw(random, kLetters.size())]);
      if (k.name == "function") return "F" + std::to_string(1 + Draw(random, 10));
      if (k.name == "byte") {
        uint64_t byte = 0;
        do {
          byte = 1 + Draw(random, 255);
        } while (std::string_view("AaIi%").find(static_cast<char>(byte)) != std::string::npos);
        return "Byte:" + std::to_string(byte);
      }
      if (k.name == "scan") return "Scan:" + std::to_string(Draw(random, 256));
      return std::string(k.name);
    }
    pick -= k.weight;
  }
  return "Enter";
}

// A figure as an operator types it into a field, then Enter: nothing, a small number, a large
// one, a fraction or a negative number.
inline std::vector<std::string> RandomFigure(std::mt19937_64& random) {
  std::vector<std::string> keys;
  auto digits = [&](uint64_t most) {
    const uint64_t count = 1 + Draw(random, most);
    for (uint64_t i = 0; i < count; ++i)
      keys.push_back(std::string(1, char('0' + Draw(random, 10))));
  };
  switch (Draw(random, 6)) {
    case 0:
      break;
    case 1:
    case 2:
      digits(2);
      break;
    case 3:
      digits(8);
      break;
    case 4:
      digits(4);
      keys.push_back(".");
      digits(2);
      break;
    default:
      keys.push_back("-");
      digits(4);
      break;
  }
  keys.push_back("Enter");
  return keys;
}

// Mostly a quick typist; now and then a pause past a second, a minute or several.
inline int64_t RandomPause(std::mt19937_64& random) {
  constexpr int64_t kMs = 1'000'000;
  const uint64_t kind = Draw(random, 1000);
  if (kind < 50) return 0;  // typed ahead, as in a burst or a paste
  if (kind < 700) return static_cast<int64_t>(Draw(random, 200)) * kMs;
  if (kind < 960) return static_cast<int64_t>(Draw(random, 2000)) * kMs;
  if (kind < 998) return static_cast<int64_t>(Draw(random, 65000)) * kMs;
  return static_cast<int64_t>(Draw(random, 180000)) * kMs;
}

inline LocalTime RandomStart(std::mt19937_64& random) {
  switch (Draw(random, 4)) {
    case 0:
      return LocalTime{1991, 3, 7, 10, 5, 0, 0};
    case 1:
      return LocalTime{1999, 12, 31, 23, 58, 30, 0};  // midnight, a new year and century
    case 2:
      return LocalTime{2024, 2, 28, 23, 59, 45, 0};  // midnight into a leap day
    default:
      return LocalTime{static_cast<int>(1980 + Draw(random, 120)),
                       static_cast<int>(1 + Draw(random, 12)),
                       static_cast<int>(1 + Draw(random, 28)),
                       static_cast<int>(Draw(random, 24)),
                       static_cast<int>(Draw(random, 60)),
                       static_cast<int>(Draw(random, 60)),
                       static_cast<int64_t>(Draw(random, 1'000'000'000))};
  }
}

// Whether a key would end the program from this screen, which the random operator of a run
// that stays avoids: Esc on the title, line 4 of the main menu, line 6 of the report menu (Enter
// may choose either), a termination request.
inline bool EndsTheProgram(Screen screen, const std::string& key) {
  if (key == "Quit") return true;
  switch (screen) {
    case Screen::Title:
      return key == "Esc";
    case Screen::MainMenu:
      return key == "4" || key == "Enter";
    case Screen::ReportMenu:
      return key == "6" || key == "Enter";
    default:
      return false;
  }
}

// The next keys of the random operator for the screen shown: one key, or now and then a figure
// typed into a field, typed ahead at once about one time in three.
inline void DrawKeys(std::mt19937_64& random, const CellScreen& frame, bool stay,
                     std::vector<Step>& steps) {
  const Screen screen = Classify(frame);
  if (Draw(random, 100) < 12) {
    std::vector<std::string> figure = RandomFigure(random);
    if (stay && EndsTheProgram(screen, figure.front())) figure = {"Up"};
    const bool ahead = Draw(random, 3) == 0;
    for (size_t k = 0; k < figure.size(); ++k) {
      const int64_t pause = k == 0  ? RandomPause(random)
                            : ahead ? 0
                                    : static_cast<int64_t>(Draw(random, 150)) * 1'000'000;
      steps.push_back(Step{std::move(figure[k]), pause});
    }
    return;
  }
  std::string key = RandomKey(random);
  while (stay && EndsTheProgram(screen, key)) key = RandomKey(random);
  steps.push_back(Step{std::move(key), RandomPause(random)});
}

// Everything a run depends on, so that it can be run again alike: its start, its display and
// its keys, fixed or drawn by the random operator while the run goes on.
struct RunPlan {
  uint64_t seed = 0;
  int64_t run = 0;
  LocalTime start;
  int displayKind = 0x20;
  std::vector<std::string> arguments;
  std::vector<Step> steps;                // the keys so far; the random operator adds to them
  std::optional<std::mt19937_64> random;  // the random operator; none for fixed keys
  // Where the reports go, in the run's directory: a file, a file in a folder that is not there,
  // a command that fails, a command that takes the report.
  std::string printer = "printer.txt";
  int keys = 0;       // keys the random operator types before the way to the exit
  bool stay = false;  // the random operator never takes an exit itself
};

struct RunResult {
  std::string fault;         // empty when every check held
  bool exitedEarly = false;  // the random keys themselves ended the program
  int keysTaken = 0;         // random keys the program took
  int exitKeys = 0;          // keys the way to the exit took
  std::array<int64_t, kScreenKinds> screens{};
};

// From any screen to the end of the program: N to another copy or another try at printing, Y to
// the other yes/no questions, a valid date into a date field, line 4 of the main menu, Enter
// where only Enter leaves, Esc elsewhere.
class ExitDriver {
 public:
  static constexpr int kMaxSteps = 60;

  explicit ExitDriver(SoakTerminal& terminal) : terminal_(terminal) {}
  bool Started() const { return started_; }
  int KeysTyped() const { return keysTyped_; }

  void Step() {
    started_ = true;
    if (steps_++ >= kMaxSteps) return;  // give up: the script runs dry and the run fails
    const CellScreen& s = terminal_.Frame();
    std::string keys = "Esc";
    if (RowHas(s, 12, "Print another report ?") || RowHas(s, 22, "Try again ?")) {
      keys = "N";
    } else if (RowHas(s, 25, "(Y/N)")) {
      keys = "Y";
    } else if (InDateField(s)) {
      keys = "Alt+C 0 1 0 1 1 9 9 1 Esc";
    } else if (Classify(s) == Screen::MainMenu) {
      keys = "4";
    } else if (RowHas(s, 25, "[ENTER]") && !RowHas(s, 25, "<Esc>")) {
      keys = "Enter";
    }
    for (const std::string& key : KeysNamed(keys)) {
      terminal_.TypeKey(key);
      ++keysTyped_;
    }
    terminal_.Then([this] { Step(); });
  }

 private:
  SoakTerminal& terminal_;
  bool started_ = false;
  int steps_ = 0;
  int keysTyped_ = 0;
};

// Types the plan's keys one at a time, each after its pause and once the program waits after
// the one before (keys with no pause before them are typed ahead together), drawing new ones
// from the random operator until it has typed its share; then the way to the exit.
class Typist {
 public:
  Typist(SoakTerminal& terminal, RunPlan& plan, ExitDriver& driver,
         const std::function<void(int)>& onKey)
      : terminal_(terminal), plan_(plan), driver_(driver), onKey_(onKey) {}

  void Next() {
    if (next_ >= plan_.steps.size() && plan_.random && static_cast<int>(next_) < plan_.keys) {
      DrawKeys(*plan_.random, terminal_.Frame(), plan_.stay, plan_.steps);
    }
    if (next_ >= plan_.steps.size()) {
      driver_.Step();
      return;
    }
    do {
      Type(next_++);
    } while (next_ < plan_.steps.size() && plan_.steps[next_].pauseBefore == 0);
    terminal_.Then([this] { Next(); });
  }

 private:
  void Type(size_t i) {
    const Step& step = plan_.steps[i];
    terminal_.Pause(step.pauseBefore);
    terminal_.Then([this, i] {
      terminal_.KeyTyped();
      onKey_(static_cast<int>(i));
    });
    if (step.key == "Quit") {
      terminal_.RequestQuit();
      return;
    }
    const std::string key = KeyOf(step.key);
    if (key.size() == 1) terminal_.AllowCharacter(static_cast<uint8_t>(key[0]));
    terminal_.TypeKey(key);
  }

  SoakTerminal& terminal_;
  RunPlan& plan_;
  ExitDriver& driver_;
  const std::function<void(int)>& onKey_;
  size_t next_ = 0;
};

// What a program left behind at its exit that it should not: the lock keys and the colours not
// put back, a printed line that holds no number where it should.
inline std::string ExitFault(App& app, const CellScreen& frame,
                             const std::filesystem::path& directory) {
  const LockKeys locks = app.console.ReadLockKeys();
  if (locks.numLock || locks.capsLock) return "the lock keys were not put back at the exit";
  for (int r = 1; r <= CellScreen::kRows; ++r) {
    for (int c = 1; c <= CellScreen::kColumns; ++c) {
      if (frame.At(r, c) != Cell{' ', 7}) return "the screen was not cleared at the exit";
    }
  }
  for (const char* name : {"printer.txt", "printed.txt"}) {
    std::ifstream in(directory / name, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
      if (std::string text = NotANumberText(line, false); !text.empty()) {
        return "\"" + text + "\" printed in the line: " + line;
      }
    }
  }
  return {};
}

// Runs the plan on a fresh program in a fresh directory, then drives it to its exit.
inline RunResult ExecutePlan(
    RunPlan& plan, const std::function<void(int)>& onKey = [](int) {}) {
  TempDirectory directory;
  SoakTerminal terminal(plan.start);
  terminal.SetDisplayKind(plan.displayKind);
  App app(terminal, plan.arguments);
  app.printerSetting =
      plan.printer.front() == '|' ? plan.printer : (directory.Path() / plan.printer).string();

  ExitDriver driver(terminal);
  Typist typist(terminal, plan, driver, onKey);
  terminal.Then([&typist] { typist.Next(); });

  RunResult result;
  try {
    RunApp(app);
    result.exitedEarly = !driver.Started();
    result.fault = ExitFault(app, terminal.Frame(), directory.Path());
  } catch (const SoakFault& fault) {
    result.fault = fault.what;
  } catch (const EndOfScript&) {
    result.fault = "the exit was not reached within " + std::to_string(ExitDriver::kMaxSteps) +
                   " steps towards it\n" + Dump(terminal.Frame());
  } catch (const SpinDetected&) {
    result.fault =
        "the program polled the keyboard without letting time pass\n" + Dump(terminal.Frame());
  } catch (const std::exception& e) {
    result.fault = std::string("exception: ") + e.what() + "\n" + Dump(terminal.Frame());
  }
  result.keysTaken = std::min<int>(terminal.KeysTaken(), static_cast<int>(plan.steps.size()));
  result.exitKeys = driver.KeysTyped();
  result.screens = terminal.ScreensShown();
  return result;
}

// The keys a failure shows: the last ones taken, as names ready for a regression test.
inline std::string LastKeys(const RunPlan& plan, int taken, int count = 200) {
  std::string text;
  const int last = std::min<int>(taken + 1, static_cast<int>(plan.steps.size()));
  for (int i = std::max(0, last - count); i < last; ++i) {
    if (!text.empty()) text += ' ';
    text += plan.steps[static_cast<size_t>(i)].key;
  }
  return text;
}

inline std::string Describe(const RunPlan& plan, const RunResult& result) {
  const LocalTime& t = plan.start;
  char start[64];
  std::snprintf(start, sizeof start, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day,
                t.hour, t.minute, t.second);
  std::string text = "seed " + std::to_string(plan.seed) + ", run " + std::to_string(plan.run) +
                     " (replay: QM_SOAK_SEED=" + std::to_string(plan.seed) +
                     " QM_SOAK_RUN=" + std::to_string(plan.run) + "), started " + start +
                     ", display kind " + std::to_string(plan.displayKind) + ", " +
                     std::to_string(result.keysTaken) + " keys taken" +
                     (result.keysTaken >= static_cast<int>(plan.steps.size())
                          ? " and " + std::to_string(result.exitKeys) + " towards the exit"
                          : "") +
                     "\nlast keys: " + LastKeys(plan, result.keysTaken) + "\n" + result.fault;
  return text;
}

// The plan of one run: its start and display, and the random operator for between shortest and
// longest keys; about one run in four stays away from the exits and runs up to five times as
// long.
inline RunPlan PlanRun(uint64_t seed, int64_t run, int shortest, int longest) {
  std::seed_seq sequence{static_cast<uint32_t>(seed), static_cast<uint32_t>(seed >> 32),
                         static_cast<uint32_t>(run), static_cast<uint32_t>(run >> 32)};
  std::mt19937_64 random(sequence);
  RunPlan plan;
  plan.seed = seed;
  plan.run = run;
  plan.start = RandomStart(random);
  const uint64_t display = Draw(random, 10);
  if (display < 2) plan.displayKind = 0x30;
  if (display == 2) plan.arguments = {"/M"};
  plan.stay = Draw(random, 4) == 0;
  static constexpr std::array<const char*, 4> kPrinters = {
      "printer.txt", "no-such-folder/printer.txt", "|exit 1", "|cat > printed.txt"};
  const uint64_t printer = Draw(random, 10);
  plan.printer = kPrinters[printer < 7 ? 0 : printer - 6];
  const int most = plan.stay ? 5 * longest : longest;
  plan.keys = shortest + static_cast<int>(Draw(random, static_cast<uint64_t>(most - shortest + 1)));
  plan.random = random;
  return plan;
}

// The plan of a regression test: the named keys a tenth of a second apart.
inline RunPlan PlanKeys(std::string_view names,
                        LocalTime start = LocalTime{1991, 3, 7, 10, 5, 0, 0},
                        int displayKind = 0x20) {
  RunPlan plan;
  plan.start = start;
  plan.displayKind = displayKind;
  size_t i = 0;
  while (i < names.size()) {
    size_t end = names.find(' ', i);
    if (end == std::string_view::npos) end = names.size();
    if (end > i) plan.steps.push_back(Step{std::string(names.substr(i, end - i)), 100'000'000});
    i = end + 1;
  }
  return plan;
}

// Ends the process when no key has been taken for a minute: a loop that never waits.
class Watchdog {
 public:
  Watchdog() : thread_([this] { Watch(); }) {}
  ~Watchdog() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  void Progress(uint64_t seed, int64_t run, int key) {
    seed_ = seed;
    run_ = run;
    key_ = key;
    ++progress_;
  }

 private:
  void Watch() {
    std::unique_lock lock(mutex_);
    uint64_t seen = progress_;
    auto since = std::chrono::steady_clock::now();
    while (!stop_) {
      wake_.wait_for(lock, std::chrono::seconds(1));
      if (progress_ != seen) {
        seen = progress_;
        since = std::chrono::steady_clock::now();
      } else if (std::chrono::steady_clock::now() - since > std::chrono::seconds(60)) {
        std::fprintf(stderr,
                     "soak: no key taken for 60 s: the program hangs at seed %llu, run %lld, "
                     "key %d (replay: QM_SOAK_SEED=%llu QM_SOAK_RUN=%lld)\n",
                     static_cast<unsigned long long>(seed_.load()),
                     static_cast<long long>(run_.load()), key_.load(),
                     static_cast<unsigned long long>(seed_.load()),
                     static_cast<long long>(run_.load()));
        std::fflush(stderr);
        std::_Exit(1);
      }
    }
  }

  std::atomic<uint64_t> progress_{0};
  std::atomic<uint64_t> seed_{0};
  std::atomic<int64_t> run_{0};
  std::atomic<int> key_{0};
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace qm::test::soak
