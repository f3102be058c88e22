#include "console/key_decoder.h"

#include <array>
#include <cstdint>
#include <optional>

#include "console/keys.h"
#include "format/cp437.h"

namespace qm {

namespace {

constexpr char kEscByte = '\x1b';
constexpr uint8_t kScanAltBracket = 26;  // Alt+[

// Bytes that can stand inside an escape sequence; any other byte ends it unread.
bool IsSequenceByte(char c) {
  return c >= 0x20 && c < 0x7F;
}

using Kind = DecodedKey::Kind;

DecodedKey Key(std::string key, std::size_t consumed) {
  return DecodedKey{Kind::Key, consumed, std::move(key)};
}
DecodedKey Ignored(std::size_t consumed) {
  return DecodedKey{Kind::Ignored, consumed, {}};
}
DecodedKey Incomplete() {
  return DecodedKey{Kind::Incomplete, 0, {}};
}

// Scan codes of Alt+letter on a QWERTY keyboard, 'a' to 'z'.
constexpr std::array<uint8_t, 26> kAltLetterScan = {30, 48, 46, 32, 18, 33, 34, 35, 23,
                                                    36, 37, 38, 50, 49, 24, 25, 16, 19,
                                                    31, 20, 22, 47, 17, 45, 21, 44};

enum Modifier { kShift = 1, kAlt = 2, kCtrl = 4 };

// Navigation keys: plain, Ctrl and Alt scan codes.
struct NavKey {
  uint8_t plain, ctrl, alt;
};
constexpr NavKey kNavHome{71, 119, 151}, kNavUp{72, 141, 152}, kNavPageUp{73, 132, 153},
    kNavLeft{75, 115, 155}, kNavRight{77, 116, 157}, kNavEnd{79, 117, 159}, kNavDown{80, 145, 160},
    kNavPageDown{81, 118, 161}, kNavIns{82, 146, 162}, kNavDel{83, 147, 163};

DecodedKey NavigationKey(const NavKey& nav, int mods, std::size_t consumed) {
  if (mods & kAlt) return Key(keys::Extended(nav.alt), consumed);
  if (mods & kCtrl) return Key(keys::Extended(nav.ctrl), consumed);
  return Key(keys::Extended(nav.plain), consumed);
}

// Function key n (1-12) with modifiers. Shift+F10 is the second key of the colour toggle (the
// Linux console keeps Alt+F10 for switching consoles).
DecodedKey FunctionKey(int n, int mods, std::size_t consumed) {
  if (n >= 1 && n <= 10) {
    if ((mods & kAlt) || (n == 10 && mods == kShift)) {
      return Key(keys::Extended(static_cast<uint8_t>(103 + n)), consumed);
    }
    if (mods & kCtrl) return Key(keys::Extended(static_cast<uint8_t>(93 + n)), consumed);
    if (mods & kShift) return Key(keys::Extended(static_cast<uint8_t>(83 + n)), consumed);
    return Key(keys::Extended(static_cast<uint8_t>(58 + n)), consumed);
  }
  if (n == 11 || n == 12) {
    int base = (mods & kAlt) ? 139 : (mods & kCtrl) ? 137 : (mods & kShift) ? 135 : 133;
    return Key(keys::Extended(static_cast<uint8_t>(base + n - 11)), consumed);
  }
  return Ignored(consumed);
}

std::optional<NavKey> NavigationForFinal(char final) {
  switch (final) {
    case 'A':
      return kNavUp;
    case 'B':
      return kNavDown;
    case 'C':
      return kNavRight;
    case 'D':
      return kNavLeft;
    case 'H':
      return kNavHome;
    case 'F':
      return kNavEnd;
    default:
      return std::nullopt;
  }
}

int FunctionForFinal(char final) {
  switch (final) {
    case 'P':
      return 1;
    case 'Q':
      return 2;
    case 'R':
      return 3;
    case 'S':
      return 4;
    default:
      return 0;
  }
}

// Modifier bits from an xterm modifier parameter (2 = Shift, 3 = Alt, 5 = Ctrl, ...).
int ModifierBits(int param) {
  return param >= 2 && param <= 16 ? param - 1 : 0;
}

// Alt with an ordinary key: letters and digits have scan codes; others mean nothing.
DecodedKey AltKey(char c) {
  if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (c >= 'a' && c <= 'z')
    return Key(keys::Extended(kAltLetterScan[static_cast<size_t>(c - 'a')]), 2);
  if (c >= '1' && c <= '9') return Key(keys::Extended(static_cast<uint8_t>(120 + c - '1')), 2);
  if (c == '0') return Key(keys::Extended(129), 2);
  return Ignored(2);
}

// "ESC [ params final": cursor keys, editing keys and function keys, with xterm modifiers.
DecodedKey DecodeCsi(std::string_view bytes, bool final) {
  // Linux console F1-F5: ESC [ [ A..E
  if (bytes.size() >= 3 && bytes[2] == '[') {
    if (bytes.size() < 4) return final ? Ignored(bytes.size()) : Incomplete();
    char c = bytes[3];
    if (c >= 'A' && c <= 'E') return FunctionKey(c - 'A' + 1, 0, 4);
    return IsSequenceByte(c) ? Ignored(4) : Ignored(3);
  }
  std::array<int, 4> params{};
  int count = 0;
  bool inParam = false;
  for (std::size_t i = 2; i < bytes.size(); ++i) {
    auto b = static_cast<unsigned char>(bytes[i]);
    if (b >= '0' && b <= '9') {
      if (count < static_cast<int>(params.size())) {
        int& p = params[static_cast<size_t>(count)];
        if (p < 10000) p = p * 10 + (b - '0');
      }
      inParam = true;
    } else if (b == ';') {
      ++count;
      inParam = false;
    } else if (b >= 0x20 && b <= 0x3F) {
      // other parameter and intermediate bytes: part of a sequence we do not know
    } else if (b >= 0x40 && b <= 0x7E) {
      if (inParam) ++count;
      std::size_t used = i + 1;
      int mods = ModifierBits(params[1]);
      char f = static_cast<char>(b);
      if (auto nav = NavigationForFinal(f)) return NavigationKey(*nav, mods, used);
      if (int fn = FunctionForFinal(f)) return FunctionKey(fn, mods, used);
      if (f == 'Z') return Key(keys::Extended(15), used);  // Shift+Tab
      if (f == '~') {
        switch (params[0]) {
          case 1:
          case 7:
            return NavigationKey(kNavHome, mods, used);
          case 2:
            return NavigationKey(kNavIns, mods, used);
          case 3:
            return NavigationKey(kNavDel, mods, used);
          case 4:
          case 8:
            return NavigationKey(kNavEnd, mods, used);
          case 5:
            return NavigationKey(kNavPageUp, mods, used);
          case 6:
            return NavigationKey(kNavPageDown, mods, used);
          case 11:
          case 12:
          case 13:
          case 14:
          case 15:
            return FunctionKey(params[0] - 10, mods, used);
          case 17:
          case 18:
          case 19:
          case 20:
          case 21:
            return FunctionKey(params[0] - 11, mods, used);
          case 23:
          case 24:
            return FunctionKey(params[0] - 12, mods, used);
          case 34:
            return FunctionKey(10, kShift, used);  // Linux console Shift+F10
          default:
            return Ignored(used);
        }
      }
      return Ignored(used);
    } else {
      // A byte that cannot be inside a sequence: the sequence ends before it, and "ESC [" alone
      // is Alt+[ as when nothing follows.
      return i == 2 ? Key(keys::Extended(kScanAltBracket), 2) : Ignored(i);
    }
  }
  return final ? Ignored(bytes.size()) : Incomplete();
}

// "ESC O final": cursor and function keys in application mode, and the keypad.
DecodedKey DecodeSs3(std::string_view bytes, bool final) {
  std::size_t i = 2;
  int modParam = 0;
  while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9') {
    if (modParam < 100) modParam = modParam * 10 + (bytes[i] - '0');
    ++i;
  }
  if (i >= bytes.size()) return final ? Ignored(bytes.size()) : Incomplete();
  char f = bytes[i];
  // A control or non-ASCII byte is a key of its own: "ESC O" alone is Alt+O.
  if (!IsSequenceByte(f)) return i == 2 ? AltKey('O') : Ignored(i);
  std::size_t used = i + 1;
  int mods = ModifierBits(modParam);
  if (auto nav = NavigationForFinal(f)) return NavigationKey(*nav, mods, used);
  if (int fn = FunctionForFinal(f)) return FunctionKey(fn, mods, used);
  if (f == 'M') return Key(keys::kEnter, used);
  static constexpr std::string_view kKeypad = "*+,-./0123456789";  // 'j' .. 'y'
  if (f >= 'j' && f <= 'y') return Key(std::string(1, kKeypad[static_cast<size_t>(f - 'j')]), used);
  if (f == 'X') return Key("=", used);
  return Ignored(used);
}

// A character typed as Unicode, as its code page 437 byte. A glyph that stands for a control
// code (a pasted note or arrow) would act as Enter, Esc or Backspace: it is ignored.
DecodedKey CharacterKey(char32_t cp, std::size_t consumed) {
  auto byte = UnicodeToCp437(cp);
  if (!byte || *byte < 0x20 || *byte == 0x7F) return Ignored(consumed);
  return Key(std::string(1, static_cast<char>(*byte)), consumed);
}

// The key with Alt held, for the keys that have a PC Alt code; empty for the others.
std::string WithAlt(const std::string& key) {
  if (!keys::IsExtended(key)) return {};
  const auto code = static_cast<uint8_t>(key[1]);
  for (const NavKey& nav : {kNavHome, kNavUp, kNavPageUp, kNavLeft, kNavRight, kNavEnd, kNavDown,
                            kNavPageDown, kNavIns, kNavDel}) {
    if (code == nav.plain || code == nav.ctrl || code == nav.alt) return keys::Extended(nav.alt);
  }
  // F1-F10: plain 59-68, Shift 84-93, Ctrl 94-103, Alt 104-113; F11 and F12 from 133 to 140.
  if (code >= 59 && code <= 68) return keys::Extended(static_cast<uint8_t>(code + 45));
  if (code >= 84 && code <= 113)
    return keys::Extended(static_cast<uint8_t>(104 + (code - 84) % 10));
  if (code >= 133 && code <= 140)
    return keys::Extended(static_cast<uint8_t>(139 + (code - 133) % 2));
  return {};
}

DecodedKey DecodeUtf8(std::string_view bytes, bool final) {
  auto lead = static_cast<unsigned char>(bytes[0]);
  std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (length == 0 || lead > 0xF4) return Ignored(1);
  char32_t cp = lead & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= bytes.size()) return final ? Ignored(i) : Incomplete();
    auto b = static_cast<unsigned char>(bytes[i]);
    if ((b & 0xC0) != 0x80) return Ignored(i);
    cp = (cp << 6) | (b & 0x3F);
  }
  bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
  if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return Ignored(length);
  return CharacterKey(cp, length);
}

