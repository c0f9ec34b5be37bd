#pragma once

#include <QRect>
#include <optional>

#include "editor/core/Editor.h"
#include "editor/toolwindows/ToolWindowView.h"

class QScrollArea;

namespace qv::editor {

class EntryPictures;

// DVallsizes: every entry of the active modern document at its real size, on a light row and a
// dark row, the current one framed; scrolled when the room it was given is smaller.
class AllSizesWindow : public ToolWindowOf<AllSizesPort> {
  public:
    explicit AllSizesWindow(QMdiArea* area);
    void Attach(Editor* editor);

    void ShowEntries(const IconDocument* document, bool whole,
                     const raster::Bitmap* current) override;
    // Takes the room free at the place, beside the other tool windows, and stands there.
    void Place(const ToolWindowPlace& place) override;

  private:
    QRect FreeRoom(QPoint at) const;
    void FitRoom();

    Editor* editor_ = nullptr;
    QScrollArea* scroll_;
    EntryPictures* pictures_;
    QSize frame_;
    std::optional<QSize> room_;  // what was free where it was placed
};

}  // namespace qv::editor
