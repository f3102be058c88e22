// libFuzzer target: any byte stream decodes into keys without crashing, with progress on every
// step and only well-formed key strings. A key decided before the input is final stays the same
// when it is, depends only on the bytes it consumed, and never swallows a control byte that
// follows an Esc sequence.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/key_decoder.h"

namespace {

qm::KeySequenceTable MakeTable() {
  qm::KeySequenceTable table;
  table.AddCapability("kcuu1", "\033OA");
  table.AddCapability("khome", "\033[1~");
  table.AddCapability("kf1", "\033OP");
  table.AddCapability("kf10", "\033[21~");
  return table;
}

void Check(bool condition) {
  if (!condition) std::abort();
}

bool Same(const qm::DecodedKey& a, const qm::DecodedKey& b) {
  return a.kind == b.kind && a.consumed == b.consumed && a.key == b.key;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const qm::KeySequenceTable table = MakeTable();
  if (size == 0) return 0;
  const bool utf8 = (data[0] & 1) != 0;
  std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  while (!bytes.empty()) {
    qm::DecodedKey decoded = qm::DecodeKey(bytes, false, table, utf8);
    if (decoded.kind == qm::DecodedKey::Kind::Incomplete) {
      decoded = qm::DecodeKey(bytes, true, table, utf8);
      Check(decoded.kind != qm::DecodedKey::Kind::Incomplete);
    }
    Check(decoded.consumed >= 1 && decoded.consumed <= bytes.size());
    Check(Same(qm::DecodeKey(bytes, true, table, utf8), decoded));
    Check(Same(qm::DecodeKey(bytes.substr(0, decoded.consumed), true, table, utf8), decoded));
    if (bytes[0] == '\033') {
      // An Esc before a whole sequence (Alt from rxvt-unicode or PuTTY) is the one control byte
      // a key may hold after its first.
      const std::size_t from = decoded.consumed > 2 && bytes[1] == '\033' ? 2 : 1;
      for (std::size_t i = from; i < decoded.consumed; ++i) {
        Check(bytes[i] >= 0x20 && bytes[i] < 0x7F);
      }
    }
    if (decoded.kind == qm::DecodedKey::Kind::Key) {
      Check(decoded.key.size() == 1 || decoded.key.size() == 2);
      if (decoded.key.size() == 2) Check(decoded.key[0] == '\0' && decoded.key[1] != '\0');
      if (decoded.key.size() == 1) Check(decoded.key[0] != '\0' && decoded.key[0] != '\x03');
    } else {
      Check(decoded.key.empty());
    }
    bytes.remove_prefix(decoded.consumed);
  }
  return 0;
}
