/*
 * Turns changes to a document's point lists, processes and grid cells into undoable commands and
 * keeps one undo stack per document. A static entry point builds a command and hands it to Run,
 * which pushes it on the stack registered for the document, or executes it once when none is
 * registered. Points are moved, not copied: they sit either in the document or in the command, so
 * undo and redo pass the same objects back and forth. Commands address points by list position,
 * which holds because the stack replays them strictly in order. The stack's clean state drives the
 * document's modified flag.
 */
#include "ui/CPointHistory.h"

#include "platform/CGridCtrl.h"
#include "quantities/ProcessTexts.h"

#include <QPointer>
#include <QUndoCommand>

#include <map>
#include <memory>
#include <numeric>

namespace {

// Keyed by document address and holding plain pointers, so it owns neither side; each history
// enters itself on construction and takes itself out on destruction.
std::map<const CDocument*, CPointHistory*>& Registry() {
    static std::map<const CDocument*, CPointHistory*> histories;
    return histories;
}

// Positions n, n + 1, …, n + count − 1: the tail after appending count points to n.
std::vector<std::size_t> TailPositions(std::size_t n, std::size_t count) {
    // For n = 4 and count = 3 this gives 4, 5, 6; a count of 0 gives an empty list.
    std::vector<std::size_t> positions(count);
    std::iota(positions.begin(), positions.end(), n);
    return positions;
}

// A calculated point. The first redo appends it as a calculation always did (the row is listed
// and its tab comes to the front); undo takes it out again, redo puts the same point back.
class CAddPointCommand : public QUndoCommand {
public:
    CAddPointCommand(CTavrelDoc& doc, bool english, const MoistAirProperties& record, std::string inputs)
        : QUndoCommand(QStringLiteral("Calculate")), m_doc(doc), m_english(english) {
        m_point.push_back(std::make_unique<CMoistAirPropObject>(record));
        m_point.front()->m_inputs = std::move(inputs);
    }
    void redo() override {
        // The count before appending is the new point's index. It is kept for undo, which runs
        // only after later commands are undone, when the point is last again.
        m_position = m_doc.Points(m_english).GetCount();
        const std::size_t at[] = {m_position};
        // Copied before PutPoints takes the point over, because m_point no longer holds it
        // afterwards.
        const MoistAirProperties record = m_point.front()->m_properties;
        m_doc.PutPoints(m_english, at, m_point);
        m_doc.m_currentPoint = record;
        m_doc.UpdateAllViews(nullptr, m_english ? HINT_ENGLISH_POINT_ADDED : HINT_SI_POINT_ADDED);
    }
    void undo() override {
        const std::size_t at[] = {m_position};
        // Taking the point back into m_point keeps it alive for the next redo.
        m_point = m_doc.TakePoints(m_english, at);
        m_doc.UpdateAllViews(nullptr, HINT_POINTS_CHANGED);
    }

private:
    CTavrelDoc& m_doc;
    bool m_english;
    std::size_t m_position = 0;
    CTavrelDoc::OwnedPoints m_point; // held while the point is not in the document
};

// A process: its leaving point appended to its list (none for a load) and the process itself.
class CAddProcessCommand : public QUndoCommand {
public:
    // The base class is initialised first, so the kind is read for the text before process is
    // moved into m_process; the body must use m_process from then on.
    CAddProcessCommand(CTavrelDoc& doc, CProcessRecord process, const MoistAirProperties& leaving)
        : QUndoCommand(QString::fromUtf8(ProcessName(process.input.kind))), m_doc(doc),
          m_process(std::move(process)) {
        if (m_process.input.kind != ProcessKind::Load)
            m_point.push_back(std::make_unique<CMoistAirPropObject>(leaving));
    }
    void redo() override {
        const bool english = m_process.english;
        // Empty for a load, which then records only the process and touches no point list.
        if (!m_point.empty()) {
            m_position = m_doc.Points(english).GetCount();
            const std::size_t at[] = {m_position};
            const MoistAirProperties record = m_point.front()->m_properties;
            m_doc.PutPoints(english, at, m_point);
            // Rows count from 1 and positions from 0: the first point of an empty list has
            // position 0 and row 1. This must be set before AddProcess so that the document
            // receives the process with its row.
            m_process.leavingRow = static_cast<int>(m_position) + 1;
            m_doc.m_currentPoint = record;
            m_doc.UpdateAllViews(nullptr, english ? HINT_ENGLISH_POINT_ADDED : HINT_SI_POINT_ADDED);
        }
        m_doc.AddProcess(m_process);
        m_doc.UpdateAllViews(nullptr, HINT_PROCESS_ADDED);
    }
    void undo() override {
        // Reverses redo: the process goes first, then the leaving point that its row refers to.
        m_doc.TakeLastProcess();
        if (m_process.leavingRow > 0) {
            const std::size_t at[] = {m_position};
            m_point = m_doc.TakePoints(m_process.english, at);
            m_doc.UpdateAllViews(nullptr, HINT_POINTS_CHANGED);
        }
        m_doc.UpdateAllViews(nullptr, HINT_PROCESSES_CHANGED);
    }

private:
    CTavrelDoc& m_doc;
    CProcessRecord m_process;
    std::size_t m_position = 0;
    CTavrelDoc::OwnedPoints m_point; // held while the point is not in the document
};

// Points taken out of one list (Delete, Clear): undo puts them back where they were.
class CRemovePointsCommand : public QUndoCommand {
public:
    CRemovePointsCommand(CTavrelDoc& doc, bool english, std::vector<std::size_t> positions,
                         const QString& text)
        : QUndoCommand(text), m_doc(doc), m_english(english), m_positions(std::move(positions)) {}
    void redo() override {
        // The positions refer to the list as it was before removal, and undo uses the same ones to
        // restore the order.
        m_points = m_doc.TakePoints(m_english, m_positions);
        m_doc.UpdateAllViews(nullptr, HINT_POINTS_CHANGED);
    }
    void undo() override {
        m_doc.PutPoints(m_english, m_positions, m_points);
        m_doc.UpdateAllViews(nullptr, HINT_POINTS_CHANGED);
    }

private:
    CTavrelDoc& m_doc;
    bool m_english;
    std::vector<std::size_t> m_positions;
    CTavrelDoc::OwnedPoints m_points;
};

// Imported points appended to both lists.
class CImportCommand : public QUndoCommand {
public:
    CImportCommand(CTavrelDoc& doc, CTavrelDoc::OwnedPoints si, CTavrelDoc::OwnedPoints english)
        : QUndoCommand(QStringLiteral("Import States")), m_doc(doc) {
        m_points[0] = std::move(si);
        m_points[1] = std::move(english);
        // Sizes are saved now because m_points is handed over on redo, while undo still needs to
        // know how many points to take from each list.
        m_counts[0] = m_points[0].size();
        m_counts[1] = m_points[1].size();
    }
    void redo() override {
        for (const bool english : {false, true}) {
            const std::size_t i = english ? 1 : 0;
            // Each list has its own start. With 4 SI points present and 3 imported, m_first[0] is
            // 4 and undo takes positions 4, 5 and 6. The views are told once, after both lists
            // have changed.
            m_first[i] = m_doc.Points(english).GetCount();
            m_doc.PutPoints(english, TailPositions(m_first[i], m_counts[i]), m_points[i]);
        }
        m_doc.UpdateAllViews(nullptr, HINT_POINTS_CHANGED);
    }
    void undo() override {
        for (const bool english : {false, true}) {
            const std::size_t i = english ? 1 : 0;
            m_points[i] = m_doc.TakePoints(english, TailPositions(m_first[i], m_counts[i]));
        }
        m_doc.UpdateAllViews(nullptr, HINT_POINTS_CHANGED);
    }

private:
    CTavrelDoc& m_doc;
    CTavrelDoc::OwnedPoints m_points[2];
    std::size_t m_counts[2] = {};
    std::size_t m_first[2] = {};
};

// A cell text edited in place (shown only: nothing reads it back). The edit has happened when the
// command is made, so the first redo does nothing.
class CCellEditCommand : public QUndoCommand {
public:
    CCellEditCommand(CGridCtrl& grid, int row, int col, QString before, QString after)
        : QUndoCommand(QStringLiteral("Edit Cell")), m_grid(&grid), m_row(row), m_col(col),
          m_before(std::move(before)), m_after(std::move(after)) {}
    void redo() override {
        // Pushing a command calls redo at once, when the cell already shows the new text; from the
        // second call on the text really has to be set.
        if (m_done)
            Set(m_after);
        m_done = true;
    }
    void undo() override { Set(m_before); }

private:
    void Set(const QString& text) {
        // The grid may have been destroyed since the edit, which makes the QPointer null, or may
        // have fewer rows or columns now; the step then changes nothing.
        if (m_grid && m_row < m_grid->GetRowCount() && m_col < m_grid->GetColumnCount()) {
            m_grid->SetItemText(m_row, m_col, text);
            m_grid->viewport()->update();
        }
    }
    QPointer<CGridCtrl> m_grid;
    int m_row;
    int m_col;
    QString m_before;
    QString m_after;
    bool m_done = false;
};

// Runs a command through the document's history, or at once without one.
void Run(CTavrelDoc& doc, QUndoCommand* command) {
    // Takes ownership of command. The stack's push runs redo itself and keeps the command for
    // undo, so redo must not be called here as well. Without a history the command is run and
    // deleted, and any points it took out are destroyed with it.
    if (CPointHistory* history = CPointHistory::Of(&doc)) {
        history->Stack().push(command);
        return;
    }
    command->redo();
    delete command;
}

} // namespace

