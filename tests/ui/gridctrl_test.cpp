// The grid control: cell storage, fixed cells, colours, states, selection and the copy text.
#include "platform/CGridCtrl.h"
#include "platform/CGridModel.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>

namespace {
// A property-table-like grid: 36 x 5, one fixed row and column, names and values.
void FillTable(CGridCtrl& grid) {
    // The counts include the fixed row and column, so rows run from 0 to 35 and columns from 0 to
    // 4. Column 4 gets no text, and neither does the corner cell.
    grid.SetColumnCount(5);
    grid.SetRowCount(36);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
    for (int r = 1; r < 36; ++r) {
        grid.SetItemText(r, 0, QString::number(r));
        grid.SetItemText(r, 1, QStringLiteral("name %1").arg(r));
        // Only %1 is a placeholder; the rest is literal, so row 2 gets "2.5".
        grid.SetItemText(r, 2, QStringLiteral("%1.5").arg(r));
        grid.SetItemText(r, 3, QStringLiteral("unit %1").arg(r));
    }
    grid.SetItemText(0, 1, QStringLiteral("Property Name"));
    grid.SetItemText(0, 2, QStringLiteral("Results"));
}
} // namespace

class GridCtrlTest : public QObject {
    Q_OBJECT
private slots:
    void modelPassesTheTester();
    void textsAndFixedCellsGoToModelAndHeaders();
    void textsSurviveGrowthAndShrink();
    void coloursDefaultsAndStates();
    void sizesOfRowsAndColumns();
    void selectionCountsAndClears();
    void copyTextOfTwoRowsByTwoColumns();
    void copyTextOfTwoCellsNotAdjacent();
    void copySkipsHiddenRowsAndColumns();
    void ctrlClickAddsCells();
    void editingFollowsEditableAndReadOnly();
    void focusSignal();
    void expandLastColumnFillsWidth();
    void millionRowsStayCompact();
};

