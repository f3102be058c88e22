#pragma once

#include <string>

namespace qm {

struct App;

// Edits a date in a ten-cell field at the cursor, shown mm-dd-yyyy with fixed dashes. value is
// eight characters, month, day and year (empty is edited as blanks); it is written only when
// a valid date leaves the field. app.fieldExit is 0 accepted (Enter, Down, F9), 1 back (Up,
// F7), 2 abort (Esc). A value of any other length is returned untouched with fieldExit 0.
void EditDateField(App& app, std::string& value);

}  // namespace qm
