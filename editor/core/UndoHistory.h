#pragma once

#include <array>
#include <cstdint>

#include "common/raster/Bitmap.h"

namespace qv::editor {

// A document's undo history: whole-image copies, at most 11 steps back, with redo up to the
// newest step an edit took. UndoIndex is the image the next undo brings back (-1: none);
// UndoTop the index of the newest edit's step.
class UndoHistory {
  public:
    static constexpr int kImages = 12;
    static constexpr int kImageSize = 32;

    UndoHistory();

    // Records the image before a change. An edit's step drops the oldest image when the history
    // is full and makes redo impossible; the undo command's own step (stepping) only keeps the
    // current image where a later redo finds it.
    void Take(const raster::Bitmap& image, bool stepping);
    // The undo command's own step is not a step back: the index returns to where it was.
    void ForgetStepping() { --index_; }
    // One step back or forward: the image the document takes, or nullptr when there is none.
    const raster::Bitmap* Back();
    const raster::Bitmap* Forward();

    bool CanUndo() const { return index_ >= 0; }
    bool CanRedo() const { return index_ < top_; }
    // What the next undo would bring back, or nullptr.
    const raster::Bitmap* NextUndo() const;
    std::int16_t UndoIndex() const { return index_; }
    std::int16_t UndoTop() const { return top_; }

  private:
    std::array<raster::Bitmap, kImages> images_;
    std::int16_t index_ = -1;
    std::int16_t top_ = -1;
};

}  // namespace qv::editor
