/*
 * Runs print jobs and previews for a view. A command first calls OnPreparePrinting, which may show
 * the print dialog, and then hands the printer to PrintPages, the loop that draws the pages
 * between OnBeginPrinting and OnEndPrinting; the preview enters the same loop through PrintTo. The
 * choices made in the dialog travel in the shared printer, not in CPrintInfo, so they can carry
 * over to the next job. The printer, the preview setting and the hooks are globals common to all
 * views.
 */
#include "platform/CViewPrinting.h"

#include "platform/CGridCtrl.h"
#include "platform/MessageBox.h"
#include "platform/core/CCmdTarget.h"
#include "platform/core/CDocument.h"
#include "platform/core/SafeFile.h"
#include "res/Strings.h"
#include "res/resource.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProgressDialog>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

std::unique_ptr<QPrinter> g_ownPrinter;
QPrinter* g_printer = nullptr;
int* g_previewPages = nullptr;
CPrintableView::PrintDialogHook g_printDialogHook;
CPrintableView::PreviewHook g_previewHook;

/// The printable area of a page in device pixels, with its origin where a QPainter on the
/// printer has its origin (the top left of the printable area).
QRect PrintableRect(const QPrinter& printer) {
    return QRect(QPoint(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size());
}

} // namespace

CPrintableView::~CPrintableView() = default;

// ---- Print steps --------------------------------------------------------------------------------

bool CPrintableView::OnPreparePrinting(CPrintInfo* pInfo) {
    return DoPreparePrinting(pInfo);
}

void CPrintableView::OnBeginPrinting(QPainter* dc, CPrintInfo* pInfo) {
    if (CGridCtrl* grid = GetPrintGrid()) {
        grid->OnBeginPrinting(dc, pInfo);
    }
}

void CPrintableView::OnPrint(QPainter* dc, CPrintInfo* pInfo) {
    if (CGridCtrl* grid = GetPrintGrid()) {
        grid->OnPrint(dc, pInfo);
    }
}

void CPrintableView::OnEndPrinting(QPainter* dc, CPrintInfo* pInfo) {
    if (CGridCtrl* grid = GetPrintGrid()) {
        grid->OnEndPrinting(dc, pInfo);
    }
}

QString CPrintableView::PrintMenuText(bool preview) const {
    const QString subject = PrintSubject();
    const QString named = subject.isEmpty() ? QString() : QLatin1Char(' ') + subject;
    return preview ? QStringLiteral("Print Pre&view") + named
                   : QStringLiteral("&Print") + named + QStringLiteral("...\tCtrl+P");
}

bool CPrintableView::DoPreparePrinting(CPrintInfo* pInfo) {
    if (pInfo == nullptr) {
        return false;
    }
    if (pInfo->m_bPreview || pInfo->m_bDirect) {
        return true;
    }
    QPrinter& printer = SharedPrinter();
    // The dialog offers the pages of the current paper; the count is settled again when the job
    // starts, on the paper the user chose.
    int pages = 1;
    if (CGridCtrl* grid = GetPrintGrid()) {
        const GridPrintPlan plan = grid->PlanPrintPages(PrintableRect(printer).size(), printer.resolution());
        // At least 1, so that the dialog gets a valid range even when the plan has no pages.
        pages = std::max<int>(1, int(plan.pages.size()));
    }
    pInfo->SetMaxPage(pages);
    QPrintDialog dialog(&printer, DialogParent());
    if (const QString subject = PrintSubject(); !subject.isEmpty()) {
        dialog.setWindowTitle(QStringLiteral("Print ") + subject);
    }
    dialog.setMinMax(pInfo->GetMinPage(), pages);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    if (g_printDialogHook) {
        return g_printDialogHook(dialog);
    }
    return dialog.exec() == QDialog::Accepted;
}

// ---- Commands -----------------------------------------------------------------------------------

bool CPrintableView::IsDocumentFile(const CDocument* doc, const QString& path) {
    // A null document or an empty path is no match and shows nothing. On true the user has already
    // been told, so the caller only has to stop.
    if (doc == nullptr || path.isEmpty() ||
        !safefile::IsSameFile(QFile::encodeName(path).toStdString(), doc->GetPathName()))
        return false;
    AfxMessageBox(QStringLiteral("%1 is the document's own file: choose another name.")
                      .arg(QDir::toNativeSeparators(path)),
                  MB_OK | MB_ICONEXCLAMATION);
    return true;
}

