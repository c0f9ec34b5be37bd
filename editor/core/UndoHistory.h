#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "common/picture/IconFile.h"
#include "common/raster/Bitmap.h"
#include "editor/core/IconDocument.h"

namespace qv::editor {

// What one step of the history brings back: an entry's pixels, and the bytes it was read from
// when it had not changed yet (so that undoing every change gives the file as it was read); or,
// for a command that adds, removes or remakes entries, the whole document.
struct UndoStep {
    raster::Bitmap image;
    int entry = 0;
    std::optional<picture::KeptBytes> kept;
    std::optional<IconDocument> document;

    // The picture the step brings back to the entry it makes current.
    const raster::Bitmap& Shown() const { return document ? document->Image() : image; }
};

// A document's undo history: whole-image copies, at most 11 steps back, with redo up to the
// newest step an edit took. UndoIndex is the image the next undo brings back (-1: none);
// UndoTop the index of the newest edit's step.
class UndoHistory {
  public:
    static constexpr int kImages = 12;

    // Records the image before a change. An edit's step drops the oldest image when the history
    // is full and makes redo impossible; the undo command's own step (stepping) only keeps the
    // current image where a later redo finds it.
    void Take(UndoStep step, bool stepping);
    // The undo command's own step is not a step back: the index returns to where it was.
    void ForgetStepping() { --index_; }
    // One step back or forward: what the document takes, or nullptr when there is none.
    const UndoStep* Back();
    const UndoStep* Forward();

    bool CanUndo() const { return index_ >= 0; }
    bool CanRedo() const { return index_ < top_; }
    // What the next undo would bring back, or nullptr.
    const UndoStep* NextUndo() const;
    int UndoIndex() const { return index_; }
    int UndoTop() const { return top_; }

  private:
    std::array<UndoStep, kImages> steps_;
    int index_ = -1;
    int top_ = -1;
};

}  // namespace qv::editor
