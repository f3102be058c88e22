// Key strings and the scan codes of the extended keys the screens use.
#pragma once

#include <cstdint>
#include <string>

// Key strings: empty when no key is waiting, one character for an ordinary key, or NUL followed
// by the scan code for an extended key.
namespace qm::keys {

// The NUL is given by count because a "\0" literal would make an empty string. Codes above 127 may
// turn negative as char, so cast back to uint8_t before comparing.
inline std::string Extended(uint8_t scanCode) {
  return std::string(1, '\0') + char(scanCode);
}
// The size test comes first, so an empty string or a lone NUL is not extended.
inline bool IsExtended(const std::string& key) {
  return key.size() == 2 && key[0] == '\0';
}

inline constexpr uint8_t kScanAltS = 31;
inline constexpr uint8_t kScanAltC = 46;
inline constexpr uint8_t kScanF1 = 59;  // F1-F10 are 59-68
inline constexpr uint8_t kScanHome = 71;
inline constexpr uint8_t kScanUp = 72;
inline constexpr uint8_t kScanPageUp = 73;
inline constexpr uint8_t kScanLeft = 75;
inline constexpr uint8_t kScanRight = 77;
inline constexpr uint8_t kScanEnd = 79;
inline constexpr uint8_t kScanDown = 80;
inline constexpr uint8_t kScanPageDown = 81;
inline constexpr uint8_t kScanIns = 82;
inline constexpr uint8_t kScanDel = 83;
// FunctionKey reaches this as 103 + 10, for Shift+F10 as well as Alt+F10.
inline constexpr uint8_t kScanAltF10 = 113;

inline const std::string kEnter = "\r";
inline const std::string kEsc = "\x1b";
inline const std::string kBackspace = "\b";
inline const std::string kSpace = " ";
inline const std::string kAltS = Extended(kScanAltS);
inline const std::string kAltC = Extended(kScanAltC);
inline const std::string kHome = Extended(kScanHome);
inline const std::string kUp = Extended(kScanUp);
inline const std::string kPageUp = Extended(kScanPageUp);
inline const std::string kLeft = Extended(kScanLeft);
inline const std::string kRight = Extended(kScanRight);
inline const std::string kEnd = Extended(kScanEnd);
inline const std::string kDown = Extended(kScanDown);
inline const std::string kPageDown = Extended(kScanPageDown);
inline const std::string kIns = Extended(kScanIns);
inline const std::string kDel = Extended(kScanDel);
inline const std::string kAltF10 = Extended(kScanAltF10);
// Not a key: a key wait's answer when the program has been asked to end (a signal, Ctrl+C, the
// terminal gone). No key sends scan code 0.
inline const std::string kQuit = Extended(0);
inline std::string F(int n) {
  return Extended(static_cast<uint8_t>(kScanF1 + n - 1));
}

}  // namespace qm::keys
