#pragma once

#include <functional>

#include "editor/core/EditorState.h"

namespace qv::editor {

// Every change to a document goes through these: each marks what changed and tells the document's
// listeners once (DocumentWindow::Listeners), which is how every view learns of it.

// What EditImage does once the pixels are drawn: marks and tells.
void ImageEdited(DocumentSlot& slot, const IconCorners& area, DocumentChange::Canvas canvas,
                 raster::Pixel colour);

// The current entry's pixels changed by draw (raster::Bitmap& -> IconCorners), which returns the
// icon area it changed: the document is modified and the entry changed by hand, written from its
// pixels from now on. The canvas takes the area as `canvas` says (Paint: all of it in `colour`).
// A template, as a pencil's every move comes through here.
template <typename Draw>
IconCorners EditImage(DocumentSlot& slot, Draw&& draw,
                      DocumentChange::Canvas canvas = DocumentChange::Canvas::Render,
                      raster::Pixel colour = 0) {
    if (!slot.Window) return {};
    const IconCorners area = draw(slot.Window->Document.Image());
    ImageEdited(slot, area, canvas, colour);
    return area;
}

// What floats over area moved or changed. The document counts as changed: what floats lands in
// its current entry.
void FloatingChanged(DocumentSlot& slot, const IconCorners& area);

// The entries, the current one or several entries' pixels changed by change: every entry is told.
// A change that only shows another entry, or another document, leaves the document as modified
// as it was (modifies false).
void EditEntries(DocumentSlot& slot, const std::function<void(IconDocument&)>& change,
                 bool modifies = true);

// The current entry's pixels and kept bytes brought back by an undo or redo step: the document
// is modified, the entry as it was then.
void RestoreImage(DocumentSlot& slot, const raster::Bitmap& image,
                  const std::optional<picture::KeptBytes>& kept);

// An undo step taken before a change (stepping: the undo command's own). A step of one entry,
// taken for an edit, counts the document as changed from now on.
void TakeStep(DocumentSlot& slot, UndoStep step, bool stepping);

// The undo history took or gave back a step.
void HistoryChanged(const DocumentSlot& slot);

// A drag's changes are over: views that follow a large entry only then take them.
void FinishStroke(const DocumentSlot& slot);

// The document was written: its entries hold the bytes of the file.
void DocumentSaved(const DocumentSlot& slot);

// Tells the document's listeners of a change, in the order they subscribed.
void Tell(const DocumentSlot& slot, const DocumentChange& change);

}  // namespace qv::editor
