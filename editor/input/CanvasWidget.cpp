#include "editor/input/CanvasWidget.h"

#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

#include "common/ui/DevicePixels.h"
#include "common/ui/QtMouse.h"
#include "editor/canvas/Canvas.h"
#include "editor/input/Keyboard.h"
#include "editor/toolwindows/Preview.h"

namespace qv::editor {

CanvasMouse CanvasWidget::Translate(const QMouseEvent* event, Qt::MouseButtons buttons) const {
    // From the widget's logical pixels to the bitmap's pixels, then to the document's zoom: the
    // same numbers the canvas was rendered with.
    const DocumentSlot& slot = editor_.state.Documents[slot_];
    double toZoom = 1;
    if (slot.Window) toZoom = slot.Window->DeviceScale * slot.ZoomFactor / slot.Window->CellSize;
    const QPointF at = (event->position() - origin_) * toZoom;
    return {ui::ButtonMask(buttons), ui::ShiftMask(event->modifiers()), static_cast<float>(at.x()),
            static_cast<float>(at.y())};
}

CanvasWidget::CanvasWidget(Editor& editor, int slot, QWidget* parent)
    : QWidget(parent), editor_(editor), slot_(slot) {
    setObjectName("EditIcon");
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);           // the pixel position shows with no button held too
    setFocusPolicy(Qt::StrongFocus);  // the drawing keys come to the active document's canvas
    FitCanvas();
}

void CanvasWidget::FitCanvas() {
    const DocumentSlot& slot = editor_.state.Documents[slot_];
    const int width = slot.Window ? slot.Window->ImageWidth() : kIconSize;
    const int height = slot.Window ? slot.Window->ImageHeight() : kIconSize;
    setFixedSize(width * slot.ZoomFactor + 2, height * slot.ZoomFactor + 2);
    // What the new size shows, before the new scale sizes the bitmap for it.
    TellView();
    SetCanvasScale(editor_, slot_, devicePixelRatioF());
}

QScrollArea* CanvasWidget::Area() const {
    return parentWidget() != nullptr ? qobject_cast<QScrollArea*>(parentWidget()->parentWidget())
                                     : nullptr;
}

void CanvasWidget::TellView() {
    const QScrollArea* area = Area();
    if (area == nullptr) return;
    // The viewport's rectangle on the widget, less the border, on the drawing area.
    const QRect shown = QRect(-pos(), area->viewport()->size()).intersected(rect());
    const QSize room = area->maximumViewportSize() - QSize(2, 2);
    CanvasViewChanged(editor_, slot_,
                      {shown.left() - 1, shown.top() - 1, shown.right(), shown.bottom()},
                      room.width(), room.height());
}

void CanvasWidget::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    TellView();  // the area scrolls by moving the canvas
}

void CanvasWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    TellView();
}

void CanvasWidget::wheelEvent(QWheelEvent* event) {
    // Ctrl with the wheel steps the zoom; the wheel alone scrolls the area.
    if ((event->modifiers() & Qt::ControlModifier) == 0) {
        event->ignore();
        return;
    }
    wheel_ += event->angleDelta().y();
    const int steps = wheel_ / 120;
    wheel_ -= steps * 120;
    for (int i = 0; i < std::abs(steps); ++i)
        StepZoom(editor_, steps > 0 ? 1 : -1);
    event->accept();
}

void CanvasWidget::ShowArea(const raster::Rect& area) {
    const DocumentWindow* window = editor_.state.Documents[slot_].Window.get();
    const double scale = window != nullptr ? window->DeviceScale : 1.0;
    const QRectF logical(origin_.x() + area.left / scale, origin_.y() + area.top / scale,
                         area.Width() / scale, area.Height() / scale);
    // Whole logical pixels around it: a device pixel may straddle two of them.
    update(logical.toAlignedRect().adjusted(-1, -1, 1, 1));
}

void CanvasWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.setPen(Qt::darkGray);
    painter.drawRect(0, 0, width() - 1, height() - 1);
    const DocumentWindow* window = editor_.state.Documents[slot_].Window.get();
    if (window == nullptr || window->EditIcon.Empty()) {
        painter.fillRect(rect().adjusted(1, 1, -1, -1), Qt::white);
        return;
    }
    const raster::Bitmap& canvas = window->EditIcon;
    // Wraps the core's pixels, rendered at the screen's scale, and puts them on whole device
    // pixels: copied one for one, every icon pixel stays the same block.
    QImage image(reinterpret_cast<const uchar*>(canvas.Data()), canvas.Width(), canvas.Height(),
                 static_cast<qsizetype>(canvas.BytesPerLine()), QImage::Format_RGB32);
    image.setDevicePixelRatio(window->DeviceScale);
    painter.fillRect(rect().adjusted(1, 1, -1, -1), Qt::white);
    origin_ = ui::DeviceAligned(painter, QPointF(1, 1));
    const raster::Rect bounds = CanvasBounds(*window);
    painter.drawImage(origin_ + QPointF(bounds.left, bounds.top) / window->DeviceScale, image);
    const DocumentSlot& slot = editor_.state.Documents[slot_];
    if (slot.KeyCursorShown) DrawKeyCursor(painter, slot);
    if (!window->Document.classic && window->Document.Cursor()) DrawHotspot(painter, *window);
}

