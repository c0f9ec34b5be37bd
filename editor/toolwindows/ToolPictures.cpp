/*
 * Draws small pictures for the editor's tool windows with QPainter. ToolPicture paints a fixed 28
 * x 28 image for each tool from hand-set coordinates. EntryImage turns an icon entry, or a bitmap
 * given in its place, into a QImage no larger than a given square. When the entry has no pixels,
 * it draws a crossed frame instead.
 */
#include "editor/toolwindows/ToolPictures.h"

#include <QPainter>
#include <QPainterPath>

#include "common/ui/WordImages.h"

namespace qv::editor {

QPixmap ToolPicture(Tool tool) {
    QPixmap pixmap(28, 28);
    // A tool with no case below returns this blank, see-through pixmap.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    const QColor darkGrey(128, 128, 128);
    switch (tool) {
        case Tool::Selector: {
            // The picture is two overlapping dotted rectangles.
            QPen dotted(Qt::black, 1, Qt::DotLine);
            p.setPen(dotted);
            p.drawRect(3, 3, 15, 12);
            p.drawRect(10, 11, 15, 13);
            break;
        }
        case Tool::Pencil: {
            // The pencil body slants, so antialiasing smooths its edges. The tip and the end are
            // painted after the body so they lie over it.
            p.setRenderHint(QPainter::Antialiasing);
            QPainterPath body;
            body.moveTo(21, 2);
            body.lineTo(26, 7);
            body.lineTo(10, 23);
            body.lineTo(5, 18);
            body.closeSubpath();
            p.setPen(Qt::black);
            p.setBrush(QColor(255, 255, 0));
            p.drawPath(body);
            p.setBrush(QColor(255, 192, 128));
            p.drawPolygon(QPolygonF({QPointF(5, 18), QPointF(10, 23), QPointF(3, 25)}));
            p.setBrush(QColor(192, 0, 0));
            p.drawPolygon(
                QPolygonF({QPointF(21, 2), QPointF(26, 7), QPointF(24, 9), QPointF(19, 4)}));
            break;
        }
        case Tool::Fill: {
            // A paint roller: the roller, its handle and a stroke of paint.
            p.setPen(Qt::black);
            p.setBrush(QColor(0, 0, 255));
            p.drawRect(4, 3, 18, 7);
            p.setBrush(Qt::NoBrush);
            p.drawLine(22, 6, 25, 6);
            p.drawLine(25, 6, 25, 13);
            p.drawLine(25, 13, 14, 13);
            p.setBrush(darkGrey);
            p.drawRect(12, 13, 4, 12);
            p.fillRect(4, 11, 4, 4, QColor(0, 0, 255));
            break;
        }
        case Tool::Line:
            p.setPen(QPen(Qt::black, 2));
            p.drawLine(4, 23, 23, 4);
            break;
        case Tool::Box:
            p.setPen(QPen(Qt::black, 2));
            p.drawRect(5, 5, 18, 18);
            break;
        case Tool::BoxF:
            p.setPen(Qt::black);
            p.setBrush(darkGrey);
            // With a 1-pixel pen, a 19 x 19 rectangle covers pixels 4 to 23, a 20-pixel square.
            p.drawRect(4, 4, 19, 19);
            break;
        case Tool::Circle:
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(Qt::black, 2));
            p.drawEllipse(QRectF(4, 4, 20, 20));
            break;
        case Tool::CircleF:
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::black);
            p.setBrush(darkGrey);
            // The half-pixel offset centres the 1-pixel outline on pixel centres.
            p.drawEllipse(QRectF(3.5, 3.5, 21, 21));
            break;
        default:
            break;
    }
    return pixmap;
}

QImage EntryImage(const picture::IconFileEntry& entry, int largest, const raster::Bitmap* shown) {
    const raster::Bitmap& pixels = shown != nullptr ? *shown : entry.pixels.Words();
    if (pixels.Width() > 0 && pixels.Height() > 0) {
        QImage image = ui::WordsImage(pixels).copy();
        // Only larger entries are scaled, keeping their aspect. For example, 256 x 128 into 64
        // gives 64 x 32, while smaller entries stay one for one.
        if (image.width() > largest || image.height() > largest)
            image = image.scaled(largest, largest, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return image;
    }
    const picture::EntrySize size = picture::ShownSize(entry);
    // boundedTo limits each side on its own. For example, a 256 x 128 entry with no pixels and
    // largest 64 gets a 64 x 64 frame, not 64 x 32.
    QImage image(QSize(size.width, size.height).boundedTo({largest, largest}),
                 QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(QColor(128, 128, 128));
    // Pulling in the right and bottom edges keeps the 1-pixel frame and its diagonals inside the
    // image.
    const QRect frame = image.rect().adjusted(0, 0, -1, -1);
    p.drawRect(frame);
    p.drawLine(frame.topLeft(), frame.bottomRight());
    p.drawLine(frame.bottomLeft(), frame.topRight());
    return image;
}

}  // namespace qv::editor
