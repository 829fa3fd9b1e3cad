// The undo history of the document's points: adding, deleting, clearing, importing, and the
// English table's cell edits, each one step of a QUndoStack. The stack's clean state is the
// document's modified flag, so undoing back to what was saved makes the document unmodified.
// Saving keeps the history; New and Open start it afresh.
//
// The history joins the document as a view, to hear of New and Open. Where a document has no
// history (a page or a table tested alone), the operations act on the document directly.
#pragma once

#include "doc/CTavrelDoc.h"
#include "platform/core/CDocument.h"

#include <QObject>
#include <QString>
#include <QUndoStack>

#include <string>
#include <vector>

class CGridCtrl;

class CPointHistory : public QObject, public CView {
    Q_OBJECT
public:
    explicit CPointHistory(CTavrelDoc& doc, QObject* parent = nullptr);
    ~CPointHistory() override;

    /// The history of a document, or nullptr.
    static CPointHistory* Of(const CDocument* doc);

    QUndoStack& Stack() { return m_stack; }
    CTavrelDoc& Document() { return m_doc; }

    /// The document was saved: this is the state to come back to.
    void MarkSaved();

    void OnDocumentNew() override;
    void OnDocumentOpened() override;

    // Each operation is one step (undoable where the document has a history).
    /// Appends a calculated point to its list and lists it (HINT_*_POINT_ADDED).
    static void AddPoint(CTavrelDoc& doc, bool english, const MoistAirProperties& record,
                         const std::string& inputs);
    /// Removes the points at the 0-based positions (ascending, distinct) of a list.
    static void DeletePoints(CTavrelDoc& doc, bool english, std::vector<std::size_t> positions);
    /// Empties a list.
    static void ClearPoints(CTavrelDoc& doc, bool english);
    /// Adds a process and, unless it is a load, its leaving point (the record in the list's
    /// units) to the end of its list, in one step. The process's leavingRow is set here.
    static void AddProcess(CTavrelDoc& doc, CProcessRecord process, const MoistAirProperties& leavingRecord);
    /// Appends imported points to both lists in one step.
    static void ImportPoints(CTavrelDoc& doc, CTavrelDoc::OwnedPoints si, CTavrelDoc::OwnedPoints english);
    /// A cell of a table was edited in place from `before` to `after` (already shown).
    static void CellEdited(CTavrelDoc& doc, CGridCtrl& grid, int row, int col, const QString& before,
                           const QString& after);

private:
    CTavrelDoc& m_doc;
    QUndoStack m_stack;
};
