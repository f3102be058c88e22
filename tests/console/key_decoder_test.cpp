#include "console/key_decoder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "console/keys.h"
#include "support/screen_text.h"

namespace qm {
namespace {

// Key capabilities as the terminal descriptions of these terminal types give them.
const std::map<std::string, std::vector<std::pair<std::string, std::string>>> kTerminals = {
    {"xterm-256color",
     {{"kcuu1", "\033OA"},
      {"kcud1", "\033OB"},
      {"kcub1", "\033OD"},
      {"kcuf1", "\033OC"},
      {"khome", "\033OH"},
      {"kend", "\033OF"},
      {"kpp", "\033[5~"},
      {"knp", "\033[6~"},
      {"kich1", "\033[2~"},
      {"kdch1", "\033[3~"},
      {"kf1", "\033OP"},
      {"kf2", "\033OQ"},
      {"kf5", "\033[15~"},
      {"kf10", "\033[21~"}}},
    {"tmux-256color",
     {{"kcuu1", "\033OA"},
      {"kcud1", "\033OB"},
      {"khome", "\033[1~"},
      {"kend", "\033[4~"},
      {"kpp", "\033[5~"},
      {"knp", "\033[6~"},
      {"kf1", "\033OP"},
      {"kf10", "\033[21~"}}},
    {"screen",
     {{"kcuu1", "\033OA"},
      {"kcud1", "\033OB"},
      {"khome", "\033[1~"},
      {"kend", "\033[4~"},
      {"kf1", "\033OP"},
      {"kf10", "\033[21~"}}},
    {"rxvt-unicode",
     {{"kcuu1", "\033[A"},
      {"kcud1", "\033[B"},
      {"kcub1", "\033[D"},
      {"kcuf1", "\033[C"},
      {"khome", "\033[7~"},
      {"kend", "\033[8~"},
      {"kf1", "\033[11~"},
      {"kf10", "\033[21~"},
      {"kf12", "\033[24~"}}},
    {"putty",
     {{"kcuu1", "\033OA"},
      {"kcud1", "\033OB"},
      {"kcub1", "\033OD"},
      {"kcuf1", "\033OC"},
      {"khome", "\033[1~"},
      {"kend", "\033[4~"},
      {"kf1", "\033[11~"},
      {"kf10", "\033[21~"}}},
    {"linux",
     {{"kcuu1", "\033[A"},
      {"kcud1", "\033[B"},
      {"khome", "\033[1~"},
      {"kend", "\033[4~"},
      {"kf1", "\033[[A"},
      {"kf2", "\033[[B"},
      {"kf5", "\033[[E"},
      {"kf10", "\033[21~"}}},
};

KeySequenceTable TableFor(const std::string& terminal) {
  KeySequenceTable table;
  for (const auto& [name, bytes] : kTerminals.at(terminal)) table.AddCapability(name, bytes);
  return table;
}

// Decodes a whole burst of bytes the way the terminal does: more bytes may follow until the
// burst ends, then an unfinished sequence is decided. Interrupts show as "^C".
std::vector<std::string> DecodeAll(std::string bytes, const KeySequenceTable& table,
                                   bool utf8 = true) {
  std::vector<std::string> out;
  std::string_view rest(bytes);
  while (!rest.empty()) {
    DecodedKey k = DecodeKey(rest, false, table, utf8);
    if (k.kind == DecodedKey::Kind::Incomplete) k = DecodeKey(rest, true, table, utf8);
    if (k.kind == DecodedKey::Kind::Key) out.push_back(k.key);
    if (k.kind == DecodedKey::Kind::Interrupt) out.push_back("^C");
    EXPECT_GE(k.consumed, 1u);
    if (k.consumed == 0) break;
    rest.remove_prefix(k.consumed);
  }
  return out;
}

std::vector<std::string> Named(const std::string& names) {
  return test::KeysNamed(names);
}

TEST(KeyDecoder, SequencesOfEachTerminalType) {
  struct Case {
    std::string terminal, bytes, keys;
  };
  const Case cases[] = {
      {"xterm-256color", "\033OA\033OB\033OD\033OC", "Up Down Left Right"},
      {"xterm-256color", "\033[A\033[B\033[H\033[F", "Up Down Home End"},  // normal cursor mode
      {"xterm-256color", "\033OH\033OF\033[5~\033[6~\033[2~\033[3~", "Home End PgUp PgDn Ins Del"},
      {"xterm-256color", "\033OP\033OQ\033[15~\033[21~", "F1 F2 F5 F10"},
      {"xterm-256color", "\033[21;3~", "Alt+F10"},
      {"xterm-256color", "\033[21;2~", "Alt+F10"},  // Shift+F10, the second toggle key
      {"xterm-256color", "\033s\033c\033S", "Alt+S Alt+C Alt+S"},
      {"tmux-256color", "\033[1~\033[4~\033OA", "Home End Up"},
      {"tmux-256color", "\033[21;3~", "Alt+F10"},
      {"screen", "\033[21;3~", "Alt+F10"},  // loose bytes under TERM=screen
      {"screen", "\033[1~\033[4~", "Home End"},
      {"linux", "\033[[A\033[[B\033[[E\033[21~", "F1 F2 F5 F10"},
      {"linux", "\033[34~", "Alt+F10"},  // Shift+F10 on the Linux console
      {"linux", "\033[A\033[1~", "Up Home"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.terminal + " " + c.keys);
    EXPECT_EQ(DecodeAll(c.bytes, TableFor(c.terminal)), Named(c.keys));
  }
}

TEST(KeyDecoder, ScanCodesAreThePcOnes) {
  const KeySequenceTable table = TableFor("xterm-256color");
  struct Case {
    std::string bytes;
    int scan;
  };
  const Case cases[] = {{"\033s", 31},   {"\033c", 46},    {"\033OP", 59},     {"\033OQ", 60},
                        {"\033OR", 61},  {"\033[15~", 63}, {"\033[18~", 65},   {"\033[20~", 67},
                        {"\033OH", 71},  {"\033OA", 72},   {"\033[5~", 73},    {"\033OD", 75},
                        {"\033OC", 77},  {"\033OF", 79},   {"\033OB", 80},     {"\033[6~", 81},
                        {"\033[2~", 82}, {"\033[3~", 83},  {"\033[21;3~", 113}};
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeAll(c.bytes, table),
              std::vector<std::string>{keys::Extended(static_cast<uint8_t>(c.scan))})
        << c.scan;
  }
}

