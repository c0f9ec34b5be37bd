#include "converter/PictureView.h"

#include <QCloseEvent>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "common/Units.h"
#include "common/ui/QtMouse.h"
#include "converter/AreaSelection.h"

namespace qv::converter {

namespace {

PictureMouse Translate(const QMouseEvent* event, Qt::MouseButtons buttons) {
    const QPointF at = event->position();
    return {ui::ButtonMask(buttons), ui::ShiftMask(event->modifiers()), at.x(), at.y()};
}

}  // namespace

// The window has no control box and only the core closes it (by deleting it): a close asked
// for by the user (Ctrl+F4) is refused.
class PictureWindow : public QMdiSubWindow {
  protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

PictureWidget::PictureWidget(Converter& converter, QWidget* parent)
    : QWidget(parent), converter_(converter) {
    setObjectName("Pic_Sel");
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);  // the pointer shows the square with no button held too
}

void PictureWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const raster::Bitmap& picture = converter_.state.Pic_Sel;
    if (picture.Empty()) return;
    // Wraps the core's pixels: the picture is never copied for the screen.
    const QImage image(reinterpret_cast<const uchar*>(picture.Data()), picture.Width(),
                       picture.Height(), static_cast<qsizetype>(picture.BytesPerLine()),
                       QImage::Format_RGB32);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (const QRect& r : event->region()) {
        const QRect part = r.intersected(image.rect());
        if (!part.isEmpty()) painter.drawImage(part, image, part);
    }
}

void PictureWidget::mousePressEvent(QMouseEvent* event) {
    PictureMouseDown(converter_, Translate(event, event->button()));
}

void PictureWidget::mouseMoveEvent(QMouseEvent* event) {
    PictureMouseMove(converter_, Translate(event, event->buttons()));
}

void PictureWidget::mouseReleaseEvent(QMouseEvent* event) {
    PictureMouseUp(converter_, Translate(event, event->button()));
}

PictureViews::PictureViews(QMdiArea* area) : area_(area) {}

QMdiSubWindow* PictureViews::Window() const {
    return window_;
}

PictureViews::~PictureViews() {
    // The window goes before the core whose picture it shows.
    delete window_;
}

void PictureViews::Create() {
    auto* window = new PictureWindow;
    window->setObjectName("Pic_Load");
    window->setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    picture_ = new PictureWidget(*converter_);
    window->setWidget(picture_);
    window_ = window;
    area_->addSubWindow(window_);
    window_->move(0, 0);
}

void PictureViews::Fit(int widthTwips, int heightTwips) {
    if (window_ == nullptr) return;
    picture_->setFixedSize(TwipsToPixels(widthTwips), TwipsToPixels(heightTwips));
    window_->resize(picture_->size());
    window_->move(0, 0);
}

void PictureViews::Show() {
    if (window_ != nullptr) window_->show();
}

void PictureViews::Close() {
    if (window_ == nullptr) return;
    area_->removeSubWindow(window_);
    delete window_;
    window_ = nullptr;
    picture_ = nullptr;
}

void PictureViews::Repaint(const raster::Rect& area) {
    if (picture_ != nullptr) picture_->update(area.left, area.top, area.Width(), area.Height());
}

void PictureViews::SetPointer(Pointer pointer) {
    if (picture_ == nullptr) return;
    const Qt::CursorShape shape = pointer == Pointer::SizeAll ? Qt::SizeAllCursor : Qt::ArrowCursor;
    if (picture_->cursor().shape() != shape) picture_->setCursor(shape);
}

}  // namespace qv::converter
