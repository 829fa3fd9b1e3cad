// The drawn group box: its colours (0 means default), the disabled look, the title's gap in the
// top line and its alignment.
#include "platform/PlatformTypes.h"
#include "ui/CSxGroupBox.h"

#include <QApplication>
#include <QTest>

namespace {
QImage Shot(CSxGroupBox& box) {
    return box.grab().toImage();
}
} // namespace

class SxGroupBoxTest : public QObject {
    Q_OBJECT
private slots:
    void zeroMeansDefaultColour();
    void enabledAndDisabledFrame();
    void titleGap();
    void alignment();
    void roomForTallTitle();
};

void SxGroupBoxTest::zeroMeansDefaultColour() {
    CSxGroupBox box(QStringLiteral("&Units"));
    // The defaults are the button shadow and highlight of the system colours.
    QCOMPARE(box.DefaultDarkColor(), GetSysColor(COLOR_BTNSHADOW));
    QCOMPARE(box.DefaultLightColor(), GetSysColor(COLOR_BTNHIGHLIGHT));
    QCOMPARE(box.DarkColor(), box.DefaultDarkColor());
    QCOMPARE(box.LightColor(), box.DefaultLightColor());
    box.SetFrameColors(RGB(0, 0, 200), RGB(220, 240, 240), false);
    QCOMPARE(box.DarkColor(), QColor(0, 0, 200));
    QCOMPARE(box.LightColor(), QColor(220, 240, 240));
    box.SetFrameColors(RGB(0, 0, 0), RGB(1, 2, 3), false);
    QCOMPARE(box.DarkColor(), box.DefaultDarkColor()); // black cannot be chosen
    QCOMPARE(box.LightColor(), QColor(1, 2, 3));
    box.SetFrameColors(QColor(), QColor(), false);
    QCOMPARE(box.LightColor(), box.DefaultLightColor());
}

void SxGroupBoxTest::enabledAndDisabledFrame() {
    QWidget parent;
    auto* box = new CSxGroupBox(QStringLiteral("Input &Data"), &parent);
    box->setGeometry(0, 0, 200, 100);
    const QColor dark(0, 0, 200);
    const QColor light(220, 240, 240);
    box->SetFrameColors(dark, light, false);
    box->SetTextColor(RGB(0, 0, 200), false);
    parent.resize(220, 120);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));

    QImage img = Shot(*box);
    const int midY = 50;
    QCOMPARE(img.pixelColor(0, midY).rgb(), dark.rgb());   // outer left line
    QCOMPARE(img.pixelColor(1, midY).rgb(), light.rgb());  // inner left line
    QCOMPARE(img.pixelColor(198, midY).rgb(), dark.rgb()); // inner right line
    QCOMPARE(img.pixelColor(199, midY).rgb(), light.rgb());
    QCOMPARE(img.pixelColor(100, 98).rgb(), dark.rgb()); // inner bottom line
    QCOMPARE(img.pixelColor(100, 99).rgb(), light.rgb());
    const int y = box->TopLineY();
    QCOMPARE(img.pixelColor(3, y).rgb(), dark.rgb()); // top line left of the title
    // Title text is drawn in its colour somewhere in the gap.
    bool titleColour = false;
    for (int x = box->TitleLeft(); x < box->TitleRight() && !titleColour; ++x)
        for (int dy = -8; dy <= 8 && !titleColour; ++dy)
            titleColour = img.pixelColor(x, qMax(0, y + dy)) == QColor(0, 0, 200);
    QVERIFY(titleColour);

    box->setEnabled(false);
    img = Shot(*box);
    QCOMPARE(img.pixelColor(0, midY).rgb(), box->DefaultDarkColor().rgb());
    QCOMPARE(img.pixelColor(1, midY).rgb(), box->DefaultLightColor().rgb());
    bool blueLeft = false;
    for (int yy = 0; yy < img.height(); ++yy)
        for (int x = 0; x < img.width(); ++x)
            blueLeft = blueLeft || img.pixelColor(x, yy) == QColor(0, 0, 200);
    QVERIFY(!blueLeft); // neither frame nor title keeps the set colours
}

void SxGroupBoxTest::titleGap() {
    QWidget parent;
    auto* box = new CSxGroupBox(QString(), &parent);
    box->setGeometry(0, 0, 150, 60);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    const QImage img = Shot(*box);
    const int gap = box->TitleRight() - box->TitleLeft();
    QCOMPARE(gap, QFontMetrics(box->TitleFont()).horizontalAdvance(QStringLiteral("  ")));
    QVERIFY(gap > 0);
    QCOMPARE(box->TitleLeft(), 8); // the margin
    const int y = box->TopLineY();
    QCOMPARE(img.pixelColor(box->TitleLeft() + gap / 2, y).rgb(),
             img.pixelColor(box->TitleLeft() + gap / 2, y + 10).rgb());
    QCOMPARE(img.pixelColor(box->TitleLeft() - 2, y).rgb(), box->DarkColor().rgb());
}

void SxGroupBoxTest::alignment() {
    QWidget parent;
    auto* box = new CSxGroupBox(QStringLiteral("Title"), &parent);
    box->setGeometry(0, 0, 300, 60);
    box->setAlignment(Qt::AlignRight);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    Shot(*box);
    QCOMPARE(box->Alignment(), CSxGroupBox::Align::Right);
    QCOMPARE(box->TitleRight(), 299 - 8);
    box->setAlignment(Qt::AlignHCenter);
    Shot(*box);
    QCOMPARE(box->Alignment(), CSxGroupBox::Align::Centre);
    const int tw = box->TitleRight() - box->TitleLeft();
    QCOMPARE(box->TitleLeft(), (299 - tw) / 2);
}

void SxGroupBoxTest::roomForTallTitle() {
    // A 14-point title over a box whose font is 8 points reaches above the top line; the box
    // grows upwards and the frame stays where it was.
    QWidget parent;
    auto* box = new CSxGroupBox(QStringLiteral("&Units"), &parent);
    box->setGeometry(10, 40, 100, 120);
    const int lineBefore = box->geometry().top() + box->TopLineY();
    box->SetTitleFont(QStringLiteral("Times New Roman"), 140, 700, true);
    QVERIFY(box->TitleFont().bold());
    QVERIFY(box->TitleFont().italic());
    QCOMPARE(box->TitleFont().pointSizeF(), 14.0);
    box->MakeRoomForTitle();
    QCOMPARE(box->geometry().top() + box->TopLineY(), lineBefore);
    QCOMPARE(box->geometry().bottom(), 159);
    QVERIFY(box->TopLineY() - QFontMetrics(box->TitleFont()).height() / 2 >= 0);
}

QTEST_MAIN(SxGroupBoxTest)
#include "sxgroupbox_test.moc"
