#pragma once

#include <QWidget>

#include "editor/core/Editor.h"

namespace qv::editor {

// EditIcon: shows the canvas bitmap of its document inside a one-pixel border, without a copy,
// pixel-exact at any display scale. It draws nothing of its own; its mouse events go to the
// core as positions relative to the drawing area (Qt keeps the mouse while a button is held).
class CanvasWidget : public QWidget {
  public:
    CanvasWidget(Editor& editor, int slot, QWidget* parent = nullptr);

    // Sizes the widget to the canvas of the document's zoom.
    void FitCanvas();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    Editor& editor_;
    int slot_;
};

}  // namespace qv::editor
