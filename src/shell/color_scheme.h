#pragma once

namespace qm {

struct App;

// Chooses the colour or the monochrome scheme and sets up the screen (SetUpScreen).
void ChooseColorScheme(App& app);
void ChooseMonochromeScheme(App& app);

}  // namespace qm
