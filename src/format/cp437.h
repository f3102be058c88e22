// Code page 437: its table to Unicode, UTF-8 encoding and checks, and the blank trim.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qm {

// Unicode code point of each code page 437 byte. 0x00 is drawn as a blank; 0x01-0x1F and 0x7F
// are the IBM graphic glyphs, so no control byte ever reaches the terminal.
extern const std::array<char32_t, 256> kCp437ToUnicode;

inline char32_t Cp437ToUnicode(uint8_t byte) {
  return kCp437ToUnicode[byte];
}

// The code page 437 byte for a typed character, if it has one (0x00 is never returned).
std::optional<uint8_t> UnicodeToCp437(char32_t codePoint);

// UTF-8 encoding of one code point, appended to out.
void AppendUtf8(std::string& out, char32_t codePoint);

// The length of the valid UTF-8 sequence at the start of text (no overlong form, no surrogate,
// nothing past U+10FFFF), 0 when it is not one.
size_t Utf8SequenceLength(std::string_view text);

// The text with every byte that starts no valid UTF-8 sequence replaced by U+FFFD.
std::string ValidUtf8(std::string_view text);

// The text without leading and trailing blanks (32) and NULs (0), or without those of the bytes
// `blanks` (a CSV field's: blanks and tabs).
std::string_view TrimBlanks(std::string_view text);
std::string_view TrimBlanks(std::string_view text, std::string_view blanks);

}  // namespace qm