// The tester is attached to the empty model, so it also watches the filling. Each later step
// changes the model's shape in another way: rows and columns are added and removed, and dropping
// the fixed column turns a header into ordinary data. A wrong insert or remove notification fails
// the test, even though only the final counts are compared here.
void GridCtrlTest::modelPassesTheTester() {
    CGridCtrl grid;
    QAbstractItemModelTester tester(grid.Model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    FillTable(grid);
    grid.SetItemFgColour(3, 2, QColor(255, 0, 0));
    grid.SetRowCount(46);
    grid.SetRowCount(20);
    grid.SetColumnCount(7);
    grid.SetColumnCount(3);
    grid.SetFixedColumnCount(0);
    grid.DeleteAllItems();
    QCOMPARE(grid.GetRowCount(), 0);
    QCOMPARE(grid.GetColumnCount(), 0);
}

// Grid coordinates count the fixed row and column, while model coordinates leave them out. The 36
// x 5 grid is therefore a 35 x 4 model, and grid cell (r, c) is model index (r - 1, c - 1): index
// (0, 0) holds "name 1" from grid cell (1, 1).
void GridCtrlTest::textsAndFixedCellsGoToModelAndHeaders() {
    CGridCtrl grid;
    FillTable(grid);
    const CGridModel* model = grid.Model();
    QCOMPARE(model->rowCount(), 35);
    QCOMPARE(model->columnCount(), 4);
    // Row 0 is the horizontal header, column 0 the vertical header.
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Property Name"));
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Results"));
    QCOMPARE(model->headerData(0, Qt::Vertical).toString(), QStringLiteral("1"));
    // Vertical section 34 is the last one and shows the text of grid cell (35, 0).
    QCOMPARE(model->headerData(34, Qt::Vertical).toString(), QStringLiteral("35"));
    QCOMPARE(model->data(model->index(0, 0)).toString(), QStringLiteral("name 1"));
    QCOMPARE(grid.GetItemText(2, 2), QStringLiteral("2.5"));
    // A cell is fixed if either its row or its column is: the first lies in row 0, the second in
    // column 0.
    QVERIFY(grid.IsCellFixed(0, 3));
    QVERIFY(grid.IsCellFixed(5, 0));
    QVERIFY(!grid.IsCellFixed(1, 1));
    // UTF-8 texts round-trip; outside the grid nothing happens.
    grid.SetItemText(16, 3, QStringLiteral("m³/(kg dry air·K) °C"));
    QCOMPARE(grid.GetItemText(16, 3), QStringLiteral("m³/(kg dry air·K) °C"));
    // Row 36 is one past the last row. Writing there returns false, and reading outside the grid
    // gives an empty text.
    QVERIFY(!grid.SetItemText(36, 1, QStringLiteral("x")));
    QVERIFY(grid.GetItemText(99, 99).isEmpty());
    // Rewriting a cell many times keeps the latest text (the arena drops the old ones).
    for (int i = 0; i < 1000; ++i) {
        grid.SetItemText(5, 2, QString::number(i));
    }
    QCOMPARE(grid.GetItemText(5, 2), QStringLiteral("999"));
    // An empty text clears this cell alone; its neighbour in the same row must keep its own.
    grid.SetItemText(5, 2, QString());
    QVERIFY(grid.GetItemText(5, 2).isEmpty());
    QCOMPARE(grid.GetItemText(5, 1), QStringLiteral("name 5"));

    GV_ITEM item;
    item.row = 7;
    item.col = 0;
    // The mask names the members of the item that count, here the text and the format.
    item.mask = GVIF_TEXT | GVIF_FORMAT;
    item.strText = QStringLiteral("7");
    item.nFormat = DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
    QVERIFY(grid.SetItem(item));
    QCOMPARE(grid.GetItemFormat(7, 0), item.nFormat);
    // Grid row 7 is vertical section 6. The format has neither a centre nor a right flag, and left
    // is the zero value of the DT_ flags, so the expected alignment is left and vertically
    // centred.
    const auto alignment = model->headerData(6, Qt::Vertical, Qt::TextAlignmentRole).value<Qt::Alignment>();
    QCOMPARE(alignment, Qt::AlignLeft | Qt::AlignVCenter);
}

void GridCtrlTest::textsSurviveGrowthAndShrink() {
    // The arguments are 21 rows and 15 columns, of which one each is fixed, so row 20 and column
    // 14 are the last ones.
    CGridCtrl grid(nullptr, 21, 15, 1, 1);
    for (int r = 1; r < 21; ++r) {
        grid.SetItemText(r, 0, QString::number(r));
        grid.SetItemText(r, 14, QStringLiteral("v%1").arg(r));
    }
    grid.SetItemFgColour(20, 14, QColor(1, 2, 3));
    grid.SetRowCount(31);
    QCOMPARE(grid.GetItemText(20, 14), QStringLiteral("v20"));
    // Row 30 is the last of the ten added rows, and added rows start out empty.
    QVERIFY(grid.GetItemText(30, 14).isEmpty());
    QCOMPARE(grid.GetItemFgColour(20, 14), QColor(1, 2, 3));
    // Shrinking to 10 rows discards rows 10 to 20 for good. Growing back to 21 must not bring back
    // the old text or colour of row 20, while row 9, the last one kept, is untouched.
    grid.SetRowCount(10);
    grid.SetRowCount(21);
    QVERIFY(grid.GetItemText(20, 14).isEmpty());
    QVERIFY(!grid.GetItemFgColour(20, 14).isValid());
    QCOMPARE(grid.GetItemText(9, 14), QStringLiteral("v9"));
    // Changing the column count must not shift cells between rows: the text of row 9 stays in
    // column 14 when the grid widens, and goes only when that column is cut off.
    grid.SetColumnCount(20);
    QCOMPARE(grid.GetItemText(9, 14), QStringLiteral("v9"));
    grid.SetColumnCount(10);
    QCOMPARE(grid.GetItemText(9, 0), QStringLiteral("9"));
    QVERIFY(grid.GetItemText(9, 14).isEmpty());
}

void GridCtrlTest::coloursDefaultsAndStates() {
    CGridCtrl grid;
    FillTable(grid);
    const CGridModel* model = grid.Model();
    // Both arguments false select the default cell for ordinary cells, those in neither a fixed
    // row nor a fixed column.
    grid.GetDefaultCell(false, false)->SetTextClr(RGB(0, 0, 255));
    grid.GetDefaultCell(false, false)->SetBackClr(RGB(255, 255, 255));
    QCOMPARE(grid.GetDefaultCell(false, false).GetTextClr(), QColor(0, 0, 255));
    grid.GetCell(2, 2)->SetTextClr(RGB(255, 0, 0));
    grid.GetCell(2, 1)->SetBackClr(RGB(255, 255, 220));

    QCOMPARE(grid.GetCell(2, 2)->GetTextClr(), QColor(255, 0, 0));
    // The colours set through grid cells (2, 2) and (2, 1) must reach the view through the model's
    // roles, at indexes (1, 1) and (1, 0).
    QCOMPARE(model->data(model->index(1, 1), Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 0, 0));
    QCOMPARE(model->data(model->index(1, 0), Qt::BackgroundRole).value<QBrush>().color(),
             QColor(255, 255, 220));
    // Cells that set nothing draw with the default cell's colours.
    QCOMPARE(model->data(model->index(4, 2), Qt::ForegroundRole).value<QBrush>().color(), QColor(0, 0, 255));
    QCOMPARE(model->data(model->index(4, 2), Qt::BackgroundRole).value<QBrush>().color(),
             QColor(255, 255, 255));
    // A position outside the grid gives a cell that tests as false, which callers can check before
    // using it.
    QVERIFY(!grid.GetCell(36, 0));

    // Clearing a colour returns the cell to the default.
    grid.GetCell(2, 2)->SetTextClr(QColor());
    QCOMPARE(model->data(model->index(1, 1), Qt::ForegroundRole).value<QBrush>().color(), QColor(0, 0, 255));

    // The old state is combined with the new flag because the call sets the whole state; passing
    // the flag alone would drop the others.
    grid.SetItemState(3, 2, grid.GetItemState(3, 2) | GVIS_READONLY);
    QVERIFY(grid.GetItemState(3, 2) & GVIS_READONLY);
    // No code here sets this flag: it follows from the cell lying in row 0.
    QVERIFY(grid.GetItemState(0, 2) & GVIS_FIXED);
    QVERIFY(!(grid.GetItemState(4, 2) & GVIS_READONLY));
}

void GridCtrlTest::sizesOfRowsAndColumns() {
    CGridCtrl grid;
    FillTable(grid);
    // Column 0 is the vertical header and row 0 the horizontal one, so their sizes appear as
    // header width and height. The other columns are header sections numbered one lower, which is
    // why column 2 is section 1.
    grid.SetColumnWidth(0, 30);
    grid.SetColumnWidth(1, 320);
    grid.SetColumnWidth(2, 160);
    grid.SetRowHeight(0, 30);
    grid.SetRowHeight(4, 40);
    QCOMPARE(grid.GetColumnWidth(0), 30);
    QCOMPARE(grid.verticalHeader()->width(), 30);
    QCOMPARE(grid.GetColumnWidth(1), 320);
    QCOMPARE(grid.horizontalHeader()->sectionSize(1), 160);
    QCOMPARE(grid.GetRowHeight(0), 30);
    QCOMPARE(grid.horizontalHeader()->height(), 30);
    QCOMPARE(grid.GetRowHeight(4), 40);
    grid.SetRowResize(false);
    QCOMPARE(grid.verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    // Locking the rows leaves the user free to resize the columns.
    QCOMPARE(grid.horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
    // Widths set before the fixed counts change are kept.
    CGridCtrl other;
    other.SetColumnCount(3);
    other.SetRowCount(3);
    other.SetColumnWidth(2, 77);
    other.SetFixedRowCount(1);
    QCOMPARE(other.GetColumnWidth(2), 77);
}

void GridCtrlTest::selectionCountsAndClears() {
    CGridCtrl grid;
    FillTable(grid);
    QCOMPARE(grid.GetSelectedCount(), 0);
    grid.SetSelectedRange(1, 1, 3, 2);
    // Rows 1 to 3 by columns 1 to 2 make six cells.
    QCOMPARE(grid.GetSelectedCount(), 6);
    QVERIFY(grid.IsCellSelected(2, 2));
    QVERIFY(!grid.IsCellSelected(4, 2));
    QVERIFY(grid.GetItemState(1, 1) & GVIS_SELECTED);
    // The fixed row and column are never part of a selection.
    grid.SetSelectedRange(0, 0, 1, 1);
    // Of the four cells from (0, 0) to (1, 1), three lie in the fixed row or column, so just (1,
    // 1) is selected.
    QCOMPARE(grid.GetSelectedCount(), 1);
    QVERIFY(!grid.IsCellSelected(0, 0));
    // A range of -1 values clears the selection, and copying without a selection gives an empty
    // text.
    grid.SetSelectedRange(-1, -1, -1, -1);
    QCOMPARE(grid.GetSelectedCount(), 0);
    QVERIFY(grid.CopyTextFromGrid().isEmpty());
}

void GridCtrlTest::copyTextOfTwoRowsByTwoColumns() {
    CGridCtrl grid;
    FillTable(grid);
    grid.SetSelectedRange(1, 1, 2, 2);
    // Tabs separate the columns and newlines the rows, with nothing after the last row.
    QCOMPARE(grid.CopyTextFromGrid(), QStringLiteral("name 1\t1.5\nname 2\t2.5"));
    // Emptied first, so the text found below can only come from OnEditCopy().
    QApplication::clipboard()->clear();
    grid.OnEditCopy();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("name 1\t1.5\nname 2\t2.5"));
}

void GridCtrlTest::copyTextOfTwoCellsNotAdjacent() {
    CGridCtrl grid;
    FillTable(grid);
    grid.SelectCell(1, 1, false);
    // The last argument adds the cell to the selection instead of replacing it.
    grid.SelectCell(3, 3, true);
    QCOMPARE(grid.GetSelectedCount(), 2);
    // The rectangle rows 1..3 x columns 1..3, only the two corners filled.
    QCOMPARE(grid.CopyTextFromGrid(), QStringLiteral("name 1\t\t\n\t\t\n\t\tunit 3"));
}

void GridCtrlTest::copySkipsHiddenRowsAndColumns() {
    CGridCtrl grid;
    FillTable(grid);
    // A size of zero hides the row or column. Unlike an unselected cell, which leaves an empty
    // field in the copy, a hidden one leaves no separator behind: the 3 x 3 range is copied as 2 x
    // 2.
    grid.SetRowHeight(2, 0);
    grid.SetColumnWidth(2, 0);
    QCOMPARE(grid.GetRowHeight(2), 0);
    grid.SetSelectedRange(1, 1, 3, 3);
    QCOMPARE(grid.CopyTextFromGrid(), QStringLiteral("name 1\tunit 1\nname 3\tunit 3"));
}

void GridCtrlTest::ctrlClickAddsCells() {
    CGridCtrl grid;
    FillTable(grid);
    // The window is made large enough to show both cells, because the clicks go to real positions
    // in the viewport.
    grid.resize(800, 600);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    const QRect first = grid.visualRect(grid.Model()->index(0, 0));
    const QRect second = grid.visualRect(grid.Model()->index(2, 2));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, first.center());
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ControlModifier, second.center());
    QCOMPARE(grid.GetSelectedCount(), 2);
    QVERIFY(grid.IsCellSelected(1, 1));
    QVERIFY(grid.IsCellSelected(3, 3));
    // Shift+Down extends from the current cell.
    QTest::keyClick(&grid, Qt::Key_Down, Qt::ShiftModifier);
    QVERIFY(grid.IsCellSelected(4, 3));
}

