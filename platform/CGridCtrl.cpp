#include "platform/CGridCtrl.h"

#include "platform/CGridModel.h"
#include "res/Strings.h"
#include "res/resource.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSet>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cmath>
#include <ctime>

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
    m_model->onRowHeaderChanged = [this](int) { verticalHeader()->viewport()->update(); };
    setItemDelegate(new GridDelegate(this));
    setShowGrid(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setCornerButtonEnabled(false);
    // Tab and Shift+Tab go to the next and previous control, as everywhere in a dialog; the arrow
    // keys move from cell to cell.
    setTabKeyNavigation(false);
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

    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &CGridCtrl::OnSectionResized);

    SetEditable(true);
    ApplyResizeModes();
    SetRowCount(rows);
    SetColumnCount(cols);
    SetFixedRowCount(fixedRows);
    SetFixedColumnCount(fixedCols);
}

// The model goes first; the view sees it destroyed and falls back to an empty model without
// laying itself out again (which would signal its scroll bars to a parent being destroyed).
CGridCtrl::~CGridCtrl() = default;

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
    m_lastColumnBase = -1;
    m_wantedWidth.clear();
    m_valueWidth.clear();
    m_widestText.clear();
    m_userWidth.clear();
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
    if (m_autoWidths) {
        TrackText(row, col, text);
    }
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
        if (m_autoWidths) {
            TrackText(item.row, item.col, item.strText);
        }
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

void CGridCtrl::SetItemToolTipNote(int row, int col, const QString& note) {
    if (IsValid(row, col)) {
        m_model->SetToolTipNote(row, col, note);
    }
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

void CGridCell::SetText(const QString& text) {
    if (m_grid && !IsDefaultCell()) {
        m_grid->SetItemText(m_row, m_col, text);
    }
}

QString CGridCell::GetText() const {
    return (m_grid && !IsDefaultCell()) ? m_grid->GetItemText(m_row, m_col) : QString();
}

// ---------------------------------------------------------------------------------------------
// Sizes

bool CGridCtrl::SetColumnWidth(int col, int width) {
    if (col < 0 || col >= GetColumnCount() || width < 0) {
        return false;
    }
    const QScopedValueRollback<bool> ours(m_settingWidth, true);
    if (col == GetColumnCount() - 1 && !m_expanding) {
        m_lastColumnBase = width;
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

// ---------------------------------------------------------------------------------------------
// Column widths that follow the texts

void CGridCtrl::SetAutoColumnWidths(bool on) {
    m_autoWidths = on;
    if (on) {
        MeasureFont();
    }
}

void CGridCtrl::MeasureFont() {
    const QFontMetrics metrics(font());
    for (int ch = 0; ch < 128; ++ch) {
        m_asciiAdvance[std::size_t(ch)] =
            ch < 32 ? 0 : static_cast<unsigned char>(std::min(255, metrics.horizontalAdvance(QChar(ch))));
    }
    // The delegate's text margins on both sides, the grid line, and a pixel of air.
    const int focusMargin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this);
    m_cellPadding = 2 * (focusMargin + 1) + 3;
}

int CGridCtrl::CellWidthFor(const QString& text) const {
    if (!m_autoWidths) {
        const int focusMargin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this);
        return QFontMetrics(font()).horizontalAdvance(text) + 2 * (focusMargin + 1) + 3;
    }
    int width = 0;
    for (const QChar ch : text) {
        if (ch.unicode() >= 128) {
            // Outside ASCII the table does not serve: measure the whole text.
            return QFontMetrics(font()).horizontalAdvance(text) + m_cellPadding;
        }
        width += m_asciiAdvance[ch.unicode()];
    }
    return width + m_cellPadding;
}

int CGridCtrl::HeaderWidthFor(const QString& text) const {
    // As the header itself sizes a section: the style's size for the text, room for a sort
    // indicator included, and a pixel of air.
    QStyleOptionHeader option;
    option.initFrom(horizontalHeader());
    option.text = text;
    option.fontMetrics = horizontalHeader()->fontMetrics();
    option.sortIndicator = QStyleOptionHeader::SortDown;
    const int styled =
        style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), horizontalHeader()).width();
    const int headerMargin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, horizontalHeader());
    return std::max(styled, option.fontMetrics.horizontalAdvance(text) + 2 * headerMargin + 8) + 1;
}