// Terminals that send Alt as an Esc prefix (rxvt-unicode, PuTTY) send Esc before a whole key
// sequence: that is the key with Alt ("ESC ESC [ 2 1 ~" is Alt+F10), and nothing when the key
// has no Alt code. Esc before anything else stays the Esc key.
DecodedKey DecodeEscPrefixed(std::string_view bytes, bool final, const KeySequenceTable& table,
                             bool utf8) {
  const std::string_view rest = bytes.substr(1);
  if (rest.size() == 1) return final ? Key(keys::kEsc, 1) : Incomplete();
  if (rest[1] == kEscByte) return Key(keys::kEsc, 1);
  const DecodedKey key = DecodeKey(rest, final, table, utf8);
  if (key.kind == Kind::Incomplete) return key;
  if (key.consumed < 3) return Key(keys::kEsc, 1);  // Esc, then Alt+letter or Esc
  if (key.kind == Kind::Key) {
    if (std::string alt = WithAlt(key.key); !alt.empty())
      return Key(std::move(alt), key.consumed + 1);
  }
  return Ignored(key.consumed + 1);
}

}  // namespace

void KeySequenceTable::AddCapability(std::string_view capability, std::string_view bytes) {
  if (bytes.size() < 2 || bytes[0] != kEscByte) return;
  static const std::array<std::pair<std::string_view, uint8_t>, 10> kNavigation = {{
      {"kcuu1", keys::kScanUp},
      {"kcud1", keys::kScanDown},
      {"kcub1", keys::kScanLeft},
      {"kcuf1", keys::kScanRight},
      {"khome", keys::kScanHome},
      {"kend", keys::kScanEnd},
      {"kpp", keys::kScanPageUp},
      {"knp", keys::kScanPageDown},
      {"kich1", keys::kScanIns},
      {"kdch1", keys::kScanDel},
  }};
  for (const auto& [name, scan] : kNavigation) {
    if (capability == name) {
      sequences.emplace_back(std::string(bytes), keys::Extended(scan));
      return;
    }
  }
  if (capability.size() >= 3 && capability.substr(0, 2) == "kf") {
    int n = 0;
    for (char c : capability.substr(2)) {
      if (c < '0' || c > '9') return;
      n = n * 10 + (c - '0');
    }
    if (n >= 1 && n <= 12) {
      DecodedKey k = FunctionKey(n, 0, bytes.size());
      sequences.emplace_back(std::string(bytes), k.key);
    }
  }
}

