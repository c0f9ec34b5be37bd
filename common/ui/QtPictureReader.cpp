#include "common/ui/QtPictureReader.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QXmlStreamReader>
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
#include "common/picture/Icns.h"
#include "common/picture/Limits.h"

namespace qv::ui {

namespace {

using picture::PictureRead;
using picture::Refusal;
using raster::RgbaImage;

// An SVG file is text that a person or a program drew; more than this is none, compressed or not.
constexpr qint64 kMaxSvgBytes = static_cast<qint64>(picture::kMaxSvgBytes);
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

// Some of Qt's readers report what they could not read only as a logged message and go on:
// libjpeg's warnings of data it had to make up or pass over (a scan cut short, coded data that
// decodes to too few or too many blocks; zeros over coded data show as bytes passed over before
// a marker), which Qt's JPEG reader logs, and the SVG renderer's pictures it could not make of
// an image element's data, which it leaves out. While one such read runs, the messages of its
// category on the reading thread are counted, but for those that say nothing of the data. Every
// message still goes on to the handler installed before.
class ReaderWarnings {
  public:
    using Counts = bool (*)(const QString& message);

    ReaderWarnings(const char* category, Counts counts) {
        count_ = 0;
        category_ = category;
        counts_ = counts;
        thread_ = std::this_thread::get_id();
        previous_ = qInstallMessageHandler(&Note);
    }
    ~ReaderWarnings() { qInstallMessageHandler(previous_); }
    ReaderWarnings(const ReaderWarnings&) = delete;
    ReaderWarnings& operator=(const ReaderWarnings&) = delete;

    int Count() const { return count_; }

  private:
    static void Note(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (std::this_thread::get_id() == thread_.load() && context.category != nullptr &&
            std::strcmp(context.category, category_.load()) == 0 && counts_.load()(message)) {
            ++count_;
        }
        previous_.load()(type, context, message);
    }

