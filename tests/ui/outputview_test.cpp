// The output pane: its two result tables, how points reach them, growth, reset and reload from a
// file, selection clearing, activation colours and the close button.
#include "doc/CTavrelDoc.h"
#include "engine/MoistAirProperties.h"
#include "platform/PlatformTypes.h"
#include "res/resource.h"
#include "support/DocPoints.h"
#include "ui/CSplWnd.h"
#include "ui/CTavrelOutputView.h"

#include <QPrinter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

namespace {
using testpoints::Calculated;
using testpoints::Point;
} // namespace

// Tests the output pane against a real document. A calculated point goes into the document, and
// the view adds a row to the SI or English table, brings that tab to the front and enlarges the
// table when it is full. Opening a file or starting a new document replaces the contents of both
// tables. Long lists are written lazily, so one test follows the pending rows through painting,
// copying, idle time and reset. The document is declared ahead of its view, so it outlives the
// view that points to it.
class OutputViewTest : public QObject {
    Q_OBJECT
private slots:
    void freshTablesHaveHeadersAndNumbers();
    void pointsAppendAndTablesGrowByTen();
    void valuesConvertedForDisplay();
    void englishPointSwitchesTab();
    void openingAFileListsItsPoints();
    void largeReloadWritesRowsAsTheyAreNeeded();
    void newDocumentEmptiesBothTables();
    void focusClearsSelections();
    void printsTheTableOfTheCurrentTab();
    void activationColours();
    void layoutAndCloseButtonHidesPane();
};