TEST(KeyDecoder, OrdinaryKeys) {
  const KeySequenceTable table = TableFor("xterm-256color");
  struct Case {
    std::string bytes;
    std::vector<std::string> keys;
  };
  const Case cases[] = {
      {"\r", {"\r"}},
      {"\x7f", {"\b"}},
      {"\b", {"\b"}},
      {"12.5", {"1", "2", ".", "5"}},
      {"\x03", {"^C"}},
      {"\xC3\xA9", {"\x82"}},      // é is byte 130
      {"\xE2\x94\x80", {"\xC4"}},  // a box line typed is byte 196
      {"\xE2\x82\xAC", {}},        // the euro sign has no byte: ignored
      // Pasted glyphs of control codes are ignored, not Enter, Esc or Backspace: "AB⌂C♪" and
      // "←◘" are "ABC".
      {"AB\xE2\x8C\x82"
       "C\xE2\x99\xAA",
       {"A", "B", "C"}},
      {"\xE2\x86\x90\xE2\x97\x98", {}},
      {"\xE2\x86\x91\xE2\x86\x92\xE2\x98\xBA", {}},  // ↑ → ☺ are 24, 26 and 1
      {"\xFF\xC3", {}},                              // broken UTF-8 is ignored
      {std::string("\0", 1), {}},                    // NUL would look like an extended key
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeAll(c.bytes, table), c.keys);
  EXPECT_EQ(DecodeAll("\xE9", table, false), std::vector<std::string>{"\x82"});  // Latin-1
}

TEST(KeyDecoder, EscapeWaitsForWhatFollows) {
  const KeySequenceTable table = TableFor("xterm-256color");
  EXPECT_EQ(DecodeKey("\033", false, table, true).kind, DecodedKey::Kind::Incomplete);
  EXPECT_EQ(DecodeKey("\033[2", false, table, true).kind, DecodedKey::Kind::Incomplete);
  EXPECT_EQ(DecodeKey("\033O", false, table, true).kind, DecodedKey::Kind::Incomplete);

  DecodedKey esc = DecodeKey("\033", true, table, true);
  EXPECT_EQ(esc.kind, DecodedKey::Kind::Key);
  EXPECT_EQ(esc.key, keys::kEsc);

  // An unfinished sequence is swallowed whole; an unknown one up to its final byte.
  EXPECT_EQ(DecodeAll("\033[2", table), std::vector<std::string>{});
  EXPECT_EQ(DecodeAll("\033[200~x", table), std::vector<std::string>{"x"});
  EXPECT_EQ(DecodeAll("\033[<0;3;4M", table), std::vector<std::string>{});
  // Esc typed twice, and Esc before Enter.
  EXPECT_EQ(DecodeAll("\033\033", table), Named("Esc Esc"));
  EXPECT_EQ(DecodeAll("\033\r", table), Named("Esc Enter"));
  // A sequence cut by a byte that cannot be in it ends there.
  EXPECT_EQ(DecodeAll("\033[1\x01z", table), (std::vector<std::string>{"\x01", "z"}));
}

