#include "common/ui/QtColours.h"

#include <QApplication>
#include <QPalette>

namespace qv::ui {

namespace {

// The Windows system colour numbers the programs use, mapped onto palette roles.
QPalette::ColorRole RoleOf(int index) {
    switch (index) {
        case 4:   // menu
        case 15:  // button face
            return QPalette::Button;
        case 5:  // window background
            return QPalette::Base;
        case 7:  // menu text
        case 8:  // window text
            return QPalette::WindowText;
        case 9:   // caption text
        case 14:  // highlight text
            return QPalette::HighlightedText;
        case 13:  // highlight
            return QPalette::Highlight;
        case 18:  // button text
            return QPalette::ButtonText;
        default:
            return QPalette::Window;
    }
}

}  // namespace

raster::Pixel QtSystemColours::SystemColour(int index) const {
    return QApplication::palette().color(RoleOf(index)).rgb() | raster::kOpaqueBits;
}

}  // namespace qv::ui
