#include "editor/edit/EditCommands.h"

#include <string>

#include "common/raster/Blit.h"
#include "editor/canvas/Canvas.h"
#include "editor/core/Enabling.h"
#include "editor/edit/Transforms.h"
#include "editor/edit/Undo.h"
#include "editor/tools/Selector.h"
#include "editor/toolwindows/Palette.h"
#include "editor/toolwindows/ToolSelection.h"

namespace qv::editor {

namespace {

constexpr int kCut = 3, kCopy = 4, kPaste = 5, kDelete = 7;

std::int16_t Int16(int v) {
    return static_cast<std::int16_t>(v);
}

// The whole icon as the selection's rectangle and source.
void SelectWholeIcon(DocumentSlot& slot) {
    const auto edge = Int16(kIconSize * slot.ZoomFactor);
    slot.SelectionRect = {0, 0, edge, edge};
    slot.FloatSource = {0, 0, kIconSize, kIconSize};
}

}  // namespace

void EditCommand(Editor& editor, int index) {
    switch (index) {
        case 0:
            UndoCommand(editor);
            break;
        case 1:
            StepUndo(editor, 1);
            break;
        case kCut:
        case kCopy:
        case kDelete:
            CutCopyDelete(editor, index);
            break;
        case kPaste:
        case kPaste + 1:
            PasteClipboard(editor, index);
            break;
        case 8:
            SelectAll(editor);
            break;
        case 10:
            InvertSelection(editor);
            break;
        default:
            break;
    }
}

IconCorners CopySelectionToClipboard(Editor& editor) {
    EditorState& state = editor.state;
    if (!state.ActiveOpen()) return {};
    DocumentSlot& slot = state.Active();
    DocumentWindow& window = *slot.Window;
    const IconCorners c = ConvertSelectionRect(editor, true);
    window.Pic_Work = raster::Bitmap(c.x2 - c.x1, c.y2 - c.y1);
    raster::BitBlt(window.Pic_Work, 0, 0, c.x2 - c.x1, c.y2 - c.y1, window.Pic_Image, c.x1, c.y1,
                   raster::RasterOp::Copy);
    editor.ports.clipboard.PutBitmap(window.Pic_Work);
    // Pic_Work served as scratch; it is also the display copy of the selection.
    if (IsSet(slot.SelectionActive)) {
        window.Pic_TempImage = window.Pic_Image;
        window.Pic_Work = window.Pic_Image;
    }
    return c;
}

void CutCopyDelete(Editor& editor, int index) {
    EditorState& state = editor.state;
    if (!state.ActiveOpen()) return;
    IconCorners c;
    if (index == kDelete) {
        c = ConvertSelectionRect(editor, true);
    } else {
        c = CopySelectionToClipboard(editor);
        UpdatePasteEnabled(editor);
    }
    if (index == kCopy) return;
    if (IsSet(state.SelectionCommandsEnabled)) SetSelectionCommandsEnabled(editor, kFalse);
    TakeUndoSnapshot(editor);
    ClearSelectionArea(editor);
    state.Active().SelectionActive = kFalse;
    RenderPixelRect(editor, c.x1, c.y1, c.x2, c.y2);
}

void PasteClipboard(Editor& editor, int index) {
    EditorState& state = editor.state;
    if (!state.ActiveOpen()) return;
    // The size is checked before anything is touched: a refused picture changes nothing.
    const std::optional<raster::ClipboardPicture> picture =
        editor.ports.clipboard.GetBitmap(kIconSize);
    if (!picture) return;
    const int w = picture->width, h = picture->height;
    if (!picture->pixels || w > kIconSize || h > kIconSize) {
        editor.ports.dialogs.ShowMessage("Paste Error", MessageIcon::Stop, MessageButtons::Ok,
                                         "ClipBoard image is too large:  " + std::to_string(w) +
                                             " x " + std::to_string(h) + kCR + "Image not pasted");
        return;
    }
    DocumentSlot& slot = state.Active();
    DocumentWindow& window = *slot.Window;
    if (IsSet(slot.SelectionActive)) PutDownSelection(editor, true);
    TakeUndoSnapshot(editor);
    MakeSelectorCurrent(editor);
    window.Pic_Work = *picture->pixels;
    window.Pic_TempImage = window.Pic_Work;
    const bool opaque = index != kPaste;
    state.FloatCopyMode = ToFlag(!opaque);
    if (opaque) {
        // Pixels of the background colour become black, so that XOR leaves the image there.
        const raster::Pixel background =
            ResolveColour(BackgroundColour(editor), editor.ports.systemColours);
        window.Pic_TempMask = raster::Bitmap(w, h);
        raster::MonoTransfer(window.Pic_TempMask, 0, 0, w, h, window.Pic_Work, 0, 0, background);
        raster::BitBlt(window.Pic_TempImage, 0, 0, w, h, window.Pic_TempMask, 0, 0,
                       raster::RasterOp::And);
        raster::BitBlt(window.Pic_TempImage, 0, 0, w, h, window.Pic_Work, 0, 0,
                       raster::RasterOp::Invert);
    }
    if (w != kIconSize || h != kIconSize) {
        slot.SelectionActive = kTrue;
        slot.SelectionMovable = kTrue;
        slot.SelectionFloating = kTrue;
        slot.SelectionRect = {0, 0, Int16(w * slot.ZoomFactor), Int16(h * slot.ZoomFactor)};
        slot.FloatSource = {0, 0, Int16(w), Int16(h)};
        slot.SelectionPixels = slot.FloatSource;
        slot.DocumentModified = kTrue;
        RenderPixelRect(editor, 0, 0, 0, 0);
    } else {
        SelectWholeIcon(slot);
        PutDownSelection(editor, true);
        RenderPixelRect(editor, 0, 0, kIconSize - 1, kIconSize - 1);
    }
}

void SelectAll(Editor& editor) {
    EditorState& state = editor.state;
    if (!state.ActiveOpen()) return;
    DocumentSlot& slot = state.Active();
    if (IsSet(slot.SelectionActive)) PutDownSelection(editor, true);
    MakeSelectorCurrent(editor);
    SnapshotForSelection(editor);
    slot.SelectionActive = kTrue;
    slot.SelectionMovable = kFalse;
    state.FloatCopyMode = kTrue;
    SelectWholeIcon(slot);
    DrawSelectionFrame(editor);
}

}  // namespace qv::editor
