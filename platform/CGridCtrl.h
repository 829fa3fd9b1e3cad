// The grid control: a table of text cells with fixed (header) rows and columns, per-cell text
// and background colours, read-only states, cell selection by mouse and keyboard, copying the
// selection as text and a print routine. A QTableView over CGridModel, which stores the cells
// compactly so that a million rows stay cheap.
//
// Coordinates are the grid's own: row 0 and column 0 are the fixed row and column when fixed
// counts are 1. The fixed row is drawn as the view's horizontal header and the fixed column as
// its vertical header, so they stay in place while the cells scroll. Fixed counts of 0 or 1 are
// supported.
#pragma once

#include "platform/CPrintInfo.h"
#include "platform/PlatformTypes.h"

#include <QString>
#include <QTableView>
#include <array>
#include <memory>
#include <vector>

class CGridCtrl;
class CGridModel;
class QPainter;
class QPrinter;

/// Masks of GV_ITEM: which fields SetItem/GetItem use.
enum GridItemMask : unsigned {
    GVIF_TEXT = 0x0001,
    GVIF_FORMAT = 0x0004,
    GVIF_STATE = 0x0010,
    GVIF_BKCLR = 0x0020,
    GVIF_FGCLR = 0x0040,
};

/// Cell states.
enum GridItemState : unsigned {
    GVIS_FOCUSED = 0x0001,
    GVIS_SELECTED = 0x0002,
    GVIS_READONLY = 0x0040,
    GVIS_FIXED = 0x0080,
};

/// One item for SetItem/GetItem.
struct GV_ITEM {
    int row = 0;
    int col = 0;
    unsigned mask = 0;    ///< GridItemMask flags
    unsigned nState = 0;  ///< GridItemState flags
    unsigned nFormat = 0; ///< DT_ flags
    QString strText;
    QColor crBkClr; ///< invalid: the default cell's colour
    QColor crFgClr;
};

/// A handle to one cell (or to a default cell) of a grid. Cheap to copy; valid as long as the
/// grid and the cell exist. Use it as `grid.GetCell(r, c)->SetTextClr(...)` or
/// `auto cell = grid.GetCell(r, c); if (cell) cell.SetBackClr(...)`.
class CGridCell {
public:
    CGridCell() = default;
    explicit operator bool() const { return m_grid != nullptr; }
    CGridCell* operator->() { return this; }

    /// Text colour; an invalid colour means "the default cell's".
    void SetTextClr(const QColor& color);
    QColor GetTextClr() const;
    /// Background colour; an invalid colour means "the default cell's".
    void SetBackClr(const QColor& color);
    void SetText(const QString& text);
    QString GetText() const;

    int Row() const { return m_row; }
    int Col() const { return m_col; }
    bool IsDefaultCell() const { return m_defaultKind >= 0; }

private:
    friend class CGridCtrl;
    CGridCell(CGridCtrl* grid, int row, int col, int defaultKind)
        : m_grid(grid), m_row(row), m_col(col), m_defaultKind(defaultKind) {}
    CGridCtrl* m_grid = nullptr;
    int m_row = -1;
    int m_col = -1;
    int m_defaultKind = -1; ///< -1: a real cell; 0..3: default of (fixedRow*2 + fixedCol)
};

/// The page plan of a print job: which rows and columns each page shows.
struct GridPrintPlan {
    struct Page {
        int firstRow, lastRow; ///< non-fixed grid rows on this page (inclusive)
        int firstCol, lastCol; ///< non-fixed grid columns on this page (inclusive)
    };
    std::vector<Page> pages; ///< in printing order: across the columns, then down the rows
    int rowGroups = 0;
    int colGroups = 0;
    double scale = 1.0; ///< device pixels per screen pixel
    /// Device pixels of each grid column on paper: the screen width scaled, widened where the
    /// column's widest text in the printer font needs more (WYSIWYG printing).
    std::vector<int> colWidths;
    int headerHeight = 0;        ///< device pixels of the fixed row (two lines for a header that wraps)
    double cellPointSize = 10.0; ///< the cells' printer font size
};

class CGridCtrl : public QTableView {
    Q_OBJECT
public:
    explicit CGridCtrl(QWidget* parent = nullptr, int rows = 0, int cols = 0, int fixedRows = 0,
                       int fixedCols = 0);
    ~CGridCtrl() override;

    CGridModel* Model() const { return m_model.get(); }

