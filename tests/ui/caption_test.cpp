// The caption bar and the input area's caption view, read back from their painted pixels.
#include "platform/PlatformTypes.h"
#include "res/Images.h"
#include "ui/CCaption.h"
#include "ui/CCaptionView.h"

#include <QApplication>
#include <QTest>

namespace {
// Both loops run to bottom() and right() inclusive, which in QRect are the last row and column
// inside, so QRect(1, 1, 11, 17) covers x 1 to 11 and y 1 to 17. Only exact colour matches count;
// blended pixels at glyph edges do not. The area must lie inside the image.
int CountPixels(const QImage& img, const QRect& area, const QColor& colour) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            n += img.pixelColor(x, y) == colour ? 1 : 0;
        }
    }
    return n;
}

// A 16 × 16 icon of one colour, to find where the caption puts it.
QIcon SolidIcon(const QColor& colour) {
    QPixmap pm(16, 16);
    pm.fill(colour);
    return QIcon(pm);
}
} // namespace

// Each test builds its own widget, sets it up and reads pixels from grab(), which renders even a
// widget that was never shown. Only the tests that depend on delivered events call show(). The
// application palette is the one state the tests share.
class CaptionTest : public QObject {
    Q_OBJECT
private slots:
    void paintsRaisedEdgeBackAndText();
    void fillCoversTheEdge();
    void iconSitsFivePixelsInAndCentred();
    void colourSchemeChangeRestoresButtonColours();
    void captionViewIsTheDarkTitleBar();
};

void CaptionTest::paintsRaisedEdgeBackAndText() {
    CCaption caption;
    // At 300 × 19 the right edge is column 299 and the bottom edge row 18, the coordinates probed
    // below.
    caption.Create(nullptr, QRect(0, 0, 300, 19), 65535);
    caption.SetBackColor(QColor(10, 36, 106));
    caption.SetTextColor(QColor(255, 255, 0));
    caption.SetCaption(QStringLiteral("Output - All Results [ main properties ]"));
    QCOMPARE(caption.GetWindowText(), QStringLiteral("Output - All Results [ main properties ]"));
    const QImage img = caption.grab().toImage();
    QCOMPARE(img.pixelColor(0, 0), GetSysColor(COLOR_BTNHIGHLIGHT));
    QCOMPARE(img.pixelColor(0, 10), GetSysColor(COLOR_BTNHIGHLIGHT));
    QCOMPARE(img.pixelColor(150, 0), GetSysColor(COLOR_BTNHIGHLIGHT));
    QCOMPARE(img.pixelColor(299, 10), GetSysColor(COLOR_BTNSHADOW));
    QCOMPARE(img.pixelColor(150, 18), GetSysColor(COLOR_BTNSHADOW));
    QCOMPARE(img.pixelColor(299, 0), GetSysColor(COLOR_BTNSHADOW)); // right edge owns the corner
    QCOMPARE(img.pixelColor(5, 9), QColor(10, 36, 106));
    // The text starts after four spaces, 10 pixels in: nothing of it left of x = 12.
    QCOMPARE(CountPixels(img, QRect(1, 1, 11, 17), QColor(255, 255, 0)), 0);
    // The area stays inside the one-pixel edge. The bound is loose because the number of pure
    // yellow pixels depends on the font.
    QVERIFY(CountPixels(img, QRect(12, 2, 286, 15), QColor(255, 255, 0)) > 20);
}

void CaptionTest::fillCoversTheEdge() {
    CCaption caption;
    caption.resize(200, 22);
    caption.SetFillColor(QColor(128, 128, 128));
    caption.SetFillMode(true);
    // With no text, every one of the 200 × 22 = 4400 pixels must have the fill colour, edge
    // included.
    caption.SetCaption(QString());
    const QImage img = caption.grab().toImage();
    QCOMPARE(img.pixelColor(0, 0), QColor(128, 128, 128));
    QCOMPARE(img.pixelColor(199, 21), QColor(128, 128, 128));
    QCOMPARE(CountPixels(img, img.rect(), QColor(128, 128, 128)), 200 * 22);
}

