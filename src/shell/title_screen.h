// The title screen and its animation.
#pragma once

#include <string>

#include "app/next.h"

namespace qm {

struct Session;

// The title texts on the set-up screen.
void ShowTitleScreen(Session& app);
// Circles the arrows round the inner frame until a key comes, and returns it (keys::kQuit when
// the program is asked to end).
std::string TitleWait(Session& app);
// The title screen and its keys: Enter, Esc and Alt+F10.
Next RunTitleScreen(Session& app);

}  // namespace qm
