#include "editor/toolwindows/ViewMenu.h"

#include "editor/toolwindows/Arrangement.h"
#include "editor/toolwindows/Palette.h"
#include "editor/toolwindows/Preview.h"
#include "editor/toolwindows/ToolSelection.h"

namespace qv::editor {

namespace {

void SetAllPanels(EditorState& state) {
    state.IconPreviewShown = kTrue;
    state.UndoPreviewShown = kTrue;
    state.ZoomControlShown = kTrue;
}

// A preview panel switched on or off; the window opens with it, or closes without panels.
void TogglePanel(Editor& editor, MenuItem item, PreviewPanel panel, Flag& shown) {
    EditorState& state = editor.state;
    shown = ToFlag(!IsSet(shown));
    editor.ports.mainWindow.SetItemChecked(item, IsSet(shown));
    if (IsSet(state.PreviewLoaded)) {
        editor.ports.preview.SetPanelShown(panel, IsSet(shown));
    } else if (IsSet(shown)) {
        PreviewLoad(editor);
    }
    RefreshPreviewPanels(editor);
}

void HideAll(Editor& editor) {
    EditorState& state = editor.state;
    state.IconPreviewShown = kFalse;
    state.UndoPreviewShown = kFalse;
    state.ZoomControlShown = kFalse;
    if (IsSet(state.PaletteShown)) editor.ports.palette.Close();
    if (IsSet(state.ToolBoxShown)) editor.ports.toolSelection.Close();
    if (IsSet(state.PreviewLoaded)) editor.ports.preview.Close();
    for (MenuItem item : {item::ViewIconPreview, item::ViewPalette, item::ViewUndoWindow,
                          item::ViewToolSelection, item::ViewZoomControl})
        editor.ports.mainWindow.SetItemChecked(item, false);
}

void ShowAll(Editor& editor) {
    EditorState& state = editor.state;
    PreviewWindowPort& preview = editor.ports.preview;
    const bool anyPanel = IsSet(state.IconPreviewShown) || IsSet(state.UndoPreviewShown) ||
                          IsSet(state.ZoomControlShown);
    SetAllPanels(state);
    if (anyPanel && IsSet(state.PreviewLoaded)) {
        for (PreviewPanel panel : {PreviewPanel::Icon, PreviewPanel::Undo, PreviewPanel::Zoom})
            preview.SetPanelShown(panel, true);
        RefreshPreviewPanels(editor);
    }
    if (!IsSet(state.PaletteShown)) PaletteLoad(editor);
    if (!IsSet(state.ToolBoxShown)) ToolSelectionLoad(editor);
    if (!IsSet(state.PreviewLoaded)) PreviewLoad(editor);
    preview.SetHeight(PreviewHeight(3));
    StackPreviewPanels(editor);
    for (MenuItem item : {item::ViewIconPreview, item::ViewPalette, item::ViewUndoWindow,
                          item::ViewToolSelection, item::ViewZoomControl})
        editor.ports.mainWindow.SetItemChecked(item, true);
}

void ArrangeToolboxes(Editor& editor) {
    EditorState& state = editor.state;
    if (!IsSet(state.PaletteShown)) PaletteLoad(editor);
    PlaceToolWindow(editor, ToolWindow::Palette);
    if (!IsSet(state.ToolBoxShown)) ToolSelectionLoad(editor);
    PlaceToolWindow(editor, ToolWindow::ToolSelection);
    // A closed preview window comes back whole: all three panels.
    if (!IsSet(state.PreviewLoaded)) {
        SetAllPanels(state);
        PreviewLoad(editor);
        editor.ports.preview.SetHeight(PreviewHeight(3));
        StackPreviewPanels(editor);
    }
    PlaceToolWindow(editor, ToolWindow::Preview);
}

}  // namespace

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
        if (IsSet(state.PaletteShown)) {
            editor.ports.palette.Close();
        } else {
            PaletteLoad(editor);
        }
    } else if (index == item::ViewToolbar.index) {
        state.ToolBarShown = ToFlag(!IsSet(state.ToolBarShown));
        editor.ports.mainWindow.SetItemChecked(item::ViewToolbar, IsSet(state.ToolBarShown));
        editor.ports.mainWindow.ShowBar(IsSet(state.ToolBarShown));
    } else if (index == item::ViewToolSelection.index) {
        if (IsSet(state.ToolBoxShown)) {
            editor.ports.toolSelection.Close();
        } else {
            ToolSelectionLoad(editor);
        }
    }
}

}  // namespace qv::editor
