#pragma once

#include "editor/core/Editor.h"
#include "editor/toolwindows/ToolWindowView.h"

namespace qv::editor {

class ColourBox;

// DVpalette: the 48 swatches and the foreground and background colour boxes. Clicks go to the
// core; the boxes show the colours the core holds.
class PaletteWindow : public ToolWindowOf<PaletteWindowPort> {
  public:
    explicit PaletteWindow(QMdiArea* area);
    void Attach(Editor* editor);

    void ShowColours(ColourNumber foreground, ColourNumber background) override;

  private:
    Editor* editor_ = nullptr;
    ColourBox* foreground_;
    ColourBox* background_;
};

}  // namespace qv::editor