CPointHistory::CPointHistory(CTavrelDoc& doc, QObject* parent) : QObject(parent), m_doc(doc) {
    // A later history for the same document replaces this entry.
    Registry()[&doc] = this;
    doc.AddView(this);
    // Undoing or redoing back to the saved state makes the stack clean again and so clears the
    // modified flag; leaving that state sets it.
    connect(&m_stack, &QUndoStack::cleanChanged, this, [this](bool clean) { m_doc.SetModifiedFlag(!clean); });
}

CPointHistory::~CPointHistory() {
    // The commands hold points that are not in the document: they go with the stack.
    m_stack.disconnect(this);
    // Clearing can emit cleanChanged, which is why the connection is cut first: the handler would
    // otherwise set the flag on the document during destruction.
    m_stack.clear();
    if (GetDocument() != nullptr)
        GetDocument()->RemoveView(this);
    auto& registry = Registry();
    // Erases the entry only if it is still this object's, so a history registered later for the
    // same document stays reachable.
    if (auto it = registry.find(&m_doc); it != registry.end() && it->second == this)
        registry.erase(it);
}

// Uses find rather than operator[], so asking about a document without a history returns null and
// adds no entry.
CPointHistory* CPointHistory::Of(const CDocument* doc) {
    const auto& registry = Registry();
    const auto it = registry.find(doc);
    return it == registry.end() ? nullptr : it->second;
}