void GridCtrlTest::editingFollowsEditableAndReadOnly() {
    CGridCtrl grid;
    FillTable(grid);
    const CGridModel* model = grid.Model();
    // The grid-wide switch is checked in two places: the flags that let a view open an editor, and
    // setData(), which must refuse even when called directly.
    grid.SetEditable(false);
    QVERIFY(!(model->flags(model->index(0, 0)) & Qt::ItemIsEditable));
    QVERIFY(!grid.Model()->setData(model->index(0, 0), QStringLiteral("x")));
    grid.SetEditable(true);
    QVERIFY(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);
    QVERIFY(grid.Model()->setData(model->index(0, 0), QStringLiteral("edited")));
    QCOMPARE(grid.GetItemText(1, 1), QStringLiteral("edited"));
    // Read-only applies per cell and wins over the editable grid; the neighbour at (1, 2) can
    // still be edited.
    grid.SetItemState(1, 1, GVIS_READONLY);
    QVERIFY(!(model->flags(model->index(0, 0)) & Qt::ItemIsEditable));
    QVERIFY(!grid.IsCellEditable(1, 1));
    QVERIFY(grid.IsCellEditable(1, 2));
    grid.EnableDragAndDrop(true);
    QVERIFY(model->flags(model->index(0, 1)) & Qt::ItemIsDragEnabled);
    // Dropped text fills cells from the one under the mouse, skipping read-only cells.
    QMimeData dropped;
    dropped.setText(QStringLiteral("a\tb\nc\td"));
    // Row and column -1 with a valid parent index is Qt's form for a drop directly on an item,
    // here grid cell (1, 1). The 2 x 2 text is laid out from there: "a" meets the read-only cell
    // and is skipped, yet "b", "c" and "d" keep their places and do not move up.
    QVERIFY(grid.Model()->dropMimeData(&dropped, Qt::CopyAction, -1, -1, model->index(0, 0)));
    QCOMPARE(grid.GetItemText(1, 1), QStringLiteral("edited")); // read-only
    QCOMPARE(grid.GetItemText(1, 2), QStringLiteral("b"));
    QCOMPARE(grid.GetItemText(2, 1), QStringLiteral("c"));
    QCOMPARE(grid.GetItemText(2, 2), QStringLiteral("d"));
    grid.SetEditable(false);
    // A grid that is not editable refuses the whole drop, so the target, grid cell (5, 1), keeps
    // its text.
    QVERIFY(!grid.Model()->dropMimeData(&dropped, Qt::CopyAction, -1, -1, model->index(4, 0)));
    QCOMPARE(grid.GetItemText(5, 1), QStringLiteral("name 5"));
}

