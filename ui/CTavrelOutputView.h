// The output pane: every point of the document with its fourteen main properties, the SI points in
// one table and the English points in another, under a caption bar with a close button.
#pragma once

#include "platform/CViewPrinting.h"
#include "platform/CWorkTab.h"
#include "platform/core/CCmdTarget.h"
#include "platform/core/CDocument.h"
#include "ui/CCaption.h"
#include "ui/CFlatButton.h"
#include "ui/CGridCtrlEx.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <vector>

struct MoistAirProperties;
class CTavrelDoc;

class CTavrelOutputView : public QWidget, public CView, public CCmdTarget, public CPrintableView {
    Q_OBJECT
public:
    /// Rows of a fresh table: the header and 20 numbered data rows; it grows ten rows at a time.
    static constexpr int kInitialRows = 21;
    static constexpr int kGrowRows = 10;
    static constexpr int kColumns = 15;
    /// Height of the caption bar (pixels).
    static constexpr int kCaptionHeight = 19;

    /// Builds the pane; with a document it joins its views and lists the points it holds.
    explicit CTavrelOutputView(QWidget* parent = nullptr, CTavrelDoc* doc = nullptr);
    ~CTavrelOutputView() override;

    void OnUpdate(CView* sender, long hint, CObject* hintObject) override;
    void OnDocumentNew() override;
    void OnDocumentOpened() override;
    /// The view became active (caption in the highlight colours) or inactive.
    void OnActivateView(bool activate, CView* activated, CView* deactivated);

    /// Empties both tables and sets them up again (21 rows, headers, row numbers).
    void ResetGrids();
    /// Lists every point of the document: SI points, then English points, oldest first.
    void ReloadPoints();
    void InitGrids();

    /// Appends the document's m_currentPoint to the SI or the English table.
    void AppendSIRow();
    void AppendEnglishRow();

    /// The table of the current tab, every row written (printing and copying work on it).
    CGridCtrlEx& GetActiveGrid();
    /// Printing works on the table of the current tab, asked anew at every step.
    CGridCtrl* GetPrintGrid() override { return &GetActiveGrid(); }
    /// The table of the current tab: "SI Unit results", "English Unit results" or "Processes".
    QString PrintSubject() const override;

    /// Rows of a table listed but not yet written (a large file writes its rows as they come into
    /// view, and the rest while the program is idle).
    int PendingRows(bool english) const;
    /// Writes every row still pending in both tables.
    void CompleteRows();

    /// Hides the output pane (row 1 of the enclosing splitter) unless a row is hidden already.
    void OnClosePane();
    /// Called when the pane gets the keyboard focus: every view clears its selection.
    void OnSetFocus();
    void OnEditCopy();
    /// Edit > Copy with Headers: the selection with its columns' headers ("Tdb [°C]") first.
    void OnEditCopyWithHeaders();
    void OnUpdateEditCopy(CCmdUI* cmdUI);

    // Working with the points of the current tab (Edit menu, Delete key, double-click).
    /// True while the English table is the current tab.
    bool CurrentListIsEnglish() const { return m_tabs.GetCurTab() == 1; }
    /// 0-based positions in the current list of the points whose rows hold selected cells.
    std::vector<std::size_t> SelectedPoints() const;
    /// Whether a selected cell lies in a row of the current list that lists a point.
    bool HasSelectedPoints() const;
    /// Removes the points of the selected rows of the current tab (one undoable step).
    void OnDeletePoints();
    /// Empties the current list after asking (one undoable step). Returns whether it did.
    bool OnClearPoints();
    /// Puts the inputs of the point in the current cell's row (or the first selected row) into the
    /// input page as (Tdb, RH, P).
    void OnRecallPoint();
    /// Recalls point `position` (0-based) of a list into the input page; false if there is none.
    bool RecallPoint(bool english, std::size_t position);
    /// The point to recall: the focus cell's row if it lists a point, else the first selected.
    std::optional<std::size_t> PointToRecall() const;
    /// What a row's tooltip says: the inputs that made the point (if known) and how to recall it.
    QString PointToolTip(bool english, int row) const;