void CPrintableView::OnFilePrint() {
    RunPrintCommand(false);
}

void CPrintableView::OnFilePrintDirect() {
    RunPrintCommand(true);
}

void CPrintableView::RunPrintCommand(bool direct) {
    CPrintInfo info;
    info.m_bDirect = direct;
    if (!OnPreparePrinting(&info)) {
        return; // cancelled: nothing printed, nothing said
    }
    QPrinter& printer = SharedPrinter();
    if (direct) {
        // The shared printer may still hold the range of an earlier dialog, say pages 2 to 3,
        // which would cut a direct job short.
        printer.setPrintRange(QPrinter::AllPages);
    }
    // Printing to a file over the document's own file would replace the points with their print.
    if (const auto* view = dynamic_cast<const CView*>(this);
        view != nullptr && printer.outputFormat() == QPrinter::PdfFormat &&
        IsDocumentFile(view->GetDocument(), printer.outputFileName())) {
        return;
    }
    QWidget* parent = DialogParent();
    if (parent != nullptr) {
        printer.setDocName(parent->windowTitle());
    }
    // The usual progress window of a longer job: "Printing", the document, "on" the printer, and
    // the page; its Cancel aborts the job.
    const QString printerName =
        printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : printer.printerName();
    // PrintPages keeps the first three lines of this label and rewrites what follows, so a change
    // in the number of lines here must be matched there. The range 0 to 0 stands only until the
    // pages are known.
    QProgressDialog progress(LoadString(AFX_IDS_PRINTTITLE) + QLatin1Char('\n') + printer.docName() +
                                 QLatin1Char('\n') + LoadString(AFX_IDS_PRINTONPORT).arg(printerName),
                             QStringLiteral("Cancel"), 0, 0, parent);
    // With a modal progress dialog, setValue processes events, which is how a click on Cancel gets
    // noticed during the loop.
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(1000);
    PrintPages(printer, info, &progress);
}

void CPrintableView::OnFilePrintPreview() {
    CPrintInfo prepare;
    prepare.m_bPreview = true;
    if (!OnPreparePrinting(&prepare)) {
        return;
    }
    QPrinter& printer = SharedPrinter();
    QPrintPreviewDialog dialog(&printer, DialogParent());
    if (const QString subject = PrintSubject(); !subject.isEmpty()) {
        dialog.setWindowTitle(QStringLiteral("Print Preview: ") + subject);
    }
    auto* preview = dialog.findChild<QPrintPreviewWidget*>();
    if (preview != nullptr && g_previewPages != nullptr) {
        preview->setViewMode(*g_previewPages == 2 ? QPrintPreviewWidget::FacingPagesView
                                                  : QPrintPreviewWidget::SinglePageView);
    }
    // The preview draws through the same loop (and again when the user changes the paper); the
    // print button of the preview prints the same way on the real printer.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [this](QPrinter* target) {
        // Each repaint starts with a fresh CPrintInfo, because the page count and the printable
        // area can change with the paper.
        CPrintInfo info;
        info.m_bPreview = true;
        PrintTo(*target, info);
    });
    if (g_previewHook) {
        g_previewHook(dialog);
    } else {
        dialog.exec();
    }
    // Read after the preview has closed but while its widget still exists. Any view other than the
    // single page is stored as 2.
    if (preview != nullptr && g_previewPages != nullptr) {
        *g_previewPages = preview->viewMode() == QPrintPreviewWidget::SinglePageView ? 1 : 2;
    }
}

// ---- The print loop -----------------------------------------------------------------------------

bool CPrintableView::PrintTo(QPrinter& printer, CPrintInfo& info) {
    return PrintPages(printer, info, nullptr);
}