QString CGridCtrl::WidestText(int col) const {
    return col >= 0 && std::size_t(col) < m_widestText.size() ? m_widestText[std::size_t(col)] : QString();
}

void CGridCtrl::SetUserColumnWidth(int col, int width) {
    if (col < 0 || col >= GetColumnCount() || width <= 0) {
        return;
    }
    if (m_userWidth.size() < std::size_t(GetColumnCount())) {
        m_userWidth.resize(std::size_t(GetColumnCount()), false);
    }
    m_userWidth[std::size_t(col)] = true;
    SetColumnWidth(col, width);
}

void CGridCtrl::TrackText(int row, int col, const QString& text) {
    const std::size_t c = std::size_t(col);
    if (m_wantedWidth.size() <= c) {
        const std::size_t cols = std::max<std::size_t>(c + 1, std::size_t(GetColumnCount()));
        m_wantedWidth.resize(cols, 0);
        m_valueWidth.resize(cols, 0);
        m_widestText.resize(cols);
        m_userWidth.resize(cols, false);
    }
    const bool fixedCol = col < m_model->FixedCols();
    if (fixedCol && text.size() <= m_widestText[c].size()) {
        return; // row numbers only widen when they gain a digit
    }
    int need = 0;
    if (fixedCol) {
        // Row numbers: the text and the header's margins.
        const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, verticalHeader());
        need = verticalHeader()->fontMetrics().horizontalAdvance(text) + 2 * margin + 4;
    } else if (row < m_model->FixedRows()) {
        // The header's own measure of the section (its text is in the model by now).
        need =
            std::max(HeaderWidthFor(text), horizontalHeader()->sectionSizeHint(col - m_model->FixedCols()));
    } else {
        need = CellWidthFor(text);
    }
    // The widest value is kept apart from the header: on paper a header may wrap, a value may not.
    const bool header = !fixedCol && row < m_model->FixedRows();
    if (!header && need > m_valueWidth[c]) {
        m_valueWidth[c] = need;
        m_widestText[c] = text;
    }
    if (need <= m_wantedWidth[c]) {
        return;
    }
    m_wantedWidth[c] = need;
    if (m_userWidth[c] || need <= GetColumnWidth(col)) {
        return;
    }
    if (m_inPaint) {
        // Rows written while they are painted: widen once the paint is over.
        if (!m_applyQueued) {
            m_applyQueued = true;
            QMetaObject::invokeMethod(
                this, [this] { ApplyWantedWidths(); }, Qt::QueuedConnection);
        }
        return;
    }
    SetColumnWidth(col, need);
}

void CGridCtrl::ApplyWantedWidths() {
    m_applyQueued = false;
    for (int col = 0; col < GetColumnCount() && std::size_t(col) < m_wantedWidth.size(); ++col) {
        if (!m_userWidth[std::size_t(col)] && m_wantedWidth[std::size_t(col)] > GetColumnWidth(col)) {
            SetColumnWidth(col, m_wantedWidth[std::size_t(col)]);
        }
    }
}

void CGridCtrl::OnSectionResized(int section, int, int newSize) {
    if (m_settingWidth || newSize <= 0) {
        return;
    }
    // A drag of the user's: that column keeps this width from now on.
    const int col = section + m_model->FixedCols();
    if (m_userWidth.size() < std::size_t(GetColumnCount())) {
        m_userWidth.resize(std::size_t(GetColumnCount()), false);
    }
    if (std::size_t(col) < m_userWidth.size()) {
        m_userWidth[std::size_t(col)] = true;
    }
    emit columnResizedByUser(col, newSize);
}

void CGridCtrl::SetRowResize(bool allow) {
    m_rowResize = allow;
    ApplyResizeModes();
}

void CGridCtrl::ExpandLastColumn() {
    const int cols = GetColumnCount();
    if (cols <= m_model->FixedCols()) {
        return;
    }
    const int base = m_lastColumnBase > 0 ? m_lastColumnBase : GetColumnWidth(cols - 1);
    int others = 0;
    for (int c = m_model->FixedCols(); c < cols - 1; ++c) {
        others += GetColumnWidth(c);
    }
    const int spare = std::max(viewport()->width() - others - base, 0);
    const QScopedValueRollback<bool> expanding(m_expanding, true);
    SetColumnWidth(cols - 1, base + spare);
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
    const QScopedValueRollback<bool> painting(m_inPaint, true);
    QTableView::paintEvent(event);
}

