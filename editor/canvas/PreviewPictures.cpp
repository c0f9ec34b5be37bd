/*
 * Keeps the preview pictures in step with the active document. Each routine returns at once while
 * its panel or window is hidden. Otherwise it builds the picture, in state or locally, and hands
 * it to the preview port or the All Sizes port.
 */
#include "editor/canvas/PreviewPictures.h"

#include "editor/canvas/Canvas.h"

namespace qv::editor {

void RefreshIconPreview(Editor& editor) {
    EditorState& state = editor.state;
    if (!state.ActiveOpen() || !state.IconPreviewShown) return;
    // The copy lives in state, so the port is handed a bitmap owned by the editor rather than a
    // temporary.
    CopyImageTo(editor, state.Pic_Prev);
    editor.ports.preview.ShowIconPreview(state.Pic_Prev);
}

void RefreshAllSizes(Editor& editor, bool whole) {
    const EditorState& state = editor.state;
    if (!state.AllSizesShown) return;
    if (!state.ActiveModern()) {
        editor.ports.allSizes.ShowEntries(nullptr, whole, nullptr);
        return;
    }
    const DocumentSlot& slot = state.Documents[state.ActiveDocument];
    std::optional<raster::Bitmap> landed;
    // Only a floating selection needs the landed copy, and landed stays alive until ShowEntries
    // returns.
    if (slot.SelectionFloating) landed = ImageAsItWillBe(state, slot);
    editor.ports.allSizes.ShowEntries(&slot.Window->Document, whole, landed ? &*landed : nullptr);
}

void RefreshUndoPreview(Editor& editor) {
    EditorState& state = editor.state;
    if (!state.UndoPreviewShown || !state.ActiveOpen()) return;
    const UndoStep* next = state.Active().Window->Undo.NextUndo();
    state.UndoPreview =
        next != nullptr ? std::optional<raster::Bitmap>(next->Shown()) : std::nullopt;
    editor.ports.preview.ShowUndoPreview(state.UndoPreview ? &*state.UndoPreview : nullptr);
}

void ClearPreviews(Editor& editor) {
    EditorState& state = editor.state;
    if (state.IconPreviewShown) {
        state.Pic_Prev = raster::Bitmap(kIconSize, kIconSize, raster::kWhite);
        editor.ports.preview.ShowIconPreview(state.Pic_Prev);
    }
    if (state.UndoPreviewShown) {
        state.UndoPreview.reset();
        editor.ports.preview.ShowUndoPreview(nullptr);
    }
    if (state.AllSizesShown) editor.ports.allSizes.ShowEntries(nullptr, true, nullptr);
}

}  // namespace qv::editor