DecodedKey DecodeKey(std::string_view bytes, bool final, const KeySequenceTable& table, bool utf8) {
  if (bytes.empty()) return Incomplete();
  auto first = static_cast<unsigned char>(bytes[0]);
  if (first == static_cast<unsigned char>(kEscByte)) {
    bool prefixOfListed = false;
    for (const auto& [sequence, key] : table.sequences) {
      if (bytes.substr(0, sequence.size()) == sequence) return Key(key, sequence.size());
      if (sequence.size() > bytes.size() && sequence.compare(0, bytes.size(), bytes) == 0) {
        prefixOfListed = true;
      }
    }
    if (prefixOfListed && !final) return Incomplete();
    if (bytes.size() == 1) return final ? Key(keys::kEsc, 1) : Incomplete();
    char second = bytes[1];
    if (second == kEscByte) return DecodeEscPrefixed(bytes, final, table, utf8);
    if (second == '[') {
      if (bytes.size() == 2 && final) return Key(keys::Extended(kScanAltBracket), 2);
      return DecodeCsi(bytes, final);
    }
    if (second == 'O') {
      if (bytes.size() == 2 && final) return AltKey('O');
      return DecodeSs3(bytes, final);
    }
    if (second > 0x20 && second < 0x7F) return AltKey(second);
    return Key(keys::kEsc, 1);
  }
  if (first == 3) return DecodedKey{Kind::Interrupt, 1, {}};
  if (first == 127 || first == 8) return Key(keys::kBackspace, 1);
  if (first == 0) return Ignored(1);
  if (first < 0x80) return Key(std::string(1, static_cast<char>(first)), 1);
  if (utf8) return DecodeUtf8(bytes, final);
  return CharacterKey(first, 1);
}

}  // namespace qm
