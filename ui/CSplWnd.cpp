/*
 * Lays out, draws and drags a grid of child panes whose positions are stored as an identifier
 * property on each pane, not as pointers in the splitter. CreateStatic must come first, since with
 * zero rows SetPane and RecalcLayout do nothing. RecalcLayout turns ideal and minimum sizes into
 * curSize, and painting, hit testing and dragging all read curSize, so they agree with the placed
 * panes. A drag only changes ideal heights and lays out again, while hiding or showing a row
 * renumbers panes before the new layout.
 */
#include "ui/CSplWnd.h"

#include "platform/PlatformTypes.h"
#include "ui/FlatDraw.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace {
constexpr const char* kPaneIdProperty = "tavrelPaneId";
// Identifiers step by 16 per row, so a column index of 16 would give 59648 + 16 = 59664, which
// already belongs to row 1, column 0.
constexpr int kMaxPanes = 16;
} // namespace

CSplWnd::CSplWnd(QWidget* parent)
    : QWidget(parent), m_clrBtnHilite(GetSysColor(COLOR_BTNHIGHLIGHT)),
      m_clrBtnShadow(GetSysColor(COLOR_BTNSHADOW)), m_clrBtnFace(GetSysColor(COLOR_BTNFACE)) {
    // Without tracking, moves arrive only while a button is down and the cursor could not change
    // over a bar.
    setMouseTracking(true);
}

CSplWnd::~CSplWnd() = default;

bool CSplWnd::CreateStatic(QWidget* parent, int rows, int cols) {
    if (rows < 1 || cols < 1 || rows > kMaxPanes || cols > kMaxPanes || m_nRows != 0) {
        return false;
    }
    m_nRows = m_nMaxRows = rows;
    m_nCols = m_nMaxCols = cols;
    m_rowInfo.assign(rows, RowColInfo{});
    m_colInfo.assign(cols, RowColInfo{});
    // QWidget::setParent hides the widget, hence the show. With a null parent the grid is still
    // set up, but parent and visibility stay as they are.
    if (parent != nullptr) {
        setParent(parent);
        show();
    }
    return true;
}

int CSplWnd::PaneId(const QWidget* w) const {
    const QVariant v = w->property(kPaneIdProperty);
    return v.isValid() ? v.toInt() : 0;
}

void CSplWnd::SetPaneId(QWidget* w, int id) {
    if (w != nullptr) {
        w->setProperty(kPaneIdProperty, id);
    }
}

QWidget* CSplWnd::FindPaneById(int id) const {
    // Direct children only: a splitter nested inside a pane numbers its own panes from the same
    // first identifier.
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (PaneId(w) == id) {
            return w;
        }
    }
    return nullptr;
}

void CSplWnd::SetPane(int row, int col, QWidget* pane) {
    if (pane == nullptr || row < 0 || row >= m_nRows || col < 0 || col >= m_nCols) {
        return;
    }
    if (pane->parentWidget() != this) {
        pane->setParent(this);
    }
    SetPaneId(pane, IdFromRowCol(row, col));
    GuardWheel(pane);
    pane->show();
    // Before the first layout the pane just waits for RecalcLayout, which the first resize
    // triggers.
    if (m_laidOut) {
        RecalcLayout();
    }
}

QWidget* CSplWnd::GetPane(int row, int col) const {
    if (row < 0 || row >= m_nRows || col < 0 || col >= m_nCols) {
        return nullptr;
    }
    return FindPaneById(IdFromRowCol(row, col));
}

void CSplWnd::SetRowInfo(int row, int ideal, int min) {
    if (row < 0 || row >= m_nMaxRows) {
        return;
    }
    m_rowInfo[row].idealSize = std::max(ideal, 0);
    m_rowInfo[row].minSize = std::max(min, 0);
}

void CSplWnd::GetRowInfo(int row, int& cur, int& min) const {
    cur = m_rowInfo[row].curSize;
    min = m_rowInfo[row].minSize;
}

// Every row but the last gets its ideal size while there is room, the last one the rest. A row
// leaves the rows after it their minimum sizes where it can, so that a pane the user enlarged
// does not squeeze the others to nothing when the window shrinks.
void CSplWnd::LayoutExtent(std::vector<RowColInfo>& info, int count, int extent) {
    // Takes off the outer borders and, for each gap, two borders and a bar. Two rows in 207 pixels
    // share 207 - 4 - 7 = 196. If row 0 has ideal 150 and minimum 20 and row 1 has minimum 60, row
    // 0 gets min(150, 196 - 60) = 136 and row 1 the remaining 60.
    int space = extent - 2 * kBorder - (count - 1) * (2 * kBorder + kBar);
    for (int i = 0; i < count; ++i) {
        int later = 0;
        for (int k = i + 1; k < count; ++k) {
            later += info[k].minSize;
        }
        const int avail = std::max(space, 0);
        // The row's own minimum outranks those of later rows: with 50 left, a minimum of 40 and 30
        // wanted below, the room is 40, not 20.
        const int room = std::max(std::min(avail, std::max(avail - later, info[i].minSize)), 0);
        info[i].curSize = (i == count - 1) ? avail : std::min(info[i].idealSize, room);
        space -= info[i].curSize;
    }
}

