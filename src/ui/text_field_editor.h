#pragma once

#include <string>

namespace qm {

struct App;

// Edits one line of text in a field of app.fieldWidth cells that starts at the cursor, drawn in
// black on light grey. value holds the start text on entry and the typed text on return;
// app.fieldExit says how the field was left: 0 accepted (Enter, Down, or the insert that
// filled the field), 1 back (Up), 2 abort (Esc). With app.numericOnly set, only digits,
// blank, "." and "-" are typed, and "?" or "/" opens the help of the running calculation.
void EditTextField(App& app, std::string& value);

}  // namespace qm