void CaptionTest::iconSitsFivePixelsInAndCentred() {
    const QColor red(255, 0, 0);
    // Height 22 gives y = 3 and 30 gives 7. Height 19 tests the rounding: -1 / 2 truncates to 0,
    // so y = 2, where rounding down would give 1.
    for (const int height : {22, 19, 30}) {
        CCaption caption;
        caption.resize(200, height);
        caption.SetCaption(QString(), SolidIcon(red));
        const QImage img = caption.grab().toImage();
        // y = (R.bottom − R.top − 16) / 2 + 2 with R shrunk by 2: (height − 20) / 2 + 2, truncated.
        const int y = (height - 4 - 16) / 2 + 2;
        const QRect iconRect(5, y, 16, 16);
        QCOMPARE(CountPixels(img, iconRect, red), 16 * 16);
        // The same count over the whole image shows that no red lies outside iconRect, so the two
        // checks together fix the position exactly.
        QCOMPARE(CountPixels(img, img.rect(), red), 16 * 16);
    }
}

// A palette change resets the back colour to the new button colour, while the text and fill
// colours that were set survive it. The edge follows the palette's Light colour.
void CaptionTest::colourSchemeChangeRestoresButtonColours() {
    const QPalette original = QApplication::palette();
    CCaption caption;
    caption.resize(100, 19);
    caption.SetBackColor(QColor(10, 36, 106));
    caption.SetTextColor(QColor(0, 0, 200));
    caption.SetFillColor(QColor(1, 2, 3));
    caption.show();
    QPalette scheme = original;
    scheme.setColor(QPalette::Button, QColor(200, 220, 240));
    scheme.setColor(QPalette::Light, QColor(250, 250, 210));
    QApplication::setPalette(scheme);
    // Lets pending palette events reach the caption before its colours are read.
    QCoreApplication::processEvents();
    QCOMPARE(caption.BackColor(), QColor(200, 220, 240));
    QCOMPARE(caption.TextColor(), QColor(0, 0, 200));
    QCOMPARE(caption.FillColor(), QColor(1, 2, 3));
    const QImage img = caption.grab().toImage();
    QCOMPARE(img.pixelColor(0, 0), QColor(250, 250, 210));
    QCOMPARE(img.pixelColor(50, 9), QColor(200, 220, 240));
    // The palette is application-wide, and the next test compares against system colours.
    QApplication::setPalette(original);
}

void CaptionTest::captionViewIsTheDarkTitleBar() {
    CCaptionView view;
    view.resize(700, 22);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Resizing after the window is exposed shows that the caption follows its view's width instead
    // of keeping the initial 700.
    view.resize(900, 22);
    QCoreApplication::processEvents();
    QCOMPARE(view.Caption().geometry(), QRect(0, 0, 900, 22));
    QCOMPARE(view.Caption().GetWindowText(), QStringLiteral("Psychrometrics - Properties of Tavrel"));
    QCOMPARE(view.Caption().GetDlgCtrlID(), 65535);
    QVERIFY(view.TitleFont().bold());
    QVERIFY(QFontMetrics(view.TitleFont()).height() <= 20);
    QVERIFY(QFontMetrics(view.TitleFont()).height() >= 18);

    const QImage img = view.grab().toImage();
    const QColor grey = GetSysColor(COLOR_BTNSHADOW);
    const QColor white = GetSysColor(COLOR_WINDOW);
    QCOMPARE(img.pixelColor(0, 0), grey); // the fill covers the edge
    QCOMPARE(img.pixelColor(899, 21), grey);
    QCOMPARE(img.pixelColor(600, 11), grey);
    QVERIFY(CountPixels(img, QRect(25, 2, 400, 18), white) > 100); // bold white title
    // The application icon at small-icon size, 5 pixels in, 3 from the top.
    const QImage icon = res::LoadIcon(IDI_APPICON).pixmap(16, 16).toImage();
    int same = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Pixels that are not fully opaque blend with the grey behind them, so only opaque
            // ones can be compared directly.
            if (qAlpha(icon.pixel(x, y)) == 255) {
                same += img.pixelColor(5 + x, 3 + y) == icon.pixelColor(x, y) ? 1 : 0;
            }
        }
    }
    // Out of at most 256, so the icon itself needs more than 150 opaque pixels.
    QVERIFY(same > 150);
}

// Supplies main(), which creates the application object and runs the private slots in declaration
// order. The .moc include is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(CaptionTest)
#include "caption_test.moc"
