#include "platform/CGridCtrl.h"

#include "platform/CGridModel.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QSet>
#include <QStyledItemDelegate>
#include <algorithm>

namespace {

/// Draws a cell as the standard delegate does, then its right and bottom grid lines in the
/// grid's colour (the view's own grid is off so that the colour is ours to choose).
class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(CGridCtrl* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem cell = option;
        // The selection is drawn over the cell's own background, keeping its text readable.
        QStyledItemDelegate::paint(painter, cell, index);
        painter->save();
        painter->setPen(m_grid->GetGridLineColor());
        const QRect r = option.rect;
        painter->drawLine(r.right(), r.top(), r.right(), r.bottom());
        painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        painter->restore();
    }

private:
    CGridCtrl* m_grid;
};

} // namespace

CGridCtrl::CGridCtrl(QWidget* parent, int rows, int cols, int fixedRows, int fixedCols)
    : QTableView(parent), m_model(std::make_unique<CGridModel>()), m_gridLineColor(192, 192, 192) {
    setModel(m_model.get());
    setItemDelegate(new GridDelegate(this));
    setShowGrid(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setCornerButtonEnabled(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);

    const QFontMetrics metrics(font());
    m_defaultRowHeight = metrics.height() + 6;
    m_defaultColumnWidth = metrics.averageCharWidth() * 14;
    m_fixedRowHeight = m_defaultRowHeight;
    m_fixedColumnWidth = m_defaultColumnWidth;

    // Big tables: every row has the same height unless set, never measured from its contents.
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        header->setMinimumSectionSize(0);
        header->setHighlightSections(true);
        header->setSectionsClickable(true);
    }
    verticalHeader()->setDefaultSectionSize(m_defaultRowHeight);
    horizontalHeader()->setDefaultSectionSize(m_defaultColumnWidth);
    horizontalHeader()->setStretchLastSection(false);

    SetEditable(true);
    ApplyResizeModes();
    SetRowCount(rows);
    SetColumnCount(cols);
    SetFixedRowCount(fixedRows);
    SetFixedColumnCount(fixedCols);
}

CGridCtrl::~CGridCtrl() {
    // The view must let go of the model before the model goes.
    setModel(nullptr);
}

// ---------------------------------------------------------------------------------------------
// Size of the table

bool CGridCtrl::SetRowCount(int rows) {
    m_model->SetGridSize(rows, m_model->GridCols());
    return true;
}

int CGridCtrl::GetRowCount() const {
    return m_model->GridRows();
}

bool CGridCtrl::SetColumnCount(int cols) {
    m_model->SetGridSize(m_model->GridRows(), cols);
    ApplyFixedCounts();
    return true;
}

int CGridCtrl::GetColumnCount() const {
    return m_model->GridCols();
}

bool CGridCtrl::SetFixedRowCount(int fixedRows) {
    if (fixedRows < 0 || fixedRows > 1) {
        return false;
    }
    // Changing what is fixed rebuilds the header sections: keep the column widths set so far.
    std::vector<int> widths;
    for (int c = 0; c < GetColumnCount(); ++c) {
        widths.push_back(GetColumnWidth(c));
    }
    m_model->SetFixed(fixedRows, m_model->FixedCols());
    ApplyFixedCounts();
    for (int c = m_model->FixedCols(); c < int(widths.size()); ++c) {
        SetColumnWidth(c, widths[std::size_t(c)]);
    }
    return true;
}

int CGridCtrl::GetFixedRowCount() const {
    return m_model->FixedRows();
}

bool CGridCtrl::SetFixedColumnCount(int fixedCols) {
    if (fixedCols < 0 || fixedCols > 1) {
        return false;
    }
    m_model->SetFixed(m_model->FixedRows(), fixedCols);
    ApplyFixedCounts();
    return true;
}

int CGridCtrl::GetFixedColumnCount() const {
    return m_model->FixedCols();
}

void CGridCtrl::DeleteAllItems() {
    m_model->Clear();
    for (int kind = 0; kind < 4; ++kind) {
        CGridModel fresh;
        m_model->Default(kind) = fresh.Default(kind);
    }
    m_fixedRowHeight = m_defaultRowHeight;
    m_fixedColumnWidth = m_defaultColumnWidth;
    ApplyFixedCounts();
}

