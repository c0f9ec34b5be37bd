/*
 * Keeps Edit and File menu items and main toolbar buttons enabled in step with the editor's state;
 * menu items are addressed by their position in their menu, toolbar buttons by their position with
 * separators counted. Paste follows whether any document is open and whether the clipboard holds a
 * bitmap. Every change to the selection commands refreshes Paste first and records the flag in the
 * state, which the other code reads to decide whether to disable them.
 */
#include "editor/edit/Enabling.h"

namespace qv::editor {

namespace {
// Main toolbar buttons by position, separators counted.
constexpr int kSaveButton = 3, kCutButton = 5, kCopyButton = 6, kPasteButton = 7;
constexpr int kUndoButton = 9, kRedoButton = 10;
}  // namespace

void SetUndoRedoEnabled(Editor& editor, Flag undo, Flag redo) {
    MainWindowPort& window = editor.ports.mainWindow;
    window.SetToolButtonEnabled(kUndoButton, IsSet(undo));
    // Edit item 0 is paired with the Undo button, item 1 with the Redo button.
    window.SetItemEnabled(Menu::Edit, 0, IsSet(undo));
    window.SetToolButtonEnabled(kRedoButton, IsSet(redo));
    window.SetItemEnabled(Menu::Edit, 1, IsSet(redo));
}

void UpdatePasteEnabled(Editor& editor) {
    const bool enabled =
        IsSet(CheckAnyDocumentOpen(editor.state)) && editor.ports.clipboard.HasBitmap();
    MainWindowPort& window = editor.ports.mainWindow;
    // Edit items 5 and 6 are Paste and Paste Opaque.
    window.SetItemEnabled(Menu::Edit, 5, enabled);
    window.SetItemEnabled(Menu::Edit, 6, enabled);
    window.SetToolButtonEnabled(kPasteButton, enabled);
}

void SetSelectionCommandsEnabled(Editor& editor, Flag enabled) {
    UpdatePasteEnabled(editor);
    editor.state.SelectionCommandsEnabled = enabled;
    const bool on = IsSet(enabled);
    MainWindowPort& window = editor.ports.mainWindow;
    // Items 3, 4 and 7 are Cut, Copy and Delete; 10 follows them too, as do both Flip and Rotate
    // items.
    for (int index : {3, 4, 7, 10})
        window.SetItemEnabled(Menu::Edit, index, on);
    for (int index : {0, 1}) {
        window.SetItemEnabled(Menu::EditFlip, index, on);
        window.SetItemEnabled(Menu::EditRotate, index, on);
    }
    window.SetToolButtonEnabled(kCutButton, on);
    window.SetToolButtonEnabled(kCopyButton, on);
}

void UpdateNoDocumentCommands(Editor& editor) {
    UpdatePasteEnabled(editor);
    SetUndoRedoEnabled(editor, kFalse, kFalse);
    // While a document is open only Paste and Undo/Redo are touched.
    if (IsSet(CheckAnyDocumentOpen(editor.state))) return;
    // The callers pair up, so flipping leaves these enabled exactly while a document is open.
    MainWindowPort& window = editor.ports.mainWindow;
    window.SetItemEnabled(Menu::File, 2, !window.ItemEnabled(Menu::File, 2));
    window.SetItemEnabled(Menu::File, 3, !window.ItemEnabled(Menu::File, 3));
    window.SetItemEnabled(Menu::Edit, 8, !window.ItemEnabled(Menu::Edit, 8));
    // The toolbar's Save button follows File > Save.
    window.SetToolButtonEnabled(kSaveButton, window.ItemEnabled(Menu::File, 3));
    // Selection commands are disabled only when the recorded flag is kTrue.
    if (editor.state.SelectionCommandsEnabled == kTrue) SetSelectionCommandsEnabled(editor, kFalse);
}

}  // namespace qv::editor
