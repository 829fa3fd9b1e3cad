/*
 * Paints the program's small bitmaps and its icon with QPainter and hands them out by resource
 * identifier. BitmapImage picks the function that draws a whole strip; StripImage cuts one cell
 * out of that result and clears the mask colour, and ToolbarIcon wraps such a cell in a QIcon.
 * Icons take a separate path through IconImage, which draws the chart afresh at the size asked
 * for. Nothing is cached, so each call paints again and returns an image of its own.
 */
#include "res/Images.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

namespace res {
namespace {

constexpr int kToolbarImageWidth = 16;
constexpr int kToolbarImageHeight = 15;

// The classic 16-colour palette the small images are drawn in.
const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kGrey(128, 128, 128);
const QColor kLightGrey(192, 192, 192);
const QColor kNavy(0, 0, 128);
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kYellow(255, 255, 0);
const QColor kOlive(128, 128, 0);
const QColor kCyan(0, 255, 255);
const QColor kGreen(0, 255, 0);

// A one-pixel pen makes drawRect cover one column and one row more than the rectangle's size,
// hence the adjustment by −1. QRect(1, 1, 14, 14) then gets its border on columns and rows 1 and
// 14, inside the filled area.
void Outline(QPainter& p, const QRect& r, const QColor& fill) {
    p.fillRect(r, fill);
    p.setPen(kBlack);
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

// Both ends are included: x1 = 5 and x2 = 10 fill six pixels. fillRect leaves the painter's pen
// and brush as they were.
void Hline(QPainter& p, int x1, int x2, int y, const QColor& c) {
    p.fillRect(QRect(QPoint(x1, y), QPoint(x2, y)), c);
}

void DrawNew(QPainter& p) {
    const QPolygon page({QPoint(2, 1), QPoint(9, 1), QPoint(12, 4), QPoint(12, 13), QPoint(2, 13)});
    p.setPen(kBlack);
    p.setBrush(kWhite);
    p.drawPolygon(page);
    p.drawPolyline(QPolygon({QPoint(9, 1), QPoint(9, 4), QPoint(12, 4)}));
}

void DrawOpen(QPainter& p) {
    p.setPen(kBlack);
    p.setBrush(kOlive);
    p.drawPolygon(
        QPolygon({QPoint(1, 3), QPoint(5, 3), QPoint(6, 4), QPoint(12, 4), QPoint(12, 13), QPoint(1, 13)}));
    p.setBrush(kYellow);
    p.drawPolygon(QPolygon({QPoint(4, 7), QPoint(15, 7), QPoint(12, 13), QPoint(1, 13)}));
    // The arrow bending into the folder.
    p.drawPolyline(QPolygon({QPoint(9, 2), QPoint(11, 0), QPoint(13, 0), QPoint(14, 1), QPoint(14, 3)}));
    p.drawLine(QPoint(13, 3), QPoint(15, 3));
    p.drawPoint(QPoint(14, 4));
}

void DrawSave(QPainter& p) {
    Outline(p, QRect(1, 1, 14, 14), kNavy);
    p.fillRect(QRect(4, 2, 8, 6), kWhite);
    Hline(p, 5, 10, 3, kGrey);
    Hline(p, 5, 10, 5, kGrey);
    p.fillRect(QRect(4, 10, 8, 4), kLightGrey);
    p.fillRect(QRect(9, 11, 2, 2), kNavy);
}

// The text lines keep clear of the border. For QRect(1, 1, 8, 10) top is 1 and bottom 10, so lines
// fall on rows 3, 5 and 7, each from column 3 to 6.
void DrawPage(QPainter& p, const QRect& r) {
    Outline(p, r, kWhite);
    for (int y = r.top() + 2; y < r.bottom() - 1; y += 2) {
        Hline(p, r.left() + 2, r.right() - 2, y, kGrey);
    }
}

void DrawCopy(QPainter& p) {
    DrawPage(p, QRect(1, 1, 8, 10));
    // Drawn second so that its white fill hides the corner of the first page beneath it.
    DrawPage(p, QRect(6, 4, 9, 11));
}

void DrawPrint(QPainter& p) {
    Outline(p, QRect(4, 1, 8, 6), kWhite);
    Outline(p, QRect(1, 6, 14, 6), kLightGrey);
    p.fillRect(QRect(12, 8, 1, 1), kGreen);
    Outline(p, QRect(3, 11, 10, 4), kWhite);
    Hline(p, 5, 10, 13, kGrey);
}

void DrawPrintPreview(QPainter& p) {
    DrawPage(p, QRect(1, 1, 9, 13));
    p.setPen(kBlack);
    p.setBrush(kCyan);
    p.drawEllipse(QRect(6, 5, 6, 6));
    p.fillRect(QRect(11, 10, 2, 2), kBlack);
    p.fillRect(QRect(12, 11, 2, 2), kBlack);
    p.fillRect(QRect(13, 12, 2, 2), kBlack);
}

void DrawOutputPane(QPainter& p) {
    Outline(p, QRect(1, 1, 14, 13), kWhite);
    p.fillRect(QRect(2, 2, 12, 2), kNavy);
    p.fillRect(QRect(2, 8, 12, 1), kGrey);
    p.fillRect(QRect(2, 9, 12, 4), kBlue);
    Hline(p, 3, 12, 10, kWhite);
}

// A small chart: axes and a rising saturation curve with two points under it.
void DrawChart(QPainter& p) {
    Outline(p, QRect(1, 1, 14, 13), kWhite);
    p.setPen(kNavy);
    p.drawPolyline(QPolygon({QPoint(2, 12), QPoint(6, 11), QPoint(9, 9), QPoint(11, 6), QPoint(13, 2)}));
    p.setPen(kBlue);
    p.drawPolyline(QPolygon({QPoint(2, 12), QPoint(8, 11), QPoint(13, 8)}));
    p.fillRect(QRect(9, 10, 2, 2), kRed);
    p.fillRect(QRect(5, 9, 2, 2), kBlack);
}

void DrawAbout(QPainter& p) {
    p.setPen(kNavy);
    p.setBrush(kBlue);
    p.drawEllipse(QRect(1, 0, 13, 13));
    // A question mark, two pixels wide.
    Hline(p, 6, 9, 3, kWhite);
    p.fillRect(QRect(5, 4, 2, 1), kWhite);
    p.fillRect(QRect(9, 4, 2, 2), kWhite);
    p.fillRect(QRect(8, 6, 2, 1), kWhite);
    p.fillRect(QRect(7, 7, 2, 2), kWhite);
    p.fillRect(QRect(7, 10, 2, 2), kWhite);
}

QImage ToolbarStrip() {
    QImage strip(kToolbarImageWidth * TbCount, kToolbarImageHeight, QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing, false);
    using Painter = void (*)(QPainter&);
    // The order must be that of ToolbarImage, since the index is both the painter and the cell. A
    // new enumerator without a painter here would leave a null pointer that the loop calls.
    const Painter painters[TbCount] = {DrawNew,          DrawOpen,       DrawSave,  DrawCopy, DrawPrint,
                                       DrawPrintPreview, DrawOutputPane, DrawChart, DrawAbout};
    for (int i = 0; i < TbCount; ++i) {
        // Each painter sets its own pen and brush and works from (0, 0). Saving and restoring
        // drops those settings, the clip and the shift; without it the translations would add up
        // from cell to cell.
        p.save();
        p.translate(i * kToolbarImageWidth, 0);
        // Set after the translation, so it is in the cell's own coordinates: for i = 2 it limits
        // drawing to columns 32 to 47 of the strip.
        p.setClipRect(QRect(0, 0, kToolbarImageWidth, kToolbarImageHeight));
        painters[i](p);
        p.restore();
    }
    return strip;
}

// A small property table, the image of the input page's tab.
QImage TabStrip() {
    QImage strip(16, 16, QImage::Format_ARGB32);
    // The background is the mask colour that StripImage later clears, so a table pixel painted in
    // this cyan would turn transparent too.
    strip.fill(kTabMaskColour);
    QPainter p(&strip);
    Outline(p, QRect(1, 2, 14, 12), kWhite);
    p.fillRect(QRect(2, 3, 12, 2), kNavy);
    Hline(p, 2, 13, 7, kGrey);
    Hline(p, 2, 13, 10, kGrey);
    p.fillRect(QRect(6, 5, 1, 8), kGrey);
    return strip;
}

// 18 × 15 pixels of magenta with a black cross two pixels thick in the box of columns 5 to 12 and rows
// 4 to 10. Row 4 + i holds the falling stroke at columns 5 + i, 6 + i and the rising one at 11 − i,
// 12 − i (i = 0 … 6); the strokes meet in columns 8 and 9 of row 7:
//   row  4  .....XX....XX.....      row  8  .......XXXX.......
//   row  5  ......XX..XX......      row  9  ......XX..XX......
//   row  6  .......XXXX.......      row 10  .....XX....XX.....
//   row  7  ........XX........
QImage CloseGlyph() {
    QImage glyph(18, 15, QImage::Format_ARGB32);
    glyph.fill(kCloseMaskColour);
    const QRgb black = qRgb(0, 0, 0);
    for (int i = 0; i <= 6; ++i) {
        const int y = 4 + i;
        glyph.setPixel(5 + i, y, black);
        glyph.setPixel(6 + i, y, black);
        glyph.setPixel(11 - i, y, black);
        glyph.setPixel(12 - i, y, black);
    }
    return glyph;
}

// A psychrometric chart in miniature: dry-bulb grid, the saturation curve, a relative-humidity curve
// below it and one state point. Drawn on a 32-unit square and scaled to the size asked for.
QImage ChartIcon(int size) {
    QImage icon(size, size, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing, true);
    // From here on coordinates and pen widths are in 32nds of the icon: at 48 pixels one unit is
    // 1.5 pixels.
    p.scale(size / 32.0, size / 32.0);
    p.setPen(QPen(QColor(0x1f, 0x3f, 0x6f), 1.5));
    p.setBrush(QColor(0xf4, 0xf8, 0xff));
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 5, 5);
    // Zero means no grid: at 16 pixels a unit is half a pixel, and a 0.8-unit line would be only
    // 0.4 pixels wide.
    const qreal thin = size <= 16 ? 0.0 : 0.8;
    if (thin > 0) {
        p.setPen(QPen(QColor(0xa8, 0xc0, 0xdc), thin));
        for (int x = 10; x <= 22; x += 6) {
            p.drawLine(QPointF(x, 7), QPointF(x, 26));
        }
        for (int y = 10; y <= 22; y += 6) {
            p.drawLine(QPointF(5, y), QPointF(26, y));
        }
    }
    // Small icons get thicker strokes in units to make up for the scale: 2.0 units at size 16 are
    // one full pixel, where 1.5 would give 0.75.
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), size <= 16 ? 2.0 : 1.5));
    p.drawLine(QPointF(5, 26.5), QPointF(26.5, 26.5));
    p.drawLine(QPointF(26.5, 5), QPointF(26.5, 26.5));
    QPainterPath saturation(QPointF(5, 26));
    saturation.cubicTo(QPointF(14, 25), QPointF(20, 18), QPointF(24, 5));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x00, 0x5a, 0xd0), size <= 16 ? 2.6 : 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(saturation);
    if (size > 16) {
        QPainterPath rh(QPointF(5, 26));
        rh.cubicTo(QPointF(15, 25.5), QPointF(22, 21), QPointF(26, 13));
        p.setPen(QPen(QColor(0x4a, 0x90, 0xe2), 1.2, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(rh);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xd0, 0x20, 0x20));
    p.drawEllipse(QPointF(17, 19.5), size <= 16 ? 3.0 : 2.4, size <= 16 ? 3.0 : 2.4);
    return icon;
}

} // namespace

