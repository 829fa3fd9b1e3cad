/*
 * Moves a page's data to and from its controls as the page is shown, left, updated or applied.
 * UpdateData is the single exchange point: false fills the controls, true reads them, and its
 * result decides whether OnKillActive lets the page go. The modified flag, the document and the
 * page-switching keys go through m_pView, and each of these paths copes with a null host.
 */
#include "ui/CPropertyViewPage.h"

#include "res/Strings.h"
#include "ui/CPropertyView.h"

#include <QKeyEvent>

CPropertyViewPage::CPropertyViewPage(int templateId, int captionId)
    : CSizingDialog(templateId, nullptr), m_nIDCaption(captionId) {
    // A page grows freely with its host; only its template size is a lower bound.
    ShowSizeGrip(true);
}

bool CPropertyViewPage::CreatePage(QWidget* parent) {
    if (IsCreated())
        return false;
    if (!Create(parent))
        return false;
    m_sizeMin = GetMinSize();
    if (m_nIDCaption != 0)
        setWindowTitle(LoadString(m_nIDCaption));
    return true;
}

void CPropertyViewPage::SetModified(bool modified) {
    if (m_pView)
        m_pView->SetModified(modified);
    m_bModified = modified;
}

bool CPropertyViewPage::OnSetActive() {
    // The skip works once: clearing the flag here makes the next activation refresh the controls
    // again.
    if (m_bSkipRefresh)
        m_bSkipRefresh = false;
    else
        UpdateData(false);
    return true;
}

bool CPropertyViewPage::OnKillActive() {
    return UpdateData(true);
}

void CPropertyViewPage::OnPageInitialUpdate() {
    UpdateData(false);
    OnPageUpdate(nullptr, 0, nullptr);
}

void CPropertyViewPage::OnPageUpdate(CView*, long, CObject*) {}

bool CPropertyViewPage::Apply() {
    const bool ok = UpdateData(true);
    OnOK();
    return ok;
}

bool CPropertyViewPage::UpdateData(bool) {
    return true;
}

CDocument* CPropertyViewPage::GetDocument() const {
    return m_pView ? m_pView->GetDocument() : nullptr;
}

bool CPropertyViewPage::PreTranslateKey(QKeyEvent* event) {
    if (event->type() == QEvent::KeyPress && (event->modifiers() & Qt::ControlModifier)) {
        switch (event->key()) {
        case Qt::Key_Tab:
        // Qt reports Tab with Shift held as Key_Backtab, so Ctrl+Shift+Tab needs its own case.
        case Qt::Key_Backtab:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // Page switching belongs to the host, whatever control has the focus.
            return m_pView && m_pView->HandlePageKey(event);
        case Qt::Key_F4:
        case Qt::Key_F6:
            return false; // for the frame, not for the dialog's navigation
        default:
            break;
        }
    }
    return CSizingDialog::PreTranslateKey(event);
}