void OutputViewTest::freshTablesHaveHeadersAndNumbers() {
    CTavrelDoc doc;
    CTavrelOutputView view(nullptr, &doc);
    // Listed in column order: entry 0 is column 1, because column 0 holds the row numbers.
    const char* const si[14] = {"Tdb [°C]",
                                "Twb [°C]",
                                "Tdp [°C]",
                                "P [bar]",
                                "W [(kg moisture)/(kg dry air)]",
                                "RH [dimensionless]",
                                "Va [m³/(kg dry air)]",
                                "Vm [m³/(kg dry air)]",
                                "Da [(kg dry air)/m³]",
                                "Dm [(kg dry air)/m³]",
                                "Ha [kJ/(kg dry air)]",
                                "Hm [kJ/(kg dry air)]",
                                "Sa [kJ/(kg dry air·K)]",
                                "Sm [kJ/(kg dry air·K)]"};
    const char* const english[14] = {"Tdb [°F]",
                                     "Twb [°F]",
                                     "Tdp [°F]",
                                     "P [psi]",
                                     "W [(lb moisture)/(lb dry air)]",
                                     "RH [dimensionless]",
                                     "Va [ft³/(lb dry air)]",
                                     "Vm [ft³/(lb dry air)]",
                                     "Da [(lb dry air)/ft³]",
                                     "Dm [(lb dry air)/ft³]",
                                     "Ha [Btu/(lb dry air)]",
                                     "Hm [Btu/(lb dry air)]",
                                     "Sa [Btu/(lb dry air·°F)]",
                                     "Sm [Btu/(lb dry air·°F)]"};
    for (CGridCtrlEx* grid : {&view.m_gridSI, &view.m_gridEnglish}) {
        // One header row and 20 numbered rows; 15 columns are the row number and 14 properties.
        QCOMPARE(grid->GetRowCount(), 21);
        QCOMPARE(grid->GetColumnCount(), 15);
        QCOMPARE(grid->GetFixedRowCount(), 1);
        QCOMPARE(grid->GetFixedColumnCount(), 1);
        QCOMPARE(grid->GetColumnWidth(0), 30);
        QCOMPARE(grid->GetItemText(1, 0), QStringLiteral("1"));
        QCOMPARE(grid->GetItemText(20, 0), QStringLiteral("20"));
        // DT_LEFT is zero, so left alignment shows only in the absence of DT_CENTER and DT_RIGHT;
        // hence the exact comparison.
        QCOMPARE(grid->GetItemFormat(7, 0),
                 unsigned(DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS));
        QCOMPARE(grid->GetWysiwygPrinting(), true);
        QCOMPARE(grid->GetTrackFocusCell(), false);
        // The scroll bar beside the tabs moves the columns instead, as
        // layoutAndCloseButtonHidesPane checks.
        QCOMPARE(grid->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        for (int col = 1; col <= 14; ++col) {
            const char* want = grid == &view.m_gridSI ? si[col - 1] : english[col - 1];
            QCOMPARE(grid->GetItemText(0, col), QString::fromUtf8(want));
            QVERIFY(AlignmentFromFormat(grid->GetItemFormat(0, col)) &
                    Qt::AlignLeft); // clipped: symbol shows
        }
    }
    // The two tables differ on purpose here: the SI table is read-only, while the English one can
    // be edited and takes part in drag and drop.
    QVERIFY(!view.m_gridSI.IsEditable());
    QVERIFY(!view.m_gridSI.GetDragAndDrop());
    QVERIFY(view.m_gridEnglish.IsEditable());
    QVERIFY(view.m_gridEnglish.GetDragAndDrop());
    QVERIFY(!view.m_gridSI.IsCellEditable(1, 1));
    QVERIFY(view.m_gridEnglish.IsCellEditable(1, 1));
    // The third tab lists the document's processes.
    QCOMPARE(view.m_tabs.GetCount(), 3);
    QCOMPARE(view.m_tabs.GetTabTitle(0), QStringLiteral("SI Unit results"));
    QCOMPARE(view.m_tabs.GetTabTitle(1), QStringLiteral("English Unit results"));
    QCOMPARE(view.m_tabs.GetTabTitle(2), QStringLiteral("Processes"));
    QCOMPARE(view.m_caption.GetWindowText(), QStringLiteral("Output - All Results [ main properties ]"));
    QCOMPARE(view.m_caption.TextColor(), QColor(0, 0, 200));
    QVERIFY(view.m_caption.Icon().isNull());
}

void OutputViewTest::pointsAppendAndTablesGrowByTen() {
    CTavrelDoc doc;
    CTavrelOutputView view(nullptr, &doc);
    // Fills rows 1 to 20 exactly, so the table must still have its first size afterwards.
    for (int i = 1; i <= 20; ++i) {
        Calculated(doc, Point(280.0 + i), false);
    }
    QCOMPARE(view.m_siRowCount, 20);
    QCOMPARE(view.m_gridSI.GetRowCount(), 21);
    Calculated(doc, Point(301.0), false); // the 21st point
    // The 21st point finds no free row, so ten are added: 21 + 10 = 31, numbered up to 30.
    QCOMPARE(view.m_gridSI.GetRowCount(), 31);
    QCOMPARE(view.m_gridSI.GetItemText(30, 0), QStringLiteral("30"));
    // Stored in kelvin and shown in °C: 301 - 273.15 = 27.85.
    QCOMPARE(view.m_gridSI.GetItemText(21, 1), QStringLiteral("27.85"));
    QCOMPARE(view.m_gridSI.GetItemText(22, 1), QString());
    // Points 22 to 30 use up the free rows, and the 31st makes the table grow once more, to 41.
    for (int i = 22; i <= 31; ++i) {
        Calculated(doc, Point(280.0 + i), false);
    }
    QCOMPARE(view.m_siRowCount, 31);
    QCOMPARE(view.m_gridSI.GetRowCount(), 41);
    QCOMPARE(view.m_gridSI.GetItemText(40, 0), QStringLiteral("40"));
    // Each table counts and grows by itself, so SI points leave the English one alone.
    QCOMPARE(view.m_englishRowCount, 0);
    QCOMPARE(view.m_gridEnglish.GetRowCount(), 21);
}

void OutputViewTest::valuesConvertedForDisplay() {
    CTavrelDoc doc;
    CTavrelOutputView view(nullptr, &doc);
    // 273.15 K shows as 0 °C, and a stored pressure of 0.1 shows as 1 bar, a factor of ten.
    MoistAirProperties rec = Point(273.15, 0.1);
    // Record indexes are not column numbers: entry 12 appears in column 5, entry 15 in column 6
    // and entry 25 in column 10. Columns 3 and 14 are not set here, so their values come from the
    // Point helper.
    rec[2] = NOT_COMPUTED;
    rec[12] = 0.0073;
    rec[15] = 0.5;
    rec[25] = 1.2;
    Calculated(doc, rec, false);
    QCOMPARE(view.m_gridSI.GetItemText(1, 1), QStringLiteral("0"));
    QCOMPARE(view.m_gridSI.GetItemText(1, 2), QStringLiteral("RANGE"));
    QCOMPARE(view.m_gridSI.GetItemText(1, 3), QStringLiteral("-10"));
    QCOMPARE(view.m_gridSI.GetItemText(1, 4), QStringLiteral("1"));
    QCOMPARE(view.m_gridSI.GetItemText(1, 5), QStringLiteral("0.0073"));
    QCOMPARE(view.m_gridSI.GetItemText(1, 6), QStringLiteral("0.5"));
    QCOMPARE(view.m_gridSI.GetItemText(1, 10), QStringLiteral("1.2"));
    QCOMPARE(view.m_gridSI.GetItemText(1, 14), QStringLiteral("0.035"));

    // English values are shown as stored; RANGE stays RANGE.
    MoistAirProperties eng = Point(68.0, 14.7);
    eng[3] = NOT_COMPUTED;
    Calculated(doc, eng, true);
    QCOMPARE(view.m_gridEnglish.GetItemText(1, 1), QStringLiteral("68"));
    QCOMPARE(view.m_gridEnglish.GetItemText(1, 3), QStringLiteral("RANGE"));
    QCOMPARE(view.m_gridEnglish.GetItemText(1, 4), QStringLiteral("14.7"));
}

void OutputViewTest::englishPointSwitchesTab() {
    CTavrelDoc doc;
    CTavrelOutputView view(nullptr, &doc);
    Calculated(doc, Point(293.15), false);
    QCOMPARE(view.m_tabs.GetCurTab(), 0);
    QCOMPARE(&view.GetActiveGrid(), &view.m_gridSI);
    // The tab follows the unit system of the newest point, and GetActiveGrid follows the tab.
    Calculated(doc, Point(68.0, 14.7), true);
    QCOMPARE(view.m_tabs.GetCurTab(), 1);
    QCOMPARE(&view.GetActiveGrid(), &view.m_gridEnglish);
    QCOMPARE(view.m_gridSI.GetItemText(1, 1), QStringLiteral("20"));
    // Back to SI: the new point joins the first one in row 2, since switching tabs empties
    // nothing.
    Calculated(doc, Point(300.0), false);
    QCOMPARE(view.m_tabs.GetCurTab(), 0);
    QCOMPARE(view.m_siRowCount, 2);
    QCOMPARE(view.m_englishRowCount, 1);
}

void OutputViewTest::openingAFileListsItsPoints() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::string path = dir.filePath(QStringLiteral("points.tvr")).toStdString();
    {
        // The source document is gone before the file is opened, so the points can only come from
        // the file.
        CTavrelDoc source;
        for (int i = 1; i <= 25; ++i) {
            source.AddSIPoint(Point(273.15 + i));
        }
        source.AddEnglishPoint(Point(50.0, 14.7));
        QVERIFY(source.SaveDocumentFile(path));
    }
    CTavrelDoc doc;
    CTavrelOutputView view(nullptr, &doc);
    // An English point in row 1. After loading, that row must read 50 and the count must be 1, not
    // 2.
    Calculated(doc, Point(250.0), true); // something to be replaced
    QVERIFY(doc.OpenDocumentFile(path));
    QCOMPARE(view.m_siRowCount, 25);
    QCOMPARE(view.m_englishRowCount, 1);
    // 25 points need one enlargement, from 21 to 31 rows; rows 26 to 30 stay numbered but empty.
    QCOMPARE(view.m_gridSI.GetRowCount(), 31);
    QCOMPARE(view.m_gridSI.GetItemText(30, 0), QStringLiteral("30"));
    QCOMPARE(view.m_gridSI.GetItemText(1, 1), QStringLiteral("1"));
    QCOMPARE(view.m_gridSI.GetItemText(25, 1), QStringLiteral("25"));
    QCOMPARE(view.m_gridSI.GetItemText(26, 1), QString());
    QCOMPARE(view.m_gridEnglish.GetRowCount(), 21);
    QCOMPARE(view.m_gridEnglish.GetItemText(1, 1), QStringLiteral("50"));
    // The file stores 14 values; the ones the tables show all come back.
    QCOMPARE(view.m_gridSI.GetItemText(1, 14), QStringLiteral("0.035"));
    // New points continue after the loaded ones: row 26, with 400 - 273.15 = 126.85.
    Calculated(doc, Point(400.0), false);
    QCOMPARE(view.m_gridSI.GetItemText(26, 1), QStringLiteral("126.85"));

    // A view created over a document that already holds points lists them at once.
    CTavrelOutputView second(nullptr, &doc);
    // The 25 points of the file and the one calculated since, read from the document by the new
    // view's constructor.
    QCOMPARE(second.m_siRowCount, 26);
    QCOMPARE(second.m_gridSI.GetItemText(26, 1), QStringLiteral("126.85"));
}

