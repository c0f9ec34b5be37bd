#pragma once

#include "converter/Converter.h"

namespace qv::converter {

// The File menu's items by index; the buttons call it too (Open Bitmap 0, Open Icon 1, Save
// Bitmap 2, Save Icon 3, Exit 7; Save Icon Set 8, shown after Save Icon).
void ConverterFileCommand(Converter& converter, int index);

// The Action menu's items by index (Select Area 0, Fit Whole Picture 1).
void ConverterActionCommand(Converter& converter, int index);

// The Options menu's items by index (Today's Shortcuts 0).
void ConverterOptionsCommand(Converter& converter, int index);

// The Help menu's items by index (Quick Help 0, About 2); a click on the logo calls it with 2.
void ConverterHelpCommand(Converter& converter, int index);

// Starts the editor from the folder of the shared settings section, or explains why not.
void LaunchEditor(Converter& converter);

}  // namespace qv::converter
