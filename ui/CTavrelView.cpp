/*
 * Fills the input view's frame with its one page and routes the print and copy commands, which
 * work on that page's result table. Clearing selections takes a detour through the document:
 * gaining the focus broadcasts HINT_CLEAR_SELECTION, and OnUpdate is where this view answers that
 * hint.
 */
#include "ui/CTavrelView.h"

#include "doc/CTavrelDoc.h"
#include "platform/CGridCtrl.h"
#include "res/Images.h"
#include "res/resource.h"

#include <QPixmap>
#include <QResizeEvent>

namespace {

constexpr int kTabImageWidth = 16; // pixels

// Takes images off the strip until a null one comes back, so the list's length follows the bitmap
// and no count is kept here.
QList<QIcon> TabImageList() {
    QList<QIcon> images;
    for (int i = 0;; ++i) {
        const QImage image = res::StripImage(IDB_TABIMAGES, kTabImageWidth, i);
        if (image.isNull())
            break;
        images.append(QIcon(QPixmap::fromImage(image)));
    }
    return images;
}

} // namespace

CTavrelView::CTavrelView(QWidget* parent) : CPropertyView(parent), m_tabImages(TabImageList()) {
    SetImageList(&m_tabImages);
    // No caption of its own: the tab shows the page's "Tavrel Properties". If the page cannot be
    // made the view stays usable without it.
    AddPage(&m_pageMain, QString(), 0);

    OnCommand(ID_FILE_PRINT, [this] { OnFilePrint(); });
    OnCommand(ID_FILE_PRINT_DIRECT, [this] { OnFilePrintDirect(); });
    OnCommand(ID_FILE_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
    OnUpdateCommand(ID_FILE_PRINT, [this](CCmdUI* ui) {
        ui->Enable(true);
        ui->SetText(PrintMenuText(false).toStdString());
    });
    OnUpdateCommand(ID_FILE_PRINT_PREVIEW, [this](CCmdUI* ui) {
        ui->Enable(true);
        ui->SetText(PrintMenuText(true).toStdString());
    });
    OnCommand(ID_EDIT_COPY, &CTavrelView::OnEditCopy);
    OnUpdateCommand(ID_EDIT_COPY, &CTavrelView::OnUpdateEditCopy);
}

CTavrelView::~CTavrelView() {
    // The base class is destroyed after m_tabImages, so it must let go of the list while the list
    // still exists.
    SetImageList(nullptr);
}

void CTavrelView::ResetInput() {
    m_pageMain.ResetInputs();
    SetActivePage(0);
}

void CTavrelView::OnUpdate(CView*, long hint, CObject*) {
    if (hint == HINT_CLEAR_SELECTION) {
        // The page may have no table; the range of -1 selects nothing.
        if (CGridCtrl* grid = m_pageMain.ResultGrid())
            grid->SetSelectedRange(-1, -1, -1, -1, false);
    }
}

void CTavrelView::OnViewFocused() {
    if (CDocument* doc = GetDocument())
        doc->UpdateAllViews(nullptr, HINT_CLEAR_SELECTION);
}

void CTavrelView::resizeEvent(QResizeEvent* event) {
    CPropertyView::resizeEvent(event);
    m_pageMain.FitResultGrid();
}
