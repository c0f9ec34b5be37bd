/*
 * Tests a picture reader by building picture files in memory, writing them to a temporary folder
 * under misleading names, and checking what the reader returns. Letter grids describe the expected
 * pixels. Picture turns a grid into a Qt image, and the encoder helpers turn that into JPEG, WebP,
 * TIFF, PNG, GIF, SVG or gzip bytes. Byte-level helpers splice, cut or overwrite those files to
 * make damaged, oversized or odd variants. Each test slot goes through Read or Refused, which call
 * QtPictureReader::ReadPicture on a path from Write; Difference then compares any decoded
 * RgbaImage with its grid.
 */
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "common/picture/PngEntry.h"
#include "common/ui/QtPictureReader.h"

// Registers Refusal with Qt's meta-type system so it can be a QTest data column, fetched with
// QFETCH and compared with QCOMPARE.
Q_DECLARE_METATYPE(qv::picture::Refusal)

namespace qv::ui {

namespace {

using picture::Refusal;
using raster::RgbaImage;

// Pictures are grids of letters, each letter a square of `cell` pixels: R, G, B, W, K the colours
// below, '.' transparent.
using Grid = QStringList;

// Maps a grid letter to its colour. '.' and any letter not listed fall to the default, fully
// transparent black, which both Difference and the GIF palette rely on.
QRgb Colour(QChar letter) {
    switch (letter.toLatin1()) {
        case 'R':
            return qRgb(200, 30, 40);
        case 'G':
            return qRgb(20, 180, 60);
        case 'B':
            return qRgb(30, 50, 220);
        case 'W':
            return qRgb(255, 255, 255);
        case 'K':
            return qRgb(0, 0, 0);
        default:
            return qRgba(0, 0, 0, 0);
    }
}

// Six letters wide and four tall, with transparent pixels in two corners, so reading it at cell 1
// checks both colours and transparency pixel by pixel.
const Grid kSmall = {"RRGG..", "RRGGBB", "WWKKBB", ".KKWWR"};
// Flat squares of 16 pixels, which lossy coders keep close.
const Grid kBlocks = {"RG", "BW"};
// The same as kBlocks with the white square made transparent, for a lossy format that keeps alpha.
const Grid kBlocksSeeThrough = {"RG", "B."};

// A grid of every letter in a fixed random order, whose coded data fills most of any file.
Grid Noise(int width, int height) {
    Grid grid;
    // A fixed seed and a linear congruential step make every run build the same grid; bits from 16
    // upward, taken modulo 6, pick one of the six letters, '.' included.
    std::uint32_t seed = 12345;
    for (int y = 0; y < height; ++y) {
        QString row;
        for (int x = 0; x < width; ++x) {
            seed = seed * 1103515245 + 12345;
            row += QString("RGBWK.").at(static_cast<int>(seed >> 16) % 6);
        }
        grid << row;
    }
    return grid;
}

// Each grid letter becomes a cell x cell square, so the width is letters per row times cell;
// kBlocks at cell 16 gives a 32 x 32 image of four 16-pixel squares. Format_ARGB32 keeps the alpha
// of '.' pixels.
QImage Picture(const Grid& grid, int cell = 1) {
    QImage image(static_cast<int>(grid[0].size()) * cell, static_cast<int>(grid.size()) * cell,
                 QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, Colour(grid[y / cell][x / cell]));
    }
    return image;
}

// Writes the image through QImageWriter into a memory buffer. Quality -1 leaves the format's
// default, compression is set only when not negative, and a failed write returns an empty array,
// which the tests check for before use.
QByteArray Encoded(const QImage& image, const char* format, int quality = -1, int compression = -1,
                   bool progressive = false) {
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::WriteOnly);
    QImageWriter writer(&device, format);
    writer.setQuality(quality);
    if (compression >= 0) writer.setCompression(compression);
    writer.setProgressiveScanWrite(progressive);
    return writer.write(image) ? bytes : QByteArray();
}

QByteArray Jpeg(const Grid& grid, int cell, bool progressive = false) {
    return Encoded(Picture(grid, cell), "jpeg", 95, -1, progressive);
}
QByteArray LosslessWebp(const Grid& grid) {
    return Encoded(Picture(grid), "webp", 100);
}
QByteArray LossyWebp(const Grid& grid, int cell) {
    return Encoded(Picture(grid, cell), "webp", 90);
}
// LZW, as coded data shows damage where raw samples cannot.
QByteArray Tiff(const Grid& grid) {
    return Encoded(Picture(grid), "tiff", -1, 1);
}

// Little-endian: Le16(0x1234) gives the bytes 0x34 then 0x12. Le32 is the low half followed by the
// high half, and Be16 puts the high byte first.
QByteArray Le16(int value) {
    return QByteArray(1, static_cast<char>(value & 0xff)) + char(value >> 8 & 0xff);
}
QByteArray Le32(quint32 value) {
    return Le16(static_cast<int>(value & 0xffff)) + Le16(static_cast<int>(value >> 16));
}
QByteArray Be16(int value) {
    return QByteArray(1, static_cast<char>(value >> 8 & 0xff)) + char(value & 0xff);
}

