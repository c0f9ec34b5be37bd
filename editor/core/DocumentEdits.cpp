/*
 * Routes each change to a document through one routine. That routine marks the slot and the
 * current entry as needed, then tells every listener once with a DocumentChange of the matching
 * kind. Every routine except ImageEdited returns quietly when the slot has no window. The marks
 * are set before Tell, so listeners already see the document as modified.
 */
#include "editor/core/DocumentEdits.h"

#include <utility>

namespace qv::editor {

namespace {

// The document is modified and its current entry written from its pixels from now on.
void MarkCurrentChanged(DocumentSlot& slot) {
    slot.DocumentModified = true;
    IconDocument& document = slot.Window->Document;
    // The entry is marked changed by hand as well as changed; RestoreImage sets neither mark.
    document.Current().MarkChanged();
    document.SetChangedByHand(document.current, true);
}

DocumentChange ChangeOf(DocumentChange::Kind kind, int entry, IconCorners area = {}) {
    DocumentChange change;
    change.kind = kind;
    change.entry = entry;
    change.area = area;
    return change;
}

}  // namespace

void ImageEdited(DocumentSlot& slot, const IconCorners& area, DocumentChange::Canvas canvas,
                 raster::Pixel colour) {
    MarkCurrentChanged(slot);
    DocumentChange change =
        ChangeOf(DocumentChange::Kind::Pixels, slot.Window->Document.current, area);
    change.canvas = canvas;
    change.colour = colour;
    Tell(slot, change);
}

void FloatingChanged(DocumentSlot& slot, const IconCorners& area) {
    if (!slot.Window) return;
    MarkCurrentChanged(slot);
    Tell(slot, ChangeOf(DocumentChange::Kind::Floating, slot.Window->Document.current, area));
}

void EditEntries(DocumentSlot& slot, const std::function<void(IconDocument&)>& change,
                 bool modifies) {
    if (!slot.Window) return;
    // The change runs first, so the entry index told is the current one after the change, which
    // may be another entry.
    change(slot.Window->Document);
    if (modifies) slot.DocumentModified = true;
    Tell(slot, ChangeOf(DocumentChange::Kind::Entries, slot.Window->Document.current));
}

void RestoreImage(DocumentSlot& slot, const raster::Bitmap& image,
                  const std::optional<picture::KeptBytes>& kept) {
    if (!slot.Window) return;
    IconDocument& document = slot.Window->Document;
    picture::IconFileEntry& entry = document.Current();
    entry.pixels.Words() = image;
    entry.kept = kept;
    slot.DocumentModified = true;
    // The area is the whole image: a 32 x 32 image gives (0, 0)-(31, 31).
    Tell(slot, ChangeOf(DocumentChange::Kind::Pixels, document.current,
                        {0, 0, image.Width() - 1, image.Height() - 1}));
}

void TakeStep(DocumentSlot& slot, UndoStep step, bool stepping) {
    if (!slot.Window) return;
    // This is read before the step is moved into the history. Only a step without document set,
    // taken outside an undo command, marks the current entry as changed.
    const bool edit = !stepping && !step.document;
    slot.Window->Undo.Take(std::move(step), stepping);
    if (edit) MarkCurrentChanged(slot);
    // History listeners are told whether or not the document was marked.
    HistoryChanged(slot);
}

void HistoryChanged(const DocumentSlot& slot) {
    if (slot.Window)
        Tell(slot, ChangeOf(DocumentChange::Kind::History, slot.Window->Document.current));
}

void FinishStroke(const DocumentSlot& slot) {
    if (slot.Window)
        Tell(slot, ChangeOf(DocumentChange::Kind::Stroke, slot.Window->Document.current));
}

void DocumentSaved(const DocumentSlot& slot) {
    if (slot.Window)
        Tell(slot, ChangeOf(DocumentChange::Kind::Saved, slot.Window->Document.current));
}

void Tell(const DocumentSlot& slot, const DocumentChange& change) {
    if (!slot.Window) return;
    // A listener may subscribe no other while it is told: the list does not change meanwhile.
    for (const DocumentListener& listener : slot.Window->Listeners)
        listener(change);
}

}  // namespace qv::editor
