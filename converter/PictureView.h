#pragma once

#include <QObject>
#include <QPointF>
#include <QTimer>
#include <QWidget>

#include "converter/AreaSelection.h"
#include "converter/Converter.h"

class QMdiArea;
class QMdiSubWindow;

namespace qv::converter {

class PictureWindow;

// Pic_Sel: shows the core's picture without a copy, one screen pixel per picture pixel, and
// only the part that a paint event asks for. Its mouse events go to the core in picture pixels
// (Qt keeps the mouse while a button is held, so positions may lie outside). While the square is
// dragged with the pointer at the edge of the area's visible part or beyond, the area scrolls
// toward the pointer and the square follows it.
class PictureWidget : public QWidget {
  public:
    PictureWidget(Converter& converter, QMdiArea* area);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    // Which way the held pointer asks the area to scroll: -1, 0 or 1 across and down.
    QPoint EdgeDirection() const;
    // One arrow step toward the pointer; the square follows when the area moved.
    void ScrollTowardPointer();

    Converter& converter_;
    QMdiArea* area_;
    QTimer edgeScrolling_;
    PictureMouse held_;  // the last move's buttons and shift keys
    QPointF pointer_;    // where it was, in the area's visible part
};

// Pic_Load: the picture window, a borderless child window at the top-left corner of the frame's
// client area. Only the core opens and closes it.
class PictureViews : public PictureWindowPort {
  public:
    explicit PictureViews(QMdiArea* area);
    ~PictureViews() override;
    void Attach(Converter* converter) { converter_ = converter; }

    void Create() override;
    void Fit(int widthTwips, int heightTwips) override;
    void Show() override;
    void Close() override;
    void Repaint(const raster::Rect& area) override;
    void SetPointer(Pointer pointer) override;

    QMdiSubWindow* Window() const;
    PictureWidget* Picture() const { return picture_; }

  private:
    // The area scrolled back to its top-left corner and the window there.
    void PlaceAtTopLeft();

    QMdiArea* area_;
    Converter* converter_ = nullptr;
    PictureWindow* window_ = nullptr;
    PictureWidget* picture_ = nullptr;
};

}  // namespace qv::converter
