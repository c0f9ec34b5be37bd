#pragma once

#include <QWidget>

#include "editor/core/Editor.h"
#include "editor/input/Mouse.h"

class QPainter;

namespace qv::editor {

// EditIcon: shows the canvas bitmap of its document inside a one-pixel border, without a copy,
// in the screen's own pixels (the core renders it at the screen's scale). It draws nothing of
// its own but the key cursor's frame; its mouse events go to the core as positions in the drawing
// area at the document's zoom (Qt keeps the mouse while a button is held), its drawing keys as
// values.
class CanvasWidget : public QWidget {
  public:
    CanvasWidget(Editor& editor, int slot, QWidget* parent = nullptr);

    // Sizes the widget to the canvas of the document's zoom and tells the core its screen's
    // scale.
    void FitCanvas();
    // Repaints the part of the widget that shows this area of the canvas bitmap (whose pixels
    // are the screen's, not the widget's logical ones).
    void ShowArea(const raster::Rect& area);

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void DrawKeyCursor(QPainter& painter, const DocumentSlot& slot);
    void KeepKeyCursorInView();
    void DrawHotspot(QPainter& painter, const DocumentWindow& window);
    CanvasMouse Translate(const QMouseEvent* event, Qt::MouseButtons buttons) const;

    Editor& editor_;
    int slot_;
    // Where the canvas bitmap was last drawn, in the widget's logical pixels.
    QPointF origin_{1, 1};
};

}  // namespace qv::editor
