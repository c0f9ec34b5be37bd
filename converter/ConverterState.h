#pragma once

#include <string>

#include <cstdint>

#include "common/Flags.h"
#include "common/raster/Bitmap.h"
#include "common/raster/RgbaImage.h"
#include "converter/ConverterSettings.h"

namespace qv::converter {

// The square's side and the preview's inner size, in pixels.
inline constexpr int kAreaSize = 32;

// The converter's one state record: its settings fields, the picture and selection state, and
// the pictures the core owns. AreaX and AreaY are 32-bit: a picture may be wider or higher than
// a 16-bit coordinate reaches.
struct ConverterState : ConverterSettings {
    Flag PictureLoaded = kFalse;
    Flag SelectMode = kFalse;
    Flag AreaDragging = kFalse;
    // Fit Whole Picture: the preview shows the whole picture fitted, and no square shows.
    Flag FitMode = kFalse;
    int AreaX = 0;
    int AreaY = 0;

    // Pic_Sel: the open picture, decoded once and shown from here; the frame is drawn into it
    // while the square shows. Empty while no picture window exists.
    raster::Bitmap Pic_Sel;
    // The open picture with its transparency, when it has any, for the fit and icon sets; empty
    // for an opaque picture, whose colours Pic_Sel holds.
    raster::RgbaImage Pic_Alpha;
    // The SVG document the open picture was drawn from, carried as it is by the icon sets of
    // every platform; empty for any other picture.
    std::string PictureSvg;
    // Pic_Prev: its kept image, which the saves write, and what its screen shows. The two differ
    // only while the square is dragged.
    raster::Bitmap Pic_Prev{kAreaSize, kAreaSize, raster::kWhite};
    raster::Bitmap PreviewScreen{kAreaSize, kAreaSize, raster::kWhite};
};

}  // namespace qv::converter
