/*
 * Paints the converter's preview at one screen pixel per preview pixel, wrapping the core's
 * PreviewScreen pixels without a copy, on the window background with an optional one-pixel black
 * frame.
 */
#include "converter/PreviewWidget.h"

#include <QImage>
#include <QPainter>

namespace qv::converter {

namespace {
// The preview area plus one pixel of border on each side.
constexpr int kOutside = kAreaSize + 2;
}

PreviewWidget::PreviewWidget(QWidget* parent) : QWidget(parent) {
    setObjectName("Pic_Prev");
    setFixedSize(kOutside, kOutside);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PreviewWidget::SetBorder(int style) {
    // Any nonzero style is taken as the single line, so Border() only ever returns 0 or 1.
    border_ = style == 0 ? 0 : 1;
    update();
}

void PreviewWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    // The preview starts one pixel in when framed, at the corner when not; the frame pixels stay
    // at the background's colour either way.
    const int inside = border_;
    if (border_ != 0) {
        painter.setPen(Qt::black);
        painter.drawRect(0, 0, kOutside - 1, kOutside - 1);
    }
    // Until Attach, only the background and frame are painted.
    if (converter_ == nullptr) return;
    const raster::Bitmap& preview = converter_->state.PreviewScreen;
    const QImage image(reinterpret_cast<const uchar*>(preview.Data()), preview.Width(),
                       preview.Height(), static_cast<qsizetype>(preview.BytesPerLine()),
                       QImage::Format_RGB32);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(inside, inside, preview.Width(), preview.Height()), image);
}

}  // namespace qv::converter
