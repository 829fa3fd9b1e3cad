/*
 * Stores a grid of text cells and presents it to Qt views as a table model. Each cell is a 32-bit
 * handle in a row-major table, pointing into one shared text store, while formats, colours and
 * state bits sit in a sparse map beside it. Grid coordinates include the fixed row and column but
 * model indexes do not, so the Qt overrides add the fixed counts before reading a cell, and fixed
 * cells reach the views as headers. Text changes pass through SetText, which stores, compacts if
 * worthwhile and then notifies; attribute edits send no signal themselves.
 */
#include "platform/CGridModel.h"

#include "platform/PlatformTypes.h"

#include <QBrush>
#include <QMimeData>
#include <QStringList>
#include <algorithm>
#include <limits>
#include <new>

namespace {

// Cells that set no format of their own: left-aligned text for normal cells, centred for
// fixed ones, one line, '&' shown as is, cut with an ellipsis.
constexpr unsigned kNormalFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
constexpr unsigned kFixedFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;

} // namespace

CGridModel::CGridModel(QObject* parent) : QAbstractTableModel(parent) {
    // Kind 0 gets the format of normal cells and the other three that of fixed cells. The lookups
    // below use these defaults wherever a cell sets nothing of its own.
    for (int kind = 0; kind < 4; ++kind) {
        m_defaults[kind].format = kind == 0 ? kNormalFormat : kFixedFormat;
    }
}

// Resizes the grid and keeps the texts of cells that lie in both sizes. Negative counts are taken
// as 0, and an unchanged size sends no signals. Columns are handled before rows, so the row part
// already works with the new column count.
void CGridModel::SetGridSize(int rows, int cols) {
    rows = std::max(0, rows);
    cols = std::max(0, cols);
    if (rows == m_rows && cols == m_cols) {
        return;
    }
    const std::size_t cells = std::size_t(rows) * std::size_t(cols);
    // Checked before anything is touched, so an oversized request leaves the grid as it was. 70000
    // by 70000 cells, for example, are 4.9 billion, above the 32-bit limit of about 4.29 billion.
    if (cells >= std::numeric_limits<std::uint32_t>::max()) {
        throw std::bad_alloc();
    }

    // Columns first (rare: set-up only), keeping the row count.
    if (cols != m_cols) {
        // A new column count changes the position of nearly every cell, so the handle table is
        // rebuilt. Going from 3 to 2 columns, cell (1, 0) moves from position 3 to 2. Cells that
        // are new start without text.
        std::vector<std::uint32_t> offsets(std::size_t(m_rows) * std::size_t(cols), kNoText);
        const int keep = std::min(cols, m_cols);
        for (int r = 0; r < m_rows; ++r) {
            for (int c = 0; c < m_cols; ++c) {
                const std::uint32_t offset = m_offsets[std::size_t(r) * m_cols + c];
                if (c < keep) {
                    offsets[std::size_t(r) * cols + c] = offset;
                } else {
                    m_texts.Release(offset);
                }
            }
        }
        // Views are told about model columns only, without the fixed one. Growing from 1 to 4
        // columns with one fixed inserts model columns 0 to 2; growing from 0 to 1 inserts none.
        const int oldModelCols = std::max(0, m_cols - m_fixedCols);
        const int newModelCols = std::max(0, cols - m_fixedCols);
        if (newModelCols > oldModelCols) {
            beginInsertColumns(QModelIndex(), oldModelCols, newModelCols - 1);
        } else if (newModelCols < oldModelCols) {
            beginRemoveColumns(QModelIndex(), newModelCols, oldModelCols - 1);
        }
        m_offsets.swap(offsets);
        const int oldCols = m_cols;
        m_cols = cols;
        if (cols < oldCols) {
            // The low half of the key is the column. Entries of removed columns must go, or their
            // colours and states would reappear if the grid grew again.
            std::erase_if(m_attributes,
                          [cols](const auto& entry) { return int(entry.first & 0xFFFFFFFFu) >= cols; });
        }
        if (newModelCols > oldModelCols) {
            endInsertColumns();
        } else if (newModelCols < oldModelCols) {
            endRemoveColumns();
        }
        if (m_fixedRows > 0) {
            emit headerDataChanged(Qt::Horizontal, 0, std::max(0, newModelCols - 1));
        }
    }

    if (rows != m_rows) {
        const int oldModelRows = std::max(0, m_rows - m_fixedRows);
        const int newModelRows = std::max(0, rows - m_fixedRows);
        // Reserve before telling the views, so that a failure leaves everything as it was.
        // Growth is geometric, so that appending a few rows at a time costs O(1) per row.
        const std::size_t needed = std::size_t(rows) * std::size_t(m_cols);
        if (needed > m_offsets.capacity()) {
            // With room for 1000 handles and 1010 needed, 1500 are reserved. Once this has
            // succeeded, the resize below needs no further allocation.
            m_offsets.reserve(std::max(needed, m_offsets.capacity() + m_offsets.capacity() / 2));
        }
        if (newModelRows > oldModelRows) {
            beginInsertRows(QModelIndex(), oldModelRows, newModelRows - 1);
        } else if (newModelRows < oldModelRows) {
            beginRemoveRows(QModelIndex(), newModelRows, oldModelRows - 1);
        }
        const int oldRows = m_rows;
        // Rows are only added or cut at the end of the table, so the remaining handles keep their
        // places. When the grid grows, this loop runs zero times.
        for (std::size_t cell = std::size_t(rows) * std::size_t(m_cols); cell < m_offsets.size(); ++cell) {
            m_texts.Release(m_offsets[cell]);
        }
        m_offsets.resize(std::size_t(rows) * std::size_t(m_cols), kNoText);
        m_rows = rows;
        if (rows < oldRows) {
            // The high half of the key is the row; the entries of removed rows go for the same
            // reason as those of removed columns.
            std::erase_if(m_attributes, [rows](const auto& entry) { return int(entry.first >> 32) >= rows; });
        }
        if (newModelRows > oldModelRows) {
            endInsertRows();
        } else if (newModelRows < oldModelRows) {
            endRemoveRows();
        }
    }
    CompactIfWorthwhile();
}