void OutputViewTest::largeReloadWritesRowsAsTheyAreNeeded() {
    // Just over the limit above which a reload no longer writes its rows at once.
    const int count = CTavrelOutputView::kEagerReloadRows + 2345;
    CTavrelDoc doc;
    for (int i = 0; i < count; ++i) {
        // Each point has its own temperature, so a row written in the wrong place is noticed: row
        // r holds 200 + 0.01 * (r - 1) kelvin.
        doc.AddSIPoint(Point(200.0 + 0.01 * i));
    }
    doc.AddEnglishPoint(Point(70.0, 14.7));
    CTavrelOutputView view(nullptr, &doc);
    // Kept low so that only a few of the rows are in view.
    view.resize(900, 300);
    QCOMPARE(view.m_siRowCount, count);
    // 20 rows plus 1233 enlargements of ten make 12350 numbered rows and a header. The figure
    // depends on count, so it has to be adjusted if kEagerReloadRows changes.
    QCOMPARE(view.m_gridSI.GetRowCount(), 12351); // 21, then ten rows at a time
    QCOMPARE(view.m_gridSI.GetItemText(12350, 0), QStringLiteral("12350"));
    QCOMPARE(view.m_gridEnglish.GetItemText(1, 1), QStringLiteral("70")); // small list: at once
    // The table has its full size and its row numbers already, but none of the values are written
    // yet.
    QCOMPARE(view.PendingRows(false), count);
    QCOMPARE(view.PendingRows(true), 0);

    // The rows in view are written before they are painted.
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // repaint() paints at once instead of queueing an update, so the visible rows are filled by
    // the next line.
    view.m_gridSI.viewport()->repaint();
    QCOMPARE(view.m_gridSI.GetItemText(1, 1), QStringLiteral("-73.15"));
    // Not an exact number: rows may also have been written during idle time while the test waited
    // for the window.
    QVERIFY(view.PendingRows(false) < count);

    // Copying a selection far down writes the selected rows first.
    view.m_gridSI.SetSelectedRange(12000, 1, 12000, 2);
    view.OnEditCopy();
    // Row 12000 is the point with i = 11999: 200 + 119.99 - 273.15 = 46.84, shown with six
    // significant digits.
    QCOMPARE(view.m_gridSI.GetItemText(12000, 1), QString::number(200.0 + 0.01 * 11999 - 273.15, 'g', 6));

    // A calculated point goes after the listed ones, pending or not.
    Calculated(doc, Point(300.0), false);
    QCOMPARE(view.m_gridSI.GetItemText(count + 1, 1), QStringLiteral("26.85"));

    // The rest is written while the program is idle; the texts are those of an eager listing.
    QTRY_COMPARE_WITH_TIMEOUT(view.PendingRows(false), 0, 20000);
    QCOMPARE(view.m_gridSI.GetItemText(count, 4), QStringLiteral("1.01325"));
    QCOMPARE(view.m_gridSI.GetItemText(5000, 14), QStringLiteral("0.035"));
    // Rows from the start, the middle and the end, so a gap or a shift between separately written
    // stretches would show.
    for (int row : {2, 777, 10001, count}) {
        QCOMPARE(view.m_gridSI.GetItemText(row, 1),
                 QString::number(200.0 + 0.01 * (row - 1) - 273.15, 'g', 6));
    }

    // Printing and copying see every row; a reset drops what is pending.
    view.ResetGrids();
    view.ReloadPoints();
    QVERIFY(view.PendingRows(false) > 0);
    // Asking for the active grid writes the outstanding rows first. No event loop runs between the
    // reload and this line, so idle writing cannot have done it.
    QCOMPARE(view.GetActiveGrid().GetItemText(count, 1),
             QString::number(200.0 + 0.01 * (count - 1) - 273.15, 'g', 6));
    QCOMPARE(view.PendingRows(false), 0);
    view.ReloadPoints(); // (no reset: appended after the listed rows)
    QVERIFY(view.PendingRows(false) > 0);
    // Rows still pending here must be forgotten, or they would later be written into the emptied
    // table.
    QVERIFY(doc.NewDocument());
    QCOMPARE(view.PendingRows(false), 0);
    QCOMPARE(view.m_gridSI.GetRowCount(), 21);
}

