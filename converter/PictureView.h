#pragma once

#include <QObject>
#include <QWidget>

#include "converter/Converter.h"

class QMdiArea;
class QMdiSubWindow;

namespace qv::converter {

class PictureWindow;

// Pic_Sel: shows the core's picture without a copy, one screen pixel per picture pixel, and
// only the part that a paint event asks for. Its mouse events go to the core in picture pixels
// (Qt keeps the mouse while a button is held, so positions may lie outside).
class PictureWidget : public QWidget {
  public:
    PictureWidget(Converter& converter, QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    Converter& converter_;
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
    QMdiArea* area_;
    Converter* converter_ = nullptr;
    PictureWindow* window_ = nullptr;
    PictureWidget* picture_ = nullptr;
};

}  // namespace qv::converter
