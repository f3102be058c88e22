// The company setup screen (Alt+S): the company's details, edited and saved.
#pragma once

#include "app/next.h"

namespace qm {

struct Session;

// The company setup screen (Alt+S on the main menu): edits the company name, address, city
// line and telephone and saves them to the configuration file on request. On return the four
// company texts hold what the file holds and row 2 shows the company name. A save that fails is
// reported on row 25 and the fields open again with what was typed.
Next RunCompanySetup(Session& session);

}  // namespace qm
