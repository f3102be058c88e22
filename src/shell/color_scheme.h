// The colour and monochrome schemes and the screen set up in them.
#pragma once

namespace qm {

struct Session;

// Chooses the colour or the monochrome scheme and sets up the screen (SetUpScreen).
void ChooseColorScheme(Session& app);
void ChooseMonochromeScheme(Session& app);

}  // namespace qm