// IDI_APPICON is not a bitmap here and yields a null image; IconImage serves it.
QImage BitmapImage(int id) {
    switch (id) {
    case IDR_MAINFRAME:
        return ToolbarStrip();
    case IDB_TABIMAGES:
        return TabStrip();
    case IDB_CLOSEPANE:
        return CloseGlyph();
    default:
        return QImage();
    }
}

QImage StripImage(int bitmapId, int width, int index) {
    const QImage strip = BitmapImage(bitmapId);
    // Only whole cells are accepted. The toolbar strip is 9 × 16 = 144 pixels wide, so index 8
    // ends exactly at 144 and passes, while index 9 would need 160 and gives a null image.
    if (strip.isNull() || width <= 0 || index < 0 || (index + 1) * width > strip.width()) {
        return QImage();
    }
    QImage image = strip.copy(index * width, 0, width, strip.height());
    // Zero stands for no mask. Both mask colours have full alpha, so neither can be mistaken for
    // it.
    QRgb mask = 0;
    if (bitmapId == IDB_TABIMAGES) {
        mask = kTabMaskColour;
    } else if (bitmapId == IDB_CLOSEPANE) {
        mask = kCloseMaskColour;
    }
    if (mask != 0) {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // The match is exact, which works because the masked strips are painted without
                // antialiasing and so hold no blended edge pixels. The cyan lens of the print
                // preview image has the same value as the tab mask but survives, as the toolbar
                // strip has no mask.
                if (image.pixel(x, y) == mask) {
                    image.setPixel(x, y, qRgba(0, 0, 0, 0));
                }
            }
        }
    }
    return image;
}

QImage IconImage(int id, int size) {
    if ((id != IDR_MAINFRAME && id != IDI_APPICON) || size <= 0) {
        return QImage();
    }
    return ChartIcon(size);
}

// Each size is drawn separately rather than scaled, so the small ones get ChartIcon's simplified
// drawing. An unknown identifier adds no pixmap and leaves the icon empty.
QIcon LoadIcon(int id) {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QImage image = IconImage(id, size);
        if (!image.isNull()) {
            icon.addPixmap(QPixmap::fromImage(image));
        }
    }
    return icon;
}

QIcon ToolbarIcon(ToolbarImage image) {
    return QIcon(QPixmap::fromImage(StripImage(IDR_MAINFRAME, kToolbarImageWidth, image)));
}

} // namespace res