// Accepts at most one fixed row and one fixed column; larger values are cut to 1. No text moves,
// but each model index now means another cell: with a fixed row added, model row 0 becomes grid
// row 1. That is why the views get a full reset.
void CGridModel::SetFixed(int fixedRows, int fixedCols) {
    fixedRows = std::clamp(fixedRows, 0, 1);
    fixedCols = std::clamp(fixedCols, 0, 1);
    if (fixedRows == m_fixedRows && fixedCols == m_fixedCols) {
        return;
    }
    beginResetModel();
    m_fixedRows = fixedRows;
    m_fixedCols = fixedCols;
    endResetModel();
}

void CGridModel::Clear() {
    beginResetModel();
    m_rows = m_cols = m_fixedRows = m_fixedCols = 0;
    // Swapping with an empty vector gives the memory back, which clear() would not do. The fixed
    // counts are zeroed as well, so SetFixed has to be called again for the next table; default
    // formats, callbacks and the editing switches stay.
    std::vector<std::uint32_t>().swap(m_offsets);
    m_texts.Clear();
    m_attributes.clear();
    m_toolTipNotes.clear();
    endResetModel();
}

void CGridModel::SetToolTipNote(int row, int col, const QString& note) {
    // Row in the upper 32 bits, column in the lower: row 2, column 3 gives 8589934595. The casts
    // to unsigned keep the sign bits of a negative column out of the row half.
    const quint64 key = (quint64(quint32(row)) << 32) | quint32(col);
    if (note.isEmpty()) {
        // An empty note removes the entry, so the map holds only cells that have a note and
        // ToolTipNote can return early when there are none.
        m_toolTipNotes.remove(key);
    } else {
        m_toolTipNotes.insert(key, note);
    }
}

QString CGridModel::ToolTipNote(int row, int col) const {
    if (m_toolTipNotes.isEmpty()) {
        return {};
    }
    return m_toolTipNotes.value((quint64(quint32(row)) << 32) | quint32(col));
}

