// The tabbed page host: scrolling instead of squeezing, page switching from the keyboard, pages
// that refuse to be left, Enter and Escape inside a page.
#include "res/resource.h"
#include "ui/CPropertyView.h"
#include "ui/CPropertyViewPage.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

namespace {
// A page that counts activations and refreshes and can refuse to be left, so the tests can observe
// what the view asks of its pages.
class TestPage : public CPropertyViewPage {
public:
    using CPropertyViewPage::CPropertyViewPage;
    bool allowLeave = true;
    int setActiveCalls = 0;
    int refreshes = 0;
    bool OnSetActive() override {
        ++setActiveCalls;
        // Forwards to the base class so that its real activation behaviour, including whether it
        // refreshes, stays under test.
        return CPropertyViewPage::OnSetActive();
    }
    bool OnKillActive() override { return allowLeave; }

protected:
    bool UpdateData(bool save) override {
        // Only the direction from data to controls counts as a refresh. No data is moved in either
        // direction, and success is reported.
        if (!save)
            ++refreshes;
        return true;
    }
};

// Searches all descendants, not just direct children, and returns null if none takes focus by Tab.
// The bit test also accepts Qt::StrongFocus and Qt::WheelFocus, which contain Qt::TabFocus.
QWidget* FirstFocusable(QWidget* page) {
    for (QWidget* w : page->findChildren<QWidget*>())
        if (w->focusPolicy() & Qt::TabFocus)
            return w;
    return nullptr;
}
} // namespace

class PropertyViewTest : public QObject {
    Q_OBJECT
private slots:
    void firstPageIsActiveWithoutRefresh();
    void scrollsInsteadOfSqueezing();
    void keysWithOnePage();
    void keysSwitchAndWrap();
    void refusingPageKeepsTab();
    void enterAndEscapeKeepPage();
    void pageCannotBeAddedTwice();
};

void PropertyViewTest::firstPageIsActiveWithoutRefresh() {
    CPropertyView view;
    // Declared after the view so that it is destroyed first and leaves the view's widget tree. The
    // other way round, the view would delete a child that lives on the stack.
    TestPage page(IDD_MAIN_PROPERTIES);
    QCOMPARE(view.GetActiveIndex(), -1);
    QVERIFY(view.AddPage(&page));
    QCOMPARE(view.GetActiveIndex(), 0);
    QCOMPARE(view.GetPage(0), &page);
    // An index past the end or below zero gives null, so callers can probe without checking the
    // count.
    QCOMPARE(view.GetPage(1), nullptr);
    QCOMPARE(view.GetPage(-1), nullptr);
    QCOMPARE(page.m_pView, &view);
    QCOMPARE(page.setActiveCalls, 1);
    QCOMPARE(page.refreshes, 0); // the first activation leaves the controls alone
    QCOMPARE(view.TabCtrl()->tabText(0), QStringLiteral("Tavrel Properties"));
    QVERIFY(!page.m_sizeMin.isEmpty());
}

void PropertyViewTest::scrollsInsteadOfSqueezing() {
    CPropertyView view;
    TestPage page(IDD_MAIN_PROPERTIES);
    view.AddPage(&page);
    view.resize(200, 120);
    view.show();
    // Scroll bar visibility and page size settle only once the window is exposed and pending
    // layout events have run.
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCoreApplication::processEvents();
    QVERIFY(view.horizontalScrollBar()->isVisible());
    QVERIFY(view.verticalScrollBar()->isVisible());
    QVERIFY(page.width() >= page.m_sizeMin.width());
    QVERIFY(page.height() >= page.m_sizeMin.height());

    // The page must take up more than 200 of the 300 extra pixels each way; the other 100 leave
    // room for the tab bar and frames.
    view.resize(page.m_sizeMin.width() + 300, page.m_sizeMin.height() + 300);
    QCoreApplication::processEvents();
    QVERIFY(!view.horizontalScrollBar()->isVisible());
    QVERIFY(!view.verticalScrollBar()->isVisible());
    QVERIFY(page.width() > page.m_sizeMin.width() + 200);
    QVERIFY(page.height() > page.m_sizeMin.height() + 200);
}