void CGridCtrl::ApplyFixedCounts() {
    horizontalHeader()->setVisible(m_model->FixedRows() > 0);
    verticalHeader()->setVisible(m_model->FixedCols() > 0);
    horizontalHeader()->setFixedHeight(m_fixedRowHeight);
    verticalHeader()->setFixedWidth(m_fixedColumnWidth);
}

void CGridCtrl::ApplyResizeModes() {
    verticalHeader()->setSectionResizeMode(m_rowResize ? QHeaderView::Interactive : QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(m_columnResize ? QHeaderView::Interactive : QHeaderView::Fixed);
}

// ---------------------------------------------------------------------------------------------
// Cells

bool CGridCtrl::IsValid(int row, int col) const {
    return m_model->IsValid(row, col);
}

bool CGridCtrl::IsCellFixed(int row, int col) const {
    return row < m_model->FixedRows() || col < m_model->FixedCols();
}

bool CGridCtrl::IsCellEditable(int row, int col) const {
    return m_editable && IsValid(row, col) && !IsCellFixed(row, col) &&
           !(GetItemState(row, col) & GVIS_READONLY);
}

QModelIndex CGridCtrl::ToIndex(int row, int col) const {
    if (!IsValid(row, col) || IsCellFixed(row, col)) {
        return {};
    }
    return m_model->index(row - m_model->FixedRows(), col - m_model->FixedCols());
}

bool CGridCtrl::SetItemText(int row, int col, const QString& text) {
    if (!IsValid(row, col)) {
        return false;
    }
    m_model->SetText(row, col, text);
    return true;
}

QString CGridCtrl::GetItemText(int row, int col) const {
    return m_model->Text(row, col);
}

bool CGridCtrl::SetItem(const GV_ITEM& item) {
    if (!IsValid(item.row, item.col)) {
        return false;
    }
    if (item.mask & GVIF_TEXT) {
        m_model->SetText(item.row, item.col, item.strText);
    }
    if (item.mask & GVIF_FORMAT) {
        SetItemFormat(item.row, item.col, item.nFormat);
    }
    if (item.mask & GVIF_STATE) {
        SetItemState(item.row, item.col, item.nState);
    }
    if (item.mask & GVIF_BKCLR) {
        SetItemBkColour(item.row, item.col, item.crBkClr);
    }
    if (item.mask & GVIF_FGCLR) {
        SetItemFgColour(item.row, item.col, item.crFgClr);
    }
    return true;
}

bool CGridCtrl::GetItem(GV_ITEM& item) const {
    if (!IsValid(item.row, item.col)) {
        return false;
    }
    if (item.mask & GVIF_TEXT) {
        item.strText = GetItemText(item.row, item.col);
    }
    if (item.mask & GVIF_FORMAT) {
        item.nFormat = GetItemFormat(item.row, item.col);
    }
    if (item.mask & GVIF_STATE) {
        item.nState = GetItemState(item.row, item.col);
    }
    if (item.mask & GVIF_BKCLR) {
        item.crBkClr = GetItemBkColour(item.row, item.col);
    }
    if (item.mask & GVIF_FGCLR) {
        item.crFgClr = GetItemFgColour(item.row, item.col);
    }
    return true;
}

bool CGridCtrl::SetItemFormat(int row, int col, unsigned format) {
    if (!IsValid(row, col)) {
        return false;
    }
    CGridModel::Attributes& attributes = m_model->EditAttributes(row, col);
    attributes.format = format;
    attributes.hasFormat = true;
    m_model->NotifyChanged(row, col);
    return true;
}

unsigned CGridCtrl::GetItemFormat(int row, int col) const {
    return m_model->Format(row, col);
}

bool CGridCtrl::SetItemState(int row, int col, unsigned state) {
    if (!IsValid(row, col)) {
        return false;
    }
    // Selection and focus live in the view; the stored state keeps the other flags.
    const unsigned stored = state & ~(GVIS_SELECTED | GVIS_FOCUSED | GVIS_FIXED);
    if (stored != 0 || m_model->FindAttributes(row, col)) {
        m_model->EditAttributes(row, col).state = stored;
    }
    if (const QModelIndex index = ToIndex(row, col); index.isValid()) {
        if ((state & GVIS_SELECTED) != (GetItemState(row, col) & GVIS_SELECTED)) {
            selectionModel()->select(index, (state & GVIS_SELECTED) ? QItemSelectionModel::Select
                                                                    : QItemSelectionModel::Deselect);
        }
    }
    m_model->NotifyChanged(row, col);
    return true;
}

unsigned CGridCtrl::GetItemState(int row, int col) const {
    if (!IsValid(row, col)) {
        return 0;
    }
    unsigned state = m_model->State(row, col);
    if (const QModelIndex index = ToIndex(row, col); index.isValid()) {
        if (selectionModel()->isSelected(index)) {
            state |= GVIS_SELECTED;
        }
        if (currentIndex() == index) {
            state |= GVIS_FOCUSED;
        }
    }
    return state;
}

bool CGridCtrl::SetItemBkColour(int row, int col, const QColor& color) {
    if (!IsValid(row, col)) {
        return false;
    }
    CGridModel::Attributes& attributes = m_model->EditAttributes(row, col);
    attributes.hasBackColor = color.isValid();
    attributes.backColor = color.isValid() ? color.rgb() : 0;
    m_model->NotifyChanged(row, col);
    return true;
}

bool CGridCtrl::SetItemFgColour(int row, int col, const QColor& color) {
    if (!IsValid(row, col)) {
        return false;
    }
    CGridModel::Attributes& attributes = m_model->EditAttributes(row, col);
    attributes.hasTextColor = color.isValid();
    attributes.textColor = color.isValid() ? color.rgb() : 0;
    m_model->NotifyChanged(row, col);
    return true;
}

QColor CGridCtrl::GetItemBkColour(int row, int col) const {
    const CGridModel::Attributes* attributes = m_model->FindAttributes(row, col);
    return (attributes && attributes->hasBackColor) ? QColor::fromRgb(attributes->backColor) : QColor();
}

QColor CGridCtrl::GetItemFgColour(int row, int col) const {
    const CGridModel::Attributes* attributes = m_model->FindAttributes(row, col);
    return (attributes && attributes->hasTextColor) ? QColor::fromRgb(attributes->textColor) : QColor();
}

CGridCell CGridCtrl::GetCell(int row, int col) {
    if (!IsValid(row, col)) {
        return {};
    }
    return CGridCell(this, row, col, -1);
}

CGridCell CGridCtrl::GetDefaultCell(bool fixedRow, bool fixedCol) {
    return CGridCell(this, -1, -1, (fixedRow ? 2 : 0) + (fixedCol ? 1 : 0));
}

// CGridCell: a real cell forwards to the grid; a default cell edits the model's default.

void CGridCell::SetTextClr(const QColor& color) {
    if (!m_grid) {
        return;
    }
    if (IsDefaultCell()) {
        m_grid->m_model->Default(m_defaultKind).textColor = color;
        m_grid->m_model->NotifyAllChanged();
    } else {
        m_grid->SetItemFgColour(m_row, m_col, color);
    }
}

QColor CGridCell::GetTextClr() const {
    if (!m_grid) {
        return {};
    }
    if (IsDefaultCell()) {
        const QColor color = m_grid->m_model->Default(m_defaultKind).textColor;
        return color.isValid() ? color : GetSysColor(COLOR_WINDOWTEXT);
    }
    return m_grid->GetItemFgColour(m_row, m_col);
}

void CGridCell::SetBackClr(const QColor& color) {
    if (!m_grid) {
        return;
    }
    if (IsDefaultCell()) {
        m_grid->m_model->Default(m_defaultKind).backColor = color;
        m_grid->m_model->NotifyAllChanged();
    } else {
        m_grid->SetItemBkColour(m_row, m_col, color);
    }
}

QColor CGridCell::GetBackClr() const {
    if (!m_grid) {
        return {};
    }
    if (IsDefaultCell()) {
        const QColor color = m_grid->m_model->Default(m_defaultKind).backColor;
        if (color.isValid()) {
            return color;
        }
        return GetSysColor(m_defaultKind == 0 ? COLOR_WINDOW : COLOR_BTNFACE);
    }
    return m_grid->GetItemBkColour(m_row, m_col);
}

void CGridCell::SetText(const QString& text) {
    if (m_grid && !IsDefaultCell()) {
        m_grid->SetItemText(m_row, m_col, text);
    }
}

QString CGridCell::GetText() const {
    return (m_grid && !IsDefaultCell()) ? m_grid->GetItemText(m_row, m_col) : QString();
}

void CGridCell::SetFormat(unsigned format) {
    if (!m_grid) {
        return;
    }
    if (IsDefaultCell()) {
        m_grid->m_model->Default(m_defaultKind).format = format;
        m_grid->m_model->NotifyAllChanged();
    } else {
        m_grid->SetItemFormat(m_row, m_col, format);
    }
}

unsigned CGridCell::GetFormat() const {
    if (!m_grid) {
        return 0;
    }
    return IsDefaultCell() ? m_grid->m_model->Default(m_defaultKind).format
                           : m_grid->GetItemFormat(m_row, m_col);
}

void CGridCell::SetState(unsigned state) {
    if (m_grid && !IsDefaultCell()) {
        m_grid->SetItemState(m_row, m_col, state);
    }
}

unsigned CGridCell::GetState() const {
    return (m_grid && !IsDefaultCell()) ? m_grid->GetItemState(m_row, m_col) : 0;
}

// ---------------------------------------------------------------------------------------------
// Sizes

bool CGridCtrl::SetColumnWidth(int col, int width) {
    if (col < 0 || col >= GetColumnCount() || width < 0) {
        return false;
    }
    if (col < m_model->FixedCols()) {
        m_fixedColumnWidth = width;
        verticalHeader()->setFixedWidth(width);
        verticalHeader()->setVisible(width > 0);
        return true;
    }
    const int section = col - m_model->FixedCols();
    horizontalHeader()->setSectionHidden(section, width == 0);
    if (width > 0) {
        horizontalHeader()->resizeSection(section, width);
    }
    return true;
}

int CGridCtrl::GetColumnWidth(int col) const {
    if (col < 0 || col >= GetColumnCount()) {
        return 0;
    }
    if (col < m_model->FixedCols()) {
        return verticalHeader()->isHidden() && m_fixedColumnWidth == 0 ? 0 : m_fixedColumnWidth;
    }
    const int section = col - m_model->FixedCols();
    return horizontalHeader()->isSectionHidden(section) ? 0 : horizontalHeader()->sectionSize(section);
}

bool CGridCtrl::SetRowHeight(int row, int height) {
    if (row < 0 || row >= GetRowCount() || height < 0) {
        return false;
    }
    if (row < m_model->FixedRows()) {
        m_fixedRowHeight = height;
        horizontalHeader()->setFixedHeight(height);
        horizontalHeader()->setVisible(height > 0);
        return true;
    }
    const int section = row - m_model->FixedRows();
    verticalHeader()->setSectionHidden(section, height == 0);
    if (height > 0) {
        verticalHeader()->resizeSection(section, height);
    }
    return true;
}

int CGridCtrl::GetRowHeight(int row) const {
    if (row < 0 || row >= GetRowCount()) {
        return 0;
    }
    if (row < m_model->FixedRows()) {
        return m_fixedRowHeight;
    }
    const int section = row - m_model->FixedRows();
    return verticalHeader()->isSectionHidden(section) ? 0 : verticalHeader()->sectionSize(section);
}

int CGridCtrl::RowSize(int row) const {
    return GetRowHeight(row);
}
int CGridCtrl::ColSize(int col) const {
    return GetColumnWidth(col);
}

void CGridCtrl::SetDefaultColumnWidth(int width) {
    m_defaultColumnWidth = std::max(0, width);
    horizontalHeader()->setDefaultSectionSize(m_defaultColumnWidth);
}

void CGridCtrl::SetDefaultRowHeight(int height) {
    m_defaultRowHeight = std::max(0, height);
    verticalHeader()->setDefaultSectionSize(m_defaultRowHeight);
}

void CGridCtrl::SetRowResize(bool allow) {
    m_rowResize = allow;
    ApplyResizeModes();
}

void CGridCtrl::SetColumnResize(bool allow) {
    m_columnResize = allow;
    ApplyResizeModes();
}

void CGridCtrl::ExpandLastColumn() {
    const int cols = GetColumnCount();
    if (cols <= m_model->FixedCols()) {
        return;
    }
    int total = 0;
    for (int c = m_model->FixedCols(); c < cols; ++c) {
        total += GetColumnWidth(c);
    }
    const int spare = viewport()->width() - total;
    if (spare > 0) {
        SetColumnWidth(cols - 1, GetColumnWidth(cols - 1) + spare);
    }
}

// ---------------------------------------------------------------------------------------------
// Look and behaviour

void CGridCtrl::SetGridLineColor(const QColor& color) {
    m_gridLineColor = color;
    viewport()->update();
}

void CGridCtrl::SetEditable(bool editable) {
    m_editable = editable;
    m_model->editable = editable;
    setEditTriggers(editable ? (QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                QAbstractItemView::AnyKeyPressed)
                             : QAbstractItemView::NoEditTriggers);
    EnableDragAndDrop(m_dragAndDrop);
}

void CGridCtrl::EnableDragAndDrop(bool allow) {
    m_dragAndDrop = allow;
    m_model->dragEnabled = allow;
    setDragEnabled(allow);
    const bool drops = allow && m_editable;
    setAcceptDrops(drops);
    viewport()->setAcceptDrops(drops);
    setDropIndicatorShown(drops);
    setDragDropMode(allow ? (drops ? QAbstractItemView::DragDrop : QAbstractItemView::DragOnly)
                          : QAbstractItemView::NoDragDrop);
    setDefaultDropAction(Qt::CopyAction);
}

void CGridCtrl::SetTrackFocusCell(bool track) {
    m_trackFocusCell = track;
    horizontalHeader()->setHighlightSections(track);
    verticalHeader()->setHighlightSections(track);
}

void CGridCtrl::ShowHorzScrollBar(bool show) {
    setHorizontalScrollBarPolicy(show ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void CGridCtrl::Redraw() {
    viewport()->update();
    horizontalHeader()->viewport()->update();
    verticalHeader()->viewport()->update();
}

void CGridCtrl::SetRedraw(bool allow) {
    setUpdatesEnabled(allow);
    if (allow) {
        Redraw();
    }
}

// ---------------------------------------------------------------------------------------------
// Selection

void CGridCtrl::SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol, bool forceRepaint,
                                 bool selectCells) {
    if (minRow < 0 || minCol < 0 || maxRow < 0 || maxCol < 0 || !selectCells) {
        selectionModel()->clearSelection();
    } else {
        const int fixedRows = m_model->FixedRows();
        const int fixedCols = m_model->FixedCols();
        const int top = std::max(minRow, fixedRows);
        const int left = std::max(minCol, fixedCols);
        const int bottom = std::min(maxRow, GetRowCount() - 1);
        const int right = std::min(maxCol, GetColumnCount() - 1);
        if (top > bottom || left > right) {
            selectionModel()->clearSelection();
        } else {
            const QItemSelection range(ToIndex(top, left), ToIndex(bottom, right));
            selectionModel()->select(range, QItemSelectionModel::ClearAndSelect);
        }
    }
    if (forceRepaint) {
        viewport()->repaint();
    }
}

int CGridCtrl::GetSelectedCount() const {
    const QItemSelection selection = selectionModel()->selection();
    qint64 sum = 0;
    for (const QItemSelectionRange& range : selection) {
        sum += qint64(range.height()) * range.width();
    }
    if (sum <= 1'000'000) {
        // Ranges may overlap (Ctrl+drag over selected cells): count each cell once.
        QSet<QModelIndex> cells;
        for (const QItemSelectionRange& range : selection) {
            for (int r = range.top(); r <= range.bottom(); ++r) {
                for (int c = range.left(); c <= range.right(); ++c) {
                    cells.insert(m_model->index(r, c));
                }
            }
        }
        return int(cells.size());
    }
    return int(std::min<qint64>(sum, std::numeric_limits<int>::max()));
}

bool CGridCtrl::IsCellSelected(int row, int col) const {
    const QModelIndex index = ToIndex(row, col);
    return index.isValid() && selectionModel()->isSelected(index);
}

void CGridCtrl::SelectCell(int row, int col, bool add) {
    const QModelIndex index = ToIndex(row, col);
    if (!index.isValid()) {
        return;
    }
    selectionModel()->setCurrentIndex(index, add ? QItemSelectionModel::Select
                                                 : QItemSelectionModel::ClearAndSelect);
}

void CGridCtrl::SetFocusCell(int row, int col) {
    const QModelIndex index = ToIndex(row, col);
    if (index.isValid()) {
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    }
}

// ---------------------------------------------------------------------------------------------
// Clipboard

QString CGridCtrl::CopyTextFromGrid() const {
    const QItemSelection selection = selectionModel()->selection();
    if (selection.isEmpty()) {
        return {};
    }
    int top = selection.front().top(), bottom = selection.front().bottom();
    int left = selection.front().left(), right = selection.front().right();
    for (const QItemSelectionRange& range : selection) {
        top = std::min(top, range.top());
        bottom = std::max(bottom, range.bottom());
        left = std::min(left, range.left());
        right = std::max(right, range.right());
    }
    const int fixedRows = m_model->FixedRows();
    const int fixedCols = m_model->FixedCols();
    std::vector<int> columns;
    for (int c = left; c <= right; ++c) {
        if (ColSize(c + fixedCols) > 0) {
            columns.push_back(c);
        }
    }
    QString text;
    bool firstRow = true;
    for (int r = top; r <= bottom; ++r) {
        if (RowSize(r + fixedRows) <= 0) {
            continue;
        }
        if (!firstRow) {
            text += u'\n';
        }
        firstRow = false;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (i > 0) {
                text += u'\t';
            }
            const int c = columns[i];
            if (selectionModel()->isSelected(m_model->index(r, c))) {
                text += m_model->Text(r + fixedRows, c + fixedCols);
            }
        }
    }
    return text;
}

void CGridCtrl::OnEditCopy() {
    if (selectionModel()->selection().isEmpty()) {
        return;
    }
    QApplication::clipboard()->setText(CopyTextFromGrid());
}

// ---------------------------------------------------------------------------------------------
// Events

void CGridCtrl::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    emit focusGained();
}