    static inline std::atomic<int> count_ = 0;
    static inline std::atomic<const char*> category_ = nullptr;
    static inline std::atomic<Counts> counts_ = nullptr;
    static inline std::atomic<std::thread::id> thread_;
    static inline std::atomic<QtMessageHandler> previous_ = nullptr;
};

// A newer JFIF revision says nothing of the data; nor do bytes left between the last scan and
// the end of the image (or in the end marker's place, for which Qt's source puts one), which come
// only once every block was decoded, and after which nothing more is. A scan cut short warns of
// the marker it ran into instead.
bool JpegDataWarning(const QString& message) {
    return !message.contains("Unknown JFIF revision", Qt::CaseInsensitive) &&
           !message.contains("extraneous bytes before marker 0xd9", Qt::CaseInsensitive);
}

// An <image> whose data makes no picture, or a picture of a format Qt has no reader for.
bool SvgImageWarning(const QString& message) {
    return message.contains("Could not create image", Qt::CaseInsensitive) ||
           message.contains("Unrecognized inline image format", Qt::CaseInsensitive);
}

// A picture read, or why not.
PictureRead Refused(Refusal refusal) {
    return PictureRead{std::nullopt, refusal};
}

std::span<const std::uint8_t> Bytes(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
            static_cast<std::size_t>(bytes.size())};
}

// A raster picture or an SVG document drawn, or why not.
struct Drawn {
    QImage image;
    Refusal refusal = Refusal::Damaged;  // when the image is null
};

// Decodes a raster picture, refusing what Qt's readers would make up: data cut short or damaged
// where the reader fills in or reads past (checked beforehand for JPEG and GIF, by libjpeg's
// warnings while decoding) and any read error.
Drawn DecodeRaster(QByteArray bytes, const QByteArray& format) {
    const bool jpeg = format == "jpeg";
    std::vector<picture::ByteRun> stray;
    if (jpeg && !picture::JpegComplete(Bytes(bytes), &stray)) return {};
    // Stray bytes between segments are left out: libjpeg's warning of them is the one it gives
    // for damaged coded data.
    for (auto run = stray.rbegin(); run != stray.rend(); ++run)
        bytes.remove(static_cast<qsizetype>(run->at), static_cast<qsizetype>(run->length));
    if (format == "gif" && !picture::GifFirstFrameComplete(Bytes(bytes))) return {};
    // libjpeg logs only its first warning, which may come with the header.
    std::optional<ReaderWarnings> warnings;
    if (jpeg) warnings.emplace("qt.gui.imageio.jpeg", &JpegDataWarning);
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    QImageReader reader(&device, format);
    const QSize size = reader.size();
    if (!size.isValid()) return {};
    if (!picture::SizeAllowed(size.width(), size.height())) return {{}, Refusal::TooManyPixels};
    const AllocationLimit limit(size);
    // Photos come upright, as their camera's orientation says.
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (warnings && warnings->Count() > 0) return {};
    return {std::move(image)};
}

// An Apple icon of the older formats or JPEG 2000 entries: the entry with the most pixels (the
// first of equal ones). Qt's reader tells no size before it decodes; an entry is held to the
// largest an .icns type holds (1024 x 1024) by Qt's allocation limit, which refuses more before
// anything is allocated. Entries Qt cannot draw are passed over.
Drawn DecodeIcns(QByteArray bytes) {
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    QImageReader reader(&device, "icns");
    const int largestSide = picture::kIcnsSides.back();
    const AllocationLimit limit(QSize(largestSide, largestSide));
    QImage largest;
    for (int i = 0; i < reader.imageCount() && reader.jumpToImage(i); ++i) {
        const QImage image = reader.read();
        if (qint64{image.width()} * image.height() > qint64{largest.width()} * largest.height())
            largest = image;
    }
    return {std::move(largest)};
}

// A length of the root element that is zero or less: the document draws nothing (a missing one
// is the view box's, and a length that is no number is the renderer's to refuse).
bool NoLength(QStringView value) {
    static const QRegularExpression number(R"(^\s*([+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?))");
    const QRegularExpressionMatch match = number.match(value);
    return match.hasMatch() && !(match.captured(1).toDouble() > 0);
}

// A view box of four numbers whose width or height is zero or less, which draws nothing (Qt's
// renderer takes it for no view box and draws at a size of its own).
bool EmptyViewBox(QStringView value) {
    const QStringList numbers =
        value.toString().split(QRegularExpression(R"([\s,]+)"), Qt::SkipEmptyParts);
    if (numbers.size() != 4) return false;
    bool width = false, height = false;
    const double w = numbers[2].toDouble(&width), h = numbers[3].toDouble(&height);
    return width && height && (!(w > 0) || !(h > 0));
}

// Why the document's markup cannot be drawn: Damaged when it is no well-formed XML (Qt's parser
// reads nothing beyond the text), NoSize when its root gives a width or height of zero, or has
// neither and a view box of no width or height.
std::optional<Refusal> MarkupRefusal(const QByteArray& bytes) {
    QXmlStreamReader xml(bytes);
    bool root = true;
    bool noSize = false;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && root) {
            root = false;
            const QXmlStreamAttributes attributes = xml.attributes();
            noSize = NoLength(attributes.value("width")) || NoLength(attributes.value("height")) ||
                     (!attributes.hasAttribute("width") && !attributes.hasAttribute("height") &&
                      EmptyViewBox(attributes.value("viewBox")));
        }
    }
    if (xml.hasError()) return Refusal::Damaged;
    if (noSize) return Refusal::NoSize;
    return std::nullopt;
}

