/*
 * Presents a table addressed by grid rows and columns, with at most one fixed row and one fixed
 * column, on a Qt table view whose headers show the fixed cells. Texts and attributes are stored
 * in the model by grid position, while selection and the current cell live in the view, so ToIndex
 * subtracts the fixed counts between the two. Column widths live in the horizontal header, except
 * the fixed column's, which is a member. With automatic widths on, each text written may widen its
 * column, until the user sizes that column. The model must be installed before any size is set.
 */
#include "platform/CGridCtrl.h"

#include "platform/CGridCtrlPrintState.h"
#include "platform/CGridModel.h"
#include "res/Strings.h"
#include "res/resource.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QFocusEvent>
#include <QFontInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSet>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <algorithm>

namespace {

/// Draws a cell as the standard delegate does, then its right and bottom grid lines in the
/// grid's colour (the view's own grid is off so that the colour is ours to choose).
class GridDelegate : public QStyledItemDelegate {
public:
    // The grid is also the delegate's Qt parent, so the delegate is deleted with it and m_grid
    // stays valid for the delegate's working life.
    explicit GridDelegate(CGridCtrl* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem cell = option;
        // The selection is drawn over the cell's own background, keeping its text readable.
        QStyledItemDelegate::paint(painter, cell, index);
        // The painter is shared by the cells of one paint pass; save and restore keep this pen
        // from leaking into the next cell.
        painter->save();
        painter->setPen(m_grid->GetGridLineColor());
        // QRect::right() is left + width − 1, so both lines fall inside the cell: a cell at x = 0
        // that is 80 wide gets its line at x = 79. The top and left edges are drawn by the
        // neighbouring cells.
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
    // setModel does not take ownership; the unique_ptr member keeps the model alive.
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

    // Default sizes follow the font: a height of 16 gives rows of 22 pixels, and an average
    // character width of 7 gives columns of 98.
    const QFontMetrics metrics(font());
    m_defaultRowHeight = metrics.height() + 6;
    m_defaultColumnWidth = metrics.averageCharWidth() * 14;
    m_fixedRowHeight = m_defaultRowHeight;
    m_fixedColumnWidth = m_defaultColumnWidth;

    // Big tables: every row has the same height unless set, never measured from its contents.
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        // Without a minimum of 0 the style's own minimum would limit how narrow or low a section
        // can be set.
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
    // Sizes come before the fixed counts, because SetFixedRowCount reads and restores the widths
    // of the columns that exist.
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
    // The single fixed row is the view's horizontal header, so only 0 and 1 can be represented.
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
    // Starts after the fixed column, whose width is a member and survives the rebuild. A saved
    // width of 0 hides its column again.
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

// Besides the cells, this forgets the measured widths and the record of which columns the user
// sized, so automatic widening starts afresh for new contents.
void CGridCtrl::DeleteAllItems() {
    m_model->Clear();
    m_lastColumnBase = -1;
    m_wantedWidth.clear();
    m_valueWidth.clear();
    m_widestText.clear();
    m_userWidth.clear();
    // The four kinds are the codes 0 to 3 that GetDefaultCell forms. A newly built model supplies
    // the initial defaults, so they need not be repeated here.
    for (int kind = 0; kind < 4; ++kind) {
        CGridModel fresh;
        m_model->Default(kind) = fresh.Default(kind);
    }
    m_fixedRowHeight = m_defaultRowHeight;
    m_fixedColumnWidth = m_defaultColumnWidth;
    ApplyFixedCounts();
}

// Copies the model's fixed counts and the remembered fixed sizes to the two headers. Call it after
// changing either, since the headers keep their own visibility and size.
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
    // Does not check validity: a negative row or column counts as fixed even when nothing is
    // fixed. ToIndex and IsCellEditable therefore test IsValid as well.
    return row < m_model->FixedRows() || col < m_model->FixedCols();
}

bool CGridCtrl::IsCellEditable(int row, int col) const {
    return m_editable && IsValid(row, col) && !IsCellFixed(row, col) &&
           !(GetItemState(row, col) & GVIS_READONLY);
}

// Converts a grid position to a view index: with one fixed row and one fixed column, grid cell (3,
// 2) is index (2, 1). Fixed and invalid cells have no index, so callers must test isValid().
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
    // Stored before tracking, since TrackText asks the header for a size hint and the header reads
    // its text from the model.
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
    // Only the fields named in the mask are applied; the others are left as they were, whatever
    // the item holds. The position is checked once above, so the results of the setters can be
    // ignored.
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
    // A state of 0 for a cell without attributes is already what the model holds, so no record is
    // requested for it.
    if (stored != 0 || m_model->FindAttributes(row, col)) {
        m_model->EditAttributes(row, col).state = stored;
    }
    if (const QModelIndex index = ToIndex(row, col); index.isValid()) {
        // The selection is touched only when it differs. A state without GVIS_SELECTED deselects
        // the cell, so a caller who wants to change another flag should start from GetItemState.
        // GVIS_FOCUSED has no effect here.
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
    // Adds the view's live selection to the stored flags. GVIS_FOCUSED means the view's current
    // cell, whether or not the grid has the keyboard focus.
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
    // An invalid colour removes the cell's own colour, and GetItemBkColour then returns an invalid
    // QColor again. QColor::rgb() is opaque, so an alpha value is not kept.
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
    // The result is a handle of grid, row and column, not a copy of the contents; −1 marks it as a
    // real cell rather than a default one.
    return CGridCell(this, row, col, -1);
}

CGridCell CGridCtrl::GetDefaultCell(bool fixedRow, bool fixedCol) {
    // The kind is a two-bit code: 0 for ordinary cells, 1 for the fixed column, 2 for the fixed
    // row and 3 for the corner.
    return CGridCell(this, -1, -1, (fixedRow ? 2 : 0) + (fixedCol ? 1 : 0));
}

// CGridCell: a real cell forwards to the grid; a default cell edits the model's default.

void CGridCell::SetTextClr(const QColor& color) {
    // A handle without a grid, as GetCell returns for an invalid position, ignores the call.
    if (!m_grid) {
        return;
    }
    if (IsDefaultCell()) {
        m_grid->m_model->Default(m_defaultKind).textColor = color;
        // A default may show in any number of cells, so everything is announced as changed instead
        // of one position.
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
        // A default cell falls back to the system's window text colour. A real cell without a
        // colour of its own yields an invalid QColor instead.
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
    // Marks the resize as the program's own while this function runs, so that OnSectionResized
    // does not take it for a drag by the user. The previous value returns on every exit path.
    const QScopedValueRollback<bool> ours(m_settingWidth, true);
    // Remembers the last column's requested width, except while ExpandLastColumn is stretching it;
    // otherwise the stretched width would become the base of the next stretch.
    if (col == GetColumnCount() - 1 && !m_expanding) {
        m_lastColumnBase = width;
    }
    // The fixed column is the vertical header itself, so its width is the width of that widget and
    // not of a section.
    if (col < m_model->FixedCols()) {
        m_fixedColumnWidth = width;
        verticalHeader()->setFixedWidth(width);
        verticalHeader()->setVisible(width > 0);
        return true;
    }
    const int section = col - m_model->FixedCols();
    // Width 0 hides the section and leaves its size alone. A positive width shows it first and
    // then resizes it.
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
    // A hidden column reports 0, which matches SetColumnWidth, where 0 hides.
    return horizontalHeader()->isSectionHidden(section) ? 0 : horizontalHeader()->sectionSize(section);
}

bool CGridCtrl::SetRowHeight(int row, int height) {
    if (row < 0 || row >= GetRowCount() || height < 0) {
        return false;
    }
    if (row < m_model->FixedRows()) {
        // The fixed row's height is the height of the horizontal header; 0 hides that header.
        // Other rows are sections of the vertical header and are hidden by 0 in the same way as
        // columns.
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
    // Only texts written from now on are tracked; those already in the table are not measured. The
    // font is read at this moment, so switch this on after setting the font.
    m_autoWidths = on;
    if (on) {
        MeasureFont();
    }
}

void CGridCtrl::MeasureFont() {
    const QFontMetrics metrics(font());
    // One advance per ASCII character, capped at 255 to fit an unsigned char, with control
    // characters counted as 0.
    for (int ch = 0; ch < 128; ++ch) {
        m_asciiAdvance[std::size_t(ch)] =
            ch < 32 ? 0 : static_cast<unsigned char>(std::min(255, metrics.horizontalAdvance(QChar(ch))));
    }
    // The delegate's text margins on both sides, the grid line, and a pixel of air.
    const int focusMargin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this);
    // With a focus margin of 2 this gives 2 × (2 + 1) + 3 = 9 pixels.
    m_cellPadding = 2 * (focusMargin + 1) + 3;
}

int CGridCtrl::CellWidthFor(const QString& text) const {
    if (!m_autoWidths) {
        const int focusMargin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this);
        return QFontMetrics(font()).horizontalAdvance(text) + 2 * (focusMargin + 1) + 3;
    }
    // Adding table entries avoids measuring the font for each text written. With digits 7 wide, a
    // point 4 wide and padding 9, "12.5" needs 3 × 7 + 4 + 9 = 34 pixels.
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
    // The plain text width with margins is a lower bound in case the style asks for less: a text
    // of 50 with margin 4 needs 50 + 8 + 8 = 66, so a styled width of 60 still gives 67.
    return std::max(styled, option.fontMetrics.horizontalAdvance(text) + 2 * headerMargin + 8) + 1;
}

// Header texts are not considered here, and a column with nothing tracked yields an empty string.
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
    // From here on TrackText and ApplyWantedWidths leave this column's width alone. The flag lasts
    // until DeleteAllItems.
    m_userWidth[std::size_t(col)] = true;
    SetColumnWidth(col, width);
}

// Raises the column's wanted width when the text needs more room, and widens the column unless the
// user has sized it. Widths only grow: in a column 98 wide, a text needing 120 widens it to 120,
// and a later one needing 110 changes nothing.
void CGridCtrl::TrackText(int row, int col, const QString& text) {
    const std::size_t c = std::size_t(col);
    // The four per-column arrays are grown together and for all columns at once, so the accesses
    // below need no further checks. Existing entries keep their values.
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
    // Recorded before the next test, so the need is known even for a column that is not widened
    // now.
    m_wantedWidth[c] = need;
    if (m_userWidth[c] || need <= GetColumnWidth(col)) {
        return;
    }
    // Resizing a section inside a paint event would change the geometry being drawn. The queued
    // call runs after control returns to the event loop, and the flag merges the requests of many
    // cells into one call.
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
    // Cleared first, so that a later paint can queue another pass.
    m_applyQueued = false;
    for (int col = 0; col < GetColumnCount() && std::size_t(col) < m_wantedWidth.size(); ++col) {
        // Tested again because the user may have sized the column, or something else widened it,
        // since the request was queued.
        if (!m_userWidth[std::size_t(col)] && m_wantedWidth[std::size_t(col)] > GetColumnWidth(col)) {
            SetColumnWidth(col, m_wantedWidth[std::size_t(col)]);
        }
    }
}

void CGridCtrl::OnSectionResized(int section, int, int newSize) {
    // Ignores resizes made by SetColumnWidth, and a new size of 0, which comes from hiding a
    // section.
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
    // Stretching starts from the base, not from the present width, so the column can shrink again.
    // With a recorded base of 100 and 300 in other columns, a viewport of 500 gives 200, one of
    // 450 gives 150, and one of 350 gives 100 and scrolls.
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
    // The model has its own flag beside the view's edit triggers, so both must be set together.
    m_model->editable = editable;
    setEditTriggers(editable ? (QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                QAbstractItemView::AnyKeyPressed)
                             : QAbstractItemView::NoEditTriggers);
    // Accepting drops depends on editability, so the drag settings are worked out again with the
    // current choice.
    EnableDragAndDrop(m_dragAndDrop);
}

void CGridCtrl::EnableDragAndDrop(bool allow) {
    m_dragAndDrop = allow;
    m_model->dragEnabled = allow;
    setDragEnabled(allow);
    // A drop writes into the grid, so it needs an editable one; a read-only grid can still be
    // dragged from.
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
    // The cells and the two headers are separate widgets, and updating one does not repaint the
    // others.
    viewport()->update();
    horizontalHeader()->viewport()->update();
    verticalHeader()->viewport()->update();
}

// ---------------------------------------------------------------------------------------------
// Selection

void CGridCtrl::SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol, bool forceRepaint,
                                 bool selectCells) {
    // One negative bound, or selectCells false, clears the selection, so −1 for all four bounds
    // means no selection.
    if (minRow < 0 || minCol < 0 || maxRow < 0 || maxCol < 0 || !selectCells) {
        selectionModel()->clearSelection();
    } else {
        const int fixedRows = m_model->FixedRows();
        const int fixedCols = m_model->FixedCols();
        // The range is cut to the selectable cells: with one fixed row, rows 0 to 5 select 1 to 5.
        // Both corners are then valid positions for ToIndex; a range with nothing left clears the
        // selection.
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
        // repaint() draws before this function returns, whereas update() would wait for the event
        // loop.
        viewport()->repaint();
    }
}

