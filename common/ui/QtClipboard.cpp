/*
 * Moves pictures between raster bitmaps and the desktop clipboard through Qt. HasBitmap is the
 * gate that GetBitmap calls first: on X11, when another program owns the clipboard, the probe is
 * asked within a time limit before Qt's own data is read. PutBitmap views the bitmap's memory as a
 * QImage and hands the clipboard a deep copy. GetBitmap returns only the size for pictures larger
 * than maxSide; otherwise it converts to 32-bit words and flattens onto white when alpha is
 * dropped.
 */
#include "common/ui/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <algorithm>
#include <chrono>

#include "common/ui/X11SelectionProbe.h"

namespace qv::ui {

namespace {

// How long the clipboard's owner is given to tell the probe whether it offers an image.
constexpr std::chrono::milliseconds kOwnerAnswerLimit{700};

}  // namespace

QtClipboard::QtClipboard() {
    // Only under xcb is a probe made; elsewhere probe_ stays null and HasBitmap asks Qt alone.
    if (QGuiApplication::platformName() == "xcb") probe_ = std::make_unique<X11SelectionProbe>();
}

QtClipboard::~QtClipboard() = default;

bool QtClipboard::HasBitmap() const {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Our own clipboard answers at once; another program's is asked within the limit first.
    if (probe_ && !clipboard->ownsClipboard()) {
        // An empty optional from the probe falls through to Qt's mime data, as does a yes.
        if (const std::optional<bool> offers = probe_->OffersImage(kOwnerAnswerLimit)) {
            if (!*offers) return false;
        }
    }
    const QMimeData* data = clipboard->mimeData();
    return data != nullptr && data->hasImage();
}

void QtClipboard::PutBitmap(const raster::Bitmap& picture, raster::ClipboardAlpha alpha) {
    // The QImage only views the bitmap's words with its row stride; Kept reads the fourth byte as
    // alpha, otherwise that byte is ignored.
    const QImage image(
        reinterpret_cast<const uchar*>(picture.Data()), picture.Width(), picture.Height(),
        static_cast<qsizetype>(picture.BytesPerLine()),
        alpha == raster::ClipboardAlpha::Kept ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // A deep copy: the clipboard keeps its picture after the bitmap is gone.
    QGuiApplication::clipboard()->setImage(image.copy());
}

std::optional<raster::ClipboardPicture> QtClipboard::GetBitmap(int maxSide,
                                                               raster::ClipboardAlpha alpha) {
    if (!HasBitmap()) return std::nullopt;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    const QImage image = qvariant_cast<QImage>(data->imageData());
    if (image.isNull()) return std::nullopt;
    raster::ClipboardPicture picture{image.width(), image.height(), std::nullopt};
    // With a side over maxSide, the caller gets the width and height with pixels left empty.
    if (image.width() > maxSide || image.height() > maxSide) return picture;
    QImage words;
    if (alpha == raster::ClipboardAlpha::Kept) {
        words = image.convertToFormat(QImage::Format_ARGB32);
    } else {
        // See-through parts become white, as the picture would look on a white page.
        words = QImage(image.size(), QImage::Format_RGB32);
        words.fill(Qt::white);
        QPainter painter(&words);
        painter.drawImage(0, 0, image);
    }
    // Rows are copied one at a time because the converted QImage's stride need not match the
    // bitmap's.
    raster::Bitmap pixels(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const raster::Pixel*>(words.constScanLine(y));
        std::copy(row, row + image.width(), pixels.Row(y));
    }
    picture.pixels = std::move(pixels);
    return picture;
}

}  // namespace qv::ui
