// The number forms of the command line's output: money, exact doubles and integers as CSV and
// JSON write them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

// A money figure with two decimals and no grouping ("-1234.50"), the cents the screen's pictures
// show for it: through its 16-digit text, rounded half away from zero. The cents are written
// straight from the binary value wherever they cannot differ from the text's.
void AppendMoney(std::string& out, double value);
// The same of a single-precision figure (a rate, a payoff amount), through its 7-digit text.
void AppendMoney(std::string& out, float value);
// Whole cents as money: -123450 is "-1234.50".
void AppendCents(std::string& out, int64_t cents);
std::string MoneyText(double value);
std::string MoneyText(float value);
// A double to full precision: the shortest text that reads back as the same value, a JSON
// number ("0.009999999776482582", "1e-07").
void AppendExactNumber(std::string& out, double value);
void AppendInteger(std::string& out, int64_t value);

// The same forms written at a place with room for kLongestNumberText bytes, returning the end of
// what was written, so that a row is built without appending piece by piece. WriteMoney writes
// only money that AppendMoney writes from its cents, and returns nullptr for any other (which
// AppendMoney writes through its text).
inline constexpr size_t kLongestNumberText = 32;
char* WriteCents(char* at, int64_t cents);
char* WriteMoney(char* at, double value);
char* WriteMoney(char* at, float value);
char* WriteExactNumber(char* at, double value);
char* WriteInteger(char* at, int64_t value);

// One CSV field as RFC 4180 writes it: quoted when it holds a comma, a quote, CR or LF or begins
// or ends with a blank, with each quote doubled. A control byte other than a tab or a line break
// (ESC, BEL, DEL, a C1 control in UTF-8) is written as its escape \xHH, so that none reaches a
// terminal raw.
void AppendCsvField(std::string& out, std::string_view field);
// A JSON string, quoted and escaped: always valid UTF-8, a byte that is not UTF-8 being replaced
// by U+FFFD and every control character (C0, DEL, C1) written as \uXXXX.
void AppendJsonString(std::string& out, std::string_view text);
// A figure's text as a JSON number: "12." is 12, ".5" is 0.5, "007" is 7.
std::string JsonNumberOf(std::string_view figureText);
// The same written at a place with room for one byte more than the figure's text, returning the
// end of what was written.
char* WriteJsonNumber(char* at, std::string_view figureText);

// A text from the input as a message shows it: valid UTF-8 as it is, a control byte or a byte
// that is not UTF-8 as its escape \xHH (a C1 control as the escapes of its two bytes).
std::string PrintableText(std::string_view text);

// The lines of a report as text: each without its trailing blanks, ended by a line feed.
void AppendTrimmedLines(std::string& out, const std::vector<std::string>& lines);

}  // namespace qm
