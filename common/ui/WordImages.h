#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>

#include "common/raster/Bitmap.h"

namespace qv::ui {

// A bitmap's words as an image, without a copy (valid while the bitmap is): the top byte is the
// alpha of a modern icon entry (255 in every other bitmap), straight, as Format_ARGB32 has it.
inline QImage WordsImage(const raster::Bitmap& words) {
    return QImage(reinterpret_cast<const uchar*>(words.Data()), words.Width(), words.Height(),
                  static_cast<qsizetype>(words.BytesPerLine()), QImage::Format_ARGB32);
}

// The light checkerboard that transparency shows over, in squares of `square` pixels from the
// area's top-left corner.
inline void PaintCheckerboard(QPainter& painter, const QRect& area, int square) {
    for (int y = 0; y < area.height(); y += square) {
        for (int x = 0; x < area.width(); x += square) {
            const raster::Pixel colour =
                ((x + y) / square) % 2 != 0 ? raster::kCheckerDark : raster::kCheckerLight;
            painter.fillRect(QRect(area.left() + x, area.top() + y, square, square) & area,
                             QColor::fromRgb(colour));
        }
    }
}

}  // namespace qv::ui
