/*
 * Dispatches Edit menu clicks by item index to undo, redo, clipboard and selection handlers;
 * indices it does not know do nothing. Cut, Copy and Delete share one path: unless deleting, the
 * selected area is blitted out of the image onto the clipboard, and unless only copying, an undo
 * snapshot is taken before the selection area is cleared. Paste reads the clipboard picture,
 * refuses it when it is larger than the image, then loads it into the window's float pixels and
 * either floats it at the top-left corner or, when it matches the image size, puts it down at
 * once. Select All makes the whole image a standing selection that cannot be moved.
 */
#include "editor/edit/EditCommands.h"

#include <algorithm>
#include <string>

#include "common/raster/Blit.h"
#include "editor/canvas/Canvas.h"
#include "editor/core/DocumentEdits.h"
#include "editor/core/Enabling.h"
#include "editor/edit/Transforms.h"
#include "editor/edit/Undo.h"
#include "editor/tools/Selector.h"
#include "editor/toolwindows/Palette.h"
#include "editor/toolwindows/ToolSelection.h"

namespace qv::editor {

namespace {

// The whole image as the selection's rectangle and source.
void SelectWholeIcon(DocumentSlot& slot) {
    // SelectionRect is in canvas pixels and FloatSource in image pixels: a 32 x 32 image at zoom 8
    // gives a 256 x 256 rectangle over a 32 x 32 source.
    const int width = slot.Window->ImageWidth(), height = slot.Window->ImageHeight();
    slot.SelectionRect = {0, 0, width * slot.ZoomFactor, height * slot.ZoomFactor};
    slot.FloatSource = {0, 0, width, height};
}

// A modern document's pictures go through the clipboard with their alpha.
raster::ClipboardAlpha ClipboardAlphaOf(const DocumentWindow& window) {
    // Classic documents go through the clipboard laid over white; modern ones keep their alpha,
    // both when copied and when pasted.
    return window.Document.classic ? raster::ClipboardAlpha::OverWhite
                                   : raster::ClipboardAlpha::Kept;
}

}  // namespace

// Indices are the item constants' own, so Cut, Copy and Delete reach one handler, and Paste and
// Paste Opaque another, which tells them apart by index.
void EditCommand(Editor& editor, int index) {
    switch (index) {
        case item::EditUndo.index:
            UndoCommand(editor);
            break;
        case item::EditRedo.index:
            StepUndo(editor, 1);
            break;
        case item::EditCut.index:
        case item::EditCopy.index:
        case item::EditDelete.index:
            CutCopyDelete(editor, index);
            break;
        case item::EditPaste.index:
        case item::EditPasteOpaque.index:
            PasteClipboard(editor, index);
            break;
        case item::EditSelectAll.index:
            SelectAll(editor);
            break;
        case item::EditInvert.index:
            InvertSelection(editor);
            break;
        default:
            break;
    }
}

void CopySelectionToClipboard(Editor& editor) {
    EditorState& state = editor.state;
    if (!state.ActiveOpen()) return;
    DocumentSlot& slot = state.Active();
    DocumentWindow& window = *slot.Window;
    // The corners are in image pixels with x2 and y2 past the last pixel, so the copied bitmap is
    // exactly x2 - x1 by y2 - y1.
    const IconCorners c = ConvertSelectionRect(editor, true);
    raster::Bitmap copied(c.x2 - c.x1, c.y2 - c.y1);
    raster::BitBlt(copied, 0, 0, c.x2 - c.x1, c.y2 - c.y1, window.Image(), c.x1, c.y1,
                   raster::RasterOp::Copy);
    editor.ports.clipboard.PutBitmap(copied, ClipboardAlphaOf(window));
}

void CutCopyDelete(Editor& editor, int index) {
    EditorState& state = editor.state;
    if (!state.ActiveOpen()) return;
    // Cut and Copy put the area on the clipboard and then refresh Paste, which now has a bitmap to
    // offer; Delete leaves the clipboard as it was.
    if (index != item::EditDelete.index) {
        CopySelectionToClipboard(editor);
        UpdatePasteEnabled(editor);
    }
    // Copy leaves the image and the selection as they are; only Cut and Delete go on to clear.
    if (index == item::EditCopy.index) return;
    if (state.SelectionCommandsEnabled) SetSelectionCommandsEnabled(editor, false);
    // The snapshot is taken before the selection ends and its area is cleared, so an undo brings
    // the cleared pixels back.
    TakeUndoSnapshot(editor);
    state.Active().SelectionActive = false;
    ClearSelectionArea(editor, false);
}

void PasteClipboard(Editor& editor, int index) {
    EditorState& state = editor.state;
    if (!state.ActiveOpen()) return;
    // The size is checked before anything is touched: a refused picture changes nothing.
    DocumentSlot& slot = state.Active();
    DocumentWindow& window = *slot.Window;
    const int width = window.ImageWidth(), height = window.ImageHeight();
    const std::optional<raster::ClipboardPicture> picture =
        editor.ports.clipboard.GetBitmap(std::max(width, height), ClipboardAlphaOf(window));
    // An empty clipboard, or one without a picture, leaves everything untouched.
    if (!picture) return;
    const int w = picture->width, h = picture->height;
    // For example a 48 x 48 picture on a 32 x 32 icon is refused with a message, before any
    // selection is put down or snapshot taken.
    if (!picture->pixels || w > width || h > height) {
        editor.ports.dialogs.ShowMessage("Paste Error", MessageIcon::Stop, MessageButtons::Ok,
                                         "ClipBoard image is too large:  " + std::to_string(w) +
                                             " x " + std::to_string(h) + kCR + "Image not pasted");
        return;
    }
    // A standing selection is put down before the snapshot, so an undo returns to the image with
    // it landed.
    if (slot.SelectionActive) PutDownSelection(editor, true);
    TakeUndoSnapshot(editor);
    MakeSelectorCurrent(editor);
    window.FloatPixels = *picture->pixels;
    // The XOR pixels start as a copy of the float pixels; only a classic Paste Opaque changes them
    // below.
    window.FloatXorPixels = window.FloatPixels;
    // Any index but Paste counts as opaque, which here means Paste Opaque.
    const bool opaque = index != item::EditPaste.index;
    if (!window.Document.classic) {
        // Pixels with their alpha: Paste lays the picture over the image, which shows through
        // its transparent and partly transparent pixels; Paste Opaque puts down every pixel as
        // it is.
        state.FloatCopyMode = true;
        slot.FloatKeepsUnder = !opaque;
    } else {
        state.FloatCopyMode = !opaque;
    }
    if (opaque && window.Document.classic) {
        // Pixels of the background colour become black, so that XOR leaves the image there.
        const raster::Pixel background =
            ResolveColour(BackgroundColour(editor), editor.ports.systemColours);
        // The mask is sized to the picture, w x h, not to the image.
        raster::Bitmap backgroundMask(w, h);
        raster::MonoTransfer(backgroundMask, 0, 0, w, h, window.FloatPixels, 0, 0, background);
        raster::BitBlt(window.FloatXorPixels, 0, 0, w, h, backgroundMask, 0, 0,
                       raster::RasterOp::And);
        raster::BitBlt(window.FloatXorPixels, 0, 0, w, h, window.FloatPixels, 0, 0,
                       raster::RasterOp::Invert);
    }
    // A picture smaller in either direction floats at the top-left corner: a 16 x 16 picture at
    // zoom 8 gives a rectangle of 0, 0, 128, 128 over a source of 0, 0, 16, 16.
    if (w != width || h != height) {
        slot.SelectionActive = true;
        slot.SelectionMovable = true;
        slot.SelectionFloating = true;
        slot.SelectionRect = {0, 0, w * slot.ZoomFactor, h * slot.ZoomFactor};
        slot.FloatSource = {0, 0, w, h};
        slot.SelectionPixels = slot.FloatSource;
        UpdateRotateEnabled(editor);
        // The changed area is given by inclusive corners, hence w - 1 and h - 1.
        FloatingChanged(slot, {0, 0, w - 1, h - 1});
    } else {
        // A picture of the image's full size is put down at once, so no floating selection is left
        // behind.
        SelectWholeIcon(slot);
        PutDownSelection(editor, true);
    }
}

void SelectAll(Editor& editor) {
    EditorState& state = editor.state;
    if (!state.ActiveOpen()) return;
    DocumentSlot& slot = state.Active();
    if (slot.SelectionActive) PutDownSelection(editor, true);
    MakeSelectorCurrent(editor);
    // The selection's own snapshot is taken after any earlier selection is put down and before the
    // new one starts.
    SnapshotForSelection(editor);
    slot.SelectionActive = true;
    // Unmovable, unlike a pasted picture, so dragging cannot shift the whole image.
    slot.SelectionMovable = false;
    state.FloatCopyMode = true;
    SelectWholeIcon(slot);
    DrawSelectionFrame(editor);
}

}  // namespace qv::editor
