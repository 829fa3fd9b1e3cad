// The help window as a user meets it, also without a window manager: Close, Escape and Ctrl+W
// close it, Back and Forward go through the pages read, the search field finds words in this page
// and then in the others, and F1 opens the page of the control or dialog in use (over a modal
// dialog too). The help pages themselves describe the window as it is.
#include "platform/CGridCtrl.h"
#include "platform/CHelpViewer.h"
#include "platform/CNumericEdit.h"
#include "res/resource.h"
#include "ui/CChartView.h"
#include "ui/CMainFrame.h"
#include "ui/CProcessDialog.h"
#include "ui/CTavrelApp.h"
#include "ui/CTavrelOutputView.h"
#include "ui/CTavrelView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

namespace {

// The help pages of the source tree, as the program installs them beside itself.
QString HelpFolder() {
    return QStringLiteral(TAVREL_TEST_DATA "/../../res/help");
}
QString Contents() {
    return HelpFolder() + QStringLiteral("/index.html");
}
QString FileName(const CHelpWindow* window) {
    return window != nullptr ? QFileInfo(window->CurrentFile()).fileName() : QString();
}
QString PageText(const QString& name) {
    QFile file(HelpFolder() + QLatin1Char('/') + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

struct Program {
    CTavrelApp app;
    Program() {
        if (!app.InitInstance({QStringLiteral("tavrel")}, false))
            qFatal("start-up failed");
        // "<folder>/Tavrel.HLP" stands for "<folder>/help/index.html".
        app.m_helpFilePath = HelpFolder() + QStringLiteral("/../Tavrel.HLP");
        Frame()->resize(1280, 800);
        Frame()->show();
        if (!QTest::qWaitForWindowExposed(Frame()))
            qWarning("frame not exposed");
        Frame()->activateWindow();
        QCoreApplication::processEvents();
    }
    ~Program() { CHelpViewer::CloseAllHelpWindows(); }
    CMainFrame* Frame() const { return app.MainFrame(); }
    CPageMainProperties& Page() const { return Frame()->InputView()->MainPage(); }
    // F1 pressed in `widget`, which has the keys.
    QString F1In(QWidget* widget) {
        widget->setFocus();
        QTest::keyClick(widget, Qt::Key_F1);
        return FileName(CHelpViewer::LastWindow());
    }
};

} // namespace

class HelpWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup() { CHelpViewer::CloseAllHelpWindows(); }

    void closesWithoutAWindowManager_data();
    void closesWithoutAWindowManager();
    void backAndForward();
    void searchFindsWordsInOtherPages();
    void f1OpensThePageInUse();
    void f1OverAModalDialog();
    void pagesDescribeTheWindowAsItIs();

private:
    QTemporaryDir m_profile;
};

void HelpWindowTest::initTestCase() {
    QVERIFY(m_profile.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_profile.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_profile.path());
    QVERIFY2(QFile::exists(Contents()), qPrintable(Contents()));
}

void HelpWindowTest::closesWithoutAWindowManager_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Close") << QStringLiteral("Close");
    QTest::newRow("Escape") << QStringLiteral("Escape");
    QTest::newRow("Ctrl+W") << QStringLiteral("Ctrl+W");
    QTest::newRow("Escape in the search field") << QStringLiteral("search");
}

void HelpWindowTest::closesWithoutAWindowManager() {
    QFETCH(QString, how);
    auto* window = qobject_cast<CHelpWindow*>(CHelpViewer::ShowContents(Contents()));
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(window->isVisible());
    if (how == QLatin1String("Close")) {
        QTest::mouseClick(window->CloseButton(), Qt::LeftButton);
    } else if (how == QLatin1String("search")) {
        window->SearchField()->setFocus();
        QTest::keyClicks(window->SearchField(), QStringLiteral("chart"));
        QTest::keyClick(window->SearchField(), Qt::Key_Escape);
    } else {
        window->Browser()->setFocus();
        QTest::keyClick(window->Browser(), how == QLatin1String("Escape") ? Qt::Key_Escape : Qt::Key_W,
                        how == QLatin1String("Escape") ? Qt::NoModifier : Qt::ControlModifier);
    }
    QTRY_COMPARE(CHelpViewer::WindowCount(), 0);
}