void CSplWnd::RecalcLayout() {
    if (m_nRows == 0) {
        return;
    }
    LayoutExtent(m_rowInfo, m_nRows, height());
    LayoutExtent(m_colInfo, m_nCols, width());
    m_laidOut = true;
    int y = kBorder;
    for (int r = 0; r < m_nRows; ++r) {
        int x = kBorder;
        for (int c = 0; c < m_nCols; ++c) {
            if (QWidget* pane = GetPane(r, c)) {
                // Repeated at each layout to catch scroll areas added to the pane after SetPane.
                // Installing the same filter again does not make it run twice.
                GuardWheel(pane);
                pane->setGeometry(x, y, m_colInfo[c].curSize, m_rowInfo[r].curSize);
            }
            x += m_colInfo[c].curSize + 2 * kBorder + kBar;
        }
        y += m_rowInfo[r].curSize + 2 * kBorder + kBar;
    }
    update();
}

void CSplWnd::HideRow(int row) {
    if (m_nHiddenRow != -1 || m_nRows < 2 || row < 0 || row >= m_nRows) {
        return;
    }
    // A row hidden before the first layout has no height yet: it comes back at its ideal height.
    const int height = m_laidOut ? m_rowInfo[row].curSize : m_rowInfo[row].idealSize;
    m_nHiddenRow = row;
    for (int c = 0; c < m_nCols; ++c) {
        QWidget* hidden = GetPane(row, c);
        // The lower panes are fetched before any identifier in this column changes, because
        // GetPane searches by identifier.
        std::vector<QWidget*> below;
        for (int r = row + 1; r < m_nRows; ++r) {
            below.push_back(GetPane(r, c));
        }
        if (hidden != nullptr) {
            hidden->hide();
            // Frees the row's identifier for the pane moving up. The parking number uses the row
            // count before the decrement; ShowRow rebuilds it after raising the count again.
            SetPaneId(hidden, kFirstPaneId + 16 * c + m_nRows);
        }
        for (int r = row + 1; r < m_nRows; ++r) {
            SetPaneId(below[r - row - 1], IdFromRowCol(r - 1, c));
        }
    }
    --m_nRows;
    // This entry now lies just past the visible rows, where LayoutExtent does not write, so the
    // height survives until ShowRow reads it.
    m_rowInfo[m_nRows].curSize = height;
    RecalcLayout();
}

void CSplWnd::ShowRow() {
    if (m_nHiddenRow == -1) {
        return;
    }
    const int r = m_nHiddenRow;
    m_nHiddenRow = -1;
    // Must be read before the count goes up, while m_nRows still indexes the entry HideRow filled.
    const int remembered = m_rowInfo[m_nRows].curSize;
    ++m_nRows;
    for (int c = 0; c < m_nCols; ++c) {
        QWidget* shown = FindPaneById(kFirstPaneId + 16 * c + m_nRows);
        std::vector<QWidget*> moving; // rows r … rows − 2, top to bottom
        for (int k = r; k <= m_nRows - 2; ++k) {
            moving.push_back(GetPane(k, c));
        }
        if (shown != nullptr) {
            shown->show();
        }
        for (int k = m_nRows - 2; k >= r; --k) {
            SetPaneId(moving[k - r], IdFromRowCol(k + 1, c));
        }
        SetPaneId(shown, IdFromRowCol(r, c));
    }
    // Each row pushed down keeps the height it has now. Reading curSize and writing idealSize
    // means no value is lost before it is used.
    for (int k = r + 1; k < m_nRows; ++k) {
        m_rowInfo[k].idealSize = m_rowInfo[k - 1].curSize;
    }
    m_rowInfo[r].idealSize = remembered;
    RecalcLayout();
}

// Adds up heights and borders from the top edge: a first row of 100 puts its bar at y = 104, and
// the next pane starts at 104 + 3 + 2 = 109, as in RecalcLayout.
QRect CSplWnd::RowBarRect(int row) const {
    int y = 0;
    for (int r = 0; r <= row; ++r) {
        y += m_rowInfo[r].curSize + 2 * kBorder;
        if (r < row) {
            y += kBar;
        }
    }
    return QRect(0, y, width(), kBar);
}

int CSplWnd::HitTestRowBar(const QPoint& pos) const {
    // Only bars between rows are tested, so column bars are drawn but cannot be dragged. For a bar
    // at y = 104 the grab area covers 102 to 108.
    for (int r = 0; r + 1 < m_nRows; ++r) {
        const QRect bar = RowBarRect(r);
        // The pane borders on either side of the bar belong to the grab area too.
        if (bar.adjusted(0, -kBorder, 0, kBorder).contains(pos)) {
            return r;
        }
    }
    return -1;
}

void CSplWnd::OnDrawSplitter(QPainter* dc, ESplitType type, const QRect& rect) {
    if (dc == nullptr) {
        update(rect);
        return;
    }
    if (type == splitBorder) {
        Draw3dRect(*dc, rect, m_clrBtnFace, m_clrBtnFace);
        Draw3dRect(*dc, rect.adjusted(1, 1, -1, -1), m_clrBtnShadow, m_clrBtnHilite);
        return;
    }
    dc->fillRect(rect, m_clrBtnFace);
}

