// The flat splitters: row layout, hiding and showing a row, the fixed caption row, the flat drawing
// and the wheel that scroll views never see.
#include "platform/CGridCtrl.h"
#include "platform/PlatformTypes.h"
#include "ui/CCaptionSplWnd.h"
#include "ui/CCaptionView.h"
#include "ui/CPageMainProperties.h"
#include "ui/CSplWnd.h"
#include "ui/CTavrelView.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>

namespace {
int PaneHeight(CSplWnd& s, int row) {
    return s.GetPane(row, 0) != nullptr ? s.GetPane(row, 0)->height() : -1;
}

void SendWheel(QWidget* target, int steps) {
    const QPoint local = target->rect().center();
    QWheelEvent ev(local, target->mapToGlobal(local), QPoint(), QPoint(0, -120 * steps), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &ev);
}
} // namespace

class SplitterTest : public QObject {
    Q_OBJECT
private slots:
    void rowsButTheLastGetTheirIdealHeight();
    void hideAndShowRowRestoresHeight();
    void hideBeforeFirstLayoutUsesIdealHeight();
    void draggingTheBarResizesTheUpperRow();
    void captionRowStays22PixelsAndBarIsFixed();
    void flatBorders();
    void wheelDoesNotScrollViewsButGrids();
    void inputViewUnderCaptionIgnoresWheel();
};

void SplitterTest::rowsButTheLastGetTheirIdealHeight() {
    CSplWnd s;
    QVERIFY(s.CreateStatic(nullptr, 2, 1));
    s.SetPane(0, 0, new QWidget);
    s.SetPane(1, 0, new QWidget);
    s.SetRowInfo(0, 300, 10);
    s.SetRowInfo(1, 200, 10);
    s.resize(400, 600);
    s.RecalcLayout();
    // 2-pixel borders around both panes and a 3-pixel bar between them.
    QCOMPARE(PaneHeight(s, 0), 300);
    QCOMPARE(PaneHeight(s, 1), 600 - 4 - 7 - 300);
    QCOMPARE(s.GetPane(1, 0)->y(), 2 + 300 + 7);
    QCOMPARE(s.GetPane(0, 0)->width(), 396);
    s.resize(400, 200);
    s.RecalcLayout();
    // Too little room for the ideal height: the first row gives way so that the last keeps its
    // minimum, rather than squeezing it to nothing.
    QCOMPARE(PaneHeight(s, 0), 200 - 4 - 7 - 10);
    QCOMPARE(PaneHeight(s, 1), 10);
    // Less room than both minimums: the first row keeps its own minimum first.
    s.resize(400, 25);
    s.RecalcLayout();
    QCOMPARE(PaneHeight(s, 0), 10);
    QCOMPARE(PaneHeight(s, 1), 25 - 4 - 7 - 10);
}

void SplitterTest::hideAndShowRowRestoresHeight() {
    CSplWnd s;
    s.CreateStatic(nullptr, 2, 1);
    auto* top = new QWidget;
    auto* bottom = new QWidget;
    s.SetPane(0, 0, top);
    s.SetPane(1, 0, bottom);
    s.SetRowInfo(0, 350, 10);
    s.SetRowInfo(1, 200, 10);
    s.resize(500, 700);
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    const int former = bottom->height();
    QCOMPARE(former, 700 - 4 - 7 - 350);
    QCOMPARE(s.m_nHiddenRow, -1);

    s.HideRow(1);
    QCOMPARE(s.m_nHiddenRow, 1);
    QCOMPARE(s.GetRowCount(), 1);
    QVERIFY(bottom->isHidden());
    QCOMPARE(s.GetPane(1, 0), nullptr);
    QCOMPARE(top->height(), 700 - 4); // the input area takes the whole height
    QCOMPARE(bottom->parentWidget(), &s);

    s.ShowRow();
    QCOMPARE(s.m_nHiddenRow, -1);
    QCOMPARE(s.GetRowCount(), 2);
    QVERIFY(!bottom->isHidden());
    QCOMPARE(s.GetPane(1, 0), bottom);
    QCOMPARE(s.GetPane(0, 0), top);
    QCOMPARE(bottom->height(), former);
    QCOMPARE(top->height(), 350);

    // Hiding the first row moves the second one up and back again.
    s.HideRow(0);
    QCOMPARE(s.GetPane(0, 0), bottom);
    QVERIFY(top->isHidden());
    s.ShowRow();
    QCOMPARE(s.GetPane(0, 0), top);
    QCOMPARE(s.GetPane(1, 0), bottom);
    QVERIFY(top->isVisible());
}