// Returns a view, not a copy, so use it before the next change to the grid, which may release or
// compact texts. A position outside the grid gives the same empty result as a cell without text.
std::string_view CGridModel::TextUtf8(int row, int col) const {
    if (!IsValid(row, col)) {
        return {};
    }
    return m_texts.Get(m_offsets[std::size_t(row) * m_cols + col]);
}

QString CGridModel::Text(int row, int col) const {
    const std::string_view utf8 = TextUtf8(row, col);
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

void CGridModel::SetText(int row, int col, const QString& text) {
    // The byte array has to outlive the call below, because the view passed on points into it.
    const QByteArray utf8 = text.toUtf8();
    SetText(row, col, std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

// Both overloads end here. A position outside the grid is ignored, and setting the text a cell
// already has sends no signal, so views are not repainted for nothing.
void CGridModel::SetText(int row, int col, std::string_view utf8) {
    if (!IsValid(row, col)) {
        return;
    }
    const std::size_t cell = std::size_t(row) * m_cols + col;
    if (m_texts.Get(m_offsets[cell]) == utf8) {
        return;
    }
    // Store the new text before letting go of the old one, so that a failure changes nothing.
    const std::uint32_t handle = utf8.empty() ? kNoText : m_texts.Add(utf8);
    m_texts.Release(m_offsets[cell]);
    m_offsets[cell] = handle;
    CompactIfWorthwhile();
    // Comes last so that a view reading the cell in response finds the new handle, after any
    // compaction.
    NotifyChanged(row, col);
}

// Compaction is given the whole handle table, so call this only when m_offsets matches the texts
// still in use, as after a finished resize or replacement.
void CGridModel::CompactIfWorthwhile() {
    if (m_texts.WantsCompaction()) {
        m_texts.Compact(m_offsets);
    }
}

// Null means that the cell has no entry and the defaults apply. Looking up does not create
// entries, which keeps the map small for plain grids.
const CGridModel::Attributes* CGridModel::FindAttributes(int row, int col) const {
    if (m_attributes.empty()) {
        return nullptr;
    }
    const auto it = m_attributes.find(Key(row, col));
    return it == m_attributes.end() ? nullptr : &it->second;
}

// Creates the entry if there is none, and does not check the position. The caller fills in the
// fields and has to call NotifyChanged for the views to see the result.
CGridModel::Attributes& CGridModel::EditAttributes(int row, int col) {
    return m_attributes[Key(row, col)];
}

unsigned CGridModel::State(int row, int col) const {
    const Attributes* attributes = FindAttributes(row, col);
    unsigned state = attributes ? attributes->state : 0;
    // The fixed bit is worked out at each call rather than stored, so it follows SetFixed without
    // any entry being updated.
    if (row < m_fixedRows || col < m_fixedCols) {
        state |= 0x0080; // GVIS_FIXED
    }
    return state;
}

unsigned CGridModel::Format(int row, int col) const {
    const Attributes* attributes = FindAttributes(row, col);
    // An entry may exist just for a state or a colour, so its format counts only when hasFormat is
    // set. The colour lookups below follow the same pattern.
    return (attributes && attributes->hasFormat) ? attributes->format
                                                 : m_defaults[DefaultKind(row, col)].format;
}

QColor CGridModel::TextColor(int row, int col) const {
    const Attributes* attributes = FindAttributes(row, col);
    if (attributes && attributes->hasTextColor) {
        return QColor::fromRgb(attributes->textColor);
    }
    return m_defaults[DefaultKind(row, col)].textColor;
}

QColor CGridModel::BackColor(int row, int col) const {
    const Attributes* attributes = FindAttributes(row, col);
    if (attributes && attributes->hasBackColor) {
        return QColor::fromRgb(attributes->backColor);
    }
    return m_defaults[DefaultKind(row, col)].backColor;
}

// Turns a grid position into the signal for the part of the view that shows it. With one fixed
// column, a change in grid cell (0, 3) is reported as horizontal section 2.
void CGridModel::NotifyChanged(int row, int col) {
    if (row < m_fixedRows && col < m_fixedCols) {
        return; // the corner cell is not shown
    }
    if (row < m_fixedRows) {
        emit headerDataChanged(Qt::Horizontal, col - m_fixedCols, col - m_fixedCols);
    } else if (col < m_fixedCols) {
        // When set, the callback replaces the signal for row headers; the signal is not sent in
        // addition.
        if (onRowHeaderChanged) {
            onRowHeaderChanged(row - m_fixedRows);
        } else {
            emit headerDataChanged(Qt::Vertical, row - m_fixedRows, row - m_fixedRows);
        }
    } else {
        const QModelIndex cell = index(row - m_fixedRows, col - m_fixedCols);
        emit dataChanged(cell, cell);
    }
}

// Cells and the two header directions need separate signals, because dataChanged does not cover
// headers. An empty direction is skipped, as its last index would be -1.
void CGridModel::NotifyAllChanged() {
    const int rows = rowCount();
    const int cols = columnCount();
    if (rows > 0 && cols > 0) {
        emit dataChanged(index(0, 0), index(rows - 1, cols - 1));
    }
    if (cols > 0) {
        emit headerDataChanged(Qt::Horizontal, 0, cols - 1);
    }
    if (rows > 0) {
        emit headerDataChanged(Qt::Vertical, 0, rows - 1);
    }
}

// An estimate for the handle table, the texts and the attributes; tool tip notes are not counted.
// Reserved capacity counts, not just the part in use.
std::size_t CGridModel::MemoryBytes() const {
    // Node-based map: key, value and about two pointers of bookkeeping per entry.
    return m_offsets.capacity() * sizeof(std::uint32_t) + m_texts.CapacityBytes() +
           m_attributes.size() * (sizeof(std::uint64_t) + sizeof(Attributes) + 2 * sizeof(void*));
}

// A table has no children, so a valid parent has 0 rows. The lower bound covers a grid with fewer
// rows than fixed ones, such as 0 rows with one fixed.
int CGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : std::max(0, m_rows - m_fixedRows);
}

int CGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : std::max(0, m_cols - m_fixedCols);
}

// Answers for normal and fixed cells alike and takes grid coordinates, so data and headerData must
// add the fixed counts first.
QVariant CGridModel::CellData(int row, int col, int role) const {
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::ToolTipRole: {
        QString text = Text(row, col);
        // The tool tip shows the cell's text, which may be cut off on screen, then a blank line
        // and the note. If both are missing, an invalid value means no tool tip.
        if (role == Qt::ToolTipRole) {
            const QString note = ToolTipNote(row, col);
            if (!note.isEmpty()) {
                return text.isEmpty() ? note : text + QStringLiteral("\n\n") + note;
            }
            if (text.isEmpty()) {
                return {};
            }
        }
        return text;
    }
    case Qt::ForegroundRole: {
        const QColor color = TextColor(row, col);
        // An invalid colour becomes an empty value, which lets the view fall back to its own
        // palette.
        return color.isValid() ? QVariant(QBrush(color)) : QVariant();
    }
    case Qt::BackgroundRole: {
        const QColor color = BackColor(row, col);
        return color.isValid() ? QVariant(QBrush(color)) : QVariant();
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(AlignmentFromFormat(Format(row, col)));
    default:
        return {};
    }
}

QVariant CGridModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    return CellData(index.row() + m_fixedRows, index.column() + m_fixedCols, role);
}