void CGridCtrl::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                            const QList<int>& roles) {
    // A cell written while no editor is open only needs a repaint. The view's own handling
    // asks for the cell's rectangle, which after rows were added makes the header recount the
    // positions of all rows: appending to a big table would then cost its size each time.
    if (state() != QAbstractItemView::EditingState) {
        viewport()->update();
        return;
    }
    QTableView::dataChanged(topLeft, bottomRight, roles);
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

namespace {

/// Screen pixels per inch the on-screen sizes are measured in.
constexpr double kScreenDpi = 96.0;

/// The printer font: Arial 10, or the nearest sans-serif of the system.
QFont PrinterFont() {
    QFont font(QStringLiteral("Arial"));
    const QStringList families = QFontDatabase::families();
    for (const char* candidate : {"Arial", "Liberation Sans", "Helvetica", "DejaVu Sans"}) {
        if (families.contains(QString::fromLatin1(candidate), Qt::CaseInsensitive)) {
            font.setFamily(QString::fromLatin1(candidate));
            break;
        }
    }
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(10);
    font.setWeight(QFont::Normal);
    return font;
}

/// Heights of the header and footer bands in device pixels (text line, gap and rule).
struct PrintBands {
    int header;
    int footer;
    int lineHeight;
    int boldLineHeight;
};

PrintBands BandsFor(int dpi) {
    // A 10-point line with its leading, in device pixels.
    const int line = int(std::ceil(10.0 * 1.25 * dpi / 72.0));
    return {line * 2, line * 2, line, line};
}

} // namespace

struct CGridCtrl::PrintState {
    QFont font; ///< header and footer
    QFont boldFont;
    QFont cellFont; ///< the cells: the printer font, scaled with the table when it is fitted to the width
    GridPrintPlan plan;
    PrintBands bands{};
    QRect pageRect;
};

QString CGridCtrl::WidestPrintText(int col, const QFontMetrics& metrics) const {
    if (m_autoWidths) {
        return WidestText(col);
    }
    // Only small tables are looked through (the property table); big ones keep auto widths on.
    constexpr int kScanRows = 2000;
    QString widest;
    if (GetRowCount() > kScanRows) {
        return widest;
    }
    int widestWidth = 0;
    for (int r = GetFixedRowCount(); r < GetRowCount(); ++r) {
        const QString text = m_model->Text(r, col);
        if (text.isEmpty()) {
            continue;
        }
        const int w = metrics.horizontalAdvance(text);
        if (w > widestWidth) {
            widestWidth = w;
            widest = text;
        }
    }
    return widest;
}

namespace {
/// `font` at `points` with its size in pixels of a `dpi` device, so that metrics need no device.
QFont FontForDevice(QFont font, double points, int dpi) {
    font.setPixelSize(std::max(1, int(std::lround(points * dpi / 72.0))));
    return font;
}
} // namespace

GridPrintPlan CGridCtrl::PlanPrintPages(const QSize& pageSize, int dpi) const {
    GridPrintPlan plan;
    const int rows = GetRowCount();
    const int cols = GetColumnCount();
    const int fixedRows = GetFixedRowCount();
    const int fixedCols = GetFixedColumnCount();
    if (rows <= 0 || cols <= 0 || pageSize.isEmpty() || dpi <= 0) {
        return plan;
    }
    int screenFixedWidth = 0;
    for (int c = 0; c < fixedCols; ++c) {
        screenFixedWidth += GetColumnWidth(c);
    }
    if (m_wysiwygPrinting) {
        plan.scale = dpi / kScreenDpi;
    } else {
        int total = screenFixedWidth;
        for (int c = fixedCols; c < cols; ++c) {
            total += GetColumnWidth(c);
        }
        plan.scale = total > 0 ? double(pageSize.width()) / total : dpi / kScreenDpi;
    }
    if (!m_wysiwygPrinting) {
        const double fit = plan.scale * kScreenDpi / dpi;
        plan.cellPointSize = std::max(4.0, 10.0 * std::min(1.0, fit));
    }

    // Widths on paper. A WYSIWYG table widens a column whose widest text would not fit; a table
    // fitted to the paper keeps its widths and prints smaller instead, until every text fits.
    const int margin = std::max(1, int(std::lround(3 * plan.scale)));
    plan.colWidths.assign(std::size_t(cols), 0);
    for (int c = 0; c < cols; ++c) {
        plan.colWidths[std::size_t(c)] = int(std::lround(GetColumnWidth(c) * plan.scale));
    }
    {
        const QFont base = PrinterFont();
        const QFontMetrics metrics(FontForDevice(base, plan.cellPointSize, dpi));
        int fixedPrintWidth = 0;
        for (int c = 0; c < fixedCols; ++c) {
            fixedPrintWidth += plan.colWidths[std::size_t(c)];
        }
        double shrink = 1.0;
        for (int c = 0; c < cols; ++c) {
            int& width = plan.colWidths[std::size_t(c)];
            if (width <= 0) {
                continue;
            }
            const QString widest = WidestPrintText(c, metrics);
            if (widest.isEmpty()) {
                continue;
            }
            const int need = metrics.horizontalAdvance(widest) + 2 * margin + 2;
            if (need <= width) {
                continue;
            }
            if (m_wysiwygPrinting) {
                // Never wider than the paper leaves beside the fixed column.
                width = std::max(width, std::min(need, pageSize.width() - fixedPrintWidth));
            } else {
                shrink = std::min(shrink, double(width - 2 * margin - 2) / (need - 2 * margin - 2));
            }
        }
        if (shrink < 1.0) {
            plan.cellPointSize = std::max(4.0, plan.cellPointSize * shrink);
        }
    }
    // The fixed row: one line as on screen, or as many as the widest-wrapping header needs.
    plan.headerHeight = 0;
    for (int r = 0; r < fixedRows; ++r) {
        plan.headerHeight += int(std::lround(GetRowHeight(r) * plan.scale));
    }
    if (fixedRows > 0) {
        const QFontMetrics metrics(FontForDevice(PrinterFont(), plan.cellPointSize, dpi));
        int lines = 1;
        for (int c = fixedCols; c < cols; ++c) {
            const int inner = plan.colWidths[std::size_t(c)] - 2 * margin;
            const QString text = m_model->Text(0, c);
            if (inner <= 0 || text.isEmpty() || metrics.horizontalAdvance(text) <= inner) {
                continue;
            }
            const QRect wrapped =
                metrics.boundingRect(QRect(0, 0, inner, 100000), Qt::TextWordWrap | Qt::AlignLeft, text);
            lines = std::max(lines, (wrapped.height() + metrics.lineSpacing() - 1) / metrics.lineSpacing());
        }
        if (lines > 1) {
            plan.headerHeight = std::max(plan.headerHeight, lines * metrics.lineSpacing() + 2 * margin);
        }
    }

    int fixedWidth = 0;
    for (int c = 0; c < fixedCols; ++c) {
        fixedWidth += plan.colWidths[std::size_t(c)];
    }
    const PrintBands bands = BandsFor(dpi);
    const double bodyHeight = pageSize.height() - bands.header - bands.footer - plan.headerHeight;
    const double bodyWidth = pageSize.width() - fixedWidth;

    // Column groups: as many visible columns as fit across (at least one per page).
    std::vector<std::pair<int, int>> colGroups;
    if (!m_wysiwygPrinting) {
        if (fixedCols < cols) {
            colGroups.emplace_back(fixedCols, cols - 1);
        }
    } else {
        int first = fixedCols;
        double used = 0;
        for (int c = fixedCols; c < cols; ++c) {
            const double width = plan.colWidths[std::size_t(c)];
            if (c > first && used + width > bodyWidth) {
                colGroups.emplace_back(first, c - 1);
                first = c;
                used = 0;
            }
            used += width;
        }
        if (first < cols) {
            colGroups.emplace_back(first, cols - 1);
        }
    }
    // Row groups, the same way down the page.
    std::vector<std::pair<int, int>> rowGroups;
    {
        int first = fixedRows;
        double used = 0;
        for (int r = fixedRows; r < rows; ++r) {
            const double height = GetRowHeight(r) * plan.scale;
            if (r > first && used + height > bodyHeight) {
                rowGroups.emplace_back(first, r - 1);
                first = r;
                used = 0;
            }
            used += height;
        }
        if (first < rows) {
            rowGroups.emplace_back(first, rows - 1);
        }
    }
    // A table of fixed cells only still prints one page.
    if (rowGroups.empty()) {
        rowGroups.emplace_back(fixedRows, fixedRows - 1);
    }
    if (colGroups.empty()) {
        colGroups.emplace_back(fixedCols, fixedCols - 1);
    }
    plan.rowGroups = int(rowGroups.size());
    plan.colGroups = int(colGroups.size());
    for (const auto& [firstRow, lastRow] : rowGroups) {
        for (const auto& [firstCol, lastCol] : colGroups) {
            plan.pages.push_back({firstRow, lastRow, firstCol, lastCol});
        }
    }
    return plan;
}

void CGridCtrl::OnBeginPrinting(QPainter* dc, CPrintInfo* pInfo) {
    m_print = std::make_unique<PrintState>();
    m_print->font = PrinterFont();
    m_print->boldFont = m_print->font;
    m_print->boldFont.setBold(true);
    QPaintDevice* device = dc ? dc->device() : nullptr;
    const int dpi = device ? device->logicalDpiY() : int(kScreenDpi);
    QRect page = pInfo && pInfo->m_rectDraw.isValid()
                     ? pInfo->m_rectDraw
                     : QRect(0, 0, device ? device->width() : 0, device ? device->height() : 0);
    m_print->pageRect = page;
    m_print->bands = BandsFor(dpi);
    m_print->plan = PlanPrintPages(page.size(), dpi);
    m_print->cellFont = m_print->font;
    m_print->cellFont.setPointSizeF(m_print->plan.cellPointSize);
    if (pInfo) {
        pInfo->SetMaxPage(std::max<int>(1, int(m_print->plan.pages.size())));
    }
}

void CGridCtrl::OnPrint(QPainter* dc, CPrintInfo* pInfo) {
    if (!dc || !pInfo || !m_print) {
        return;
    }
    const GridPrintPlan& plan = m_print->plan;
    const int pageCount = std::max<int>(1, int(plan.pages.size()));
    const int pageIndex = pInfo->m_nCurPage - 1;
    const QRect page = m_print->pageRect;
    const PrintBands& bands = m_print->bands;
    const double scale = plan.scale;
    dc->save();

    // Header: the enclosing window's text centred and the program's name on the right, in bold.
    dc->setFont(m_print->boldFont);
    // Rules and grid lines one screen pixel wide: a printer's own hairline (1/1200 inch) is hardly
    // visible on paper.
    const double screenPixel = std::max(1.0, dc->device()->logicalDpiY() / kScreenDpi);
    dc->setPen(QPen(Qt::black, screenPixel));
    const QRect headerText(page.left(), page.top(), page.width(), bands.boldLineHeight);
    dc->drawText(headerText, Qt::AlignHCenter | Qt::AlignVCenter, PrintHeaderText());
    dc->drawText(headerText, Qt::AlignRight | Qt::AlignVCenter, LoadString(AFX_IDS_APP_TITLE));
    const int headerRule = page.top() + bands.boldLineHeight + bands.boldLineHeight / 4;
    dc->drawLine(page.left(), headerRule, page.right(), headerRule);

    // Footer: "Page n of m" on the left, the date and time on the right, under a rule.
    dc->setFont(m_print->font);
    const int footerTop = page.bottom() - bands.lineHeight;
    const int footerRule = footerTop - bands.lineHeight / 4;
    dc->drawLine(page.left(), footerRule, page.right(), footerRule);
    const QRect footerText(page.left(), footerTop, page.width(), bands.lineHeight);
    dc->drawText(footerText, Qt::AlignLeft | Qt::AlignVCenter,
                 QStringLiteral("Page %1 of %2").arg(pInfo->m_nCurPage).arg(pageCount));
    char stamp[128] = {};
    const std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%c", std::localtime(&now));
    dc->drawText(footerText, Qt::AlignRight | Qt::AlignVCenter, QString::fromLocal8Bit(stamp));

    if (pageIndex >= 0 && pageIndex < int(plan.pages.size())) {
        const GridPrintPlan::Page& part = plan.pages[std::size_t(pageIndex)];
        // The fixed row and column are repeated on every page.
        std::vector<int> rows;
        for (int r = 0; r < GetFixedRowCount(); ++r) {
            rows.push_back(r);
        }
        for (int r = part.firstRow; r <= part.lastRow; ++r) {
            rows.push_back(r);
        }
        std::vector<int> cols;
        for (int c = 0; c < GetFixedColumnCount(); ++c) {
            cols.push_back(c);
        }
        for (int c = part.firstCol; c <= part.lastCol; ++c) {
            cols.push_back(c);
        }
        dc->setFont(m_print->cellFont);
        const QFontMetrics metrics(m_print->cellFont, dc->device());
        const int margin = std::max(1, int(std::lround(3 * scale)));
        const QPen gridPen(m_gridLineColor.isValid() ? m_gridLineColor : QColor(192, 192, 192),
                           std::max(1.0, scale));
        double y = page.top() + bands.header;
        for (int r : rows) {
            const double height = r < GetFixedRowCount() && GetFixedRowCount() == 1
                                      ? double(plan.headerHeight)
                                      : GetRowHeight(r) * scale;
            if (height <= 0) {
                continue;
            }
            double x = page.left();
            for (int c : cols) {
                const double width = plan.colWidths[std::size_t(c)];
                if (width <= 0) {
                    continue;
                }
                const QRectF cellF(x, y, width, height);
                const QRect cell = cellF.toAlignedRect();
                const bool fixed = IsCellFixed(r, c);
                QColor back = m_model->BackColor(r, c);
                if (!back.isValid()) {
                    back = fixed ? QColor(224, 224, 224) : QColor(Qt::white);
                }
                dc->fillRect(cell, back);
                QColor text = m_model->TextColor(r, c);
                if (!text.isValid()) {
                    text = Qt::black;
                }
                dc->setPen(text);
                const QRect inner = cell.adjusted(margin, 0, -margin, 0);
                const QString cellText = GetItemText(r, c);
                if (r < GetFixedRowCount() && metrics.horizontalAdvance(cellText) > inner.width()) {
                    // A header too wide for its column on this paper goes onto two lines.
                    dc->drawText(inner.adjusted(0, margin, 0, -margin),
                                 Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, cellText);
                } else {
                    const QString elided = metrics.elidedText(cellText, Qt::ElideRight, inner.width());
                    dc->drawText(inner, int(AlignmentFromFormat(GetItemFormat(r, c))) | Qt::TextSingleLine,
                                 elided);
                }
                dc->setPen(gridPen);
                dc->drawRect(cellF);
                x += width;
            }
            y += height;
        }
    }
    dc->restore();
}

void CGridCtrl::OnEndPrinting(QPainter*, CPrintInfo*) {
    m_print.reset();
}

QString CGridCtrl::PrintHeaderText() const {
    for (const QWidget* window = parentWidget(); window; window = window->parentWidget()) {
        if (!window->windowTitle().isEmpty()) {
            return window->windowTitle();
        }
    }
    return {};
}

bool PrintGrid(CGridCtrl& grid, QPrinter& printer, CPrintInfo* info) {
    CPrintInfo local;
    CPrintInfo* pInfo = info ? info : &local;
    QPainter painter;
    if (!painter.begin(&printer)) {
        return false;
    }
    pInfo->m_rectDraw =
        QRect(QPoint(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size());
    grid.OnBeginPrinting(&painter, pInfo);
    int first = 1;
    int last = pInfo->GetMaxPage();
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(first, printer.fromPage());
        last = std::min(last, printer.toPage() > 0 ? printer.toPage() : last);
    }
    for (int page = first; page <= last; ++page) {
        if (page > first) {
            printer.newPage();
        }
        pInfo->m_nCurPage = page;
        grid.OnPrint(&painter, pInfo);
    }
    grid.OnEndPrinting(&painter, pInfo);
    return painter.end();
}