void OutputViewTest::newDocumentEmptiesBothTables() {
    CTavrelDoc doc;
    CTavrelOutputView view(nullptr, &doc);
    for (int i = 0; i < 23; ++i) {
        // Even values of i go to the English table and odd ones to the SI table, 12 and 11 points,
        // so both have something to lose.
        Calculated(doc, Point(280.0 + i), i % 2 == 0);
    }
    QVERIFY(doc.NewDocument());
    QCOMPARE(view.m_siRowCount, 0);
    QCOMPARE(view.m_englishRowCount, 0);
    for (CGridCtrlEx* grid : {&view.m_gridSI, &view.m_gridEnglish}) {
        QCOMPARE(grid->GetRowCount(), 21);
        QCOMPARE(grid->GetItemText(1, 1), QString());
        // The reset clears values only; headings and row numbers have to remain.
        QCOMPARE(grid->GetItemText(0, 1).left(3), QStringLiteral("Tdb"));
        QCOMPARE(grid->GetItemText(20, 0), QStringLiteral("20"));
    }
}

void OutputViewTest::focusClearsSelections() {
    CTavrelDoc doc;
    CTavrelOutputView view(nullptr, &doc);
    Calculated(doc, Point(293.15), false);
    Calculated(doc, Point(68.0, 14.7), true);
    view.m_gridSI.SetSelectedRange(1, 1, 1, 3);
    view.m_gridEnglish.SetSelectedRange(1, 1, 1, 2);
    // One row by three columns.
    QCOMPARE(view.m_gridSI.GetSelectedCount(), 3);
    CCmdUI state(ID_EDIT_COPY);
    // Handing over a CCmdUI asks for the state of the command: Copy is enabled while cells are
    // selected.
    QVERIFY(view.OnCmdMsg(ID_EDIT_COPY, &state));
    QVERIFY(state.IsEnabled());
    // Focus coming back after a menu or from another window keeps the selection...
    for (const Qt::FocusReason reason : {Qt::PopupFocusReason, Qt::ActiveWindowFocusReason}) {
        // The event is sent directly, so the focus reason is exactly the one under test, whatever
        // window is active.
        QFocusEvent back(QEvent::FocusIn, reason);
        QApplication::sendEvent(&view.m_gridSI, &back);
        QCOMPARE(view.m_gridSI.GetSelectedCount(), 3);
    }
    // ...moving into the pane clears both tables.
    QFocusEvent click(QEvent::FocusIn, Qt::MouseFocusReason);
    // The focus goes to the English table, yet the SI selection has to vanish as well.
    QApplication::sendEvent(&view.m_gridEnglish, &click);
    QCOMPARE(view.m_gridSI.GetSelectedCount(), 0);
    QCOMPARE(view.m_gridEnglish.GetSelectedCount(), 0);
    view.m_gridSI.SetSelectedRange(1, 1, 1, 3);
    // Focus given to the pane itself has the same effect as focus on one of its tables.
    view.OnSetFocus();
    QCOMPARE(view.m_gridSI.GetSelectedCount(), 0);
    CCmdUI after(ID_EDIT_COPY);
    view.OnCmdMsg(ID_EDIT_COPY, &after);
    // With nothing selected, Copy is disabled again.
    QVERIFY(!after.IsEnabled());
}

