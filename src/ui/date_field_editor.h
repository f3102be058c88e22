// The date field editor and the mm-dd-yyyy form of a date field's value.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "ui/field_exit.h"

namespace qm {

struct Display;

// Edits a date in a ten-cell field at the cursor, shown mm-dd-yyyy with fixed dashes. value is
// eight characters, month, day and year (empty is edited as blanks); it is written only when
// a valid date leaves the field. "?" or "/" opens help. Returns accepted (Enter, Down, F9), Up
// (Up, F7), Esc or Quit; a value of any other length is returned untouched, accepted.
FieldExit EditDateField(Display& display, std::string& value, const std::function<Flow()>& help);

// A date field's value (mmddyyyy) as the field shows it, mm-dd-yyyy; any other text as it is.
std::string ShownDate(std::string_view value);

}  // namespace qm
