#include "editor/canvas/PreviewPictures.h"

#include "editor/canvas/Canvas.h"

namespace qv::editor {

void RefreshIconPreview(Editor& editor) {
    EditorState& state = editor.state;
    if (!state.ActiveOpen()) return;
    RefreshAllSizes(editor, false);
    if (!state.IconPreviewShown) return;
    CopyImageTo(editor, state.Pic_Prev);
    editor.ports.preview.ShowIconPreview(state.Pic_Prev);
}

void RefreshAllSizes(Editor& editor, bool whole) {
    const EditorState& state = editor.state;
    if (!state.AllSizesShown) return;
    editor.ports.allSizes.ShowEntries(
        state.ActiveModern() ? &state.Documents[state.ActiveDocument].Window->Document : nullptr,
        whole);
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
    if (state.AllSizesShown) editor.ports.allSizes.ShowEntries(nullptr, true);
}

}  // namespace qv::editor