// Takes edits made in a view. Refused are roles other than EditRole, a grid that is not editable
// and cells with the read-only bit. An accepted edit returns true even if the text stays the same.
bool CGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return false;
    }
    const int row = index.row() + m_fixedRows;
    const int col = index.column() + m_fixedCols;
    if (!editable || (State(row, col) & 0x0040)) { // GVIS_READONLY
        return false;
    }
    // The old text has to be read before SetText replaces it, and is fetched only if a callback
    // wants it. The callback runs after the change, with grid coordinates, and just when the text
    // differs.
    const QString before = onCellEdited ? Text(row, col) : QString();
    const QString after = value.toString();
    SetText(row, col, after);
    if (onCellEdited && before != after) {
        onCellEdited(row, col, before, after);
    }
    return true;
}

QVariant CGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role == Qt::BackgroundRole) {
        return {}; // headers keep the style's own look
    }
    // Column headers come from grid row 0 and row headers from grid column 0. Without the fixed
    // row or column there is no such cell to read, so the result is empty.
    if (orientation == Qt::Horizontal) {
        if (m_fixedRows == 0 || section < 0 || section >= columnCount()) {
            return {};
        }
        return CellData(0, section + m_fixedCols, role);
    }
    if (m_fixedCols == 0 || section < 0 || section >= rowCount()) {
        return {};
    }
    return CellData(section + m_fixedRows, 0, role);
}

