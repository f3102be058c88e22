// The text field editor: one line edited in a field of given width and options.
#pragma once

#include <string>

#include "ui/field_exit.h"

namespace qm {

struct Display;

// Edits one line of text in a field of options.width cells that starts at the cursor, drawn in
// black on light grey. value holds the start text on entry and the typed text on return. With
// options.numericOnly, only digits, blank, "." and "-" are typed, and "?" or "/" opens
// options.help. Returns how the field was left: accepted (Enter, Down, or the insert that filled
// the field), Up, Esc, or Quit when the program has been asked to end.
FieldExit EditTextField(Display& display, std::string& value, const FieldOptions& options);

}  // namespace qm
