// The key decoder: bytes from a terminal turned into key strings, as a pure function over a byte
// source.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qm {

// Byte sequences a terminal sends for keys, as its description lists them, each with the key
// string it stands for. Sequences the decoder knows by their form need not be listed.
struct KeySequenceTable {
  std::vector<std::pair<std::string, std::string>> sequences;
  // Adds the sequence of a terminal capability (kcuu1, khome, kf1, ...); unknown names and
  // sequences that do not start with Esc are left out.
  void AddCapability(std::string_view capability, std::string_view bytes);
};

struct DecodedKey {
  enum class Kind {
    Key,         // key holds the key string
    Ignored,     // bytes without a key meaning (unknown sequences, unmapped characters)
    Incomplete,  // the bytes may be the start of a longer sequence: read more, or decode final
    Interrupt,   // Ctrl+C
  };
  Kind kind = Kind::Ignored;
  std::size_t consumed = 0;  // bytes used; at least 1 unless Incomplete
  std::string key;
};

// Decodes the first key of bytes (non-empty). final says no more bytes follow soon: a lone Esc
// is then the Esc key and an unfinished sequence is swallowed. utf8 says how characters above
// 127 arrive (UTF-8, or one byte each in Latin-1).
DecodedKey DecodeKey(std::string_view bytes, bool final, const KeySequenceTable& table, bool utf8);

}  // namespace qm