Qt::ItemFlags CGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        // An invalid index stands for the area outside the cells. It may accept the drag there,
        // but canDropMimeData still asks for a cell under the mouse.
        return dragEnabled && editable ? Qt::ItemIsDropEnabled : Qt::NoItemFlags;
    }
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // The state is looked up in grid coordinates. A read-only cell can still be selected and
    // dragged from, but not edited or dropped on.
    const bool readOnly = State(index.row() + m_fixedRows, index.column() + m_fixedCols) & 0x0040;
    if (editable && !readOnly) {
        result |= Qt::ItemIsEditable;
    }
    if (dragEnabled) {
        result |= Qt::ItemIsDragEnabled;
        if (editable && !readOnly) {
            result |= Qt::ItemIsDropEnabled;
        }
    }
    return result;
}

QStringList CGridModel::mimeTypes() const {
    return {QStringLiteral("text/plain")};
}

// The caller owns the returned object, as usual in Qt; null means there is nothing to drag. Cells
// (0, 0) with A and (1, 1) with D give A, tab, newline, tab, D.
QMimeData* CGridModel::mimeData(const QModelIndexList& indexes) const {
    if (indexes.isEmpty()) {
        return nullptr;
    }
    // Tab-separated text of the bounding rectangle, empty fields for cells not listed.
    int top = indexes.front().row(), bottom = top, left = indexes.front().column(), right = left;
    for (const QModelIndex& index : indexes) {
        top = std::min(top, index.row());
        bottom = std::max(bottom, index.row());
        left = std::min(left, index.column());
        right = std::max(right, index.column());
    }
    QString text;
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c) {
            // This searches the index list for each cell of the rectangle, so the cost grows with
            // the area times the number of cells listed.
            if (indexes.contains(index(r, c))) {
                text += Text(r + m_fixedRows, c + m_fixedCols);
            }
            if (c != right) {
                text += u'\t';
            }
        }
        if (r != bottom) {
            text += u'\n';
        }
    }
    auto* mime = new QMimeData;
    mime->setText(text);
    return mime;
}

bool CGridModel::canDropMimeData(const QMimeData* mime, Qt::DropAction, int, int,
                                 const QModelIndex& parent) const {
    // Only a drop onto a cell is accepted: the row and column arguments, which describe a place
    // between items, are ignored.
    return editable && dragEnabled && mime && mime->hasText() && parent.isValid();
}

bool CGridModel::dropMimeData(const QMimeData* mime, Qt::DropAction action, int row, int column,
                              const QModelIndex& parent) {
    if (!canDropMimeData(mime, action, row, column, parent)) {
        return false;
    }
    // Paste the dropped text from the cell under the mouse: lines down, tab-separated fields across.
    const QStringList lines = mime->text().split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringList fields = lines[i].split(u'\t');
        for (qsizetype j = 0; j < fields.size(); ++j) {
            // Dropping two lines on model cell (4, 0), with one fixed row and column, starts at
            // grid cell (5, 1) and puts the second line in row 6.
            const int r = parent.row() + int(i) + m_fixedRows;
            const int c = parent.column() + int(j) + m_fixedCols;
            // Fields that fall outside the grid or on read-only cells are skipped and the others
            // keep their places. SetText is called directly, so onCellEdited does not run for
            // dropped text.
            if (IsValid(r, c) && !(State(r, c) & 0x0040)) {
                QString field = fields[j];
                // Lines are split at the newline only, so text with Windows line ends leaves a
                // carriage return on the last field of a line.
                if (field.endsWith(u'\r')) {
                    field.chop(1);
                }
                SetText(r, c, field);
            }
        }
    }
    return true;
}

Qt::DropActions CGridModel::supportedDropActions() const {
    // Offering only copy means that a drag does not make the view remove the source cells, as a
    // move would.
    return Qt::CopyAction;
}