    // Size of the table. Counts include the fixed rows and columns. Growing keeps the cells;
    // SetRowCount(n + 10) on a grid of n rows costs the new rows only. Throws std::bad_alloc
    // when the memory for the cells cannot be had (the grid is then unchanged).
    bool SetRowCount(int rows);
    int GetRowCount() const;
    bool SetColumnCount(int cols);
    int GetColumnCount() const;
    bool SetFixedRowCount(int fixedRows); ///< 0 or 1
    int GetFixedRowCount() const;
    bool SetFixedColumnCount(int fixedCols); ///< 0 or 1
    int GetFixedColumnCount() const;
    /// Empties the grid: no rows, no columns, no fixed cells, no cell attributes.
    void DeleteAllItems();

    // Cells.
    bool SetItemText(int row, int col, const QString& text);
    QString GetItemText(int row, int col) const;
    /// Sets the fields of `item` named by its mask.
    bool SetItem(const GV_ITEM& item);
    bool SetItemFormat(int row, int col, unsigned format);
    /// A note added to the cell's tooltip (empty: none).
    void SetItemToolTipNote(int row, int col, const QString& note);
    unsigned GetItemFormat(int row, int col) const;
    bool SetItemState(int row, int col, unsigned state);
    unsigned GetItemState(int row, int col) const;
    bool SetItemBkColour(int row, int col, const QColor& color = QColor());
    bool SetItemFgColour(int row, int col, const QColor& color = QColor());
    QColor GetItemBkColour(int row, int col) const;
    QColor GetItemFgColour(int row, int col) const;
    /// A handle to the cell, or an empty handle outside the grid.
    CGridCell GetCell(int row, int col);
    /// The default cell for normal cells (false, false), fixed rows, fixed columns or both.
    CGridCell GetDefaultCell(bool fixedRow, bool fixedCol);
    bool IsValid(int row, int col) const;
    bool IsCellFixed(int row, int col) const;
    bool IsCellEditable(int row, int col) const;

    // Sizes in pixels.
    bool SetColumnWidth(int col, int width);
    int GetColumnWidth(int col) const;
    bool SetRowHeight(int row, int height);
    int GetRowHeight(int row) const;
    /// Whether the user may drag row borders.
    void SetRowResize(bool allow = true);
    bool GetRowResize() const { return m_rowResize; }
    /// Widens the last column so that the columns fill the client width. The widening is measured
    /// from the width the last column was given, so a grid that shrinks again gives the room back.
    void ExpandLastColumn();

    // Column widths that follow the texts. With auto widths on, each non-fixed column widens to
    // its header text and to every value written into it, as the texts are written (never by a
    // pass over all rows), and never narrows by itself. A column the user has dragged keeps the
    // user's width.
    void SetAutoColumnWidths(bool on = true);
    /// Width a cell needs to show `text` whole, in pixels (grid line and margins included).
    int CellWidthFor(const QString& text) const;
    /// Width a header section needs to show `text` whole.
    int HeaderWidthFor(const QString& text) const;
    /// The widest value written into a column since auto widths were turned on (not its header),
    /// for printing the column whole.
    QString WidestText(int col) const;
    /// Sets a width as the user's own: auto widths leave it alone.
    void SetUserColumnWidth(int col, int width);

    // Look and behaviour.
    void SetGridLineColor(const QColor& color);
    QColor GetGridLineColor() const { return m_gridLineColor; }
    /// In-place editing of non-fixed, non-read-only cells (double click, F2, typing).
    void SetEditable(bool editable = true);
    bool IsEditable() const { return m_editable; }
    /// Dragging the selected cells' text out of the grid (and dropping text into an editable grid).
    void EnableDragAndDrop(bool allow = true);
    bool GetDragAndDrop() const { return m_dragAndDrop; }
    /// Whether the fixed cells of the focus cell's row and column are highlighted.
    void SetTrackFocusCell(bool track = true);
    bool GetTrackFocusCell() const { return m_trackFocusCell; }
    /// With WYSIWYG printing the table prints at about its screen size, columns that do not fit
    /// going to further pages; without it the whole width is scaled to the paper.
    void EnableWysiwygPrinting(bool enable = true) { m_wysiwygPrinting = enable; }
    bool GetWysiwygPrinting() const { return m_wysiwygPrinting; }
    /// Shows or hides the grid's own horizontal scroll bar (the scrolling itself stays).
    void ShowHorzScrollBar(bool show);
    /// Repaints the cells (the whole grid).
    void Redraw();

