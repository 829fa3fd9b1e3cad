// The link control opens its address through the replaceable opener.
#include "platform/CHyperLink.h"

#include <QApplication>
#include <QTest>

// Tests the link control with an opener that only records the address, so no browser or mail
// program starts. SetUrlOpener is static and returns the opener it replaces. Each test puts that
// one back at its end, because its own lambda refers to local variables.
class HyperLinkTest : public QObject {
    Q_OBJECT
private slots:
    void showsUnderlinedAddressAndOpensIt();
    void gotoUrlPassesMailto();
};

void HyperLinkTest::showsUnderlinedAddressAndOpensIt() {
    QStringList opened;
    const auto previous = CHyperLink::SetUrlOpener([&](const QString& url) {
        opened << url;
        return true;
    });
    CHyperLink link;
    link.SetURL(QStringLiteral("https://tavrel.example.org/"));
    QCOMPARE(link.text(), QStringLiteral("https://tavrel.example.org/"));
    QVERIFY(link.font().underline());
    QCOMPARE(link.cursor().shape(), Qt::PointingHandCursor);
    link.resize(200, 20);
    link.show();
    QVERIFY(QTest::qWaitForWindowExposed(&link));
    QTest::mouseClick(&link, Qt::LeftButton);
    // Comparing the whole list also shows that one click opens the address once.
    QCOMPARE(opened, QStringList{QStringLiteral("https://tavrel.example.org/")});
    QVERIFY(link.IsVisited());
    CHyperLink::SetUrlOpener(previous);
}

void HyperLinkTest::gotoUrlPassesMailto() {
    QString opened;
    const auto previous = CHyperLink::SetUrlOpener([&](const QString& url) {
        opened = url;
        return false;
    });
    // The opener reports failure here, and GotoURL has to report it too.
    QVERIFY(!CHyperLink::GotoURL(QStringLiteral("mailto:support@tavrel.example.org"), 5));
    QCOMPARE(opened, QStringLiteral("mailto:support@tavrel.example.org"));
    QVERIFY(!CHyperLink::GotoURL(QString()));
    CHyperLink::SetUrlOpener(previous);
}

QTEST_MAIN(HyperLinkTest)
#include "hyperlink_test.moc"
