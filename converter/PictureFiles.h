#pragma once

#include <string>

#include "common/picture/PictureReader.h"
#include "converter/Converter.h"

namespace qv::converter {

// The file commands: open a picture (a bitmap or any other format but icons) or an icon into the
// picture window, save the preview as a 32 x 32 bitmap or icon, save an icon set (every standard
// size of what is converted, with its alpha). The saves do nothing without a picture, and say
// what to do first before an area is selected or the picture fitted.
void LoadBMP(Converter& converter);
void LoadICO(Converter& converter);
void SaveBMP(Converter& converter);
void SaveICO(Converter& converter);
void SaveIconSet(Converter& converter);
// File > Save Icons for Every Platform: a name in a folder, then the icon files of every platform
// made of the whole picture with its alpha (a drawing carried as it is) written there, after a
// question when any of them is there already.
void SaveAppIcons(Converter& converter);

// Closes the picture window, if any, with its unload (the preview is cleared).
void ClosePictureWindow(Converter& converter);

// The texts of the converter's messages.
namespace messages {
inline const std::string kNotBitmap =
    std::string("WARNING!") + kCR + "This file is not a Windows compatible bitmap.";
inline const std::string kNotIcon =
    std::string("WARNING!") + kCR + "This file is not a Windows compatible icon.";
inline const std::string kNothingOpen =
    std::string("WARNING!") + kCR +
    "No picture is open yet: open one with Open Bitmap or Open Icon first.";
inline const std::string kNothingSelected =
    std::string("WARNING!") + kCR +
    "Nothing is selected yet: choose Select Area and place the square, or Fit Whole Picture, "
    "before saving.";
// The Load Error text: the command's own, and a line naming the reason when the file is of a
// format read but was refused for another (a damaged file, too many pixels, an SVG document
// referring to other files, ...).
std::string NotLoaded(const std::string& notThisKind, picture::Refusal refusal);
std::string NotSaved(const std::string& what, const std::string& path);
}  // namespace messages

}  // namespace qv::converter
