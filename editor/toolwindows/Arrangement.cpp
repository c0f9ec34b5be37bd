/*
 * Computes the default place, in twips and given as top then left, of each tool window. The
 * preview and the palette are placed from the main window's current outer size, so they follow its
 * width and height. The tool selection and All Sizes stand at fixed places.
 */
#include "editor/toolwindows/Arrangement.h"

namespace qv::editor {

void PlaceToolWindow(Editor& editor, ToolWindow window) {
    switch (window) {
        case ToolWindow::ToolSelection:
            editor.ports.toolSelection.Place({0, 0});
            break;
        case ToolWindow::Preview: {
            const WindowPlacement main = editor.ports.mainWindow.Placement();
            editor.ports.preview.Place({0, main.width - (kPreviewWidth + 180)});
            break;
        }
        case ToolWindow::Palette: {
            const WindowPlacement main = editor.ports.mainWindow.Placement();
            // The palette's top depends on whether the tool bar is shown. Both branches count back
            // from the main window's height so that the palette sits near its bottom.
            const int top = editor.state.ToolBarShown ? main.height - 345 - (kPaletteHeight + 1250)
                                                      : main.height - (kPaletteHeight + 1100);
            editor.ports.palette.Place({top, main.width - (kPaletteWidth + 180)});
            break;
        }
        case ToolWindow::AllSizes:
            // All Sizes starts to the right of the tool selection's opening width, at the top.
            editor.ports.allSizes.Place({0, kToolSelectionWidth + 180});
            break;
    }
}

}  // namespace qv::editor
