#pragma once

#include <QWidget>

#include "editor/core/Editor.h"
#include "editor/input/Mouse.h"

class QPainter;
class QScrollArea;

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
    // Repaints the part of the widget that shows this area of the canvas (whose pixels are the
    // screen's, not the widget's logical ones).
    void ShowArea(const raster::Rect& area);
    // Inside a scrolled area (a modern document's window), tells the core what it shows of the
    // canvas and the room the area has for it.
    void TellView();

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void DrawKeyCursor(QPainter& painter, const DocumentSlot& slot);
    void KeepKeyCursorInView();
    void DrawHotspot(QPainter& painter, const DocumentWindow& window);
    CanvasMouse Translate(const QMouseEvent* event, Qt::MouseButtons buttons) const;
    QScrollArea* Area() const;

    Editor& editor_;
    int slot_;
    // Where the canvas's drawing area was last drawn, in the widget's logical pixels.
    QPointF origin_{1, 1};
    int wheel_ = 0;  // the wheel's turn not yet taken as zoom steps
};

}  // namespace qv::editor
