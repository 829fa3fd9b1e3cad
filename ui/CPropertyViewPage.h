// A page of a CPropertyView: a modeless child dialog made from a template whose controls follow
// its size, with a size grip. Enter and Escape never close it.
#pragma once

#include "platform/CSizingDialog.h"

#include <QSize>

class CDocument;
class CObject;
class CPropertyView;
class CView;

class CPropertyViewPage : public CSizingDialog {
    Q_OBJECT
public:
    /// The page of dialog template `templateId`; its tab caption is string `captionId`, or the
    /// template's own caption when 0. The page has no window until CPropertyView::AddPage.
    explicit CPropertyViewPage(int templateId, int captionId = 0);

    /// Passes the flag on to the host view, then keeps it.
    virtual void SetModified(bool modified = true);
    virtual bool IsModified() const { return m_bModified; }
    /// The page is about to be shown: refreshes its controls from its data (not on its very first
    /// activation). False keeps the previous page.
    virtual bool OnSetActive();
    /// The page is about to be left: takes and validates its data. False keeps it active.
    virtual bool OnKillActive();
    /// The host's first update: controls from data, then OnPageUpdate(nullptr, 0, nullptr).
    virtual void OnPageInitialUpdate();
    /// A document update forwarded by the host. Base: nothing.
    virtual void OnPageUpdate(CView* sender, long hint, CObject* hintObject);
    /// Takes the control values (validated) and returns whether that succeeded.
    virtual bool Apply();

    /// Builds the page from its template as a child of `parent`; the minimum size is the template
    /// size. False when it exists already or the template is unknown.
    bool CreatePage(QWidget* parent);

    CPropertyView* m_pView = nullptr; ///< host, set by AddPage (not owned)
    bool m_bModified = false;
    bool m_bSkipRefresh = false; ///< the first activation leaves the controls as they are
    QSize m_sizeMin;             ///< the page's size when created: its minimum size
    int m_nIDCaption = 0;

    /// Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+Page Up and Ctrl+Page Down go to the host view (page
    /// switching) before any control sees them; other keys get the dialog's handling.
    bool PreTranslateKey(QKeyEvent* event) override;

protected:
    /// Moves data between the page's members and its controls (towards the members with
    /// validation when saveAndValidate). Base: nothing to exchange.
    virtual bool UpdateData(bool saveAndValidate = true);
    CDocument* GetDocument() const;
};