void SplitterTest::hideBeforeFirstLayoutUsesIdealHeight() {
    CSplWnd s;
    s.CreateStatic(nullptr, 2, 1);
    auto* top = new QWidget;
    auto* bottom = new QWidget;
    s.SetPane(0, 0, top);
    s.SetPane(1, 0, bottom);
    s.SetRowInfo(0, 100, 10);
    s.SetRowInfo(1, 200, 10);
    s.HideRow(1); // never laid out: no current height yet
    s.resize(300, 600);
    s.RecalcLayout();
    s.ShowRow();
    // The upper row keeps its ideal height, the lower one the rest; its ideal height was remembered.
    QCOMPARE(top->height(), 100);
    QCOMPARE(s.GetRowIdeal(1), 200);
}

void SplitterTest::draggingTheBarResizesTheUpperRow() {
    CSplWnd s;
    s.CreateStatic(nullptr, 2, 1);
    s.SetPane(0, 0, new QWidget);
    s.SetPane(1, 0, new QWidget);
    s.SetRowInfo(0, 300, 10);
    s.SetRowInfo(1, 200, 10);
    s.resize(400, 600);
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    const QPoint onBar(200, 2 + 300 + 2 + 1);
    QTest::mouseMove(&s, onBar);
    QCOMPARE(s.cursor().shape(), Qt::SplitVCursor);
    QTest::mousePress(&s, Qt::LeftButton, Qt::NoModifier, onBar);
    QMouseEvent move(QEvent::MouseMove, QPointF(onBar + QPoint(0, -100)), QPointF(s.mapToGlobal(onBar)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&s, &move);
    QTest::mouseRelease(&s, Qt::LeftButton, Qt::NoModifier, onBar + QPoint(0, -100));
    QCOMPARE(PaneHeight(s, 0), 200);
    QCOMPARE(s.GetRowIdeal(0), 200);
}

void SplitterTest::captionRowStays22PixelsAndBarIsFixed() {
    CCaptionSplWnd s;
    s.CreateStatic(nullptr, 2, 1);
    auto* caption = new QWidget;
    auto* input = new QWidget;
    s.SetPane(0, 0, caption);
    s.SetPane(1, 0, input);
    for (const QSize size : {QSize(640, 480), QSize(1280, 900), QSize(300, 60), QSize(800, 600)}) {
        s.resize(size);
        s.show();
        QCoreApplication::processEvents();
        QCOMPARE(caption->height(), CCaptionSplWnd::kCaptionHeight);
        QCOMPARE(input->height(), std::max(size.height() - 4 - 7 - 22, 0));
    }
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    const QPoint onBar(100, 2 + 22 + 2 + 1);
    QTest::mouseMove(&s, onBar);
    QVERIFY(s.cursor().shape() != Qt::SplitVCursor);
    QTest::mousePress(&s, Qt::LeftButton, Qt::NoModifier, onBar);
    QMouseEvent move(QEvent::MouseMove, QPointF(onBar + QPoint(0, 150)), QPointF(s.mapToGlobal(onBar)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&s, &move);
    QTest::mouseRelease(&s, Qt::LeftButton, Qt::NoModifier, onBar + QPoint(0, 150));
    QCOMPARE(caption->height(), 22);
}

void SplitterTest::flatBorders() {
    const QColor face = GetSysColor(COLOR_BTNFACE);
    const QColor shadow = GetSysColor(COLOR_BTNSHADOW);
    const QColor light = GetSysColor(COLOR_BTNHIGHLIGHT);
    {
        CSplWnd s;
        s.CreateStatic(nullptr, 2, 1);
        s.SetPane(0, 0, new QWidget);
        s.SetPane(1, 0, new QWidget);
        s.SetRowInfo(0, 50, 10);
        s.resize(100, 120);
        s.RecalcLayout();
        const QImage img = s.grab().toImage();
        QCOMPARE(img.pixelColor(0, 0), face); // outer frame line
        QCOMPARE(img.pixelColor(50, 0), face);
        QCOMPARE(img.pixelColor(1, 1), shadow); // inner frame: top and left
        QCOMPARE(img.pixelColor(1, 30), shadow);
        QCOMPARE(img.pixelColor(98, 30), light);        // right
        QCOMPARE(img.pixelColor(50, 2 + 50), light);    // bottom of the first pane's frame
        QCOMPARE(img.pixelColor(50, 2 + 50 + 2), face); // the bar
    }
    {
        CCaptionSplWnd s;
        s.CreateStatic(nullptr, 2, 1);
        s.SetPane(0, 0, new QWidget);
        s.SetPane(1, 0, new QWidget);
        s.resize(100, 120);
        s.RecalcLayout();
        const QImage img = s.grab().toImage();
        QCOMPARE(img.pixelColor(0, 0), face);
        QCOMPARE(img.pixelColor(1, 1), shadow);
        QCOMPARE(img.pixelColor(98, 10), shadow); // all four inner sides in the shadow colour
        QCOMPARE(img.pixelColor(50, 2 + 22), shadow);
    }
}

void SplitterTest::wheelDoesNotScrollViewsButGrids() {
    CSplWnd s;
    s.CreateStatic(nullptr, 2, 1);
    auto* view = new QScrollArea;
    auto* tall = new QWidget;
    tall->setFixedSize(200, 3000);
    view->setWidget(tall);
    auto* model = new QStandardItemModel(500, 3, &s);
    auto* grid = new QTableView;
    grid->setModel(model);
    s.SetPane(0, 0, view);
    s.SetPane(1, 0, grid);
    s.SetRowInfo(0, 200, 10);
    s.resize(300, 450);
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    QVERIFY(view->verticalScrollBar()->maximum() > 0);

    SendWheel(view->viewport(), 3);
    QCOMPARE(view->verticalScrollBar()->value(), 0);
    SendWheel(tall, 3); // over a child of the scrolled page: the event bubbles up to the viewport
    QCOMPARE(view->verticalScrollBar()->value(), 0);
    SendWheel(&s, 3);
    QCOMPARE(view->verticalScrollBar()->value(), 0);

    SendWheel(grid->viewport(), 3);
    QVERIFY(grid->verticalScrollBar()->value() > 0);
}

// The input area as the main window builds it: the caption over the input view, too low for the page.
void SplitterTest::inputViewUnderCaptionIgnoresWheel() {
    CCaptionSplWnd s;
    s.CreateStatic(nullptr, 2, 1);
    s.SetPane(0, 0, new CCaptionView);
    auto* input = new CTavrelView;
    s.SetPane(1, 0, input);
    s.resize(700, 160);
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    QCOMPARE(s.GetPane(0, 0)->height(), 22);
    QScrollBar* bar = input->verticalScrollBar();
    QVERIFY(bar->maximum() > 0); // the page is taller than the view: it could scroll
    SendWheel(input->viewport(), 2);
    QCOMPARE(bar->value(), 0);
    SendWheel(input->widget(), 2);
    QCOMPARE(bar->value(), 0);
    SendWheel(bar, 2); // over the view's own scroll bar
    QCOMPARE(bar->value(), 0);
    // The property table scrolls its own rows.
    CGridCtrl* grid = input->MainPage().ResultGrid();
    QVERIFY(grid != nullptr);
    grid->resize(grid->width(), 120);
    QVERIFY(grid->verticalScrollBar()->maximum() > 0);
    SendWheel(grid->viewport(), 2);
    QVERIFY(grid->verticalScrollBar()->value() > 0);
    QCOMPARE(bar->value(), 0);
}

QTEST_MAIN(SplitterTest)
#include "splitter_test.moc"
