/*
 * Paints the suite's pictures in code: program icons, a cloudy sky, a question mark and the
 * toolbar icons, each on a fresh pixmap. The icons start transparent through Blank; the clouds
 * cover their whole pixmap with a gradient instead. DrawQuestionMark opens its own painter, so its
 * callers must have no painter active on the same pixmap.
 */
#include "common/ui/Pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

namespace qv::ui {

namespace {

QPixmap Blank(int width, int height) {
    QPixmap pixmap(width, height);
    // A new QPixmap holds undefined pixels, so it is cleared to transparent before anything is
    // drawn.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// A bold question mark filling the pixmap, in the given colour and pixel size.
void DrawQuestionMark(QPixmap& pixmap, const QColor& colour, int pixelSize) {
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(pixelSize);
    p.setFont(font);
    p.setPen(colour);
    // The mark is centred in the whole pixmap, whatever its size.
    p.drawText(pixmap.rect(), Qt::AlignCenter, "?");
}

}  // namespace

QPixmap ProgramIcon(Program program, int size) {
    QPixmap pixmap = Blank(size, size);
    QPainter p(&pixmap);
    // The shapes are designed on a 32 by 32 grid; e.g. a size of 16 scales everything by 0.5.
    p.scale(size / 32.0, size / 32.0);
    const QColor squares[] = {QColor(255, 0, 0), QColor(0, 160, 0), QColor(0, 0, 255),
                              QColor(255, 200, 0)};
    for (int i = 0; i < 4; ++i)
        p.fillRect(2 + (i % 2) * 14, 2 + (i / 2) * 14, 12, 12, squares[i]);
    // Antialiasing is turned on only after the squares, so their edges stay sharp.
    p.setRenderHint(QPainter::Antialiasing);
    if (program == Program::Editor) {
        // A pencil across the squares.
        QPainterPath pencil;
        pencil.moveTo(26, 4);
        pencil.lineTo(30, 8);
        pencil.lineTo(11, 27);
        pencil.lineTo(5, 29);
        pencil.lineTo(7, 23);
        pencil.closeSubpath();
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(240, 200, 60));
        p.drawPath(pencil);
        p.setBrush(Qt::black);
        p.drawPolygon(QPolygonF({QPointF(5, 29), QPointF(6, 26), QPointF(8, 28)}));
    } else if (program == Program::Setup) {
        // A folder with a check mark: the programs' folders, recorded.
        QPainterPath folder;
        folder.moveTo(4, 27);
        folder.lineTo(4, 8);
        folder.lineTo(12, 8);
        folder.lineTo(14, 11);
        folder.lineTo(28, 11);
        folder.lineTo(28, 27);
        folder.closeSubpath();
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(250, 220, 120));
        p.drawPath(folder);
        p.setPen(QPen(QColor(0, 110, 0), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(9, 18), QPointF(14, 23), QPointF(23, 14)}));
    } else {
        // Two curved arrows: one picture turning into another.
        p.setPen(QPen(Qt::black, 2.5));
        p.setBrush(Qt::NoBrush);
        // Qt measures arcs in sixteenths of a degree: each arc starts at 30 or 210 degrees and
        // spans 120, leaving two gaps where the arrowheads sit.
        p.drawArc(QRectF(6, 6, 20, 20), 30 * 16, 120 * 16);
        p.drawArc(QRectF(6, 6, 20, 20), 210 * 16, 120 * 16);
        p.setBrush(Qt::black);
        p.drawPolygon(QPolygonF({QPointF(4, 12), QPointF(10, 12), QPointF(6, 18)}));
        p.drawPolygon(QPolygonF({QPointF(28, 20), QPointF(22, 20), QPointF(26, 14)}));
    }
    return pixmap;
}