// A GIF file of frames over the same screen, made byte by byte as Qt writes no GIF: palette
// index 0 transparent, then R, G, B, W, K; every pixel a code of its own, the code table cleared
// before its codes grow wider.
QByteArray Gif(const QList<Grid>& frames) {
    // A letter's position in this string is its palette index: '.' is index 0, then R, G, B, W and
    // K at 1 to 5, so indexOf gives each pixel's code.
    const QString letters = ".RGBWK";
    const int width = static_cast<int>(frames[0][0].size());
    const int height = static_cast<int>(frames[0].size());
    QByteArray gif = "GIF89a" + Le16(width) + Le16(height) + char(0x82) + char(0) + char(0);
    // The palette has 8 entries; the two past the six letters get colour zero.
    for (int i = 0; i < 8; ++i) {
        const QRgb colour = i < letters.size() ? Colour(letters[i]) : 0;
        gif += char(qRed(colour)) + QByteArray(1, char(qGreen(colour))) + char(qBlue(colour));
    }
    gif += QByteArray("\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    // With a minimum code size of 3, codes 8 and 9 are the clear and end codes, and codes start 4
    // bits wide.
    constexpr int kMinimumCodeSize = 3, kClear = 8, kEnd = 9, kCodeWidth = 4;
    for (const Grid& frame : frames) {
        gif += QByteArray("\x21\xf9\x04\x01\x0a\x00\x00\x00", 8);  // index 0 transparent
        gif += char(0x2c) + Le16(0) + Le16(0) + Le16(width) + Le16(height) + char(0);
        QList<int> codes;
        int literals = 0;
        for (const QString& row : frame) {
            for (const QChar letter : row) {
                // A clear code before every fourth literal, starting with the first, keeps the
                // table small enough that the decoder never widens codes past kCodeWidth bits. For
                // kSmall, 24 literals give 6 clears plus the end code: 31 codes of 4 bits, 124
                // bits, packed into 16 bytes.
                if (literals++ % 4 == 0) codes << kClear;
                codes << static_cast<int>(letters.indexOf(letter));
            }
        }
        codes << kEnd;
        QByteArray data;
        quint32 bits = 0;
        int count = 0;
        // Codes are packed least significant bit first: each is shifted above the bits still
        // pending, and whole bytes are moved out as soon as 8 bits are pending.
        for (const int code : codes) {
            bits |= static_cast<quint32>(code) << count;
            count += kCodeWidth;
            while (count >= 8) {
                data += char(bits & 0xff);
                bits >>= 8;
                count -= 8;
            }
        }
        // The last partial byte, if any, holds the remaining bits with zeros above them.
        if (count > 0) data += char(bits & 0xff);
        gif += char(kMinimumCodeSize);
        // The coded data is split into sub-blocks of at most 255 bytes, each preceded by its
        // length; the zero byte after the loop ends the frame's data.
        for (qsizetype at = 0; at < data.size(); at += 255) {
            const QByteArray block = data.mid(at, 255);
            gif += char(block.size()) + block;
        }
        gif += char(0);
    }
    return gif + char(0x3b);
}

// Declares the SVG namespace and the xlink namespace that the xlink:href attributes of <image> and
// <use> below need.
const char* kSvgStart =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" ";

QByteArray Svg(const QByteArray& attributes, const QByteArray& body) {
    return kSvgStart + attributes + ">" + body + "</svg>";
}

// Many shapes, so that the middle of the file falls inside one of them.
QByteArray LongSvg() {
    QByteArray body;
    // Forty rectangles, each on its own line with a different fill, make the file long enough that
    // cutting or overwriting at its middle lands inside a shape element.
    for (int i = 0; i < 40; ++i) {
        body += "<rect x=\"" + QByteArray::number(i) + "\" y=\"1\" width=\"3\" height=\"4\" " +
                "fill=\"#" + QByteArray::number(0x102030 + i * 0x10101, 16) + "\"/>\n";
    }
    return Svg("viewBox=\"0 0 50 10\"", body);
}

// The bytes of a gzip file holding the text uncompressed.
QByteArray Gzip(const QByteArray& text) {
    // CRC-32 computed bit by bit with the reflected polynomial, starting from all ones and stored
    // inverted, as gzip's trailer expects.
    quint32 crc = 0xffffffff;
    for (const char c : text) {
        crc ^= static_cast<quint8>(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = crc >> 1 ^ (crc & 1 ? 0xedb88320 : 0);
    }
    const int size = static_cast<int>(text.size());
    // After the fixed header comes a single uncompressed deflate block: the text's length and that
    // length's one's complement, both 16 bits, then the text, then the CRC and the length. Texts
    // over 65535 bytes do not fit in this one block.
    return QByteArray("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03\x01", 11) + Le16(size) +
           Le16(~size & 0xffff) + text + Le32(~crc) + Le32(static_cast<quint32>(size));
}

// Takes the bytes by value and returns the changed copy; at + count must lie within the array.
QByteArray Overwritten(QByteArray bytes, qsizetype at, char with, int count = 16) {
    for (int i = 0; i < count; ++i)
        bytes[at + i] = with;
    return bytes;
}

// Where the coded data of a JPEG's first scan starts.
qsizetype CodedData(const QByteArray& jpeg) {
    // Finds the first start-of-scan marker. The two bytes after it are its header's big-endian
    // length, which counts itself, so scan + 2 + length is the first byte of coded data. The file
    // must contain such a marker.
    const qsizetype scan = jpeg.indexOf("\xff\xda");
    return scan + 2 +
           (static_cast<quint8>(jpeg[scan + 2]) << 8 | static_cast<quint8>(jpeg[scan + 3]));
}

QByteArray WithExif(const QByteArray& jpeg, const QByteArray& tiff) {
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    // Inserts an APP1 segment right after the JPEG's first two bytes; its length field counts its
    // own two bytes, hence payload size + 2.
    return jpeg.left(2) + "\xff\xe1" + Be16(static_cast<int>(payload.size()) + 2) + payload +
           jpeg.mid(2);
}

// EXIF data holding one tag, the orientation.
QByteArray Orientation(int value) {
    // A little-endian TIFF header with the directory at offset 8, then one entry: tag 0x0112, type
    // 3 (16-bit), count 1, the value padded to four bytes, and a zero offset for no further
    // directory.
    return QByteArray("II*\0", 4) + Le32(8) + Le16(1) + Le16(0x0112) + Le16(3) + Le32(1) +
           Le16(value) + Le16(0) + Le32(0);
}

// A TIFF file whose header declares 40000 x 40000 grey pixels, with a few bytes of them.
QByteArray HugeTiff() {
    // Builds one 12-byte directory entry with count 1; a 16-bit value is padded with two zero
    // bytes.
    const auto entry = [](int tag, int type, quint32 value) {
        return Le16(tag) + Le16(type) + Le32(1) +
               (type == 3 ? Le16(static_cast<int>(value)) + Le16(0) : Le32(value));
    };
    constexpr int kShort = 3, kLong = 4, kEntries = 9;
    // The sample data starts right after the directory: 8 header bytes, 2 for the entry count, 9
    // entries of 12 bytes and 4 for the next-directory offset, 122 in all.
    constexpr quint32 kData = 8 + 2 + kEntries * 12 + 4;
    // The declared byte count, 1600000000, is 40000 x 40000 one-byte samples, while only 16 bytes
    // follow, so the refusal has to come from the declared size.
    return QByteArray("II*\0", 4) + Le32(8) + Le16(kEntries) + entry(256, kLong, 40000) +
           entry(257, kLong, 40000) + entry(258, kShort, 8) + entry(259, kShort, 1) +
           entry(262, kShort, 1) + entry(273, kLong, kData) + entry(277, kShort, 1) +
           entry(278, kLong, 40000) + entry(279, kLong, 1600000000u) + Le32(0) +
           QByteArray(16, '\x80');
}

// A JPEG file as it is but for the size its frame header declares.
QByteArray DeclaringSize(QByteArray jpeg, int width, int height) {
    // Searches only for the baseline frame marker, so the JPEG must not be progressive. After the
    // marker come a 2-byte length and a 1-byte precision, so the height sits at offset 5 and the
    // width at 7, both big-endian.
    const qsizetype frame = jpeg.indexOf("\xff\xc0");
    jpeg.replace(frame + 5, 2, Be16(height));
    jpeg.replace(frame + 7, 2, Be16(width));
    return jpeg;
}

// The first pixel that differs from the grid, or nothing. Colours may be off by `tolerance`,
// and then the pixels beside the squares' edges, which lossy coders blend, are not compared;
// nor is the colour of a transparent pixel.
QString Difference(const RgbaImage& image, const Grid& grid, int cell, int tolerance) {
    // The expected size is the grid times cell; a size mismatch is reported before any pixel is
    // checked.
    const QSize expected(static_cast<int>(grid[0].size()) * cell,
                         static_cast<int>(grid.size()) * cell);
    if (QSize(image.Width(), image.Height()) != expected) {
        return QString("size %1 x %2").arg(image.Width()).arg(image.Height());
    }
    // With a tolerance, two pixels on each side of every square's edges are skipped: at cell 16,
    // offsets 2 to 13 of each square are compared. With cell 4 or less and a tolerance, no pixel
    // is inside, so only the size is checked.
    const int margin = tolerance > 0 ? 2 : 0;
    const auto inside = [&](int at) { return at % cell >= margin && at % cell < cell - margin; };
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            if (!inside(x) || !inside(y)) continue;
            const QRgb want = Colour(grid[y / cell][x / cell]);
            const QRgb got = image.At(x, y);
            // A transparent expectation checks only that alpha is 0. An opaque one needs alpha of
            // exactly 255 and each channel within tolerance, so with tolerance 6 an R pixel of
            // (200,30,40) may read as (205,27,40).
            const bool same = qAlpha(want) == 0
                                  ? qAlpha(got) == 0
                                  : qAlpha(got) == 255 &&
                                        std::abs(qRed(got) - qRed(want)) <= tolerance &&
                                        std::abs(qGreen(got) - qGreen(want)) <= tolerance &&
                                        std::abs(qBlue(got) - qBlue(want)) <= tolerance;
            // Formats the offending pixel as eight hexadecimal digits of alpha, red, green and
            // blue, for QVERIFY2 to report.
            if (!same) return QString("pixel %1,%2 is %3").arg(x).arg(y).arg(got, 8, 16);
        }
    }
    return {};
}

}  // namespace

