// The framework's printing of a view: File Print with the print dialog, direct printing on the
// current printer, Print Preview, and the print loop that asks the view to print page after page.
// A view that prints a grid derives from CPrintableView and names its grid; the print steps
// (OnPreparePrinting, OnBeginPrinting, OnPrint, OnEndPrinting) default to the grid's own print
// routine, and the grid is asked anew at every step.
#pragma once

#include "platform/CPrintInfo.h"

#include <functional>

class CCmdUI;
class CGridCtrl;
class QPainter;
class CDocument;
class QString;
class QPrintDialog;
class QPrintPreviewDialog;
class QProgressDialog;
class QPrinter;
class QWidget;

class CPrintableView {
public:
    CPrintableView() = default;
    virtual ~CPrintableView();
    CPrintableView(const CPrintableView&) = delete;
    CPrintableView& operator=(const CPrintableView&) = delete;

    /// The grid that printing and copying work on now (null: nothing to print or copy).
    virtual CGridCtrl* GetPrintGrid() = 0;
    /// What printing prints now, named in the menu and in the dialogs' titles ("Chart", "Property
    /// Table"); empty: not named.
    virtual QString PrintSubject() const { return {}; }
    /// "&Print Chart...\tCtrl+P" or "Print Pre&view Chart" for PrintSubject().
    QString PrintMenuText(bool preview) const;

    // The print steps, called by the print loop. The defaults hand each step to GetPrintGrid().
    /// Before the job: DoPreparePrinting (the print dialog unless previewing or printing directly).
    /// Returning false ends the job without printing.
    virtual bool OnPreparePrinting(CPrintInfo* pInfo);
    virtual void OnBeginPrinting(QPainter* dc, CPrintInfo* pInfo);
    /// Draws page pInfo->m_nCurPage.
    virtual void OnPrint(QPainter* dc, CPrintInfo* pInfo);
    virtual void OnEndPrinting(QPainter* dc, CPrintInfo* pInfo);

    /// Shows the print dialog on the shared printer (not for preview or direct printing, which
    /// take the printer as it is). The dialog offers the page range of the current page layout.
    /// Returns false when the user cancels.
    bool DoPreparePrinting(CPrintInfo* pInfo);

    // Command handlers (ID_FILE_PRINT, ID_FILE_PRINT_DIRECT, ID_FILE_PRINT_PREVIEW).
    void OnFilePrint();
    void OnFilePrintDirect();
    void OnFilePrintPreview();

    /// Runs the print loop on `printer`: OnBeginPrinting, OnPrint for each page of the printer's
    /// range, OnEndPrinting. When the printer refuses to start, reports "Could not start print
    /// job." and returns false. Afterwards info.GetMaxPage() holds the number of pages.
    bool PrintTo(QPrinter& printer, CPrintInfo& info);

    /// True, after saying so in a message box, when path names the document's own file (the same
    /// file through links): no print to file or export may be written over it.
    static bool IsDocumentFile(const CDocument* doc, const QString& path);

    // Copying the grid's selection (Edit > Copy and its state).
    /// Puts the grid's selected cells on the clipboard as text.
    void CopyGridSelection();
    /// Enables the command exactly when the grid has a selected cell.
    void UpdateCopyCommand(CCmdUI* cmdUI);

    // ---- Shared settings --------------------------------------------------------------------
    /// The printer that Print Setup and every view's printing share (made on first use unless
    /// the application gave its own).
    static QPrinter& SharedPrinter();
    /// Makes `printer` (not owned; null: a printer of the framework's own) the shared printer.
    static void SetSharedPrinter(QPrinter* printer);
    /// Where the preview's pages-shown setting lives (1 one page, 2 two pages; 0 unset); the
    /// application keeps it in its profile. Null: not remembered.
    static void SetPreviewPagesStore(int* pages);

    // ---- Hooks for tests --------------------------------------------------------------------
    /// Runs the print dialog: returns whether the user accepted. Empty: exec().
    using PrintDialogHook = std::function<bool(QPrintDialog& dialog)>;
    static PrintDialogHook SetPrintDialogHook(PrintDialogHook hook);
    /// Runs the preview dialog. Empty: exec().
    using PreviewHook = std::function<void(QPrintPreviewDialog& dialog)>;
    static PreviewHook SetPreviewHook(PreviewHook hook);

private:
    void RunPrintCommand(bool direct);
    bool PrintPages(QPrinter& printer, CPrintInfo& info, QProgressDialog* progress);
    QWidget* DialogParent();
};
