/*
 * Carries out the View menu's commands on the editor's state and its tool-window ports.
 * ViewCommand matches the clicked index against each menu item and either hands off to a helper or
 * toggles a window directly. The state's flags (PaletteShown, ToolBoxShown, PreviewLoaded,
 * AllSizesShown and the three panel flags) decide whether a window is closed through its port or
 * opened through its Load function, and the menu's check marks are set to match. The three panels
 * live in the one preview window: a toggled panel is either changed in the open window or causes
 * the window to load, and RefreshPreviewPanels follows every toggle. Showing all, or arranging
 * with a closed preview, sets every panel flag before the preview loads, then sizes the preview
 * for three panels and stacks them.
 */
#include "editor/toolwindows/ViewMenu.h"

#include "editor/toolwindows/AllSizes.h"
#include "editor/toolwindows/Arrangement.h"
#include "editor/toolwindows/Palette.h"
#include "editor/toolwindows/Preview.h"
#include "editor/toolwindows/ToolSelection.h"

namespace qv::editor {

namespace {

// Sets the flags only; the caller then switches the panels on in the open window or loads the
// preview.
void SetAllPanels(EditorState& state) {
    state.IconPreviewShown = true;
    state.UndoPreviewShown = true;
    state.ZoomControlShown = true;
}

// A preview panel switched on or off; the window opens with it, or closes without panels.
void TogglePanel(Editor& editor, MenuItem item, PreviewPanel panel, bool& shown) {
    EditorState& state = editor.state;
    // shown is a field of editor.state, so the flipped value is already in the state when the
    // check mark and the preview are updated.
    shown = !shown;
    editor.ports.mainWindow.SetItemChecked(item, shown);
    if (state.PreviewLoaded) {
        editor.ports.preview.SetPanelShown(panel, shown);
    } else if (shown) {
        PreviewLoad(editor);
    }
    // Runs in every case, after the panel's shown state has changed, whether the preview was just
    // loaded or already open.
    RefreshPreviewPanels(editor);
}

void HideAll(Editor& editor) {
    EditorState& state = editor.state;
    // Only the panel flags are cleared here. Each window is closed only when its own flag says it
    // is open.
    state.IconPreviewShown = false;
    state.UndoPreviewShown = false;
    state.ZoomControlShown = false;
    if (state.PaletteShown) editor.ports.palette.Close();
    if (state.ToolBoxShown) editor.ports.toolSelection.Close();
    if (state.PreviewLoaded) editor.ports.preview.Close();
    if (state.AllSizesShown) editor.ports.allSizes.Close();
    // The marks for the main bar and the all-sizes item are left as they are.
    for (MenuItem item : {item::ViewIconPreview, item::ViewPalette, item::ViewUndoWindow,
                          item::ViewToolSelection, item::ViewZoomControl})
        editor.ports.mainWindow.SetItemChecked(item, false);
}

void ShowAll(Editor& editor) {
    EditorState& state = editor.state;
    PreviewWindowPort& preview = editor.ports.preview;
    // Read before SetAllPanels overwrites the flags. Only when some panel was already on and the
    // preview is loaded are all three switched on in the open window.
    const bool anyPanel =
        state.IconPreviewShown || state.UndoPreviewShown || state.ZoomControlShown;
    SetAllPanels(state);
    if (anyPanel && state.PreviewLoaded) {
        for (PreviewPanel panel : {PreviewPanel::Icon, PreviewPanel::Undo, PreviewPanel::Zoom})
            preview.SetPanelShown(panel, true);
        RefreshPreviewPanels(editor);
    }
    if (!state.PaletteShown) PaletteLoad(editor);
    if (!state.ToolBoxShown) ToolSelectionLoad(editor);
    // Each window that is not open is loaded; open ones are left as they are.
    if (!state.PreviewLoaded) PreviewLoad(editor);
    if (!state.AllSizesShown) AllSizesLoad(editor);
    // The preview is sized for three panels and restacked whether it was just loaded or already
    // open.
    preview.SetHeight(PreviewHeight(3));
    StackPreviewPanels(editor);
    for (MenuItem item : {item::ViewIconPreview, item::ViewPalette, item::ViewUndoWindow,
                          item::ViewToolSelection, item::ViewZoomControl})
        editor.ports.mainWindow.SetItemChecked(item, true);
}

void ArrangeToolboxes(Editor& editor) {
    EditorState& state = editor.state;
    // Each window is loaded if closed and then placed, in this order: palette, tool selection,
    // preview.
    if (!state.PaletteShown) PaletteLoad(editor);
    PlaceToolWindow(editor, ToolWindow::Palette);
    if (!state.ToolBoxShown) ToolSelectionLoad(editor);
    PlaceToolWindow(editor, ToolWindow::ToolSelection);
    // A closed preview window comes back whole: all three panels.
    if (!state.PreviewLoaded) {
        SetAllPanels(state);
        PreviewLoad(editor);
        editor.ports.preview.SetHeight(PreviewHeight(3));
        StackPreviewPanels(editor);
    }
    PlaceToolWindow(editor, ToolWindow::Preview);
    // Last, into the room the others leave.
    if (state.AllSizesShown) PlaceToolWindow(editor, ToolWindow::AllSizes);
}

}  // namespace

// The index is compared with each item's index in turn; an index that matches none does nothing.
void ViewCommand(Editor& editor, int index) {
    EditorState& state = editor.state;
    if (index == item::ViewArrange.index) {
        ArrangeToolboxes(editor);
    } else if (index == item::ViewHideAll.index) {
        HideAll(editor);
    } else if (index == item::ViewShowAll.index) {
        ShowAll(editor);
    } else if (index == item::ViewIconPreview.index) {
        TogglePanel(editor, item::ViewIconPreview, PreviewPanel::Icon, state.IconPreviewShown);
    } else if (index == item::ViewUndoWindow.index) {
        TogglePanel(editor, item::ViewUndoWindow, PreviewPanel::Undo, state.UndoPreviewShown);
    } else if (index == item::ViewZoomControl.index) {
        TogglePanel(editor, item::ViewZoomControl, PreviewPanel::Zoom, state.ZoomControlShown);
    } else if (index == item::ViewPalette.index) {
        // The palette, tool selection and all-sizes items toggle their window by its flag: closing
        // goes through the port, opening through the window's Load.
        if (state.PaletteShown) {
            editor.ports.palette.Close();
        } else {
            PaletteLoad(editor);
        }
    } else if (index == item::ViewToolbar.index) {
        // The main bar has no window of its own, so its flag, its check mark and the bar change
        // together.
        state.ToolBarShown = !state.ToolBarShown;
        editor.ports.mainWindow.SetItemChecked(item::ViewToolbar, state.ToolBarShown);
        editor.ports.mainWindow.ShowBar(state.ToolBarShown);
    } else if (index == item::ViewToolSelection.index) {
        if (state.ToolBoxShown) {
            editor.ports.toolSelection.Close();
        } else {
            ToolSelectionLoad(editor);
        }
    } else if (index == item::ViewZoomToFit.index) {
        ZoomToFit(editor);
    } else if (index == item::ViewAllSizes.index) {
        if (state.AllSizesShown) {
            editor.ports.allSizes.Close();
        } else {
            AllSizesLoad(editor);
        }
    }
}

}  // namespace qv::editor
