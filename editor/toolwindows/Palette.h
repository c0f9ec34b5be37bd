#pragma once

#include <array>
#include <string>

#include "editor/core/Editor.h"

namespace qv::editor {

// One of the palette's 48 swatches: its index (SelPal(index)), where it stands (row 1..3,
// column 1..16) and its fixed colour.
struct Swatch {
    int index;
    int row;
    int column;
    ColourNumber colour;
};
inline constexpr int kSwatches = 48;

// The swatches in the order they stand, row by row; the index is not the place.
const std::array<Swatch, kSwatches>& Swatches();

// Opening the palette window: shown flag and check mark, its place (the default place the
// first time), the two colour boxes from the colour texts.
void PaletteLoad(Editor& editor);
// Closing it, by whatever means: flag and check mark cleared, place and colours kept as texts.
void PaletteUnload(Editor& editor);
// The place and the colours of the open window, kept in the state record for the settings.
void CapturePalette(Editor& editor);

// A mouse button on swatch SelPal(index): the left button takes the colour into the foreground
// box, the right one into the background box (of alpha 255 when it was 0); other buttons do
// nothing.
void PaletteSwatchClick(Editor& editor, int index, int button);

// A drawing colour chosen: the left button's into the foreground box, the right one's into the
// background box (kept as text while the palette is closed); other buttons do nothing.
void SetDrawingColour(Editor& editor, int button, ColourNumber colour);

// The drawing colours: the open palette's boxes, else the colours kept as texts.
ColourNumber ForegroundColour(const Editor& editor);
ColourNumber BackgroundColour(const Editor& editor);

// A drawing colour's alpha chosen, 0 to 255 (nearer one taken for others): the left button's
// for the foreground, the right one's for the background; other buttons do nothing.
void SetDrawingAlpha(Editor& editor, int button, int alpha);
// An alpha typed for a button's drawing colour: a whole number from 0 to 255, spaces around it
// aside; anything else is refused with a message and changes nothing.
void TypeDrawingAlpha(Editor& editor, int button, const std::string& typed);
// A mouse button on the transparent swatch, while a modern document is active: that button's
// colour becomes transparent black.
void PaletteTransparentClick(Editor& editor, int button);
// The pixel a button draws with on the active document: its colour, with its alpha on a modern
// document (transparent black for alpha 0), opaque on a classic one.
raster::Pixel DrawingPixel(const Editor& editor, int button);

}  // namespace qv::editor
