#include "editor/core/UndoHistory.h"

#include <utility>

namespace qv::editor {

void UndoHistory::Take(UndoStep step, bool stepping) {
    if (index_ <= kImages - 2) ++index_;
    steps_[index_] = std::move(step);
    if (index_ == kImages - 1 && !stepping) {
        // Full: the oldest step goes; the last holder keeps a second copy of the newest.
        for (int k = 0; k < kImages - 1; ++k)
            steps_[k] = steps_[k + 1];
        index_ = kImages - 2;
    }
    if (index_ <= kImages - 2 && !stepping) top_ = index_;
}

const UndoStep* UndoHistory::Back() {
    if (index_ < 0) return nullptr;
    --index_;
    return &steps_[index_ + 1];
}

const UndoStep* UndoHistory::Forward() {
    // At the top there is nothing newer: the holder above it may be stale or past the end.
    if (index_ >= top_) return nullptr;
    ++index_;
    return &steps_[index_ + 1];
}

const UndoStep* UndoHistory::NextUndo() const {
    return index_ >= 0 ? &steps_[index_] : nullptr;
}

}  // namespace qv::editor