// A burst decodes as its pieces would arriving one by one: a byte that cannot be inside a
// sequence is never swallowed with it.
TEST(KeyDecoder, ASequenceCutShortKeepsTheKeysAfterIt) {
  const KeySequenceTable table = TableFor("xterm-256color");
  const std::string altBracket = keys::Extended(26), altO = keys::Extended(24);
  struct Case {
    std::string bytes;
    std::vector<std::string> keys;
  };
  const Case cases[] = {
      {"\033[\033OA", {altBracket, keys::kUp}},
      {"\033[\x03", {altBracket, "^C"}},
      {"\033O\x03", {altO, "^C"}},
      {"\033O\033OA", {altO, keys::kUp}},
      {"\033O\r", {altO, "\r"}},
      {"\033O5\x7f", {"\b"}},
      {"\033O\xC3\xA9", {altO, "\x82"}},
      {"\033[[\033[A", {keys::kUp}},
      {"\033[[\x03", {"^C"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeAll(c.bytes, table), c.keys) << ::testing::PrintToString(c.bytes);
  }
}

// rxvt-unicode and PuTTY send Alt as Esc before the key's sequence; xterm sends the same keys
// with a modifier parameter, and both decode alike.
TEST(KeyDecoder, EscBeforeAWholeSequenceIsTheKeyWithAlt) {
  const std::string altUp = keys::Extended(152), altDown = keys::Extended(160),
                    altLeft = keys::Extended(155), altRight = keys::Extended(157),
                    altHome = keys::Extended(151), altF1 = keys::Extended(104),
                    altF12 = keys::Extended(140);
  struct Case {
    std::string terminal, bytes;
    std::vector<std::string> keys;
  };
  const Case cases[] = {
      {"rxvt-unicode", "\033\033[21~", Named("Alt+F10")},
      {"putty", "\033\033[21~", Named("Alt+F10")},
      {"xterm-256color", "\033[21;3~", Named("Alt+F10")},
      {"rxvt-unicode",
       "\033\033[A\033\033[B\033\033[D\033\033[C",
       {altUp, altDown, altLeft, altRight}},
      {"putty", "\033\033OA\033\033OB\033\033OD\033\033OC", {altUp, altDown, altLeft, altRight}},
      {"putty", "\033\033[A", {altUp}},  // PuTTY's cursor keys in normal mode
      {"xterm-256color",
       "\033[1;3A\033[1;3B\033[1;3D\033[1;3C",
       {altUp, altDown, altLeft, altRight}},
      {"rxvt-unicode", "\033\033[7~\033\033[11~\033\033[24~", {altHome, altF1, altF12}},
      // Keys without a PC Alt code are nothing, never Esc and the key.
      {"putty", "\033\033OM\033\033[Z\033\033[200~", {}},
      {"rxvt-unicode", "\033\033Oa", {}},  // rxvt-unicode's Ctrl+Up, unknown here
      // Esc before anything that is not a whole sequence stays the Esc key.
      {"rxvt-unicode", "\033", Named("Esc")},
      {"putty", "\033\033", Named("Esc Esc")},
      {"rxvt-unicode", "\033\033\033[A", {keys::kEsc, altUp}},
      {"putty", "\033\033s", Named("Esc Alt+S")},
      {"putty", "\033\033[\r", {keys::kEsc, keys::Extended(26), keys::kEnter}},
      {"putty", "\033\033O", {keys::kEsc, keys::Extended(24)}},
      {"putty", "\033\r", Named("Esc Enter")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeAll(c.bytes, TableFor(c.terminal)), c.keys)
        << c.terminal << " " << ::testing::PrintToString(c.bytes);
  }
  // Esc Esc waits for what may follow, as a lone Esc does.
  EXPECT_EQ(DecodeKey("\033\033", false, TableFor("putty"), true).kind,
            DecodedKey::Kind::Incomplete);
  EXPECT_EQ(DecodeKey("\033\033[2", false, TableFor("putty"), true).kind,
            DecodedKey::Kind::Incomplete);
}

TEST(KeyDecoder, ModifiedKeys) {
  const KeySequenceTable table = TableFor("xterm-256color");
  struct Case {
    std::string bytes;
    int scan;
  };
  const Case cases[] = {{"\033[1;5D", 115}, {"\033[1;5C", 116}, {"\033[1;3A", 152},
                        {"\033[5;5~", 132}, {"\033[1;2P", 84},  {"\033[21;5~", 103},
                        {"\033[1;3P", 104}, {"\033[24~", 134},  {"\033[1;2A", 72}};
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeAll(c.bytes, table),
              std::vector<std::string>{keys::Extended(static_cast<uint8_t>(c.scan))})
        << c.scan;
  }
  EXPECT_EQ(DecodeAll("\033Om\033Ok\033Op\033OM", table), Named("- + 0 Enter"));  // keypad
}

}  // namespace
}  // namespace qm