    /// A reload of more points than this writes its rows lazily.
    static constexpr int kEagerReloadRows = 10000;
    /// Rows written per idle step while rows are pending.
    static constexpr int kIdleFillRows = 2000;

    /// The unit system the Processes tab shows its figures in: the program's current one (the
    /// frame sets it from the input page). Unset, each process is shown in that of its points.
    std::function<bool()> m_processUnitsEnglish;

    /// Index of the Processes tab.
    static constexpr int kProcessesTab = 2;
    /// Lists the document's processes in the Processes tab again.
    void ReloadProcesses();
    /// The row of the Processes table where a process's title stands (0 when not listed).
    int ProcessRow(int number) const;
    /// The number of the process whose rows hold `row` of the Processes table, 0 for none.
    int ProcessAtRow(int row) const;

    /// The header texts of column 1 … 14 ("Tdb [°C]", ...).
    static QString HeaderText(int column, bool english);

    /// Height of the pane (pixels) that shows the caption, the tabs, the header and `rows` rows.
    int HeightForRows(int rows) const;
    /// A new point's row is scrolled into view and selected, unless the user scrolled that table
    /// within this many milliseconds before (then the view stays where the user put it).
    void SetFollowHold(int ms) { m_followHoldMs = ms; }
    static constexpr int kDefaultFollowHoldMs = 5000;

    // The grids are declared before the work tab so that they outlive it: the tab control still
    // speaks to its windows while it is destroyed. The destructor takes them out of it first.
    CGridCtrlEx m_gridSI;
    CGridCtrlEx m_gridEnglish;
    /// The "Processes" tab: each process of the document as a title row and its figures.
    CGridCtrlEx m_gridProcesses;
    CWorkTab m_tabs;
    int m_siRowCount = 0;
    int m_englishRowCount = 0;
    CCaption m_caption;
    CFlatButton m_closeButton;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CopySelection(bool headers);
    using RowValues = std::array<double, 14>; ///< the 14 listed values of a point, as stored
    /// Rows listed by a reload whose texts are not written yet.
    struct Pending {
        std::vector<RowValues> values; ///< for grid rows 1 … values.size()
        std::vector<bool> written;
        int remaining = 0;
        int scan = 0; ///< rows below this index are written
        void Clear() {
            values = {};
            written = {};
            remaining = 0;
            scan = 0;
        }
    };

    CTavrelDoc* Document() const;
    static RowValues ValuesOf(const MoistAirProperties& record);
    void WriteRow(CGridCtrlEx& grid, int row, const RowValues& values, bool english);
    void FillPending(CGridCtrlEx& grid, Pending& pending, bool english, int firstRow, int lastRow);
    void FillIdle();
    Pending& PendingOf(const CGridCtrlEx& grid) {
        return &grid == &m_gridSI ? m_pendingSI : m_pendingEnglish;
    }
    void InitGrid(CGridCtrlEx& grid, bool english);
    void ReloadKeepingPlace();
    void AppendRow(CGridCtrlEx& grid, int& count, const MoistAirProperties& record, bool english);
    bool GrowFor(CGridCtrlEx& grid, int points);
    void NumberRows(CGridCtrlEx& grid, int firstRow, int lastRow);
    static void SetResultCell(CGridCtrlEx& grid, int row, int col, double value);

    std::vector<int> m_processRows; ///< title row of each listed process, by number − 1
    void ShowNewestRow(CGridCtrlEx& grid, int row);

    Pending m_pendingSI;
    Pending m_pendingEnglish;
    QTimer m_idleFill;
    int m_followHoldMs = kDefaultFollowHoldMs;
    QElapsedTimer m_userScrolledSI; // since the user last scrolled the table, not the program
    QElapsedTimer m_userScrolledEnglish;
    const QObject* m_viewportSI = nullptr; // the grids' viewports, watched for wheel and keys
    const QObject* m_viewportEnglish = nullptr;
};
