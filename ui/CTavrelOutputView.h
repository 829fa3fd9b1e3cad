// The output pane: every point of the document with its fourteen main properties, the SI points in
// one table and the English points in another, under a caption bar with a close button.
#pragma once

#include "platform/CWorkTab.h"
#include "platform/core/CCmdTarget.h"
#include "platform/core/CDocument.h"
#include "ui/CCaption.h"
#include "ui/CFlatButton.h"
#include "ui/CGridCtrlEx.h"

#include <QWidget>

struct MoistAirProperties;
class CTavrelDoc;

class CTavrelOutputView : public QWidget, public CView, public CCmdTarget {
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

    /// The table of the current tab (printing and copying work on it).
    CGridCtrlEx& GetActiveGrid();

    /// Hides the output pane (row 1 of the enclosing splitter) unless a row is hidden already.
    void OnClosePane();
    /// Called when the pane gets the keyboard focus: every view clears its selection.
    void OnSetFocus();
    void OnEditCopy();
    void OnUpdateEditCopy(CCmdUI* cmdUI);

    /// The header texts of column 1 … 14 ("Tdb [°C]", ...).
    static QString HeaderText(int column, bool english);

    CWorkTab m_tabs;
    CGridCtrlEx m_gridSI;
    CGridCtrlEx m_gridEnglish;
    int m_siRowCount = 0;
    int m_englishRowCount = 0;
    CCaption m_caption;
    CFlatButton m_closeButton;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    CTavrelDoc* Document() const;
    void InitGrid(CGridCtrlEx& grid, bool english);
    void AppendRow(CGridCtrlEx& grid, int& count, const MoistAirProperties& record, bool english);
    void NumberRows(CGridCtrlEx& grid, int firstRow, int lastRow);
    static void SetResultCell(CGridCtrlEx& grid, int row, int col, double value);
};
