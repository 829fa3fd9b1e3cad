// The drawn bitmaps and icons: sizes, mask colours, and the close glyph pixel by pixel.
#include "res/Images.h"

#include <QGuiApplication>
#include <QTest>

#include <set>
#include <utility>

// Checks the pictures in two forms. BitmapImage gives the raw bitmap, whose background is an
// opaque mask colour; StripImage cuts one image of a given width out of it, with the mask made
// transparent, and gives a null image for an index past the end. The close glyph is compared with
// a drawing in text, the others by size, single pixels and counts of opaque pixels.
class ImagesTest : public QObject {
    Q_OBJECT
private slots:
    void closeGlyphPixelByPixel();
    void closeGlyphImageIsMasked();
    void toolbarStripHasEightImages();
    void tabImageMasksCyan();
    void icons();
};

void ImagesTest::closeGlyphPixelByPixel() {
    const QImage glyph = res::BitmapImage(IDB_CLOSEPANE);
    QCOMPARE(glyph.size(), QSize(18, 15));
    // Two strokes two pixels thick: falling through (5,4)…(12,10), rising through (12,4)…(5,10).
    const char* const expected[15] = {
        "..................", "..................", "..................", "..................",
        ".....XX....XX.....", "......XX..XX......", ".......XXXX.......", "........XX........",
        ".......XXXX.......", "......XX..XX......", ".....XX....XX.....", "..................",
        "..................", "..................", "..................",
    };
    int black = 0;
    for (int y = 0; y < 15; ++y) {
        for (int x = 0; x < 18; ++x) {
            const QRgb want = expected[y][x] == 'X' ? qRgb(0, 0, 0) : qRgb(255, 0, 255);
            if (glyph.pixel(x, y) != want) {
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
            }
            black += expected[y][x] == 'X' ? 1 : 0;
        }
    }
    // The count is taken from the table above, not from the image, so it guards the drawing
    // itself: six rows of four pixels and the crossing row of two make 26.
    QCOMPARE(black, 26);
}

void ImagesTest::closeGlyphImageIsMasked() {
    // Image 0 of the image list cut 16 pixels wide: the glyph's first 16 columns, magenta transparent.
    const QImage image = res::StripImage(IDB_CLOSEPANE, 16, 0);
    // The two columns cut off, 16 and 17, hold background only, so the glyph stays whole.
    QCOMPARE(image.size(), QSize(16, 15));
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(8, 7)), 255);
    QCOMPARE(image.pixel(5, 4), qRgb(0, 0, 0));
    QVERIFY(res::StripImage(IDB_CLOSEPANE, 16, 1).isNull()); // 18 pixels hold one 16-pixel image
}

void ImagesTest::toolbarStripHasEightImages() {
    const QImage strip = res::BitmapImage(IDR_MAINFRAME);
    QCOMPARE(strip.size(), QSize(res::TbCount * 16, 15));
    for (int i = 0; i < res::TbCount; ++i) {
        const QImage image = res::StripImage(IDR_MAINFRAME, 16, i);
        QCOMPARE(image.size(), QSize(16, 15));
        int opaque = 0;
        for (int y = 0; y < 15; ++y) {
            for (int x = 0; x < 16; ++x) {
                opaque += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
            }
        }
        // Bounds for a picture that is really there: more than a few pixels, but not the full 240,
        // which would mean that no background was masked.
        QVERIFY2(opaque > 40 && opaque < 16 * 15, qPrintable(QString::number(i)));
        // Each image is compared with those before it, so each pair is checked once and no two
        // buttons share a picture.
        for (int j = 0; j < i; ++j) {
            QVERIFY(image != res::StripImage(IDR_MAINFRAME, 16, j));
        }
    }
    QVERIFY(res::StripImage(IDR_MAINFRAME, 16, res::TbCount).isNull());
}

void ImagesTest::tabImageMasksCyan() {
    const QImage raw = res::BitmapImage(IDB_TABIMAGES);
    QCOMPARE(raw.width(), 16);
    // In the raw bitmap the corner still has the mask colour; the same pixel is transparent once
    // cut out below.
    QCOMPARE(raw.pixel(0, 0), res::kTabMaskColour);
    const QImage image = res::StripImage(IDB_TABIMAGES, 16, 0);
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(5, 8)), 255);
}

void ImagesTest::icons() {
    for (const int id : {IDR_MAINFRAME, IDI_APPICON}) {
        for (const int size : {16, 32, 48}) {
            const QImage image = res::IconImage(id, size);
            QCOMPARE(image.size(), QSize(size, size));
            QCOMPARE(qAlpha(image.pixel(0, 0)), 0); // rounded corner
            QCOMPARE(qAlpha(image.pixel(size / 2, size / 2)), 255);
        }
        const QIcon icon = res::LoadIcon(id);
        QVERIFY(icon.availableSizes().contains(QSize(16, 16)));
        QVERIFY(icon.availableSizes().contains(QSize(32, 32)));
    }
    // An id without an icon gives a null image.
    QVERIFY(res::IconImage(999, 16).isNull());
}

QTEST_MAIN(ImagesTest)
#include "images_test.moc"
