// Under a locale whose decimal separator is a comma, cell texts and typed inputs still use the
// point. The locale is compiled into a temporary folder with localedef; without localedef or the
// locale sources the test is skipped.
#include "doc/CTavrelDoc.h"
#include "platform/CGridCtrl.h"
#include "platform/CNumericEdit.h"
#include "res/resource.h"
#include "support/CFirstMainWindow.h"
#include "support/MessageRecorder.h"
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

// The numeric locale belongs to the whole process: initTestCase switches it once, the tests in
// between rely on it, and cleanupTestCase puts "C" back.
class CommaLocaleTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cellTextUsesPoint();
    void pageCalculatesWithPoint();
    void commaTypedIsThePoint();

private:
    // Holds the compiled locale. As a member it lasts until the test object is destroyed, after
    // the last test function, and then removes the folder.
    QTemporaryDir m_dir;
};

// A QSKIP in here skips the whole test class, so the other functions run only with the comma in
// force.
void CommaLocaleTest::initTestCase() {
    const QString localedef = QStandardPaths::findExecutable(QStringLiteral("localedef"));
    if (localedef.isEmpty())
        QSKIP("localedef is not installed");
    QVERIFY(m_dir.isValid());
    QProcess build;
    // The last part of the output path becomes the locale's name: setlocale below asks for the
    // same "de_DE.UTF-8" inside the folder LOCPATH names.
    build.start(localedef, {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                            QStringLiteral("UTF-8"), m_dir.filePath(QStringLiteral("de_DE.UTF-8"))});
    // waitForFinished is also false when the process could not start; the exit code is read only
    // after a finished run.
    if (!build.waitForFinished(60000) || build.exitCode() != 0)
        QSKIP("the de_DE locale cannot be compiled here");
    // This has to precede setlocale, which searches LOCPATH when it loads the locale.
    qputenv("LOCPATH", QFile::encodeName(m_dir.path()));
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        QSKIP("the compiled de_DE locale cannot be used");
    char buffer[16];
    // "1,5" proves that the C library's formatting really uses the comma. If it still printed a
    // point, the tests below would pass without testing anything.
    std::snprintf(buffer, sizeof buffer, "%g", 1.5);
    QCOMPARE(QString::fromLatin1(buffer), QStringLiteral("1,5")); // the locale is in force
}

void CommaLocaleTest::cleanupTestCase() {
    std::setlocale(LC_NUMERIC, "C");
}

void CommaLocaleTest::cellTextUsesPoint() {
    QCOMPARE(CellText(1.5), QStringLiteral("1.5"));
    // Small values switch to the exponent form, and the point has to hold there too.
    QCOMPARE(CellText(0.0000123), QStringLiteral("1.23e-05"));
    QCOMPARE(CellText(-13.7451), QStringLiteral("-13.7451"));
    // The marker for a value that could not be computed becomes a word, not a number.
    QCOMPARE(CellText(NOT_COMPUTED), QStringLiteral("RANGE"));
}

void CommaLocaleTest::pageCalculatesWithPoint() {
    // Declared before the document and the window, so it is destroyed after both. The document in
    // turn outlives the window that is built on it.
    MessageRecorder messages;
    CTavrelDoc doc;
    CFirstMainWindow window(doc);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    CPageMainProperties& page = window.InputView()->MainPage();
    const QStringList inputs = {"20.5", "50", "1.01325"};
    for (int which = 1; which <= 3; ++which) {
        page.Input(which)->setFocus();
        // Real key events are used instead of SetWindowText, so the text passes through the
        // field's handling of typed characters. The list counts from 0, the inputs from 1.
        QTest::keyClicks(page.Input(which), inputs[which - 1]);
        QCOMPARE(page.Input(which)->text(), inputs[which - 1]);
    }
    QTest::mouseClick(page.GetDlgItemAs<QAbstractButton>(IDC_CALCULATE), Qt::LeftButton);
    QCOMPARE(messages.Count(), 0);
    QCOMPARE(page.ResultGrid()->GetItemText(1, 2), QStringLiteral("20.5"));
    QCOMPARE(page.ResultGrid()->GetItemText(4, 2), QStringLiteral("1.01325"));
    // A second value with a fraction: under this locale it could come out as 0,5.
    QCOMPARE(page.ResultGrid()->GetItemText(15, 2), QStringLiteral("0.5"));
}

// Users of a decimal-comma locale type "20,5": the input shows 20.5 and the state is 20.5 °C,
// never 205. On the English page likewise.
void CommaLocaleTest::commaTypedIsThePoint() {
    // Each unit system gets its own document and window, so the single point expected at the end
    // is the one calculated in that pass.
    for (const bool english : {false, true}) {
        MessageRecorder messages;
        CTavrelDoc doc;
        CFirstMainWindow window(doc);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        CPageMainProperties& page = window.InputView()->MainPage();
        // The SI pass clicks nothing and relies on the page starting in SI units.
        if (english)
            QTest::mouseClick(page.GetDlgItemAs<QAbstractButton>(IDC_UNITS_ENGLISH), Qt::LeftButton);
        const QStringList typed =
            english ? QStringList{"68,5", "50", "14,696"} : QStringList{"20,5", "50", "1,0"};
        // Only the separator changes while typing: "1,0" becomes "1.0" and keeps its zero.
        const QStringList shown =
            english ? QStringList{"68.5", "50", "14.696"} : QStringList{"20.5", "50", "1.0"};
        for (int which = 1; which <= 3; ++which) {
            page.Input(which)->setFocus();
            QTest::keyClicks(page.Input(which), typed[which - 1]);
            QCOMPARE(page.Input(which)->text(), shown[which - 1]);
        }
        QTest::mouseClick(page.GetDlgItemAs<QAbstractButton>(IDC_CALCULATE), Qt::LeftButton);
        QCOMPARE(messages.Count(), 0);
        QCOMPARE(page.ResultGrid()->GetItemText(1, 2), shown[0]);
        // The result is formatted from the number, not copied from the input, so "1.0" comes back
        // as "1" while 14.696 is unchanged.
        QCOMPARE(page.ResultGrid()->GetItemText(4, 2),
                 english ? QStringLiteral("14.696") : QStringLiteral("1"));
        QCOMPARE(english ? doc.m_englishPoints.GetCount() : doc.m_siPoints.GetCount(), 1);
    }
}

QTEST_MAIN(CommaLocaleTest)
#include "commalocale_test.moc"
