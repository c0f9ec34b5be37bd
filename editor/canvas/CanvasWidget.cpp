/*
 * Shows a document slot's canvas bitmap inside a one-pixel border, in a widget sized from the
 * slot's zoom. The constructor fixes the size once, and FitCanvas can be called again after a zoom
 * change. paintEvent looks up the slot's window on every paint, so a window made or unloaded later
 * shows without any rewiring.
 */
#include "editor/canvas/CanvasWidget.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>

namespace qv::editor {

CanvasWidget::CanvasWidget(Editor& editor, int slot, QWidget* parent)
    : QWidget(parent), editor_(editor), slot_(slot) {
    setObjectName("EditIcon");
    // Qt does not erase the background before painting, so paintEvent paints the border and the
    // interior itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    FitCanvas();
}

void CanvasWidget::FitCanvas() {
    const DocumentSlot& slot = editor_.state.Documents[slot_];
    // Two extra pixels hold the one-pixel border on each side: zoom 8 gives 32 * 8 + 2 = 258.
    const int side = kIconSize * slot.ZoomFactor + 2;
    setFixedSize(side, side);
}

void CanvasWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.setPen(Qt::darkGray);
    painter.drawRect(0, 0, width() - 1, height() - 1);
    const DocumentWindow* window = editor_.state.Documents[slot_].Window.get();
    // Until a window exists or its canvas is first rendered, the interior is plain white.
    if (window == nullptr || window->EditIcon.Empty()) {
        painter.fillRect(rect().adjusted(1, 1, -1, -1), Qt::white);
        return;
    }
    const raster::Bitmap& canvas = window->EditIcon;
    // Wraps the core's pixels; no smoothing, so each icon pixel stays a solid block when the
    // display scale is not a whole number.
    const QImage image(reinterpret_cast<const uchar*>(canvas.Data()), canvas.Width(),
                       canvas.Height(), static_cast<qsizetype>(canvas.BytesPerLine()),
                       QImage::Format_RGB32);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(1, 1, canvas.Width(), canvas.Height()), image);
}

}  // namespace qv::editor