void HelpWindowTest::backAndForward() {
    auto* window = qobject_cast<CHelpWindow*>(CHelpViewer::ShowContents(Contents()));
    QVERIFY(window);
    QVERIFY(!window->BackButton()->isEnabled());
    QVERIFY(!window->ForwardButton()->isEnabled());
    // As a click on its link.
    window->Browser()->setSource(window->Browser()->source().resolved(QUrl(QStringLiteral("chart.html"))));
    QCOMPARE(FileName(window), QStringLiteral("chart.html"));
    QVERIFY(window->BackButton()->isEnabled());
    QTest::mouseClick(window->BackButton(), Qt::LeftButton);
    QCOMPARE(FileName(window), QStringLiteral("index.html"));
    QVERIFY(window->ForwardButton()->isEnabled());
    QTest::mouseClick(window->ForwardButton(), Qt::LeftButton);
    QCOMPARE(FileName(window), QStringLiteral("chart.html"));
    QTest::keyClick(window->Browser(), Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(FileName(window), QStringLiteral("index.html"));
}

// A word of one page only is found from the contents; a word nowhere says so.
void HelpWindowTest::searchFindsWordsInOtherPages() {
    const QString word = QStringLiteral("enhancement factor");
    QVERIFY(!PageText(QStringLiteral("index.html")).contains(word, Qt::CaseInsensitive));
    QVERIFY(PageText(QStringLiteral("inputs.html")).contains(word, Qt::CaseInsensitive));
    auto* window = qobject_cast<CHelpWindow*>(CHelpViewer::ShowContents(Contents()));
    QVERIFY(window);
    window->SearchField()->setFocus();
    QTest::keyClicks(window->SearchField(), word);
    QTest::keyClick(window->SearchField(), Qt::Key_Return);
    QCOMPARE(FileName(window), QStringLiteral("inputs.html"));
    QCOMPARE(window->Browser()->textCursor().selectedText().toLower(), word);
    QVERIFY(!window->Find(QStringLiteral("no such words in any page")));
    QCOMPARE(FileName(window), QStringLiteral("inputs.html"));
}

void HelpWindowTest::f1OpensThePageInUse() {
    Program p;
    QCOMPARE(p.F1In(p.Page().Input(1)), QStringLiteral("inputs.html"));
    QCOMPARE(p.F1In(p.Page().ResultGrid()), QStringLiteral("properties.html"));
    QCOMPARE(p.F1In(p.Page().Input(3)), QStringLiteral("inputs.html"));
    QCOMPARE(CHelpViewer::LastWindow()->Browser()->source().fragment(), QStringLiteral("altitude"));
    QCOMPARE(p.F1In(&p.Frame()->OutputView()->m_gridSI), QStringLiteral("working-with-points.html"));
    p.Frame()->ShowChart(false);
    QCOMPARE(p.F1In(p.Frame()->ChartView()), QStringLiteral("chart.html"));
    QCOMPARE(CHelpViewer::WindowCount(), 1); // one window, showing one page after another
}

// Over a modal dialog the help opens as a window of the dialog's, which the dialog does not block;
// Escape there closes the help, not the dialog.
void HelpWindowTest::f1OverAModalDialog() {
    Program p;
    p.Page().Input(1)->setText(QStringLiteral("30"));
    p.Page().Input(2)->setText(QStringLiteral("50"));
    p.Page().Input(3)->setText(QStringLiteral("1"));
    p.Page().GetDlgItemAs<QAbstractButton>(IDC_CALCULATE)->click();
    bool stillOpen = false;
    QString page;
    bool blocked = true;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<CProcessDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        const auto closeDialog = qScopeGuard([dialog] { dialog->reject(); });
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QWidget* focus = dialog->m_value1;
        QTest::keyClick(focus, Qt::Key_F1);
        CHelpWindow* help = CHelpViewer::LastWindow();
        page = FileName(help);
        if (help != nullptr) {
            blocked = QApplication::activeModalWidget() != dialog || help->parentWidget() != dialog;
            help->Browser()->setFocus();
            QTest::keyClick(help->Browser(), Qt::Key_Escape);
        }
        QCoreApplication::processEvents();
        stillOpen = dialog->isVisible();
    });
    QVERIFY(p.Frame()->Execute(ID_PROCESS_SENSIBLE));
    QCOMPARE(page, QStringLiteral("processes.html"));
    QVERIFY(!blocked);
    QVERIFY(stillOpen);
}

// The pages speak of the program as it is: a state fixed by two properties and the pressure, the
// chart's dock, the Process menu and the chart's toolbar button.
void HelpWindowTest::pagesDescribeTheWindowAsItIs() {
    const QString index = PageText(QStringLiteral("index.html"));
    QVERIFY(!index.contains(QStringLiteral("the dry-bulb\ntemperature, one humidity quantity")));
    QVERIFY(index.contains(QStringLiteral("two of its properties")));
    const QString window = PageText(QStringLiteral("getting-started.html"));
    for (const char* text : {"<b>Process</b> menu", "Show/Hide Chart", "dock", "F1"})
        QVERIFY2(window.contains(QString::fromLatin1(text)) || index.contains(QString::fromLatin1(text)),
                 text);
}

QTEST_MAIN(HelpWindowTest)
#include "helpwindow_test.moc"
