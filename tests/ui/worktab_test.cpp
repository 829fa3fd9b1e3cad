// The work tab shows one window per tab and scrolls the current one horizontally with the bar
// beside the tabs; the help viewer opens and closes its windows.
#include "platform/CGridCtrl.h"
#include "platform/CHelpViewer.h"
#include "platform/CWorkTab.h"
#include "platform/MessageBox.h"

#include <QApplication>
#include <QFile>
#include <QScrollBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

namespace {
// The fixed row and fixed column count toward the sizes given here, which is why one is added to
// the columns. Only columns 1 and up get 120 pixels: 14 of them need 1680 pixels and overflow a
// 600-pixel tab window, while 3 need 360.
CGridCtrl* WideGrid(int columns) {
    auto* grid = new CGridCtrl(nullptr, 21, columns + 1, 1, 1);
    for (int c = 1; c <= columns; ++c) {
        grid->SetColumnWidth(c, 120);
    }
    return grid;
}
} // namespace

class WorkTabTest : public QObject {
    Q_OBJECT
private slots:
    void tabsShowTheirWindows();
    void scrollBarDrivesTheCurrentGrid();
    void helpWindowsOpenAndClose();
};

void WorkTabTest::tabsShowTheirWindows() {
    CWorkTab tabs;
    auto* si = WideGrid(14);
    auto* english = WideGrid(14);
    QCOMPARE(tabs.AddTab(si, QStringLiteral("SI Unit results")), 0);
    QCOMPARE(tabs.AddTab(english, QStringLiteral("English Unit results")), 1);
    tabs.resize(600, 300);
    tabs.show();
    // A child widget counts as visible only once its top-level window is shown, so the isVisible
    // checks below have to wait for this.
    QVERIFY(QTest::qWaitForWindowExposed(&tabs));
    QCOMPARE(tabs.GetCount(), 2);
    QCOMPARE(tabs.GetCurtab(), 0);
    QCOMPARE(tabs.GetTabTitle(1), QStringLiteral("English Unit results"));
    QVERIFY(si->isVisible());
    tabs.SetCurTab(1);
    QCOMPARE(tabs.GetCurtab(), 1);
    QVERIFY(english->isVisible());
    QVERIFY(!si->isVisible());
    // With two tabs, index 7 is out of range; the call has to leave the current tab as it was.
    tabs.SetCurTab(7);
    QCOMPARE(tabs.GetCurtab(), 1);
    // The grids never show a horizontal scroll bar of their own.
    QCOMPARE(si->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

void WorkTabTest::scrollBarDrivesTheCurrentGrid() {
    CWorkTab tabs;
    auto* si = WideGrid(14);
    auto* english = WideGrid(3);
    tabs.AddTab(si, QStringLiteral("SI Unit results"));
    tabs.AddTab(english, QStringLiteral("English Unit results"));
    tabs.resize(600, 300);
    tabs.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tabs));
    // The range of the bar settles only when the layout events have run, hence the retrying check
    // before the exact comparison.
    QTRY_VERIFY(tabs.ScrollBar()->maximum() > 0);
    QCOMPARE(tabs.ScrollBar()->maximum(), si->horizontalScrollBar()->maximum());
    // 200 has to lie within the bar's maximum, since a scroll bar clamps larger values and the
    // comparison would then fail.
    tabs.ScrollBar()->setValue(200);
    QCOMPARE(si->horizontalScrollBar()->value(), 200);
    // The narrow table needs no scrolling: the bar follows the current tab.
    tabs.SetCurTab(1);
    // The expected maximum is read from the grid itself, so the check does not depend on the
    // style's margins or header width.
    QTRY_COMPARE(tabs.ScrollBar()->maximum(), english->horizontalScrollBar()->maximum());
    QCOMPARE(english->horizontalScrollBar()->value(), 0);
    tabs.SetCurTab(0);
    // The first grid kept its own position while hidden, and the bar has to take it back at once:
    // this check does not retry.
    QCOMPARE(tabs.ScrollBar()->value(), 200);
}

void WorkTabTest::helpWindowsOpenAndClose() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile page(dir.filePath(QStringLiteral("index.html")));
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.write("<html><body><h1>Getting started</h1></body></html>");
    // Closing flushes the text to disk, so the viewer reads a complete page.
    page.close();
    QWidget* window = CHelpViewer::ShowContents(page.fileName());
    QVERIFY(window);
    QCOMPARE(CHelpViewer::WindowCount(), 1);
    auto* help = qobject_cast<CHelpWindow*>(window);
    QVERIFY(help);
    QVERIFY(help->Browser()->toPlainText().contains(QStringLiteral("Getting started")));
    // Showing the contents again reuses the window.
    QCOMPARE(CHelpViewer::ShowContents(page.fileName()), window);
    CHelpViewer::CloseAllHelpWindows();
    QCOMPARE(CHelpViewer::WindowCount(), 0);

    QString message;
    // The hook answers in place of a message box and stores the text in the local variable, where
    // the test can read it.
    const MessageBoxHook previous = SetMessageBoxHook([&](const QString& text, unsigned) {
        message = text;
        return 1;
    });
    // A missing page gives a null window and a message that names the file.
    QVERIFY(!CHelpViewer::ShowContents(dir.filePath(QStringLiteral("missing.html"))));
    QVERIFY(message.contains(QStringLiteral("missing.html")));
    SetMessageBoxHook(previous);
}

QTEST_MAIN(WorkTabTest)
#include "worktab_test.moc"
