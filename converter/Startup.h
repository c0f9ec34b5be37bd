#pragma once

#include "converter/Converter.h"

namespace qv::converter {

// The splash window's load: reads the settings while the splash shows.
void SplashLoad(Converter& converter);

// The main window's load, once the splash has gone: placement, preview border and window state
// from the settings; no picture yet, the preview empty.
void MainWindowLoad(Converter& converter);

// The main window's unload, whatever closes it: the state is captured (the placement and the
// preview border only when not minimised), the picture window closes, the settings are written.
void MainWindowUnload(Converter& converter);

}  // namespace qv::converter
