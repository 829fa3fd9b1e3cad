// Under a locale whose decimal separator is a comma, cell texts and typed inputs still use the
// point. The locale is compiled into a temporary folder with localedef; without localedef or the
// locale sources the test is skipped.
#include "doc/CTavrelDoc.h"
#include "platform/CGridCtrl.h"
#include "platform/CNumericEdit.h"
#include "res/resource.h"
#include "support/MessageRecorder.h"
#include "ui/CFirstMainWindow.h"
#include "ui/CTavrelView.h"
#include "ui/CellText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <clocale>
#include <cstdio>
#include <cstdlib>

class CommaLocaleTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cellTextUsesPoint();
    void pageCalculatesWithPoint();

private:
    QTemporaryDir m_dir;
};

void CommaLocaleTest::initTestCase() {
    const QString localedef = QStandardPaths::findExecutable(QStringLiteral("localedef"));
    if (localedef.isEmpty())
        QSKIP("localedef is not installed");
    QVERIFY(m_dir.isValid());
    QProcess build;
    build.start(localedef, {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                            QStringLiteral("UTF-8"), m_dir.filePath(QStringLiteral("de_DE.UTF-8"))});
    if (!build.waitForFinished(60000) || build.exitCode() != 0)
        QSKIP("the de_DE locale cannot be compiled here");
    qputenv("LOCPATH", QFile::encodeName(m_dir.path()));
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        QSKIP("the compiled de_DE locale cannot be used");
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%g", 1.5);
    QCOMPARE(QString::fromLatin1(buffer), QStringLiteral("1,5")); // the locale is in force
}

void CommaLocaleTest::cleanupTestCase() {
    std::setlocale(LC_NUMERIC, "C");
}

void CommaLocaleTest::cellTextUsesPoint() {
    QCOMPARE(CellText(1.5), QStringLiteral("1.5"));
    QCOMPARE(CellText(0.0000123), QStringLiteral("1.23e-05"));
    QCOMPARE(CellText(-13.7451), QStringLiteral("-13.7451"));
    QCOMPARE(CellText(NOT_COMPUTED), QStringLiteral("RANGE"));
}

void CommaLocaleTest::pageCalculatesWithPoint() {
    MessageRecorder messages;
    CTavrelDoc doc;
    CFirstMainWindow window(doc);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    CPageMainProperties& page = window.InputView()->MainPage();
    const QStringList inputs = {"20.5", "50", "1.01325"};
    for (int which = 1; which <= 3; ++which) {
        page.Input(which)->setFocus();
        QTest::keyClicks(page.Input(which), inputs[which - 1]);
        QCOMPARE(page.Input(which)->text(), inputs[which - 1]);
    }
    QTest::mouseClick(page.GetDlgItemAs<QAbstractButton>(IDC_CALCULATE), Qt::LeftButton);
    QCOMPARE(messages.Count(), 0);
    QCOMPARE(page.ResultGrid()->GetItemText(1, 2), QStringLiteral("20.5"));
    QCOMPARE(page.ResultGrid()->GetItemText(4, 2), QStringLiteral("1.01325"));
    QCOMPARE(page.ResultGrid()->GetItemText(15, 2), QStringLiteral("0.5"));
}

QTEST_MAIN(CommaLocaleTest)
#include "commalocale_test.moc"