// Walks the grid as RecalcLayout does, but from the outer edge of each border, so every frame
// surrounds its pane by kBorder pixels.
void CSplWnd::paintEvent(QPaintEvent*) {
    QPainter p(this);
    int y = 0;
    for (int r = 0; r < m_nRows; ++r) {
        int x = 0;
        for (int c = 0; c < m_nCols; ++c) {
            OnDrawSplitter(
                &p, splitBorder,
                QRect(x, y, m_colInfo[c].curSize + 2 * kBorder, m_rowInfo[r].curSize + 2 * kBorder));
            x += m_colInfo[c].curSize + 2 * kBorder;
            if (c + 1 < m_nCols) {
                OnDrawSplitter(&p, splitBar, QRect(x, 0, kBar, height()));
                x += kBar;
            }
        }
        y += m_rowInfo[r].curSize + 2 * kBorder;
        if (r + 1 < m_nRows) {
            OnDrawSplitter(&p, splitBar, QRect(0, y, width(), kBar));
            y += kBar;
        }
    }
}

void CSplWnd::resizeEvent(QResizeEvent*) {
    RecalcLayout();
}

void CSplWnd::mousePressEvent(QMouseEvent* event) {
    const int bar = event->button() == Qt::LeftButton ? HitTestRowBar(event->position().toPoint()) : -1;
    if (bar < 0) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_trackRow = bar;
    // Keeps the grabbed point under the pointer, so the bar does not jump on the first move. The
    // value is negative when the press lands on the border above the bar.
    m_trackOffset = event->position().toPoint().y() - RowBarRect(bar).top();
    grabMouse();
}

void CSplWnd::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (m_trackRow >= 0) {
        // The new height of the row above the bar: from its top to where the bar is being dragged.
        const QRect bar = RowBarRect(m_trackRow);
        const int rowTop = bar.top() - kBorder - m_rowInfo[m_trackRow].curSize;
        // With the bar at 104, a row height of 100 and an offset of 2, rowTop is 2, and a pointer
        // at y = 126 asks for 126 - 2 - 2 - 2 = 120.
        const int wanted = pos.y() - m_trackOffset - kBorder - rowTop;
        int limit = m_rowInfo[m_trackRow].curSize;
        if (m_trackRow + 1 < m_nRows) {
            // The row below keeps at least its minimum height.
            limit += std::max(m_rowInfo[m_trackRow + 1].curSize - m_rowInfo[m_trackRow + 1].minSize, 0);
        }
        // std::clamp needs its lower bound not above the upper one, so a minimum beyond the limit
        // is cut down to it.
        const int low = std::min(m_rowInfo[m_trackRow].minSize, limit);
        const int newHeight = std::clamp(wanted, low, limit);
        const int delta = newHeight - m_rowInfo[m_trackRow].curSize;
        m_rowInfo[m_trackRow].idealSize = newHeight;
        // A middle row below the bar gives up what the dragged row gains, which keeps the rows
        // further down in place. The last row needs no such step, as it takes the rest anyway.
        if (m_trackRow + 2 < m_nRows) {
            m_rowInfo[m_trackRow + 1].idealSize = std::max(m_rowInfo[m_trackRow + 1].curSize - delta, 0);
        }
        RecalcLayout();
        return;
    }
    if (HitTestRowBar(pos) >= 0) {
        setCursor(Qt::SplitVCursor);
    } else {
        unsetCursor();
    }
    QWidget::mouseMoveEvent(event);
}

void CSplWnd::mouseReleaseEvent(QMouseEvent* event) {
    if (m_trackRow >= 0) {
        m_trackRow = -1;
        releaseMouse();
        // Sent once tracking has ended, even if the bar was pressed and released without moving.
        emit rowsDragged();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

// The wheel is taken and does nothing: a scrolling view inside the splitter never scrolls with it.
void CSplWnd::wheelEvent(QWheelEvent* event) {
    event->accept();
}

// Scroll views in the panes hand the wheel to the splitter instead of scrolling; controls that scroll
// themselves (grids, lists, text fields) keep their wheel.
void CSplWnd::GuardWheel(QWidget* pane) {
    auto guard = [this](QScrollArea* area) {
        // A filter sees only events of the objects it is installed on, and the wheel reaches the
        // viewport or a scroll bar first, so each needs it.
        area->installEventFilter(this);
        area->viewport()->installEventFilter(this);
        area->verticalScrollBar()->installEventFilter(this);
        area->horizontalScrollBar()->installEventFilter(this);
    };
    if (auto* area = qobject_cast<QScrollArea*>(pane)) {
        guard(area);
    }
    // findChildren leaves out the pane itself, which is why it is tested separately above.
    for (QScrollArea* area : pane->findChildren<QScrollArea*>()) {
        guard(area);
    }
}

bool CSplWnd::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        event->accept();
        // Returning true keeps the wheel from the watched widget, and accepting it stops it from
        // travelling on to the parents.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
