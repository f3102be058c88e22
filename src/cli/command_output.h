#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qm {

// A money figure with two decimals and no grouping ("-1234.50"), the cents the screen's pictures
// show for it: through its 16-digit text, rounded half away from zero.
void AppendMoney(std::string& out, double value);
// The same of a single-precision figure (a rate, a payoff amount), through its 7-digit text.
void AppendMoney(std::string& out, float value);
std::string MoneyText(double value);
std::string MoneyText(float value);

// One CSV field as RFC 4180 writes it: quoted when it holds a comma, a quote, CR or LF, with
// each quote doubled.
void AppendCsvField(std::string& out, std::string_view field);
// A JSON string, quoted and escaped; bytes above 127 are kept as they are.
void AppendJsonString(std::string& out, std::string_view text);
// A figure's text as a JSON number: "12." is 12, ".5" is 0.5, "007" is 7.
std::string JsonNumberOf(std::string_view figureText);

// Reads RFC 4180 records: fields split at commas, quoted fields with doubled quotes and line
// breaks, records ended by LF or CRLF (the last one's end may be missing).
class CsvReader {
 public:
  CsvReader(std::string_view text, size_t longestRecord) : text_(text), longest_(longestRecord) {}
  // The next record into fields; false at the end of the text. A record that is malformed or
  // longer than longestRecord gives an error (and no fields) and is skipped to its end.
  bool Next(std::vector<std::string>& fields, std::string& error);
  int RecordNumber() const { return record_; }

 private:
  void SkipRecord();

  std::string_view text_;
  size_t longest_;
  size_t position_ = 0;
  int record_ = 0;
};

}  // namespace qm
