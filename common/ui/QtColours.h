#pragma once

#include "common/Colours.h"

namespace qv::ui {

// System colours answered from the application's palette; the window background colour
// (system colour 5) is the palette's base colour.
class QtSystemColours : public SystemColourPort {
  public:
    raster::Pixel SystemColour(int index) const override;
};

}  // namespace qv::ui
