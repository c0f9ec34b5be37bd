/*
 * Checks QtClipboard against the real clipboard of a QApplication. PutBitmap must publish an image
 * that QClipboard reads back with the right size and pixels. GetBitmap must turn a clipboard image
 * into a bitmap, laying see-through parts over white. Above the size limit it returns only the
 * width and height, and it returns nothing for text or an empty clipboard. QTEST_MAIN creates the
 * application the clipboard needs and runs each private slot as a test. The included .moc file
 * supplies the meta-object code for the Q_OBJECT class defined in this file.
 */
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QtTest>

#include "common/ui/QtClipboard.h"

namespace qv::ui {

class QtClipboardTest : public QObject {
    Q_OBJECT

  private slots:
    void PicturesGoOutAsImagesOtherProgramsRead() {
        raster::Bitmap picture(5, 3, raster::kWhite);
        picture.At(4, 2) = raster::MakePixel(10, 20, 30);
        QtClipboard().PutBitmap(picture, raster::ClipboardAlpha::OverWhite);
        const QMimeData* data = QApplication::clipboard()->mimeData();
        QVERIFY(data->hasImage());
        const QImage image = qvariant_cast<QImage>(data->imageData());
        QCOMPARE(image.size(), QSize(5, 3));
        // Reading through QClipboard instead of QtClipboard shows that other programs could read
        // the image.
        QCOMPARE(image.pixel(4, 2), qRgb(10, 20, 30));
    }

    void ImagesComeInWithTheirSeeThroughPartsOnWhite() {
        QImage image(2, 1, QImage::Format_ARGB32);
        image.setPixel(0, 0, qRgba(0, 0, 255, 255));
        image.setPixel(1, 0, qRgba(0, 0, 0, 0));
        QApplication::clipboard()->setImage(image);
        QtClipboard clipboard;
        QVERIFY(clipboard.HasBitmap());
        const auto picture = clipboard.GetBitmap(32, raster::ClipboardAlpha::OverWhite);
        QVERIFY(picture.has_value() && picture->pixels.has_value());
        QCOMPARE(picture->pixels->At(0, 0), raster::MakePixel(0, 0, 255));
        // The fully transparent pixel comes in as plain white under OverWhite, and the opaque blue
        // pixel keeps its colour.
        QCOMPARE(picture->pixels->At(1, 0), raster::kWhite);
    }

    void ALargePictureGivesItsSizeOnly() {
        QApplication::clipboard()->setImage(QImage(33, 1, QImage::Format_RGB32));
        // 33 columns exceed the limit of 32, so the result gives the picture's size but no pixels.
        const auto picture = QtClipboard().GetBitmap(32, raster::ClipboardAlpha::OverWhite);
        QVERIFY(picture.has_value());
        QCOMPARE(picture->width, 33);
        QCOMPARE(picture->height, 1);
        QVERIFY(!picture->pixels.has_value());
    }

    void TextOrNothingIsNoPicture() {
        QApplication::clipboard()->setText("not a picture");
        QtClipboard clipboard;
        QVERIFY(!clipboard.HasBitmap());
        QVERIFY(!clipboard.GetBitmap(32, raster::ClipboardAlpha::OverWhite).has_value());
        QApplication::clipboard()->clear();
        // After clear() the clipboard holds nothing, and GetBitmap must again return no value
        // rather than an empty picture.
        QVERIFY(!clipboard.GetBitmap(32, raster::ClipboardAlpha::OverWhite).has_value());
    }
};

}  // namespace qv::ui

QTEST_MAIN(qv::ui::QtClipboardTest)
#include "QtClipboardTest.moc"
