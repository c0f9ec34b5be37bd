#pragma once

#include <QWidget>

#include "editor/shell/Editor.h"

namespace qv::editor {

// EditIcon: shows the canvas bitmap of its document inside a one-pixel border, without a copy,
// pixel-exact at any display scale. It draws nothing of its own.
class CanvasWidget : public QWidget {
  public:
    CanvasWidget(Editor& editor, int slot, QWidget* parent = nullptr);

    // Sizes the widget to the canvas of the document's zoom.
    void FitCanvas();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Editor& editor_;
    int slot_;
};

}  // namespace qv::editor
