/*
 * Converts between a 256-byte configuration record and its struct, with one set of field offsets
 * serving both directions so that reading and writing agree on the layout. Reading stores the
 * marker byte without checking it, while writing puts kRecordMarker there whatever the struct
 * holds. The reserved number and the spare bytes come back out as they were read.
 */
#include "report/company_record.h"

#include "format/cp437.h"

namespace qm {

namespace {

struct Field {
  std::size_t offset, length;
};
// The fields join without gaps: 1+56=57, 57+60=117, 117+60=177, 177+24=201. A changed length moves
// every later offset.
constexpr Field kName{1, 56}, kAddress{57, 60}, kCity{117, 60}, kPhone{177, 24};
constexpr std::size_t kReservedOffset = 201;
constexpr std::size_t kSpareOffset = 205;
std::string ReadField(const std::string& record, Field field) {
  return std::string(TrimBlanks(std::string_view(record).substr(field.offset, field.length)));
}

void WriteField(std::string& record, Field field, const std::string& text) {
  std::string padded = text.substr(0, field.length);
  padded.resize(field.length, ' ');
  // The replacement has exactly the field's length, so the fields after it stay in place.
  record.replace(field.offset, field.length, padded);
}

}  // namespace

ConfigurationRecord ParseRecord(std::string_view bytes) {
  std::string record(bytes.substr(0, kRecordLength));
  record.resize(kRecordLength, '\0');
  ConfigurationRecord r;
  r.marker = static_cast<uint8_t>(record[0]);
  r.name = ReadField(record, kName);
  r.address = ReadField(record, kAddress);
  r.city = ReadField(record, kCity);
  r.phone = ReadField(record, kPhone);
  r.reserved = 0;
  // Starts at the highest byte: bytes 01 02 00 00 give 0x0201, which is 513.
  for (int i = 3; i >= 0; --i) {
    r.reserved = (r.reserved << 8) |
                 static_cast<uint8_t>(record[kReservedOffset + static_cast<std::size_t>(i)]);
  }
  for (std::size_t i = 0; i < r.spare.size(); ++i) {
    r.spare[i] = static_cast<uint8_t>(record[kSpareOffset + i]);
  }
  return r;
}

std::string SerializeRecord(const ConfigurationRecord& r) {
  std::string record(kRecordLength, '\0');
  record[0] = static_cast<char>(kRecordMarker);
  WriteField(record, kName, r.name);
  WriteField(record, kAddress, r.address);
  WriteField(record, kCity, r.city);
  WriteField(record, kPhone, r.phone);
  for (std::size_t i = 0; i < 4; ++i) {
    record[kReservedOffset + i] = static_cast<char>((r.reserved >> (8 * i)) & 0xFF);
  }
  for (std::size_t i = 0; i < r.spare.size(); ++i) {
    record[kSpareOffset + i] = static_cast<char>(r.spare[i]);
  }
  return record;
}

}  // namespace qm
