#pragma once

namespace qm {

struct App;

// Chooses the colour or the monochrome scheme and sets up the screen: the two double frames
// and the cleared work area, with the clock due to redraw.
void ChooseColorScheme(App& app);
void ChooseMonochromeScheme(App& app);
void SetUpScreen(App& app);

}  // namespace qm