void CanvasWidget::DrawHotspot(QPainter& painter, const DocumentWindow& window) {
    // A cross through the hotspot's cell, red on a white outline, in device pixels.
    const picture::IconFileEntry& entry = window.Document.Current();
    const double scale = window.DeviceScale;
    const int cell = window.CellSize, arm = std::max(2 * cell, 8);
    painter.save();
    painter.scale(1 / scale, 1 / scale);
    const QPoint at = (origin_ * scale).toPoint();
    const QPoint centre(at.x() + entry.hotspotX * cell + cell / 2,
                        at.y() + entry.hotspotY * cell + cell / 2);
    painter.fillRect(QRect(centre.x() - arm - 1, centre.y() - 1, 2 * arm + 3, 3), Qt::white);
    painter.fillRect(QRect(centre.x() - 1, centre.y() - arm - 1, 3, 2 * arm + 3), Qt::white);
    painter.fillRect(QRect(centre.x() - arm, centre.y(), 2 * arm + 1, 1), Qt::red);
    painter.fillRect(QRect(centre.x(), centre.y() - arm, 1, 2 * arm + 1), Qt::red);
    painter.restore();
}

void CanvasWidget::DrawKeyCursor(QPainter& painter, const DocumentSlot& slot) {
    // Rings around the cell, in device pixels: white, two of black, white. Over any colour one
    // of the two shows, off the grid's lines, at every zoom down to a cell of one pixel.
    const DocumentWindow& window = *slot.Window;
    const double scale = window.DeviceScale;
    const int cell = window.CellSize;
    painter.save();
    painter.scale(1 / scale, 1 / scale);
    const QPoint at = (origin_ * scale).toPoint();
    const raster::Rect bounds = CanvasBounds(window);
    painter.setClipRect(
        QRect(at + QPoint(bounds.left, bounds.top), QSize(bounds.Width(), bounds.Height())),
        Qt::IntersectClip);
    const QRect square(at.x() + slot.KeyCursorX * cell, at.y() + slot.KeyCursorY * cell, cell,
                       cell);
    static_assert(kKeyCursorMargin == 4, "the rings below fill the margin");
    const QColor rings[kKeyCursorMargin] = {Qt::white, Qt::black, Qt::black, Qt::white};
    for (int d = 1; d <= kKeyCursorMargin; ++d) {
        const QRect r = square.adjusted(-d, -d, d, d);
        const QColor& colour = rings[d - 1];
        painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), colour);
        painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), colour);
        painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), colour);
        painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), colour);
    }
    painter.restore();
}

bool CanvasWidget::event(QEvent* event) {
    // A modal dialog, another window taking the focus, or the document window minimised takes
    // the mouse (or the keys) from a drag: its release never comes here.
    if (event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowDeactivate ||
        event->type() == QEvent::Hide)
        CanvasMouseLost(editor_, slot_);
    return QWidget::event(event);
}

void CanvasWidget::mousePressEvent(QMouseEvent* event) {
    CanvasMouseDown(editor_, slot_, Translate(event, event->button()));
}

void CanvasWidget::mouseMoveEvent(QMouseEvent* event) {
    CanvasMouseMove(editor_, slot_, Translate(event, event->buttons()));
}

void CanvasWidget::mouseReleaseEvent(QMouseEvent* event) {
    CanvasMouseUp(editor_, slot_, Translate(event, event->button()));
}

void CanvasWidget::keyPressEvent(QKeyEvent* event) {
    CanvasKey key;
    key.shift = ui::ShiftMask(event->modifiers());
    key.autoRepeat = event->isAutoRepeat();
    switch (event->key()) {
        case Qt::Key_Left:
            key.code = CanvasKeyCode::Left;
            break;
        case Qt::Key_Right:
            key.code = CanvasKeyCode::Right;
            break;
        case Qt::Key_Up:
            key.code = CanvasKeyCode::Up;
            break;
        case Qt::Key_Down:
            key.code = CanvasKeyCode::Down;
            break;
        case Qt::Key_Space:
            key.code = CanvasKeyCode::Space;
            break;
        case Qt::Key_Escape:
            key.code = CanvasKeyCode::Escape;
            break;
        case Qt::Key_Plus:  // also the keypad's, and Shift+= where + shares a key
        case Qt::Key_Equal:
            key.code = CanvasKeyCode::ZoomIn;
            break;
        case Qt::Key_Minus:
            key.code = CanvasKeyCode::ZoomOut;
            break;
        case Qt::Key_I:
            key.code = CanvasKeyCode::PickColour;
            break;
        case Qt::Key_H:
            key.code = CanvasKeyCode::Hotspot;
            break;
        case Qt::Key_PageDown:
            key.code = CanvasKeyCode::NextEntry;
            break;
        case Qt::Key_PageUp:
            key.code = CanvasKeyCode::PreviousEntry;
            break;
        case Qt::Key_S:
        case Qt::Key_P:
        case Qt::Key_F:
        case Qt::Key_L:
        case Qt::Key_B:
        case Qt::Key_C:
            key.code = CanvasKeyCode::Tool;
            key.letter = static_cast<char>(event->key());
            break;
        default:
            QWidget::keyPressEvent(event);
            return;
    }
    if (!CanvasKeyPress(editor_, slot_, key)) {
        QWidget::keyPressEvent(event);
        return;
    }
    KeepKeyCursorInView();
}

void CanvasWidget::KeepKeyCursorInView() {
    // Inside a scrolled area (an entry larger than its window) the view follows the key cursor.
    QScrollArea* area = Area();
    const DocumentSlot& slot = editor_.state.Documents[slot_];
    if (area == nullptr || !slot.KeyCursorShown) return;
    const int z = slot.ZoomFactor;
    area->ensureVisible(1 + slot.KeyCursorX * z + z / 2, 1 + slot.KeyCursorY * z + z / 2,
                        z + kKeyCursorMargin, z + kKeyCursorMargin);
}

}  // namespace qv::editor