int CGridCtrl::GetSelectedCount() const {
    const QItemSelection selection = selectionModel()->selection();
    // Summed in 64 bits, since height times width of a big table may exceed an int.
    qint64 sum = 0;
    for (const QItemSelectionRange& range : selection) {
        sum += qint64(range.height()) * range.width();
    }
    // The sum is an upper bound on the number of distinct cells, which limits the set to a million
    // entries. Two 3 × 3 ranges sharing one cell sum to 18 and return 17. Above the limit the
    // plain sum is returned, capped to int, and shared cells count more than once.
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
    // Also makes the cell current, which moves the view's focus cell. With add, the existing
    // selection stays.
    selectionModel()->setCurrentIndex(index, add ? QItemSelectionModel::Select
                                                 : QItemSelectionModel::ClearAndSelect);
}

// ---------------------------------------------------------------------------------------------
// Clipboard

QString CGridCtrl::CopyTextFromGrid(bool headers) const {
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
    // Holds view columns that are not hidden. Selection is tested with view positions, while sizes
    // and texts need the fixed counts added.
    std::vector<int> columns;
    for (int c = left; c <= right; ++c) {
        if (ColSize(c + fixedCols) > 0) {
            columns.push_back(c);
        }
    }
    QString text;
    bool firstRow = true;
    if (headers && fixedRows > 0) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (i > 0) {
                text += u'\t';
            }
            text += m_model->Text(0, columns[i] + fixedCols);
        }
        // The header line counts as the first row, so the first data row is preceded by a newline.
        firstRow = false;
    }
    for (int r = top; r <= bottom; ++r) {
        // Hidden rows are skipped before the newline is written, so they leave no blank line.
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
    // Returns early so that an empty selection does not overwrite what the clipboard holds.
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
    // Tells TrackText to postpone widening while the view draws, because texts may be written
    // during the paint. The flag is restored when the function ends.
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
    // While an editor is open the base handling is needed, as it also passes a changed cell's new
    // value to the editor.
    QTableView::dataChanged(topLeft, bottomRight, roles);
}

void CGridCtrl::startDrag(Qt::DropActions supportedActions) {
    if (!m_dragAndDrop || selectionModel()->selection().isEmpty()) {
        return;
    }
    // Only text is offered, in the same form as the clipboard copy. The QDrag takes ownership of
    // the mime data.
    auto* mime = new QMimeData;
    mime->setText(CopyTextFromGrid());
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    // Copying is preferred whenever it is among the supported actions. Nothing is removed from the
    // grid afterwards, whatever action the target reports.
    drag->exec(supportedActions & Qt::CopyAction ? Qt::CopyAction : supportedActions, Qt::CopyAction);
}