// If painting cannot start, OnBeginPrinting has not run and OnEndPrinting is not called. Otherwise
// the two stay paired, even after a cancel or a printer failure, because the loop breaks instead
// of returning.
bool CPrintableView::PrintPages(QPrinter& printer, CPrintInfo& info, QProgressDialog* progress) {
    QPainter painter;
    if (!painter.begin(&printer)) {
        AfxMessageBox(AFX_IDP_FAILED_TO_START_PRINT, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // The area must be set before OnBeginPrinting, which may lay out pages on it; the page count
    // is read afterwards, because that step may set it. While the count is still 0, no page is
    // printed.
    info.m_rectDraw = PrintableRect(printer);
    OnBeginPrinting(&painter, &info);
    int first = std::max(1, info.GetMinPage());
    int last = info.GetMaxPage();
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        // The chosen range is cut to the pages there are: 2 to 9 of a 5-page job prints 2 to 5.
        // With 7 to 9, first is 7 and last is 5, so the loop draws nothing.
        first = std::max(first, printer.fromPage());
        if (printer.toPage() > 0) {
            last = std::min(last, printer.toPage());
        }
    }
    if (progress != nullptr) {
        // The bar counts finished pages, so pages 2 to 5 run from 1 to 5. The max keeps the range
        // valid when no page is left: first 7 and last 5 give 6 to 6.
        progress->setRange(first - 1, std::max(first - 1, last));
    }
    for (int page = first; page <= last; ++page) {
        if (progress != nullptr) {
            progress->setLabelText(
                progress->labelText().section(QLatin1Char('\n'), 0, 2) + QStringLiteral("\n\n") +
                LoadString(AFX_IDS_PRINTPAGENUM).replace(QLatin1String("%u"), QString::number(page)));
            // Has to come before wasCanceled, since this call handles the pending click.
            progress->setValue(page - 1);
            if (progress->wasCanceled()) {
                printer.abort();
                break;
            }
        }
        // Starting the painter has already opened the first page; newPage before it would put out
        // a blank sheet.
        if (page > first && !printer.newPage()) {
            break; // the printer gave up (out of disk, job aborted)
        }
        info.m_nCurPage = page;
        OnPrint(&painter, &info);
    }
    if (progress != nullptr) {
        // Reaching the maximum resets and closes the progress window, also when the loop stopped
        // early.
        progress->setValue(progress->maximum());
    }
    OnEndPrinting(&painter, &info);
    return painter.end();
}

// ---- Copy ---------------------------------------------------------------------------------------

void CPrintableView::CopyGridSelection() {
    if (CGridCtrl* grid = GetPrintGrid()) {
        grid->OnEditCopy();
    }
}

void CPrintableView::UpdateCopyCommand(CCmdUI* cmdUI) {
    if (cmdUI == nullptr) {
        return;
    }
    const CGridCtrl* grid = GetPrintGrid();
    cmdUI->Enable(grid != nullptr && grid->GetSelectedCount() > 0);
}

// ---- Settings and hooks -------------------------------------------------------------------------

QWidget* CPrintableView::DialogParent() {
    // A cross-cast, as this class is not itself a widget. For a view that is none either, dialogs
    // have no parent and the job's document name is left unchanged.
    auto* widget = dynamic_cast<QWidget*>(this);
    return widget != nullptr ? widget->window() : nullptr;
}

QPrinter& CPrintableView::SharedPrinter() {
    if (g_printer != nullptr) {
        return *g_printer;
    }
    if (!g_ownPrinter) {
        g_ownPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // The printer's engine needs the application's print support: it goes with the
        // application object, not at program exit.
        qAddPostRoutine([] { g_ownPrinter.reset(); });
    }
    return *g_ownPrinter;
}

// The caller keeps the printer alive until it sets another one or null. Null goes back to the
// framework's own printer, which keeps its settings if it was made before.
void CPrintableView::SetSharedPrinter(QPrinter* printer) {
    g_printer = printer;
}

// The pointer is kept and written through after each preview, so the int must live as long as it
// is set here.
void CPrintableView::SetPreviewPagesStore(int* pages) {
    g_previewPages = pages;
}

// Hands back the previous hook, so a test can put it back when done.
CPrintableView::PrintDialogHook CPrintableView::SetPrintDialogHook(PrintDialogHook hook) {
    return std::exchange(g_printDialogHook, std::move(hook));
}

CPrintableView::PreviewHook CPrintableView::SetPreviewHook(PreviewHook hook) {
    return std::exchange(g_previewHook, std::move(hook));
}
