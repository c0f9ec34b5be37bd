/*
 * Keeps the main window's menu items and toolbar buttons in step with the editor's state, setting
 * each menu item and its toolbar button together. SetSelectionCommandsEnabled records its flag in
 * the editor state before Rotate is recomputed, because UpdateRotateEnabled reads that flag.
 * UpdateNoDocumentCommands and SetSelectionCommandsEnabled both refresh Paste first and end by
 * recomputing Rotate. UpdateIconCommands follows the active document's kind, its number of entries
 * and whether it is a cursor.
 */
#include "editor/core/Enabling.h"

namespace qv::editor {

void SetUndoRedoEnabled(Editor& editor, bool undo, bool redo) {
    MainWindowPort& window = editor.ports.mainWindow;
    window.SetToolButtonEnabled(ToolButton::Undo, undo);
    window.SetItemEnabled(item::EditUndo, undo);
    window.SetToolButtonEnabled(ToolButton::Redo, redo);
    window.SetItemEnabled(item::EditRedo, redo);
}

void UpdatePasteEnabled(Editor& editor) {
    // Paste needs both a document to paste into and a bitmap on the clipboard; if either is
    // missing, both Paste items and the Paste button are greyed out.
    const bool enabled = CheckAnyDocumentOpen(editor.state) && editor.ports.clipboard.HasBitmap();
    MainWindowPort& window = editor.ports.mainWindow;
    window.SetItemEnabled(item::EditPaste, enabled);
    window.SetItemEnabled(item::EditPasteOpaque, enabled);
    window.SetToolButtonEnabled(ToolButton::Paste, enabled);
}

void SetSelectionCommandsEnabled(Editor& editor, bool enabled) {
    UpdatePasteEnabled(editor);
    // Stored before UpdateRotateEnabled below, which reads this flag to decide Rotate.
    editor.state.SelectionCommandsEnabled = enabled;
    const bool on = enabled;
    MainWindowPort& window = editor.ports.mainWindow;
    for (MenuItem selectionItem : {item::EditCut, item::EditCopy, item::EditDelete,
                                   item::EditInvert, item::FlipHorizontal, item::FlipVertical})
        window.SetItemEnabled(selectionItem, on);
    window.SetToolButtonEnabled(ToolButton::Cut, on);
    window.SetToolButtonEnabled(ToolButton::Copy, on);
    UpdateRotateEnabled(editor);
}

void UpdateRotateEnabled(Editor& editor) {
    const EditorState& state = editor.state;
    // A modern document's floating selection turns too: its picture turns whole.
    const bool on =
        state.SelectionCommandsEnabled ||
        (state.ActiveModern() && state.Documents[state.ActiveDocument].SelectionFloating);
    editor.ports.mainWindow.SetItemEnabled(item::RotateRight, on);
    editor.ports.mainWindow.SetItemEnabled(item::RotateLeft, on);
}

void UpdateNoDocumentCommands(Editor& editor) {
    UpdatePasteEnabled(editor);
    // Undo and Redo are turned off here whether or not a document is open.
    SetUndoRedoEnabled(editor, false, false);
    if (CheckAnyDocumentOpen(editor.state)) return;
    // The callers pair up, so flipping leaves these enabled exactly while a document is open.
    MainWindowPort& window = editor.ports.mainWindow;
    window.SetItemEnabled(item::FileSaveAs, !window.ItemEnabled(item::FileSaveAs));
    window.SetItemEnabled(item::FileSave, !window.ItemEnabled(item::FileSave));
    window.SetItemEnabled(item::EditSelectAll, !window.ItemEnabled(item::EditSelectAll));
    // The toolbar's Save button follows File > Save.
    window.SetToolButtonEnabled(ToolButton::Save, window.ItemEnabled(item::FileSave));
    // Selection commands are switched off only when they are on; that call also refreshes Paste
    // and Rotate again.
    if (editor.state.SelectionCommandsEnabled) SetSelectionCommandsEnabled(editor, false);
    UpdateRotateEnabled(editor);
}

void UpdateIconCommands(Editor& editor) {
    const EditorState& state = editor.state;
    const IconDocument* document =
        state.ActiveOpen() ? &state.Documents[state.ActiveDocument].Window->Document : nullptr;
    const bool modern = state.ActiveModern();
    MainWindowPort& window = editor.ports.mainWindow;
    // Deleting needs at least two entries, so this item cannot remove a document's last entry.
    window.SetItemEnabled(item::IconDeleteEntry, modern && document->file.entries.size() > 1);
    window.SetItemEnabled(item::IconRemakeOtherSizes, modern);
    window.SetItemEnabled(item::IconAddSize, modern);
    window.SetItemEnabled(item::IconEntryFormat, modern);
    window.SetItemEnabled(item::IconMakeModern, document != nullptr && document->classic);
    window.SetItemEnabled(item::IconPickColour, document != nullptr);
    // Hotspot applies only to a modern document of a cursor file.
    window.SetItemEnabled(item::IconHotspot, modern && document->Cursor());
    window.SetItemEnabled(item::ViewZoomToFit, modern);
    // The palette's alpha controls follow the same modern test as the Icon items.
    editor.ports.palette.EnableAlpha(modern);
}

}  // namespace qv::editor
