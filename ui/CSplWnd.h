// Static splitter drawn flat in the button colours: a fixed grid of panes separated by bars the user
// can drag. A row can be hidden and shown again at the height it had.
#pragma once

#include <QColor>
#include <QWidget>

#include <vector>

class QPainter;

class CSplWnd : public QWidget {
    Q_OBJECT
public:
    /// What the drawing operation is asked to draw.
    enum ESplitType { splitBox, splitBar, splitIntersection, splitBorder };

    /// Child identifier of the pane in row 0, column 0; pane (r, c) has kFirstPaneId + 16·r + c.
    static constexpr int kFirstPaneId = 59648;
    /// Frame drawn around each pane, and the draggable bar between two rows or columns (pixels).
    static constexpr int kBorder = 2;
    static constexpr int kBar = 3;

    explicit CSplWnd(QWidget* parent = nullptr);
    ~CSplWnd() override;

    /// Makes this a static splitter of rows × columns panes (at most 16 each) under parent.
    bool CreateStatic(QWidget* parent, int rows, int cols);
    /// Puts a pane into (row, col): it becomes a child of the splitter with that position's identifier.
    void SetPane(int row, int col, QWidget* pane);
    /// The pane at (row, col) of the visible rows, or nullptr.
    QWidget* GetPane(int row, int col) const;
    static int IdFromRowCol(int row, int col) { return kFirstPaneId + 16 * row + col; }

    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nCols; }
    /// Ideal and minimum height of a row (pixels). Every row but the last gets its ideal height
    /// while there is room; the last row gets the rest.
    void SetRowInfo(int row, int ideal, int min);
    void GetRowInfo(int row, int& cur, int& min) const;
    int GetRowIdeal(int row) const { return m_rowInfo[row].idealSize; }
    /// Places the panes from the row and column information.
    virtual void RecalcLayout();

    /// Hides the panes of one row. Only while no row is hidden and the splitter has more than one row.
    void HideRow(int row);
    /// Shows the hidden row again at the height it had when it was hidden.
    void ShowRow();

    /// Index the hidden row had; -1 while no row is hidden.
    int m_nHiddenRow = -1;

signals:
    /// The user let go of a bar after dragging it.
    void rowsDragged();

protected:
    /// Draws a pane border, a bar, a box or an intersection; with no painter it only invalidates.
    virtual void OnDrawSplitter(QPainter* dc, ESplitType type, const QRect& rect);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    /// Index of the bar under a point between row i and row i + 1, or -1.
    int HitTestRowBar(const QPoint& pos) const;
    /// Rectangle of the bar below row i.
    QRect RowBarRect(int row) const;

    QColor m_clrBtnHilite;
    QColor m_clrBtnShadow;
    QColor m_clrBtnFace;

private:
    struct RowColInfo {
        int minSize = 0;
        int idealSize = 0;
        int curSize = 0;
    };
    static void LayoutExtent(std::vector<RowColInfo>& info, int count, int extent);
    int PaneId(const QWidget* w) const;
    void SetPaneId(QWidget* w, int id);
    QWidget* FindPaneById(int id) const;
    void GuardWheel(QWidget* pane);

    int m_nRows = 0;
    int m_nCols = 0;
    int m_nMaxRows = 0;
    int m_nMaxCols = 0;
    std::vector<RowColInfo> m_rowInfo;
    std::vector<RowColInfo> m_colInfo;
    bool m_laidOut = false;
    int m_trackRow = -1;
    int m_trackOffset = 0;
};