void OutputViewTest::printsTheTableOfTheCurrentTab() {
    CTavrelDoc doc;
    CTavrelOutputView view(nullptr, &doc);
    Calculated(doc, Point(293.15), false);
    Calculated(doc, Point(68.0, 14.7), true);
    // The English point came last and brought its tab to the front, so that table is the one to
    // print.
    QCOMPARE(view.GetPrintGrid(), &view.m_gridEnglish);
    view.m_tabs.SetCurTab(0);
    QCOMPARE(view.GetPrintGrid(), &view.m_gridSI);

    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    // PDF output goes to a file, so the test needs no printer.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("si.pdf")));
    CPrintInfo info;
    QVERIFY(view.PrintTo(printer, info));
    // The page count is known only after PrintTo has filled in the print info.
    QVERIFY(info.GetMaxPage() >= 2); // the columns do not fit across one page: printed at screen size
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("si.pdf"))).size() > 0);
}

void OutputViewTest::activationColours() {
    CTavrelDoc doc;
    CTavrelOutputView view(nullptr, &doc);
    // The pane is the view being activated here and the one being deactivated below; its caption
    // uses the system highlight colours in between.
    view.OnActivateView(true, &view, nullptr);
    QCOMPARE(view.m_caption.BackColor(), GetSysColor(COLOR_HIGHLIGHT));
    QCOMPARE(view.m_caption.TextColor(), GetSysColor(COLOR_HIGHLIGHTTEXT));
    view.OnActivateView(false, nullptr, &view);
    QCOMPARE(view.m_caption.BackColor(), GetSysColor(COLOR_BTNFACE));
    // The same blue that a fresh view's caption starts with.
    QCOMPARE(view.m_caption.TextColor(), QColor(0, 0, 200));
}

