#pragma once

#include <string>
#include <vector>

#include "common/picture/AppIcons.h"
#include "common/raster/RgbaImage.h"
#include "converter/Converter.h"

namespace qv::converter {

// One mouse event on the picture. In a press or release, button is the one button; in a move,
// the mask of the buttons held. x and y are in picture pixels and may lie outside the picture
// while a button is held.
struct PictureMouse {
    int button = 0;
    int shift = 0;
    double x = 0;
    double y = 0;
};

// Select Area: shows the square at the picture's top-left corner with its preview.
void SelectArea(Converter& converter);

// Fit Whole Picture: the square goes, and the preview shows the whole picture fitted into
// 32 x 32 and centred, its margins white (transparent in a saved icon). Select Area ends it.
void FitWholePicture(Converter& converter);

// The entries of an icon set of what is converted: the whole picture in Fit mode, else the
// square's 32 x 32 (transparent beyond the picture), at every standard size up to its side.
std::vector<raster::RgbaImage> IconSetEntries(Converter& converter);
// The icon files of every platform, named name, made of the whole picture with its alpha whatever
// the square shows (and of its drawing, when it was one).
picture::AppIcons AppIconsOfPicture(Converter& converter, const std::string& name);

// Whether a mouse move drags the square: while it is being dragged, with the left button alone.
// The square's corner then jumps to the pointer, kept so that at least one of its pixels lies
// over the picture.
bool MovesSquare(const Converter& converter, const PictureMouse& mouse);

// The three mouse events of Pic_Sel.
void PictureMouseDown(Converter& converter, const PictureMouse& mouse);
void PictureMouseMove(Converter& converter, const PictureMouse& mouse);
void PictureMouseUp(Converter& converter, const PictureMouse& mouse);

// The square's dotted frame in invert mode, corners (AreaX, AreaY) and (AreaX + 32, AreaY + 32):
// the same call shows and erases it, so callers pair the calls.
void DrawAreaFrame(Converter& converter);

// Which image of the preview a drawing goes to: the kept one (then shown) or the screen alone.
enum class PreviewTarget { Kept, Screen };

// The 32 x 32 pixels of Pic_Sel under the square into the preview, white outside the picture.
void CopyAreaToPreview(Converter& converter, PreviewTarget target);

// Fills the preview's image with its background (the window background colour).
void ClearPreview(Converter& converter, PreviewTarget target);

// Shows the preview's kept image.
void RefreshPreview(Converter& converter);

}  // namespace qv::converter
