// The main menu: fresh, returning, and the dispatch of its choice.
#pragma once

#include <cstdint>
#include <string>

#include "app/next.h"
#include "app/screen_states.h"
#include "app/worksheet.h"

namespace qm {

struct Display;
struct Session;

// The three entry points of the main menu. The fresh menu dates w's first payment today and
// ends its calculation; the returning menu lets the session's menu choice be moved and chosen;
// the dispatch empties the entry's prompts and runs the choice.
Next RunFreshMainMenu(Display& display, LoanWorksheet& w, const std::string& titleLine);
Next RunReturningMainMenu(Session& session);
Next RunDispatch(Display& display, int16_t& menuChoice, EntryLayout& entry);

}  // namespace qm
