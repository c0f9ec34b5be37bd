#pragma once

#include "common/raster/RgbaImage.h"

namespace qv::picture {

// A picture with its transparency, as the fit and icon sets take it.
struct RgbaPicture {
    raster::RgbaImage pixels;
    bool opaque = false;  // every alpha is 255
};

}  // namespace qv::picture