void PropertyViewTest::keysWithOnePage() {
    CPropertyView view;
    TestPage page(IDD_MAIN_PROPERTIES);
    view.AddPage(&page);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QKeyEvent ctrlTab(QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier);
    QVERIFY(view.HandlePageKey(&ctrlTab)); // handled, though there is nowhere to go
    QCOMPARE(view.GetActiveIndex(), 0);
    QWidget* edit = FirstFocusable(&page);
    QVERIFY(edit);
    // Here the key starts at a control inside the page, so the view has to catch it from there,
    // unlike the direct call above.
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(view.GetActiveIndex(), 0);
    QVERIFY(page.isVisible());
}

void PropertyViewTest::keysSwitchAndWrap() {
    CPropertyView view;
    TestPage first(IDD_MAIN_PROPERTIES);
    TestPage second(IDD_ABOUTBOX);
    view.AddPage(&first, QStringLiteral("One"));
    view.AddPage(&second, QStringLiteral("Two"));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(view.GetActiveIndex(), 0);
    QVERIFY(!second.isEnabled());

    QWidget* edit = FirstFocusable(&first);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(view.GetActiveIndex(), 1);
    QCOMPARE(view.TabCtrl()->currentIndex(), 1);
    QVERIFY(second.isVisible() && second.isEnabled());
    QVERIFY(!first.isEnabled());
    QCOMPARE(second.refreshes, 1); // shown a second time: refreshed
    // The second page may have no focus widget; the key then goes to the view itself.
    QTest::keyClick(second.focusWidget() ? second.focusWidget() : &view, Qt::Key_PageDown,
                    Qt::ControlModifier);
    QCOMPARE(view.GetActiveIndex(), 0); // wrapped
    // Qt reports Shift+Tab as Key_Backtab, so the backward key needs this code. Going back from
    // page 0 wraps to page 1.
    QKeyEvent back(QEvent::KeyPress, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(view.HandlePageKey(&back));
    QCOMPARE(view.GetActiveIndex(), 1);
    QKeyEvent up(QEvent::KeyPress, Qt::Key_PageUp, Qt::ControlModifier);
    QVERIFY(view.HandlePageKey(&up));
    QCOMPARE(view.GetActiveIndex(), 0);
    QKeyEvent plainTab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    // Tab without Ctrl is left unhandled, so it can still move the focus between controls.
    QVERIFY(!view.HandlePageKey(&plainTab));
}

void PropertyViewTest::refusingPageKeepsTab() {
    CPropertyView view;
    TestPage first(IDD_MAIN_PROPERTIES);
    TestPage second(IDD_ABOUTBOX);
    view.AddPage(&first, QStringLiteral("One"));
    view.AddPage(&second, QStringLiteral("Two"));
    view.show();
    first.allowLeave = false;
    QVERIFY(!view.SetActivePage(1));
    QCOMPARE(view.GetActiveIndex(), 0);
    view.TabCtrl()->setCurrentIndex(1); // as a tab click does
    // The tab control has already changed its own index by the time the page refuses, so the view
    // must set it back. Both indexes are checked because they could drift apart.
    QCOMPARE(view.GetActiveIndex(), 0);
    QCOMPARE(view.TabCtrl()->currentIndex(), 0);
    first.allowLeave = true;
    QVERIFY(view.SetActivePage(1));
    QVERIFY(view.SetActivePage(1)); // already active
    // With two pages, index 2 is out of range and is refused.
    QVERIFY(!view.SetActivePage(2));
}

void PropertyViewTest::enterAndEscapeKeepPage() {
    CPropertyView view;
    TestPage page(IDD_ABOUTBOX); // its OK button would end a modal dialog
    view.AddPage(&page);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QWidget* target = FirstFocusable(&page);
    QVERIFY(target);
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Return);
    QTest::keyClick(target, Qt::Key_Escape);
    // Lets any close or hide posted by the two keys take effect before the page is checked.
    QCoreApplication::processEvents();
    QVERIFY(page.isVisible());
    QCOMPARE(view.GetActiveIndex(), 0);
    QCOMPARE(view.GetPageCount(), 1);
}

void PropertyViewTest::pageCannotBeAddedTwice() {
    CPropertyView view;
    TestPage page(IDD_MAIN_PROPERTIES);
    QVERIFY(view.AddPage(&page));
    QVERIFY(!view.AddPage(&page));
    // The refused call must leave no second tab behind.
    QCOMPARE(view.GetPageCount(), 1);
}

QTEST_MAIN(PropertyViewTest)
#include "propertyview_test.moc"