void OutputViewTest::layoutAndCloseButtonHidesPane() {
    CTavrelDoc doc;
    CSplWnd splitter;
    splitter.CreateStatic(nullptr, 2, 1);
    auto* input = new QWidget;
    auto* view = new CTavrelOutputView(nullptr, &doc);
    splitter.SetPane(0, 0, input);
    splitter.SetPane(1, 0, view);
    splitter.SetRowInfo(0, 300, 10);
    splitter.SetRowInfo(1, 200, 10);
    splitter.resize(800, 600);
    splitter.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splitter));
    const int cx = view->width();
    const int cy = view->height();
    QCOMPARE(view->m_caption.geometry(), QRect(0, 0, cx, 19));
    // 16 wide at cx - 18 leaves 2 pixels on the right; 2 + 15 + 2 fills the 19 pixels of the
    // caption's height.
    QCOMPARE(view->m_closeButton.geometry(), QRect(cx - 18, 2, 16, 15));
    QCOMPARE(view->m_tabs.geometry(), QRect(1, 19, cx, cy - 19));
    Calculated(doc, Point(293.15), false);

    // The grid shows no horizontal bar of its own; the one beside the tabs scrolls it.
    QVERIFY(!view->m_gridSI.horizontalScrollBar()->isVisible());
    QScrollBar* tabBar = view->m_tabs.ScrollBar();
    QVERIFY(tabBar->maximum() > 0); // 14 default-width columns are wider than the pane
    // Moving the bar beside the tabs to its end must take the grid's hidden bar to its own end,
    // which proves the two are linked.
    tabBar->setValue(tabBar->maximum());
    QCOMPARE(view->m_gridSI.horizontalScrollBar()->value(), view->m_gridSI.horizontalScrollBar()->maximum());
    tabBar->setValue(0);

    // The middle of the 16 by 15 button.
    QTest::mouseClick(&view->m_closeButton, Qt::LeftButton, Qt::NoModifier, QPoint(8, 7));
    QCOMPARE(splitter.m_nHiddenRow, 1);
    QVERIFY(view->isHidden());
    // With the lower row hidden, the input pane gets the whole height apart from 4 pixels.
    QCOMPARE(input->height(), 600 - 4);
    // A second close must not hide another row or change the count of one visible row.
    view->OnClosePane(); // already hidden: nothing changes
    QCOMPARE(splitter.GetRowCount(), 1);

    splitter.ShowRow();
    QVERIFY(view->isVisible());
    // The row comes back at its former height, and the table still has its point, because the view
    // was only hidden and not destroyed.
    QCOMPARE(view->height(), cy);
    QCOMPARE(view->m_gridSI.GetItemText(1, 1), QStringLiteral("20"));
}

QTEST_MAIN(OutputViewTest)
#include "outputview_test.moc"
