#pragma once

#include "common/ui/FixedWindows.h"

namespace qv::converter {

// MPhelp: the converter's Quick Help page, centred on the screen.
ui::QuickHelpPage ConverterQuickHelp();

}  // namespace qv::converter
