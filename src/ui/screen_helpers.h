// Screen helpers: the frames, the work area, centred texts, key waits and the progress frame.
#pragma once

#include <string>
#include <string_view>

#include "console/console.h"

namespace qm {

struct Display;

// Clears the screen in the frame colour and draws the two double frames (rows 1-3 and 5-23);
// the clock is due to redraw.
void SetUpScreen(Display& app);
// Blanks the work area (rows 6-22) and the prompt and key-help rows (24-25), columns 3-78.
void ClearWorkArea(Display& app);
// The column at which text starts when centred: 41 minus half its length, rounded down.
int CenteredColumn(std::string_view text);
// Writes text centred on row; with clear set, first blanks the row's span in the attribute.
void ShowCentered(Display& app, bool clear, int row, std::string_view text, int attribute);
// Throws away keys typed before the call, then waits for one key while the clock runs; Quit
// (key holds keys::kQuit) when the program has been asked to end.
Flow WaitKey(Display& app, std::string& key);
// The single frame and scale of the progress bar, rows 19 to 21.
void ShowProgressFrame(Display& app);

}  // namespace qm
