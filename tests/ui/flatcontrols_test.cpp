// The flat button (hover edge, pressed look, embossed icon) and the spacer bar's etched line.
#include "platform/PlatformTypes.h"
#include "res/Images.h"
#include "ui/CFakeBar.h"
#include "ui/CFlatButton.h"

#include <QApplication>
#include <QTest>

namespace {
// A button the size of the output pane's close button, showing the close glyph.
void SetUpCloseButton(CFlatButton& b) {
    b.resize(16, 15);
    b.m_cxImage = 16;
    b.m_cyImage = 15;
    b.setIcon(QIcon(QPixmap::fromImage(res::StripImage(IDB_CLOSEPANE, 16, 0))));
}

// Position of the first black pixel of the glyph's top row (row 4, column 5 in the image).
QPoint FirstBlack(const QImage& img) {
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            if (img.pixelColor(x, y) == Qt::black) {
                return QPoint(x, y);
            }
        }
    }
    return QPoint(-1, -1);
}
} // namespace

class FlatControlsTest : public QObject {
    Q_OBJECT
private slots:
    void flatWhenIdle();
    void hoverEdgeComesAndGoes();
    void pressedIsSunkenWithIconOffset();
    void disabledIconIsEmbossed();
    void colourSchemeChangeMovesEdgesNotFace();
    void fakeBarEtchedLineAndHeight();
};

void FlatControlsTest::flatWhenIdle() {
    CFlatButton b;
    SetUpCloseButton(b);
    const QImage img = b.grab().toImage();
    const QColor face = GetSysColor(COLOR_BTNFACE);
    QCOMPARE(img.pixelColor(0, 0), face);
    QCOMPARE(img.pixelColor(15, 14), face);
    QCOMPARE(FirstBlack(img), QPoint(5, 4));
}

void FlatControlsTest::hoverEdgeComesAndGoes() {
    QWidget host;
    host.resize(100, 60);
    auto* b = new CFlatButton(&host);
    SetUpCloseButton(*b);
    b->move(40, 20);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));

    QCursor::setPos(b->mapToGlobal(QPoint(8, 7)));
    QTest::mouseMove(b, QPoint(8, 7));
    QVERIFY(b->IsHovering());
    QVERIFY(b->IsHoverTimerActive());
    QImage img = b->grab().toImage();
    QCOMPARE(img.pixelColor(0, 0), GetSysColor(COLOR_BTNHIGHLIGHT));
    QCOMPARE(img.pixelColor(0, 7), GetSysColor(COLOR_BTNHIGHLIGHT));
    QCOMPARE(img.pixelColor(15, 7), GetSysColor(COLOR_BTNSHADOW));
    QCOMPARE(img.pixelColor(8, 14), GetSysColor(COLOR_BTNSHADOW));

    // The pointer leaves without another move over the button: the timer notices.
    QCursor::setPos(host.mapToGlobal(QPoint(2, 2)));
    QTRY_VERIFY_WITH_TIMEOUT(!b->IsHovering(), 1000);
    QVERIFY(!b->IsHoverTimerActive());
    img = b->grab().toImage();
    QCOMPARE(img.pixelColor(0, 0), GetSysColor(COLOR_BTNFACE));
}

void FlatControlsTest::pressedIsSunkenWithIconOffset() {
    QWidget host;
    host.resize(100, 60);
    auto* b = new CFlatButton(&host);
    SetUpCloseButton(*b);
    b->move(40, 20);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    int clicks = 0;
    connect(b, &QAbstractButton::clicked, [&clicks] { ++clicks; });

    QCursor::setPos(b->mapToGlobal(QPoint(8, 7)));
    QTest::mouseMove(b, QPoint(8, 7));
    QTest::mousePress(b, Qt::LeftButton, Qt::NoModifier, QPoint(8, 7));
    QVERIFY(b->IsPressed());
    QTest::mouseMove(b, QPoint(9, 7));
    QVERIFY(!b->IsHovering()); // no hover edge while held down
    const QImage img = b->grab().toImage();
    QCOMPARE(img.pixelColor(0, 0), GetSysColor(COLOR_BTNSHADOW));
    QCOMPARE(img.pixelColor(0, 7), GetSysColor(COLOR_BTNSHADOW));
    QCOMPARE(img.pixelColor(15, 7), GetSysColor(COLOR_BTNHIGHLIGHT));
    QCOMPARE(img.pixelColor(7, 14), GetSysColor(COLOR_BTNHIGHLIGHT));
    QCOMPARE(FirstBlack(img), QPoint(6, 5));
    QTest::mouseRelease(b, Qt::LeftButton, Qt::NoModifier, QPoint(9, 7));
    QVERIFY(!b->IsPressed());
    QCOMPARE(clicks, 1);
}

void FlatControlsTest::disabledIconIsEmbossed() {
    CFlatButton b;
    SetUpCloseButton(b);
    b.setEnabled(false);
    const QImage img = b.grab().toImage();
    const QColor shadow = GetSysColor(COLOR_BTNSHADOW);
    const QColor light = GetSysColor(COLOR_BTNHIGHLIGHT);
    QCOMPARE(FirstBlack(img), QPoint(-1, -1));
    QCOMPARE(img.pixelColor(5, 4), shadow);  // the shape in the shadow colour
    QCOMPARE(img.pixelColor(13, 5), light);  // its highlight copy shows one pixel lower right
    QCOMPARE(img.pixelColor(13, 11), light); // below the bottom-right end of the stroke
}

void FlatControlsTest::colourSchemeChangeMovesEdgesNotFace() {
    const QPalette original = QApplication::palette();
    const QColor oldFace = GetSysColor(COLOR_BTNFACE);
    CFlatButton b;
    SetUpCloseButton(b);
    b.setDown(true); // sunken: both edge colours show
    b.show();
    QPalette scheme = original;
    scheme.setColor(QPalette::Button, QColor(10, 200, 10));
    scheme.setColor(QPalette::Light, QColor(250, 250, 100));
    QApplication::setPalette(scheme);
    QCoreApplication::processEvents();
    const QImage img = b.grab().toImage();
    QCOMPARE(img.pixelColor(15, 7), QColor(250, 250, 100)); // the new highlight
    QCOMPARE(img.pixelColor(3, 2), oldFace);                // the face keeps its colour
    QApplication::setPalette(original);
}

void FlatControlsTest::fakeBarEtchedLineAndHeight() {
    CFakeBar bar;
    const int expected = 3 + 3; // the empty text takes no line: the two borders alone
    QCOMPARE(bar.sizeHint().height(), expected);
    QCOMPARE(bar.CalcFixedLayout(), QSize(32767, expected));
    bar.resize(300, bar.sizeHint().height());
    const QImage img = bar.grab().toImage();
    for (const int x : {0, 150, 299}) {
        QCOMPARE(img.pixelColor(x, 0), GetSysColor(COLOR_BTNSHADOW));
        QCOMPARE(img.pixelColor(x, 1), GetSysColor(COLOR_BTNHIGHLIGHT));
        QCOMPARE(img.pixelColor(x, 2), GetSysColor(COLOR_BTNFACE));
        QCOMPARE(img.pixelColor(x, expected - 1), GetSysColor(COLOR_BTNFACE));
    }
}

QTEST_MAIN(FlatControlsTest)
#include "flatcontrols_test.moc"