class QtPictureReaderTest : public QObject {
    Q_OBJECT

  private:
    // All files the tests write go into one temporary folder that Qt removes along with the test
    // object. Names are reused across rows, so each Write replaces the earlier file of that name.
    QTemporaryDir folder_;

    // Any failure to open or fully write is fatal to the whole run, not just one test. The
    // returned path uses Qt's file-name encoding so that ReadPicture opens the same file.
    std::filesystem::path Write(const QString& name, const QByteArray& bytes) {
        const QString path = folder_.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            qFatal("cannot write %s", qPrintable(path));
        }
        return QFile::encodeName(path).toStdString();
    }

    std::optional<RgbaImage> Read(const QString& name, const QByteArray& bytes) {
        // A new reader per call, so no state carries over from one row to the next. Only the
        // pixels are returned; any refusal is dropped.
        return QtPictureReader().ReadPicture(Write(name, bytes)).pixels;
    }

    // Why the file is refused; nothing when it is read.
    std::optional<Refusal> Refused(const QString& name, const QByteArray& bytes) {
        const picture::PictureRead read = QtPictureReader().ReadPicture(Write(name, bytes));
        // A read that produced pixels counts as not refused, whatever its refusal field holds.
        if (read.pixels) return std::nullopt;
        return read.refusal;
    }

  private slots:
    // Each row gives a file name whose extension names another format than its content, so a pass
    // shows the reader goes by the bytes. Tolerance is 0 for lossless formats and 6 or 8 for lossy
    // ones.
    void PicturesAreReadByTheirContentWhateverTheirName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Grid>("grid");
        QTest::addColumn<int>("cell");
        QTest::addColumn<int>("tolerance");
        QTest::newRow("JPEG") << "photo.png" << Jpeg(kBlocks, 16) << kBlocks << 16 << 6;
        QTest::newRow("progressive JPEG")
            << "photo.bmp" << Jpeg(kBlocks, 16, true) << kBlocks << 16 << 6;
        QTest::newRow("GIF, its first frame")
            << "anim.jpg" << Gif({kSmall, Grid(kSmall.size(), "KKKKKK")}) << kSmall << 1 << 0;
        QTest::newRow("lossless WebP") << "x.gif" << LosslessWebp(kSmall) << kSmall << 1 << 0;
        QTest::newRow("lossy WebP")
            << "x.tif" << LossyWebp(kBlocksSeeThrough, 16) << kBlocksSeeThrough << 16 << 8;
        QTest::newRow("TIFF") << "scan.webp" << Tiff(kSmall) << kSmall << 1 << 0;
        // Converting to 64-bit RGBA before writing makes the TIFF store 16 bits per channel, and
        // with tolerance 0 the reader must bring them back to kSmall's 8-bit colours exactly.
        QTest::newRow("TIFF of 16 bits a channel")
            << "scan.jpeg"
            << Encoded(Picture(kSmall).convertToFormat(QImage::Format_RGBA64), "tiff", -1, 1)
            << kSmall << 1 << 0;
    }

    void PicturesAreReadByTheirContentWhateverTheirName() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(Grid, grid);
        QFETCH(int, cell);
        QFETCH(int, tolerance);
        // An empty array means Qt could not write that format; failing here avoids a misleading
        // result from the reader.
        QVERIFY(!bytes.isEmpty());
        const auto picture = Read(name, bytes);
        QVERIFY(picture.has_value());
        const QString difference = Difference(*picture, grid, cell, tolerance);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // Each row picks a PngCompression and whether the encoder streams its data; the result checked
    // is Qt's own decoding of the encoder's output.
    void PngFilesWeWriteAreReadByQtAsWritten_data() {
        QTest::addColumn<int>("compression");
        QTest::addColumn<bool>("streamed");
        QTest::newRow("quick") << static_cast<int>(picture::PngCompression::Quick) << false;
        QTest::newRow("small") << static_cast<int>(picture::PngCompression::Small) << false;
        QTest::newRow("small, streamed")
            << static_cast<int>(picture::PngCompression::Small) << true;
    }

    void PngFilesWeWriteAreReadByQtAsWritten() {
        QFETCH(int, compression);
        QFETCH(bool, streamed);
        // Every colour and alpha, and a slope that the smooth filters take.
        RgbaImage written(61, 43, 0);
        // The first 20 rows are raw random 32-bit values, covering any mix of colour and alpha.
        // The rest is a smooth slope whose channels stay below 256 at this size, at most 180, 84
        // and 102.
        std::uint32_t seed = 7;
        for (int y = 0; y < written.Height(); ++y) {
            for (int x = 0; x < written.Width(); ++x) {
                seed = seed * 1103515245 + 12345;
                written.Row(y)[x] = y < 20 ? seed : raster::MakeRgba(3 * x, 2 * y, x + y, 255);
            }
        }
        // The limit argument is 0 for the streamed row and kPngWholeDataLimit otherwise.
        const std::string png =
            picture::EncodePng(written, static_cast<picture::PngCompression>(compression),
                               streamed ? 0 : picture::kPngWholeDataLimit);
        // Format_ARGB32 is not premultiplied, so even pixels of low alpha can be compared exactly
        // with the written ones.
        const QImage read = QImage::fromData(QByteArray::fromStdString(png), "PNG")
                                .convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(read.width(), written.Width());
        QCOMPARE(read.height(), written.Height());
        for (int y = 0; y < written.Height(); ++y) {
            for (int x = 0; x < written.Width(); ++x)
                QCOMPARE(read.pixel(x, y), written.At(x, y));
        }
    }

    void PhotosComeUprightAsTheirCameraSaysTheyWereHeld() {
        // Orientation 6: the camera was turned a quarter clockwise.
        const auto picture = Read("turned.jpg", WithExif(Jpeg({"RG"}, 16), Orientation(6)));
        QVERIFY(picture.has_value());
        const QString difference = Difference(*picture, {"R", "G"}, 16, 6);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    void PicturesBeyondQtsDefaultAllocationLimitAreRead() {
        // 36 million pixels, 144 MB in Qt's image: over the 128 MB Qt allows by default.
        QImage flat(6000, 6000, QImage::Format_RGB888);
        flat.fill(Colour('B'));
        const auto picture = Read("large.jpg", Encoded(flat, "jpeg", 95));
        QVERIFY(picture.has_value());
        QCOMPARE(picture->Width(), 6000);
        QCOMPARE(picture->Height(), 6000);
        // One cell the size of the picture: with tolerance 6, every pixel except a 2-pixel border
        // must be close to blue.
        const QString difference = Difference(*picture, {"B"}, 6000, 6);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    void FormatsWithReadersOfTheirOwnAreRefused_data() {
        QTest::addColumn<QByteArray>("bytes");
        const QImage image = Picture(kSmall);
        // Setting the header byte at offset 2 to 2 turns the icon's bytes into a cursor's.
        QByteArray cursor = Encoded(image, "ico");
        cursor[2] = 2;
        QTest::newRow("icon") << Encoded(image, "ico");
        QTest::newRow("cursor") << cursor;
        QTest::newRow("bitmap") << Encoded(image, "bmp");
        QTest::newRow("PNG") << Encoded(image, "png");
        QTest::newRow("text") << QByteArray("not a picture at all");
    }

    void FormatsWithReadersOfTheirOwnAreRefused() {
        QFETCH(QByteArray, bytes);
        // Guards against a row whose encoder failed and gave too few bytes to mean anything.
        QVERIFY(bytes.size() > 8);
        // The .jpg name must not matter: all these contents are refused as not a picture.
        QCOMPARE(Refused("picture.jpg", bytes), Refusal::NotAPicture);
    }

    void CutOrDamagedFilesGiveNothing_data() {
        QTest::addColumn<QByteArray>("bytes");
        // 64 x 48 pixels of noise make the coded data most of each file, so cutting at half or
        // overwriting the middle lands inside it.
        const Grid noise = Noise(64, 48);
        const QByteArray jpeg = Jpeg(noise, 1);
        const QByteArray progressive = Jpeg(noise, 1, true);
        const QByteArray gif = Gif({noise});
        const QByteArray webp = LosslessWebp(noise);
        const QByteArray tiff = Tiff(noise);
        const QByteArray svg = LongSvg();
        // A run of 0xff inside coded data, which a reader can notice: raw samples and lossy
        // WebP have nothing to check them by.
        for (const auto& [format, bytes] :
             {std::pair{"JPEG", jpeg}, std::pair{"GIF", gif}, std::pair{"WebP", webp},
              std::pair{"TIFF", tiff}, std::pair{"SVG", svg}}) {
            // Each format gets two rows: its first half, and the whole file with 16 bytes of 0xff
            // written at its middle.
            QVERIFY(!bytes.isEmpty());
            QTest::addRow("%s cut in half", format) << bytes.left(bytes.size() / 2);
            QTest::addRow("%s damaged in the middle", format)
                << Overwritten(bytes, bytes.size() / 2, '\xff');
        }
        const QByteArray lossy = LossyWebp(noise, 1);
        // Lossy WebP gets only the cut row, since overwritten lossy data has nothing to check it
        // by.
        QTest::newRow("lossy WebP cut in half") << lossy.left(lossy.size() / 2);
        // Each scan is whole; the picture lacks the scans that refine it.
        QTest::newRow("progressive JPEG cut between scans")
            << progressive.left(progressive.indexOf("\xff\xda", CodedData(progressive)));
        // The thumbnail's end of image is inside a segment: not the file's.
        const QByteArray withThumbnail = WithExif(jpeg, Orientation(1) + "\xff\xd8\xff\xd9");
        // The APP1 segment carries a start and end marker pair after the orientation. Cutting 40
        // bytes from the end leaves the scan unfinished, though an end marker appears earlier
        // inside that segment.
        QTest::newRow("JPEG cut in its scan, a thumbnail's end before")
            << withThumbnail.left(withThumbnail.size() - 40);
        // A baseline JPEG without its end marker is passed over below, but a progressive one
        // missing its last two bytes must be refused.
        QTest::newRow("progressive JPEG without its end marker")
            << progressive.left(progressive.size() - 2);
    }

    // What other readers pass over, the picture being whole.
    void DamageBesideAWholePictureIsPassedOver_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Grid>("grid");
        QTest::addColumn<int>("tolerance");
        const QByteArray jpeg = Jpeg(kBlocks, 16);
        // tables is the first quantization table marker and scan the first start-of-scan marker;
        // the rows below insert bytes just before each.
        const qsizetype tables = jpeg.indexOf("\xff\xdb"), scan = jpeg.indexOf("\xff\xda");
        QTest::newRow("JPEG with stray bytes between segments")
            << jpeg.left(tables) + QByteArray("\0\0junk\xff\0", 8) + jpeg.mid(tables) << kBlocks
            << 6;
        QTest::newRow("JPEG with stray bytes before its scan")
            << jpeg.left(scan) + "\x01\x02\x03" + jpeg.mid(scan) << kBlocks << 6;
        // Only the final two bytes, the end marker, are removed.
        QTest::newRow("JPEG without its end marker") << jpeg.left(jpeg.size() - 2) << kBlocks << 6;
        // Every block decoded, then bytes left before the end: libjpeg's "extraneous bytes".
        QTest::newRow("JPEG with stray bytes between its scan and its end marker")
            << jpeg.left(jpeg.size() - 2) + "left over" + jpeg.right(2) << kBlocks << 6;
        QTest::newRow("JPEG with stray bytes in its end marker's place")
            << jpeg.left(jpeg.size() - 2) + "left over" << kBlocks << 6;
        // The second frame of twoFrames is four black rows of six.
        const QByteArray gif = Gif({kSmall}), twoFrames = Gif({kSmall, Grid(4, "KKKKKK")});
        // Dropping the last two bytes removes the file's final byte and the zero byte that ends
        // the frame's data.
        QTest::newRow("GIF whose frame lacks its terminator")
            << gif.left(gif.size() - 2) << kSmall << 0;
        // Only the final byte is replaced by junk, after a complete frame.
        QTest::newRow("GIF with damage after its frame")
            << gif.left(gif.size() - 1) + "\x99\x99 and the rest" << kSmall << 0;
        // Cutting 10 bytes leaves the first frame whole and cuts the second inside its data; the
        // first frame is what is expected.
        QTest::newRow("GIF whose second frame is cut")
            << twoFrames.left(twoFrames.size() - 10) << kSmall << 0;
    }

    // libjpeg decodes zeros as blocks, then finds the data left over before the end marker:
    // the picture opens as other readers show it, never refused as damaged.
    void AJpegWhoseCodedDataLeavesBytesOverOpensAsOtherReadersShowIt() {
        const QByteArray jpeg = Jpeg(Noise(64, 48), 1);
        // 32 zero bytes are written 200 bytes into the coded data of the 64 x 48 noise picture;
        // the read must still succeed at full width.
        const auto picture = Read("zeros.jpg", Overwritten(jpeg, CodedData(jpeg) + 200, '\0', 32));
        QVERIFY(picture.has_value());
        QCOMPARE(picture->Width(), 64);
    }

    void DamageBesideAWholePictureIsPassedOver() {
        QFETCH(QByteArray, bytes);
        QFETCH(Grid, grid);
        QFETCH(int, tolerance);
        // The name has no extension, so only the content can decide the format.
        const auto picture = Read("picture", bytes);
        QVERIFY(picture.has_value());
        // The kBlocks rows are JPEGs at cell 16; the GIF rows use kSmall at cell 1.
        const QString difference = Difference(*picture, grid, grid == kBlocks ? 16 : 1, tolerance);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    void CutOrDamagedFilesGiveNothing() {
        QFETCH(QByteArray, bytes);
        QCOMPARE(Refused("damaged", bytes), Refusal::Damaged);
    }

    void HeadersDeclaringTooManyPixelsGiveNothing_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("TIFF") << HugeTiff();
        // Only the frame header's size changes, to 40000 x 40000; the scan data stays that of the
        // 32 x 32 picture.
        QTest::newRow("JPEG") << DeclaringSize(Jpeg(kBlocks, 16), 40000, 40000);
    }

    void HeadersDeclaringTooManyPixelsGiveNothing() {
        QFETCH(QByteArray, bytes);
        QCOMPARE(Refused("huge", bytes), Refusal::TooManyPixels);
    }

    // The longer side becomes 1024 pixels and the other follows the aspect ratio. The test passes
    // tolerance 0, so every pixel is compared exactly.
    void SvgIsDrawnWithItsLongerSideAt1024_data() {
        QTest::addColumn<QByteArray>("svg");
        QTest::addColumn<Grid>("grid");
        QTest::addColumn<int>("cell");
        // Red on the left half, the right half left transparent.
        QTest::newRow("view box 200 x 100")
            << Svg("viewBox=\"0 0 200 100\"",
                   "<rect width=\"100\" height=\"100\" fill=\"rgb(200,30,40)\"/>")
            << Grid{"R."} << 512;
        // 100000000 by 1 scales to 1024 wide and 0.00001 tall, yet the grid expects 1024 x 1, so a
        // side that would round to nothing still gets one pixel. #14b43c is G's colour, 20,180,60.
        QTest::newRow("100000000 x 1") << Svg("width=\"100000000\" height=\"1\"",
                                              "<rect width=\"100000000\" height=\"1\" "
                                              "fill=\"#14b43c\"/>")
                                       << Grid{QString(1024, 'G')} << 1;
        // Both gradient stops are #1e32dc, B's colour 30,50,220. The two uses of the rectangle
        // fill the top-left and bottom-right of the 2 x 2 view box, as 512-pixel squares.
        QTest::newRow("gradients and uses of the document's own elements")
            << Svg("viewBox=\"0 0 2 2\"",
                   "<defs><linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"#1e32dc\"/>"
                   "<stop offset=\"1\" stop-color=\"#1e32dc\"/></linearGradient>"
                   "<rect id=\"r\" width=\"1\" height=\"1\" fill=\"url(#g)\"/></defs>"
                   "<use xlink:href=\"#r\"/><use xlink:href=\"#r\" x=\"1\" y=\"1\"/>")
            << Grid{"B.", ".B"} << 512;
        // The same document as the first row, gzipped, under a .png name.
        QTest::newRow("compressed, 200 x 100")
            << Gzip(Svg("viewBox=\"0 0 200 100\"",
                        "<rect width=\"100\" height=\"100\" fill=\"rgb(200,30,40)\"/>"))
            << Grid{"R."} << 512;
    }

    void SvgIsDrawnWithItsLongerSideAt1024() {
        QFETCH(QByteArray, svg);
        QFETCH(Grid, grid);
        QFETCH(int, cell);
        // The .png name shows SVG is recognised by its content too.
        const auto picture = Read("drawing.png", svg);
        QVERIFY(picture.has_value());
        const QString difference = Difference(*picture, grid, cell, 0);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    void SvgEmbeddedPicturesAreDrawn() {
        // Enlarged 512 times and smoothed: each square's colour at its centre.
        const QByteArray svg = Svg("viewBox=\"0 0 2 2\"",
                                   "<image width=\"2\" height=\"2\" "
                                   "xlink:href=\"data:image/png;base64," +
                                       Encoded(Picture(kBlocks), "png").toBase64() + "\"/>");
        const auto picture = Read("drawing.svg", svg);
        QVERIFY(picture.has_value());
        QCOMPARE(picture->Width(), 1024);
        QCOMPARE(picture->Height(), 1024);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 2; ++x) {
                const QRgb want = Colour(kBlocks[y][x]);
                // 512 * x + 256 is the centre of square x, 512 pixels wide; a tolerance of 16
                // allows for the smoothing of the enlarged picture.
                const QRgb got = picture->At(512 * x + 256, 512 * y + 256);
                QVERIFY2(qAlpha(got) == 255 && std::abs(qRed(got) - qRed(want)) <= 16 &&
                             std::abs(qGreen(got) - qGreen(want)) <= 16 &&
                             std::abs(qBlue(got) - qBlue(want)) <= 16,
                         qPrintable(QString::number(got, 16)));
            }
        }
    }

    // Read as Qt's renderer reads them: a UTF-16 document by its byte order mark, a document in
    // an <image>'s data: URL as a document of its own.
    void SvgInUtf16AndSvgInsideAnImageAreDrawn_data() {
        QTest::addColumn<QByteArray>("svg");
        const QByteArray red =
            Svg("viewBox=\"0 0 2 2\"", "<rect width=\"2\" height=\"2\" fill=\"rgb(200,30,40)\"/>");
        const QString text = QString::fromUtf8(red);
        // A little-endian byte order mark followed by the text's UTF-16 code units.
        QTest::newRow("UTF-16") << QByteArray("\xff\xfe") +
                                       QByteArray(reinterpret_cast<const char*>(text.utf16()),
                                                  text.size() * 2);
        // The inner document is base64 in a data URL of type image/svg+xml.
        QTest::newRow("an SVG inside an image")
            << Svg("viewBox=\"0 0 2 2\"",
                   "<image width=\"2\" height=\"2\" xlink:href=\"data:image/svg+xml;base64," +
                       red.toBase64() + "\"/>");
    }

    void SvgInUtf16AndSvgInsideAnImageAreDrawn() {
        QFETCH(QByteArray, svg);
        const auto picture = Read("drawing.svg", svg);
        QVERIFY(picture.has_value());
        // The centre of the 1024 x 1024 drawing; its red must be within 2 of 200 and its green
        // within 2 of 30.
        const QRgb middle = picture->At(512, 512);
        QCOMPARE(qAlpha(middle), 255);
        QVERIFY2(std::abs(qRed(middle) - 200) <= 2 && std::abs(qGreen(middle) - 30) <= 2,
                 qPrintable(QString::number(middle, 16)));
    }

    void SvgReferringOutsideItselfGivesNothing_data() {
        QTest::addColumn<QByteArray>("svg");
        // A picture Qt would draw, were it allowed to read it.
        const std::filesystem::path outside = Write("outside.png", Encoded(Picture(kSmall), "png"));
        const QByteArray path = QByteArray::fromStdString(outside.string());
        QTest::newRow("an image of a local file") << Svg(
            "viewBox=\"0 0 6 4\"", "<image width=\"6\" height=\"4\" xlink:href=\"" + path + "\"/>");
        // "outside.png" is the same file, named by a relative path.
        QTest::newRow("a relative name") << Svg(
            "viewBox=\"0 0 6 4\"", "<image width=\"6\" height=\"4\" xlink:href=\"outside.png\"/>");
        QTest::newRow("url(file:) in a style")
            << Svg("viewBox=\"0 0 6 4\"",
                   "<rect width=\"6\" height=\"4\" style=\"fill:url(file://" + path + ")\"/>");
        // The reference is hidden inside a nested SVG given as a data URL.
        QTest::newRow("an SVG inside an image, referring to a local file")
            << Svg("viewBox=\"0 0 6 4\"",
                   "<image width=\"6\" height=\"4\" xlink:href=\"data:image/svg+xml;base64," +
                       Svg("viewBox=\"0 0 6 4\"",
                           "<image width=\"6\" height=\"4\" xlink:href=\"" + path + "\"/>")
                           .toBase64() +
                       "\"/>");
    }

    void SvgReferringOutsideItselfGivesNothing() {
        QFETCH(QByteArray, svg);
        QCOMPARE(Refused("drawing.svg", svg), Refusal::RefersOutside);
        // Each document is also tried gzipped under an .svgz name and must be refused for the same
        // reason.
        QCOMPARE(Refused("drawing.svgz", Gzip(svg)), Refusal::RefersOutside);
    }

    void SvgThatCannotBeDrawnAsItIsMeantGivesTheReason_data() {
        QTest::addColumn<QByteArray>("svg");
        QTest::addColumn<Refusal>("refusal");
        const QByteArray rect = "<rect width=\"10\" height=\"10\" fill=\"#14b43c\"/>";
        // A width or height of 0, or a view box of zero or negative width or height, gives NoSize.
        QTest::newRow("no width") << Svg("width=\"0\" height=\"10\" viewBox=\"0 0 10 10\"", rect)
                                  << Refusal::NoSize;
        QTest::newRow("no height") << Svg("width=\"10\" height=\"0\"", rect) << Refusal::NoSize;
        QTest::newRow("a view box of no width")
            << Svg("viewBox=\"0 0 0 10\"", rect) << Refusal::NoSize;
        QTest::newRow("a view box of no height")
            << Svg("viewBox=\"0 0 10 0\"", rect) << Refusal::NoSize;
        QTest::newRow("a view box of no size")
            << Svg("viewBox=\"0 0 0 0\"", rect) << Refusal::NoSize;
        QTest::newRow("a view box of negative width")
            << Svg("viewBox=\"0 0 -5 10\"", rect) << Refusal::NoSize;
        // Only the first 40 bytes of a PNG, so the embedded picture cannot be decoded.
        QTest::newRow("an embedded picture of damaged data")
            << Svg("viewBox=\"0 0 6 4\"",
                   "<image width=\"6\" height=\"4\" xlink:href=\"data:image/png;base64," +
                       Encoded(Picture(kSmall), "png").left(40).toBase64() + "\"/>")
            << Refusal::EmbeddedPicture;
        QTest::newRow("an embedded picture of a format not read")
            << Svg("viewBox=\"0 0 6 4\"",
                   "<image width=\"6\" height=\"4\" "
                   "xlink:href=\"data:image/x-unknown;base64,AAECAwQFBgcICQ==\"/>")
            << Refusal::EmbeddedPicture;
        // 300 nested groups around one rectangle must give TooComplex, not a drawing.
        QByteArray nested = rect;
        for (int i = 0; i < 300; ++i)
            nested = "<g>" + nested + "</g>";
        QTest::newRow("too deep to draw")
            << Svg("viewBox=\"0 0 10 10\"", nested) << Refusal::TooComplex;
        // Gzip data that unpacks to plain text, and gzip data cut at 40 bytes, before its text and
        // trailer end, are both Damaged.
        QTest::newRow("compressed, holding no SVG document")
            << Gzip("neither markup nor picture") << Refusal::Damaged;
        QTest::newRow("compressed, cut short")
            << Gzip(Svg("viewBox=\"0 0 10 10\"", rect)).left(40) << Refusal::Damaged;
    }

    void SvgThatCannotBeDrawnAsItIsMeantGivesTheReason() {
        QFETCH(QByteArray, svg);
        QFETCH(Refusal, refusal);
        // Every row uses the .svg name.
        QCOMPARE(Refused("drawing.svg", svg), refusal);
    }
};

}  // namespace qv::ui

// QTEST_MAIN builds the application and runs each private slot in turn, once per data row for
// slots that have a _data partner.
QTEST_MAIN(qv::ui::QtPictureReaderTest)
#include "QtPictureReaderTest.moc"
