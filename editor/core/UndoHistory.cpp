#include "editor/core/UndoHistory.h"

namespace qv::editor {

UndoHistory::UndoHistory() {
    for (raster::Bitmap& image : images_)
        image = raster::Bitmap(kImageSize, kImageSize);
}

void UndoHistory::Take(const raster::Bitmap& image, bool stepping) {
    if (index_ <= kImages - 2) ++index_;
    images_[index_] = image;
    if (index_ == kImages - 1 && !stepping) {
        // Full: the oldest image goes; the last holder keeps a second copy of the newest.
        for (int k = 0; k < kImages - 1; ++k)
            images_[k] = images_[k + 1];
        index_ = kImages - 2;
    }
    if (index_ <= kImages - 2 && !stepping) top_ = index_;
}

const raster::Bitmap* UndoHistory::Back() {
    if (index_ < 0) return nullptr;
    --index_;
    return &images_[index_ + 1];
}

const raster::Bitmap* UndoHistory::Forward() {
    // At the top there is nothing newer: the holder above it may be stale or past the end.
    if (index_ >= top_) return nullptr;
    ++index_;
    return &images_[index_ + 1];
}

const raster::Bitmap* UndoHistory::NextUndo() const {
    return index_ >= 0 ? &images_[index_] : nullptr;
}

}  // namespace qv::editor