QPixmap Clouds(int width, int height) {
    QPixmap pixmap(width, height);
    QPainter p(&pixmap);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor(40, 90, 200));
    sky.setColorAt(1, QColor(150, 200, 250));
    p.fillRect(pixmap.rect(), sky);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QRandomGenerator random(1995);  // the same clouds every time
    // The cloud count follows the area, with at least 3; e.g. 265 by 97 pixels gives 25705 / 6000,
    // that is 4 clouds.
    const int clouds = std::max(3, width * height / 6000);
    for (int i = 0; i < clouds; ++i) {
        const double x = random.bounded(width), y = random.bounded(height);
        // Sizes run from 12 up to a quarter of the height; e.g. height 97 gives 12 to 35.
        const double size = 12 + random.bounded(std::max(8, height / 4));
        for (int puff = 0; puff < 5; ++puff) {
            p.setBrush(QColor(255, 255, 255, 150 + 20 * puff));
            // Five overlapping puffs, each shifted right by 0.35 of the size and every second one
            // lowered, grow more opaque from alpha 150 to 230.
            p.drawEllipse(QPointF(x + puff * size * 0.35, y + (puff % 2) * size * 0.15),
                          size * 0.45, size * 0.3);
        }
    }
    return pixmap;
}

QPixmap QuestionMark() {
    QPixmap pixmap = Blank(32, 32);
    DrawQuestionMark(pixmap, QColor(230, 200, 0), 30);
    return pixmap;
}

QIcon ToolbarIcon(const QString& key) {
    QPixmap pixmap = Blank(16, 16);
    QPainter p(&pixmap);
    p.setPen(Qt::black);
    if (key == "New" || key == "Copy") {
        // "Copy" draws a second page shifted 4 pixels down and right over the first.
        const int pages = key == "Copy" ? 2 : 1;
        for (int i = 0; i < pages; ++i) {
            const int o = i * 4;
            p.setBrush(Qt::white);
            p.drawRect(2 + o, 1 + o, 8, 10);
        }
    } else if (key == "Open") {
        p.setBrush(QColor(230, 200, 80));
        p.drawRect(1, 4, 12, 9);
        p.drawPolygon(QPolygon({QPoint(3, 13), QPoint(6, 7), QPoint(15, 7), QPoint(13, 13)}));
    } else if (key == "Save") {
        p.setBrush(QColor(40, 40, 140));
        p.drawRect(1, 1, 13, 13);
        p.fillRect(4, 2, 7, 5, Qt::white);
        p.fillRect(5, 10, 5, 4, QColor(180, 180, 180));
    } else if (key == "Cut") {
        p.setRenderHint(QPainter::Antialiasing);
        p.drawLine(4, 1, 10, 10);
        p.drawLine(11, 1, 5, 10);
        p.drawEllipse(1, 10, 4, 4);
        p.drawEllipse(10, 10, 4, 4);
    } else if (key == "Paste") {
        p.setBrush(QColor(160, 110, 50));
        p.drawRect(1, 2, 10, 12);
        p.setBrush(Qt::white);
        p.drawRect(6, 6, 8, 9);
    } else if (key == "Undo1" || key == "Undo2") {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0, 0, 160), 2));
        const bool left = key == "Undo1";
        // "Undo1" draws the upper half of the arc with its arrowhead on the left; "Undo2" the
        // lower half with the head on the right.
        p.drawArc(QRectF(3, 4, 10, 9), left ? 0 : 180 * 16, 180 * 16);
        p.setBrush(QColor(0, 0, 160));
        p.setPen(Qt::NoPen);
        const double x = left ? 3 : 13;
        p.drawPolygon(QPolygonF({QPointF(x - 3, 8), QPointF(x + 3, 8), QPointF(x, 12)}));
    }
    // The painter ends before DrawQuestionMark opens its own on the same pixmap, since a pixmap
    // takes only one active painter. Any key without a case gives a blank, transparent icon.
    p.end();
    if (key == "Help") DrawQuestionMark(pixmap, QColor(0, 0, 160), 15);
    return QIcon(pixmap);
}

}  // namespace qv::ui
