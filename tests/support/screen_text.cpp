/*
 * Translates between tests and the program's console: key names become key strings, and screen
 * cells become UTF-8 text. KeysNamed splits a list and sends each name through KeyNamed; RowText
 * and Dump build on Cells, while MarkedRow walks the cells itself to show their attributes.
 */
#include "support/screen_text.h"

#include <map>

#include "console/keys.h"
#include "format/cp437.h"

namespace qm::test {

std::string KeyNamed(std::string_view name) {
  static const std::map<std::string_view, std::string> kNamed = {
      {"Enter", keys::kEnter},   {"Esc", keys::kEsc},    {"Backspace", keys::kBackspace},
      {"Space", keys::kSpace},   {"Tab", "\t"},          {"Up", keys::kUp},
      {"Down", keys::kDown},     {"Left", keys::kLeft},  {"Right", keys::kRight},
      {"Home", keys::kHome},     {"End", keys::kEnd},    {"PgUp", keys::kPageUp},
      {"PgDn", keys::kPageDown}, {"Ins", keys::kIns},    {"Del", keys::kDel},
      {"Alt+S", keys::kAltS},    {"Alt+C", keys::kAltC}, {"Alt+F10", keys::kAltF10},
  };
  if (auto it = kNamed.find(name); it != kNamed.end()) return it->second;
  // A lone F stays the letter, and so does any name with something other than digits after the F:
  // F10 is a function key, Fx is typed as it stands.
  if (name.size() >= 2 && name[0] == 'F' &&
      name.substr(1).find_first_not_of("0123456789") == std::string_view::npos) {
    return keys::F(std::stoi(std::string(name.substr(1))));
  }
  return std::string(name);
}

std::vector<std::string> KeysNamed(std::string_view names) {
  std::vector<std::string> result;
  std::size_t i = 0;
  while (i < names.size()) {
    std::size_t end = names.find(' ', i);
    if (end == std::string_view::npos) end = names.size();
    // Blanks in a row give no empty key. A blank to be typed has to be written as Space.
    if (end > i) result.push_back(KeyNamed(names.substr(i, end - i)));
    i = end + 1;
  }
  return result;
}

std::string Cells(const CellScreen& screen, int row, int first, int last) {
  std::string text;
  for (int c = first; c <= last; ++c) AppendUtf8(text, Cp437ToUnicode(screen.At(row, c).character));
  return text;
}

std::string RowText(const CellScreen& screen, int row) {
  return Cells(screen, row, 1, CellScreen::kColumns);
}

std::string MarkedRow(const CellScreen& screen, int row, int base) {
  std::string text;
  int open = -1;
  for (int c = 1; c <= CellScreen::kColumns; ++c) {
    const Cell& cell = screen.At(row, c);
    // A change of attribute closes the open run, if there is one, and opens another unless the
    // cell is back at base. With base 7, cells abcde with attributes 7 7 112 112 7 give
    // ab{112:cd}e; two marked runs side by side each get their own braces.
    if (cell.attribute != open) {
      if (open != -1) text += '}';
      open = -1;
      if (cell.attribute != base) {
        text += "{" + std::to_string(cell.attribute) + ":";
        open = cell.attribute;
      }
    }
    AppendUtf8(text, Cp437ToUnicode(cell.character));
  }
  if (open != -1) text += '}';
  return text;
}

std::string Dump(const CellScreen& screen) {
  std::string text;
  for (int r = 1; r <= CellScreen::kRows; ++r) text += RowText(screen, r) + "\n";
  return text;
}

}  // namespace qm::test
