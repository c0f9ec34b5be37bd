#include "common/ui/QtPictureReader.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>
#include <thread>
#include <vector>

#include "common/picture/Complete.h"
#include "common/picture/Limits.h"

namespace qv::ui {

namespace {

using picture::RgbaImage;

// An SVG file is text that a person or a program drew; more than this is none.
constexpr qint64 kMaxSvgBytes = qint64{64} << 20;
// The largest picture allowed, unpacked at 16 bits a channel, with room for its metadata.
constexpr qint64 kMaxRasterBytes =
    static_cast<qint64>(picture::kMaxPixels) * 8 + (qint64{64} << 20);
// Qt's decoders take up to 8 bytes a pixel (16 bits a channel); the margin covers row padding.
constexpr qint64 kBytesPerPixel = 8;
constexpr int kAllocationMarginMb = 16;

std::mutex& ReadTurn() {
    static std::mutex turn;
    return turn;
}

// Qt's allocation limit (128 MB by default refuses large pictures) set to what this picture
// needs for as long as it is decoded.
class AllocationLimit {
  public:
    explicit AllocationLimit(QSize size) : previous_(QImageReader::allocationLimit()) {
        const qint64 bytes = qint64{size.width()} * size.height() * kBytesPerPixel;
        QImageReader::setAllocationLimit(static_cast<int>(bytes >> 20) + kAllocationMarginMb);
    }
    ~AllocationLimit() { QImageReader::setAllocationLimit(previous_); }
    AllocationLimit(const AllocationLimit&) = delete;
    AllocationLimit& operator=(const AllocationLimit&) = delete;

  private:
    int previous_;
};

// libjpeg reports data it had to make up or pass over (a scan cut short, coded data that decodes
// to too few or too many blocks) only as a warning, which Qt's JPEG reader logs before reading
// on (zeros over coded data show as bytes passed over before a marker). While a JPEG is decoded,
// that reader's messages on the decoding thread are counted, but for a newer JFIF revision, which
// says nothing of the data. Every message still goes on to the handler installed before.
class JpegWarnings {
  public:
    JpegWarnings() {
        count_ = 0;
        thread_ = std::this_thread::get_id();
        previous_ = qInstallMessageHandler(&Note);
    }
    ~JpegWarnings() { qInstallMessageHandler(previous_); }
    JpegWarnings(const JpegWarnings&) = delete;
    JpegWarnings& operator=(const JpegWarnings&) = delete;

    int Count() const { return count_; }

  private:
    static void Note(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (std::this_thread::get_id() == thread_.load() && context.category != nullptr &&
            std::strcmp(context.category, "qt.gui.imageio.jpeg") == 0 &&
            !message.contains("Unknown JFIF revision", Qt::CaseInsensitive)) {
            ++count_;
        }
        previous_.load()(type, context, message);
    }