void CPointHistory::MarkSaved() {
    // Marks the current stack position as the saved one without dropping any steps, so undo still
    // works across a save.
    m_stack.setClean();
}

void CPointHistory::OnDocumentNew() {
    // The stored positions and points belong to the previous contents and would not fit the new
    // lists. An emptied stack also counts as clean.
    m_stack.clear();
}

void CPointHistory::OnDocumentOpened() {
    m_stack.clear();
}

void CPointHistory::AddPoint(CTavrelDoc& doc, bool english, const MoistAirProperties& record,
                             const std::string& inputs) {
    Run(doc, new CAddPointCommand(doc, english, record, inputs));
}

void CPointHistory::AddProcess(CTavrelDoc& doc, CProcessRecord process,
                               const MoistAirProperties& leavingRecord) {
    Run(doc, new CAddProcessCommand(doc, std::move(process), leavingRecord));
}

void CPointHistory::DeletePoints(CTavrelDoc& doc, bool english, std::vector<std::size_t> positions) {
    // An empty command would still add an undo step without effect and discard the steps waiting
    // for redo.
    if (positions.empty())
        return;
    const QString text =
        positions.size() == 1 ? QStringLiteral("Delete Point") : QStringLiteral("Delete Points");
    Run(doc, new CRemovePointsCommand(doc, english, std::move(positions), text));
}

void CPointHistory::ClearPoints(CTavrelDoc& doc, bool english) {
    const std::size_t count = doc.Points(english).GetCount();
    if (count == 0)
        return;
    // Clearing is a removal of every position: a list of 3 gives 0, 1, 2, and undo restores them
    // all in one step.
    Run(doc, new CRemovePointsCommand(doc, english, TailPositions(0, count), QStringLiteral("Clear Points")));
}

void CPointHistory::ImportPoints(CTavrelDoc& doc, CTavrelDoc::OwnedPoints si,
                                 CTavrelDoc::OwnedPoints english) {
    // One empty list is fine, since its part of the command then moves nothing; only when both are
    // empty is no step made.
    if (si.empty() && english.empty())
        return;
    Run(doc, new CImportCommand(doc, std::move(si), std::move(english)));
}

void CPointHistory::CellEdited(CTavrelDoc& doc, CGridCtrl& grid, int row, int col, const QString& before,
                               const QString& after) {
    if (before == after)
        return;
    // The grid already shows the new text, so this only records the step; without a history it has
    // no effect.
    Run(doc, new CCellEditCommand(grid, row, col, before, after));
}