void GridCtrlTest::focusSignal() {
    QWidget window;
    auto* other = new QLineEdit(&window);
    auto* grid = new CGridCtrl(&window);
    grid->move(0, 40);
    FillTable(*grid);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The focus is parked in the line edit before the signal is connected, so that exactly one
    // gain is counted, the one requested below.
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    int gained = 0;
    connect(grid, &CGridCtrl::focusGained, this, [&gained] { ++gained; });
    grid->setFocus();
    QTRY_COMPARE(gained, 1);
}

void GridCtrlTest::expandLastColumnFillsWidth() {
    CGridCtrl grid;
    FillTable(grid);
    grid.SetColumnWidth(1, 100);
    grid.SetColumnWidth(2, 100);
    grid.SetColumnWidth(3, 100);
    grid.SetColumnWidth(4, 50);
    grid.resize(900, 300);
    grid.show();
    // The last column is sized from the viewport, which has its final width only once the grid is
    // shown.
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    grid.ExpandLastColumn();
    // Columns 1 to 3 take 300 pixels and column 4 gets the rest, whatever its width was before.
    // The viewport excludes the vertical header, so column 0 is not subtracted.
    QCOMPARE(grid.GetColumnWidth(4), grid.viewport()->width() - 300);
}

void GridCtrlTest::millionRowsStayCompact() {
    // The output pane's worst case: a million rows of 15 columns, grown ten rows at a time.
    CGridCtrl grid(nullptr, 21, 15, 1, 1);
    int rows = 21;
    char text[32];
    for (int point = 1; point <= 1'000'000; ++point) {
        // Keeps at least one spare row below the one being written. The first growth comes at
        // point 20, from 21 to 31 rows, then at every tenth point, ending with 1,000,011 rows.
        if (grid.GetRowCount() <= point + 1) {
            rows = point + 11;
            grid.SetRowCount(rows);
        }
        for (int c = 1; c < 15; ++c) {
            std::snprintf(text, sizeof text, "%g", point * 0.001 + c);
            // Writes to the model directly, without a QString for each cell. The indexes are still
            // grid coordinates, as the reads through GetItemText() below show.
            grid.Model()->SetText(point, c, std::string_view(text));
        }
    }
    QCOMPARE(grid.GetRowCount(), rows);
    // The last value is 1,000,000 * 0.001 + 14 = 1014, and point 500,000 in column 1 gives 500 + 1
    // = 501.
    QCOMPARE(grid.GetItemText(1'000'000, 14), QStringLiteral("1014"));
    QCOMPARE(grid.GetItemText(500'000, 1), QStringLiteral("501"));
    const std::size_t bytes = grid.Model()->MemoryBytes();
    qInfo("cell storage for %d rows x 15 columns: %.1f MB", rows, bytes / 1e6);
    // About 15 million cells within 300 million bytes leaves roughly 20 bytes per cell, text
    // included.
    QVERIFY(bytes < 300'000'000);
}

QTEST_MAIN(GridCtrlTest)
#include "gridctrl_test.moc"
