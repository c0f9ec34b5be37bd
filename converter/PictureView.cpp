#include "converter/PictureView.h"

#include <QCloseEvent>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include "common/Units.h"
#include "common/ui/QtMouse.h"
#include "converter/AreaSelection.h"

namespace qv::converter {

namespace {

PictureMouse Translate(const QMouseEvent* event, Qt::MouseButtons buttons) {
    const QPointF at = event->position();
    return {ui::ButtonMask(buttons), ui::ShiftMask(event->modifiers()), at.x(), at.y()};
}

// The band along the visible part's edges, in pixels, in which a held pointer scrolls the area;
// beyond the edges it scrolls too.
constexpr int kEdgeBand = 8;
// How often the area scrolls on while the pointer stays there.
constexpr int kEdgeScrollMilliseconds = 50;

// Scrolls one arrow step toward direction (-1, 0 or 1).
void Step(QScrollBar* bar, int direction) {
    if (direction != 0) {
        bar->triggerAction(direction > 0 ? QAbstractSlider::SliderSingleStepAdd
                                         : QAbstractSlider::SliderSingleStepSub);
    }
}

}  // namespace

// The window has no control box and only the core closes it (by deleting it): a close asked
// for by the user (Ctrl+F4) is refused.
class PictureWindow : public QMdiSubWindow {
  protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

PictureWidget::PictureWidget(Converter& converter, QMdiArea* area)
    : converter_(converter), area_(area) {
    setObjectName("Pic_Sel");
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);  // the pointer shows the square with no button held too
    edgeScrolling_.setInterval(kEdgeScrollMilliseconds);
    connect(&edgeScrolling_, &QTimer::timeout, this, [this] { ScrollTowardPointer(); });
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
    held_ = Translate(event, event->buttons());
    PictureMouseMove(converter_, held_);
    pointer_ = mapTo(area_->viewport(), event->position());
    if (!MovesSquare(converter_, held_) || EdgeDirection().isNull()) {
        edgeScrolling_.stop();
    } else if (!edgeScrolling_.isActive()) {
        ScrollTowardPointer();
        edgeScrolling_.start();
    }
}

void PictureWidget::mouseReleaseEvent(QMouseEvent* event) {
    edgeScrolling_.stop();
    PictureMouseUp(converter_, Translate(event, event->button()));
}

QPoint PictureWidget::EdgeDirection() const {
    const QSize visible = area_->viewport()->size();
    const auto toward = [](double at, int extent) {
        return at < kEdgeBand ? -1 : at >= extent - kEdgeBand ? 1 : 0;
    };
    return {toward(pointer_.x(), visible.width()), toward(pointer_.y(), visible.height())};
}

void PictureWidget::ScrollTowardPointer() {
    QScrollBar* across = area_->horizontalScrollBar();
    QScrollBar* down = area_->verticalScrollBar();
    const QPoint before(across->value(), down->value());
    const QPoint direction = EdgeDirection();
    Step(across, direction.x());
    Step(down, direction.y());
    if (QPoint(across->value(), down->value()) == before) return;
    // The picture moved under the resting pointer: the square goes where the pointer now is.
    const QPointF at = mapFrom(area_->viewport(), pointer_);
    PictureMouseMove(converter_, {held_.button, held_.shift, at.x(), at.y()});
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
    picture_ = new PictureWidget(*converter_, area_);
    window->setWidget(picture_);
    window_ = window;
    area_->addSubWindow(window_);
    PlaceAtTopLeft();
}

void PictureViews::Fit(int widthTwips, int heightTwips) {
    if (window_ == nullptr) return;
    picture_->setFixedSize(TwipsToPixels(widthTwips), TwipsToPixels(heightTwips));
    window_->resize(picture_->size());
    PlaceAtTopLeft();
}

void PictureViews::PlaceAtTopLeft() {
    // The area keeps its scroll position when its windows change; the frame's top-left corner
    // is the visible part's only when scrolled back there.
    area_->horizontalScrollBar()->setValue(0);
    area_->verticalScrollBar()->setValue(0);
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
