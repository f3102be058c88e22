#pragma once

namespace qm {

// Where the program goes when a screen ends. The program loop calls the screen named by the
// last one, so the call stack stays one screen deep.
enum class Next {
  TitleScreen,        // the title texts and the wait on them (the screen is already set up)
  FreshMainMenu,      // today's date into the first payment date, then the returning menu
  ReturningMainMenu,  // the menu list
  Dispatch,           // runs the current menu choice
  Exit,
};

}  // namespace qm
