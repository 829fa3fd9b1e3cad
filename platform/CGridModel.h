// Cell storage of the grid control. Texts live in a shared text arena (UTF-8, a length prefix
// each) with one 32-bit handle per cell; colours, formats and states are kept only for cells
// that have them. A grid of a million rows by 15 columns of short numbers costs about 200 MB.
//
// The Qt model shows the non-fixed cells; the fixed row and column are its header data.
#pragma once

#include "platform/core/TextArena.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QString>
#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

class CGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    /// Attributes of a cell beyond its text (only stored when one is set).
    struct Attributes {
        QRgb textColor = 0;
        QRgb backColor = 0;
        unsigned format = 0;
        unsigned state = 0;
        bool hasTextColor = false;
        bool hasBackColor = false;
        bool hasFormat = false;
    };
    /// Look of the cells that set nothing of their own.
    struct DefaultCell {
        QColor textColor;
        QColor backColor;
        unsigned format = 0;
    };

    explicit CGridModel(QObject* parent = nullptr);

    // Grid coordinates (fixed rows/columns included).
    int GridRows() const { return m_rows; }
    int GridCols() const { return m_cols; }
    int FixedRows() const { return m_fixedRows; }
    int FixedCols() const { return m_fixedCols; }
    /// Resizes the table, keeping the cells that remain; throws std::bad_alloc (table unchanged).
    void SetGridSize(int rows, int cols);
    void SetFixed(int fixedRows, int fixedCols);
    void Clear();

    bool IsValid(int row, int col) const { return row >= 0 && col >= 0 && row < m_rows && col < m_cols; }
    void SetText(int row, int col, std::string_view utf8);
    void SetText(int row, int col, const QString& text);
    QString Text(int row, int col) const;
    /// A note shown with the cell's text in its tooltip (empty: none). For the few cells that
    /// explain themselves; stored apart from the cells.
    void SetToolTipNote(int row, int col, const QString& note);
    QString ToolTipNote(int row, int col) const;
    std::string_view TextUtf8(int row, int col) const;

    const Attributes* FindAttributes(int row, int col) const;
    Attributes& EditAttributes(int row, int col);
    unsigned State(int row, int col) const;
    unsigned Format(int row, int col) const;
    /// Effective colours (the cell's own or its default cell's).
    QColor TextColor(int row, int col) const;
    QColor BackColor(int row, int col) const;

    /// Default cells: kind = fixedRow*2 + fixedCol (0 normal, 1 fixed column, 2 fixed row, 3 both).
    DefaultCell& Default(int kind) { return m_defaults[kind]; }
    const DefaultCell& Default(int kind) const { return m_defaults[kind]; }
    int DefaultKind(int row, int col) const {
        return (row < m_fixedRows ? 2 : 0) + (col < m_fixedCols ? 1 : 0);
    }

    bool editable = false;    ///< whether non-read-only cells can be edited in place
    bool dragEnabled = false; ///< whether cell texts can be dragged out (and dropped in when editable)

    /// Called instead of headerDataChanged for one fixed-column cell, when set. A view's header
    /// answers that signal by recounting the positions of all rows, which would make writing
    /// the row numbers of a big table cost its size each time; the grid repaints instead.
    std::function<void(int section)> onRowHeaderChanged;

    /// Called after the user changed a cell's text in place (grid coordinates), when set.
    std::function<void(int row, int col, const QString& before, const QString& after)> onCellEdited;

    /// Tells the views that the cells of the grid rectangle changed.
    void NotifyChanged(int row, int col);
    void NotifyAllChanged();

    /// Bytes held by the cell texts and their offsets (for the scale benchmark).
    std::size_t MemoryBytes() const;

    // QAbstractItemModel
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;
    Qt::DropActions supportedDropActions() const override;

private:
    static constexpr std::uint32_t kNoText = TextArena::kNone;
    static std::uint64_t Key(int row, int col) {
        return (std::uint64_t(std::uint32_t(row)) << 32) | std::uint32_t(col);
    }
    QVariant CellData(int row, int col, int role) const;
    void CompactIfWorthwhile();

    int m_rows = 0;
    int m_cols = 0;
    int m_fixedRows = 0;
    int m_fixedCols = 0;
    std::vector<std::uint32_t> m_offsets; ///< row-major, m_rows * m_cols; kNoText for empty cells
    TextArena m_texts;                    ///< the UTF-8 texts of the cells
    std::unordered_map<std::uint64_t, Attributes> m_attributes;
    DefaultCell m_defaults[4];
    QHash<quint64, QString> m_toolTipNotes; // key: row << 32 | col
};