    static inline std::atomic<int> count_ = 0;
    static inline std::atomic<std::thread::id> thread_;
    static inline std::atomic<QtMessageHandler> previous_ = nullptr;
};

std::span<const std::uint8_t> Bytes(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
            static_cast<std::size_t>(bytes.size())};
}

// Decodes a raster picture, refusing what Qt's readers would make up: data cut short or damaged
// where the reader fills in or reads past (checked beforehand for JPEG and GIF, by libjpeg's
// warnings while decoding) and any read error.
QImage DecodeRaster(QByteArray bytes, const QByteArray& format) {
    const bool jpeg = format == "jpeg";
    std::vector<picture::ByteRun> stray;
    if (jpeg && !picture::JpegComplete(Bytes(bytes), &stray)) return {};
    // Stray bytes between segments are left out: libjpeg's warning of them is the one it gives
    // for damaged coded data.
    for (auto run = stray.rbegin(); run != stray.rend(); ++run)
        bytes.remove(static_cast<qsizetype>(run->at), static_cast<qsizetype>(run->length));
    if (format == "gif" && !picture::GifFirstFrameComplete(Bytes(bytes))) return {};
    // libjpeg logs only its first warning, which may come with the header.
    std::optional<JpegWarnings> warnings;
    if (jpeg) warnings.emplace();
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    QImageReader reader(&device, format);
    const QSize size = reader.size();
    if (!picture::SizeAllowed(size.width(), size.height())) return {};
    const AllocationLimit limit(size);
    // Photos come upright, as their camera's orientation says.
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (warnings && warnings->Count() > 0) return {};
    return image;
}

// Draws the document's view box (its size when it gives none) filling a picture of the same
// aspect, the longer side kSvgLongerSide pixels and the other at least one, on a transparent
// background.
QImage RenderSvg(const QByteArray& bytes) {
    if (!picture::SvgSelfContained(std::string_view(bytes.constData(), bytes.size()))) return {};
    QSvgRenderer renderer(bytes);
    if (!renderer.isValid()) return {};
    QSizeF size = renderer.viewBoxF().size();
    if (size.isEmpty()) size = renderer.defaultSize();
    if (!(size.width() > 0 && size.height() > 0)) return {};
    const double longer = std::max(size.width(), size.height());
    const int width = std::max(1, qRound(picture::kSvgLongerSide * size.width() / longer));
    const int height = std::max(1, qRound(picture::kSvgLongerSide * size.height() / longer));
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return {};
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(0, 0, width, height));
    painter.end();
    return image;
}

// The pixels as straight-alpha words, converted a row at a time so that no whole picture is made
// beside Qt's and ours.
std::optional<RgbaImage> StraightAlpha(const QImage& image) {
    auto pixels = RgbaImage::Uninitialised(image.width(), image.height());
    if (!pixels) return std::nullopt;
    const std::size_t rowBytes =
        static_cast<std::size_t>(image.width()) * sizeof(picture::RgbaPixel);
    for (int y = 0; y < image.height(); ++y) {
        if (image.format() == QImage::Format_ARGB32) {
            std::memcpy(pixels->Row(y), image.constScanLine(y), rowBytes);
            continue;
        }
        QImage row(image.constScanLine(y), image.width(), 1, image.bytesPerLine(), image.format());
        row.setColorTable(image.colorTable());
        const QImage converted = row.convertToFormat(QImage::Format_ARGB32);
        if (converted.isNull()) return std::nullopt;
        std::memcpy(pixels->Row(y), converted.constScanLine(0), rowBytes);
    }
    return pixels;
}

}  // namespace

std::optional<RgbaImage> QtPictureReader::ReadPicture(const std::filesystem::path& file) {
    const std::lock_guard turn(ReadTurn());
    QImage image;
    {
        // The file is opened once: its first bytes tell the format, then the whole file is read
        // and decoded from memory, the same bytes that were checked.
        QFile device(QFile::decodeName(file.c_str()));
        // A pipe or a device could hold reading forever.
        if (!device.open(QIODevice::ReadOnly) || device.isSequential()) return std::nullopt;
        QImageReader probe(&device);
        probe.setDecideFormatFromContent(true);
        const QByteArray format = probe.format();
        // SVGZ is not among them: compressed, it cannot be checked before Qt reads it.
        const bool svg = format == "svg";
        if (!svg && format != "jpeg" && format != "gif" && format != "webp" && format != "tiff") {
            return std::nullopt;
        }
        if (device.size() > (svg ? kMaxSvgBytes : kMaxRasterBytes) || !device.seek(0)) {
            return std::nullopt;
        }
        QByteArray bytes = device.readAll();
        if (bytes.size() != device.size()) return std::nullopt;
        image = svg ? RenderSvg(bytes) : DecodeRaster(std::move(bytes), format);
    }
    if (image.isNull()) return std::nullopt;
    return StraightAlpha(image);
}

}  // namespace qv::ui
