// Editing one entry field of a calculation, with the help that "?" opens.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "entry/entry_screen.h"
#include "ui/field_exit.h"

namespace qm {

struct Display;

// The worksheet text a field edits.
std::string& TextOf(LoanWorksheet& w, LoanField field);
const std::string& TextOf(const LoanWorksheet& w, LoanField field);

// Edits text in width cells at (row, column), then writes it back trimmed and padded to width in
// colour 15. wipeWidth blanks in attribute 0 are written over the value first. "?" or "/" opens
// the help of calculation w. Returns how it was left.
FieldExit EditTextAt(Display& display, const LoanWorksheet& w, std::string& text, int row,
                     int column, int width, int wipeWidth = 0);

// Edits a field's text of w in width cells at the value column of its row in layout, then writes
// it back trimmed and padded to width in colour 15. wipeWidth blanks in attribute 0 are written
// over the value first (the old figures shown there). Returns how it was left.
FieldExit EditField(Display& display, LoanWorksheet& w, const EntryLayout& layout, LoanField field,
                    int width, int wipeWidth = 0);

}  // namespace qm