void CGridCtrl::keyPressEvent(QKeyEvent* event) {
    if (event == QKeySequence::Copy) {
        // The whole selection, not only the current cell as the view would copy.
        OnEditCopy();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void CGridCtrl::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
}

void CGridCtrl::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
}

void CGridCtrl::startDrag(Qt::DropActions supportedActions) {
    if (!m_dragAndDrop || selectionModel()->selection().isEmpty()) {
        return;
    }
    auto* mime = new QMimeData;
    mime->setText(CopyTextFromGrid());
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->exec(supportedActions & Qt::CopyAction ? Qt::CopyAction : supportedActions, Qt::CopyAction);
}

// ---------------------------------------------------------------------------------------------
// Printing

struct CGridCtrl::PrintState {
    QFont font;
    QFont boldFont;
    GridPrintPlan plan;
};

void CGridCtrl::OnBeginPrinting(QPainter*, CPrintInfo* pInfo) {
    m_print = std::make_unique<PrintState>();
    pInfo->SetMaxPage(1);
}

void CGridCtrl::OnPrint(QPainter*, CPrintInfo*) {}

void CGridCtrl::OnEndPrinting(QPainter*, CPrintInfo*) {
    m_print.reset();
}

GridPrintPlan CGridCtrl::PlanPrintPages(const QSize&, int) const {
    return {};
}

QString CGridCtrl::PrintHeaderText() const {
    for (const QWidget* window = parentWidget(); window; window = window->parentWidget()) {
        if (!window->windowTitle().isEmpty()) {
            return window->windowTitle();
        }
    }
    return {};
}
