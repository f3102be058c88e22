// The company's record of the configuration file: its layout, reading and writing it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qm {

// The company's details as the configuration file keeps them: record 1 of 256 bytes.
inline constexpr std::size_t kRecordLength = 256;
inline constexpr uint8_t kRecordMarker = 127;

// Record 1 of the configuration file. The texts are held trimmed of blanks and NULs.
struct ConfigurationRecord {
  uint8_t marker = 0;
  std::string name;                 // 56 bytes at offset 1
  std::string address;              // 60 at 57
  std::string city;                 // 60 at 117
  std::string phone;                // 24 at 177
  uint32_t reserved = 0;            // at 201, little-endian, not interpreted
  std::array<uint8_t, 51> spare{};  // at 205, written back as read
};

// Reads a record from up to 256 bytes; missing bytes count as NULs.
ConfigurationRecord ParseRecord(std::string_view bytes);
// The 256 bytes of a record: marker 127, the texts cut or padded with blanks to their fields.
std::string SerializeRecord(const ConfigurationRecord& record);

}  // namespace qm
