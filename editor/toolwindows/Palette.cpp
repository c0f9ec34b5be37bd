/*
 * Keeps the drawing colours and alphas in the editor state and passes them to the palette window.
 * While the palette is shown the colours live as numbers in ForCol and BckCol; while it is closed
 * only the texts PaletteForeColor and PaletteBackColor hold them. SetDrawingColour,
 * ForegroundColour and BackgroundColour therefore choose by PaletteShown, while PaletteLoad and
 * CapturePalette convert between the two forms. Alphas are kept whether the window is open or not,
 * and DrawingPixel joins colour and alpha into the pixel a tool writes.
 */
#include "editor/toolwindows/Palette.h"

#include <algorithm>

#include "editor/canvas/Geometry.h"
#include "editor/toolwindows/Arrangement.h"

namespace qv::editor {

// Built once, on the first call, and shared afterwards. Entries stand row by row, so an array
// position differs from the index field: index 45 stands at row 1, column 5.
const std::array<Swatch, kSwatches>& Swatches() {
    static const std::array<Swatch, kSwatches> swatches = {{
        {0, 1, 1, RgbColour(255, 255, 255)},  {1, 1, 2, RgbColour(224, 224, 224)},
        {2, 1, 3, RgbColour(255, 192, 192)},  {3, 1, 4, RgbColour(255, 224, 192)},
        {45, 1, 5, RgbColour(255, 255, 192)}, {4, 1, 6, RgbColour(192, 255, 192)},
        {5, 1, 7, RgbColour(192, 255, 255)},  {6, 1, 8, RgbColour(192, 192, 255)},
        {7, 1, 9, RgbColour(255, 192, 255)},  {8, 1, 10, RgbColour(192, 0, 0)},
        {9, 1, 11, RgbColour(128, 64, 0)},    {10, 1, 12, RgbColour(192, 192, 0)},
        {11, 1, 13, RgbColour(0, 192, 0)},    {12, 1, 14, RgbColour(0, 192, 192)},
        {13, 1, 15, RgbColour(0, 0, 192)},    {14, 1, 16, RgbColour(192, 0, 192)},
        {15, 2, 1, RgbColour(192, 192, 192)}, {16, 2, 2, RgbColour(64, 64, 64)},
        {17, 2, 3, RgbColour(255, 128, 128)}, {18, 2, 4, RgbColour(255, 192, 128)},
        {19, 2, 5, RgbColour(255, 255, 128)}, {20, 2, 6, RgbColour(128, 255, 128)},
        {21, 2, 7, RgbColour(128, 255, 255)}, {22, 2, 8, RgbColour(128, 128, 255)},
        {23, 2, 9, RgbColour(255, 128, 255)}, {24, 2, 10, RgbColour(128, 0, 0)},
        {25, 2, 11, RgbColour(128, 64, 0)},   {26, 2, 12, RgbColour(128, 128, 0)},
        {27, 2, 13, RgbColour(0, 128, 0)},    {28, 2, 14, RgbColour(0, 128, 128)},
        {29, 2, 15, RgbColour(0, 0, 128)},    {46, 2, 16, RgbColour(128, 0, 128)},
        {30, 3, 1, RgbColour(128, 128, 128)}, {31, 3, 2, RgbColour(0, 0, 0)},
        {32, 3, 3, RgbColour(255, 0, 0)},     {33, 3, 4, RgbColour(255, 128, 0)},
        {34, 3, 5, RgbColour(255, 255, 0)},   {35, 3, 6, RgbColour(0, 255, 0)},
        {36, 3, 7, RgbColour(0, 255, 255)},   {37, 3, 8, RgbColour(0, 0, 255)},
        {38, 3, 9, RgbColour(255, 0, 255)},   {39, 3, 10, RgbColour(64, 0, 0)},
        {40, 3, 11, RgbColour(128, 64, 64)},  {41, 3, 12, RgbColour(0, 64, 0)},
        {42, 3, 13, RgbColour(0, 64, 0)},     {43, 3, 14, RgbColour(0, 64, 64)},
        {44, 3, 15, RgbColour(0, 0, 64)},     {47, 3, 16, RgbColour(64, 0, 64)},
    }};
    return swatches;
}

void PaletteLoad(Editor& editor) {
    EditorState& state = editor.state;
    state.PaletteShown = true;
    editor.ports.mainWindow.SetItemChecked(item::ViewPalette, true);
    editor.ports.palette.Open();
    // -1 in either coordinate means no place has been kept, so the default arrangement is used.
    if (state.PaletteTop == -1 || state.PaletteLeft == -1) {
        PlaceToolWindow(editor, ToolWindow::Palette);
    } else {
        editor.ports.palette.Place({state.PaletteTop, state.PaletteLeft});
    }
    // The colours are read back from their texts each time the window opens, because ForCol and
    // BckCol are only kept current while it is shown.
    state.ForCol = ColourFromText(state.PaletteForeColor);
    state.BckCol = ColourFromText(state.PaletteBackColor);
    editor.ports.palette.ShowColours(state.ForCol, state.BckCol);
    editor.ports.palette.ShowAlpha(state.ForAlpha, state.BckAlpha);
    // The alpha settings are enabled only while a modern document is active.
    editor.ports.palette.EnableAlpha(state.ActiveModern());
}

void CapturePalette(Editor& editor) {
    EditorState& state = editor.state;
    // The colours are turned back into texts here, and ForegroundColour and BackgroundColour read
    // those texts while the window is closed.
    const ToolWindowPlace place = editor.ports.palette.Place();
    state.PaletteTop = place.top;
    state.PaletteLeft = place.left;
    state.PaletteForeColor = ColourToText(state.ForCol);
    state.PaletteBackColor = ColourToText(state.BckCol);
}

void PaletteUnload(Editor& editor) {
    editor.state.PaletteShown = false;
    editor.ports.mainWindow.SetItemChecked(item::ViewPalette, false);
    CapturePalette(editor);
}

void PaletteSwatchClick(Editor& editor, int index, int button) {
    // Indices 0 to 47 each appear exactly once in the table, so for any index that passes this
    // check the search below finds its colour.
    if (index < 0 || index >= kSwatches) return;
    ColourNumber colour = 0;
    for (const Swatch& swatch : Swatches()) {
        if (swatch.index == index) colour = swatch.colour;
    }
    SetDrawingColour(editor, button, colour);
    // A colour chosen after the transparent swatch is meant to show: it is opaque again.
    const EditorState& state = editor.state;
    // For example, a left click on a swatch after the transparent swatch set the foreground alpha
    // to 0 gives the new colour alpha 255.
    if ((button == kLeftButton ? state.ForAlpha : state.BckAlpha) == 0)
        SetDrawingAlpha(editor, button, 255);
}

void SetDrawingColour(Editor& editor, int button, ColourNumber colour) {
    EditorState& state = editor.state;
    if (button != kLeftButton && button != kRightButton) return;
    const bool foreground = button == kLeftButton;
    // While the palette is closed the colour goes only into the text. ForCol and BckCol stay as
    // they were until PaletteLoad reloads them.
    if (!state.PaletteShown) {
        (foreground ? state.PaletteForeColor : state.PaletteBackColor) = ColourToText(colour);
        return;
    }
    (foreground ? state.ForCol : state.BckCol) = colour;
    editor.ports.palette.ShowColours(state.ForCol, state.BckCol);
}

ColourNumber ForegroundColour(const Editor& editor) {
    const EditorState& state = editor.state;
    return state.PaletteShown ? state.ForCol : ColourFromText(state.PaletteForeColor);
}

ColourNumber BackgroundColour(const Editor& editor) {
    const EditorState& state = editor.state;
    return state.PaletteShown ? state.BckCol : ColourFromText(state.PaletteBackColor);
}

void SetDrawingAlpha(Editor& editor, int button, int alpha) {
    EditorState& state = editor.state;
    if (button != kLeftButton && button != kRightButton) return;
    (button == kLeftButton ? state.ForAlpha : state.BckAlpha) = std::clamp(alpha, 0, 255);
    if (state.PaletteShown) editor.ports.palette.ShowAlpha(state.ForAlpha, state.BckAlpha);
}

void TypeDrawingAlpha(Editor& editor, int button, const std::string& typed) {
    // Only spaces are trimmed; tabs or other whitespace make the text fail the digit test below.
    const std::size_t first = typed.find_first_not_of(' ');
    const std::size_t last = typed.find_last_not_of(' ');
    // Empty or all-space input gives empty digits, which is refused.
    const std::string digits =
        first == std::string::npos ? "" : typed.substr(first, last - first + 1);
    // At most three decimal digits keeps std::stoi below 1000, so it cannot throw. "007" is
    // accepted as 7.
    const bool number =
        !digits.empty() && digits.size() <= 3 &&
        std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    // Values from 256 to 999 are refused here rather than clamped.
    if (!number || std::stoi(digits) > 255) {
        ShowWarning(editor, "Alpha", "The alpha is a number from 0 to 255.");
        return;
    }
    SetDrawingAlpha(editor, button, std::stoi(digits));
}

void PaletteTransparentClick(Editor& editor, int button) {
    // Transparency is offered only on modern documents; classic ones draw opaque.
    if (!editor.state.ActiveModern() || (button != kLeftButton && button != kRightButton)) return;
    // Black with alpha 0 is the same pixel DrawingPixel writes for any colour at alpha 0.
    SetDrawingColour(editor, button, RgbColour(0, 0, 0));
    SetDrawingAlpha(editor, button, 0);
}

raster::Pixel DrawingPixel(const Editor& editor, int button) {
    const EditorState& state = editor.state;
    // Any button other than left takes the background colour and alpha.
    const bool foreground = button == kLeftButton;
    const raster::Pixel opaque =
        ResolveColour(foreground ? ForegroundColour(editor) : BackgroundColour(editor),
                      editor.ports.systemColours);
    // On a classic document the resolved colour is returned as it is, and the alphas are ignored.
    if (!state.ActiveModern()) return opaque;
    const auto alpha = static_cast<raster::Pixel>(foreground ? state.ForAlpha : state.BckAlpha);
    // Nothing shows of a colour under alpha 0, but in a bitmap entry of fewer than 32 bits any
    // but black there would invert the screen: it is written as transparent black.
    if (alpha == 0) return 0;
    // The colour bits of the resolved pixel are kept and the alpha fills the top eight bits; alpha
    // 128, for example, adds 128 << 24.
    return (opaque & raster::kColourBits) | alpha << 24;
}

}  // namespace qv::editor