// Draws the document's view box filling a picture of the same aspect, the longer side
// kSvgLongerSide pixels and the other at least one, on a transparent background. A document whose
// width or height (or view box) is zero draws nothing: refused, as is one holding a picture that
// cannot be drawn.
Drawn RenderSvg(const QByteArray& bytes) {
    if (const auto refusal = MarkupRefusal(bytes)) return {{}, *refusal};
    if (const auto refusal =
            picture::SvgRefusal(std::string_view(bytes.constData(), bytes.size()))) {
        return {{}, *refusal};
    }
    std::optional<QSvgRenderer> renderer;
    {
        const ReaderWarnings images("qt.svg", &SvgImageWarning);
        renderer.emplace(bytes);
        if (images.Count() > 0) return {{}, Refusal::EmbeddedPicture};
    }
    if (!renderer->isValid()) return {};
    QSizeF size = renderer->viewBoxF().size();
    if (size.isEmpty()) size = renderer->defaultSize();
    if (!(size.width() > 0 && size.height() > 0)) return {{}, Refusal::NoSize};
    const double longer = std::max(size.width(), size.height());
    const int width = std::max(1, qRound(picture::kSvgLongerSide * size.width() / longer));
    const int height = std::max(1, qRound(picture::kSvgLongerSide * size.height() / longer));
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return {{}, Refusal::OutOfMemory};
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer->render(&painter, QRectF(0, 0, width, height));
    painter.end();
    return {std::move(image)};
}

// A compressed SVG document, inflated with the same limit as a plain one; then the same checks.
Drawn RenderSvgz(const QByteArray& bytes) {
    std::string text;
    if (const auto refusal = picture::InflateSvgz(Bytes(bytes), text)) return {{}, *refusal};
    const QByteArray inflated = QByteArray::fromStdString(text);
    QBuffer device;
    device.setData(inflated);
    device.open(QIODevice::ReadOnly);
    QImageReader probe(&device);
    probe.setDecideFormatFromContent(true);
    // Anything else inside is no SVG document.
    if (probe.format() != "svg") return {};
    return RenderSvg(inflated);
}

// The pixels as straight-alpha words, converted a row at a time so that no whole picture is made
// beside Qt's and ours.
std::optional<RgbaImage> StraightAlpha(const QImage& image) {
    auto pixels = RgbaImage::Uninitialised(image.width(), image.height());
    if (!pixels) return std::nullopt;
    const std::size_t rowBytes =
        static_cast<std::size_t>(image.width()) * sizeof(raster::RgbaPixel);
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

PictureRead QtPictureReader::ReadPicture(const std::filesystem::path& file) {
    const std::lock_guard turn(ReadTurn());
    Drawn drawn;
    {
        // The file is opened once: its first bytes tell the format, then the whole file is read
        // and decoded from memory, the same bytes that were checked (a compressed SVG document
        // once inflated, never by Qt's reader).
        QFile device(QFile::decodeName(file.c_str()));
        // A pipe or a device could hold reading forever.
        if (!device.open(QIODevice::ReadOnly) || device.isSequential()) {
            return Refused(Refusal::NotAPicture);
        }
        QImageReader probe(&device);
        probe.setDecideFormatFromContent(true);
        const QByteArray format = probe.format();
        const bool svg = format == "svg" || format == "svgz";
        if (!svg && format != "jpeg" && format != "gif" && format != "webp" && format != "tiff" &&
            format != "icns") {
            return Refused(Refusal::NotAPicture);
        }
        if (device.size() > (svg ? kMaxSvgBytes : kMaxRasterBytes)) {
            return Refused(svg ? Refusal::SvgTooLarge : Refusal::TooManyPixels);
        }
        if (!device.seek(0)) return Refused(Refusal::Damaged);
        QByteArray bytes = device.readAll();
        if (bytes.size() != device.size()) return Refused(Refusal::Damaged);
        if (format == "svgz") {
            drawn = RenderSvgz(bytes);
        } else {
            drawn = svg                ? RenderSvg(bytes)
                    : format == "icns" ? DecodeIcns(std::move(bytes))
                                       : DecodeRaster(std::move(bytes), format);
        }
    }
    if (drawn.image.isNull()) return Refused(drawn.refusal);
    auto pixels = StraightAlpha(drawn.image);
    if (!pixels) return Refused(Refusal::OutOfMemory);
    return {std::move(pixels)};
}

}  // namespace qv::ui