    // Selection (cells only: fixed cells are never selected).
    /// Selects the cells of the rectangle; -1 for the bounds clears the selection.
    void SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol, bool forceRepaint = false,
                          bool selectCells = true);
    int GetSelectedCount() const;
    bool IsCellSelected(int row, int col) const;
    /// Adds one cell to the selection (as Ctrl+click does).
    void SelectCell(int row, int col, bool add = true);

    // Clipboard.
    /// The selected cells as text: the smallest rectangle holding every selected cell, rows top
    /// to bottom (rows of height 0 skipped), columns left to right (columns of width 0 skipped),
    /// the text of selected cells, empty fields for the others, '\t' between columns and '\n'
    /// between rows, none after the last. Empty when nothing is selected.
    QString CopyTextFromGrid() const { return CopyTextFromGrid(false); }
    /// The same, with `headers`: first a line of the selected columns' texts in the first fixed
    /// row (their names and units).
    QString CopyTextFromGrid(bool headers) const;
    /// Puts CopyTextFromGrid on the clipboard (nothing when nothing is selected).
    void OnEditCopy();

    // Printing (the print routine of a view's grid), on a QPainter open on a QPrinter or a
    // preview. OnBeginPrinting plans the pages and reports their count with SetMaxPage;
    // OnPrint draws page pInfo->m_nCurPage; OnEndPrinting releases the printer font.
    void OnBeginPrinting(QPainter* dc, CPrintInfo* pInfo);
    void OnPrint(QPainter* dc, CPrintInfo* pInfo);
    void OnEndPrinting(QPainter* dc, CPrintInfo* pInfo);
    /// The page plan for a printable page of `pageSize` device pixels at `dpi` dots per inch
    /// (no printer needed).
    GridPrintPlan PlanPrintPages(const QSize& pageSize, int dpi) const;
    /// The centred header text: the nearest enclosing window's non-empty title.
    QString PrintHeaderText() const;

signals:
    /// The grid received the keyboard focus.
    void focusGained();
    /// The user dragged the border of column `col` (grid coordinates) to `width` pixels.
    void columnResizedByUser(int col, int width);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;

private:
    friend class CGridCell;
    friend class CGridModel;
    void ApplyFixedCounts();
    void ApplyResizeModes();
    /// Model index of a grid cell (invalid for fixed cells).
    QModelIndex ToIndex(int row, int col) const;
    int RowSize(int row) const; // 0 for hidden rows
    int ColSize(int col) const;
    void TrackText(int row, int col, const QString& text);
    void ApplyWantedWidths();
    void MeasureFont();
    void OnSectionResized(int section, int oldSize, int newSize);
    /// The column's widest text: the tracked one, or for a small grid without auto widths the
    /// widest of its cells in `metrics`.
    QString WidestPrintText(int col, const QFontMetrics& metrics) const;
    /// OnPrint's parts on the current page: the title band, the page-number band, and the
    /// cells of page `pageIndex` of the plan (nothing for an index outside it).
    void PrintPageHeader(QPainter* dc) const;
    void PrintPageFooter(QPainter* dc, int pageNumber) const;
    void PrintPageCells(QPainter* dc, int pageIndex) const;

    std::unique_ptr<CGridModel> m_model;
    QColor m_gridLineColor;
    bool m_rowResize = true;
    bool m_columnResize = true;
    bool m_editable = true;
    bool m_dragAndDrop = false;
    bool m_trackFocusCell = true;
    bool m_wysiwygPrinting = false;
    int m_defaultColumnWidth = 0;
    int m_defaultRowHeight = 0;
    int m_fixedRowHeight = 0;
    int m_fixedColumnWidth = 0;
    struct PrintState;
    std::unique_ptr<PrintState> m_print;

    // Auto widths: per grid column the width wanted, the widest text, and whether the user set it.
    bool m_autoWidths = false;
    bool m_settingWidth = false; // a resize of our own, not the user's
    bool m_inPaint = false;
    bool m_applyQueued = false;
    int m_lastColumnBase = -1; // the last column's width before ExpandLastColumn widened it
    bool m_expanding = false;
    std::vector<int> m_wantedWidth; // header or widest value
    std::vector<int> m_valueWidth;  // widest value alone
    std::vector<QString> m_widestText;
    std::vector<bool> m_userWidth;
    std::array<unsigned char, 128> m_asciiAdvance{}; // cell font advances of ASCII characters
    int m_cellPadding = 0;
};

/// Prints every page of `grid` (or the printer's page range) on `printer`: OnBeginPrinting,
/// OnPrint per page, OnEndPrinting. Returns false when the printer refuses to start.
/// `info` (optional) receives the page count.
bool PrintGrid(CGridCtrl& grid, QPrinter& printer, CPrintInfo* info = nullptr);
