/*
 * Hosts pages in a tab control inside a scroll area and lets the pages refuse a switch.
 * SetActivePage() and a tab click, through OnTabChanged(), follow the same path: the old page is
 * asked, then the new one, and only then does ShowPage() disable the one and show the other.
 * m_nActivePage holds the page that was accepted, which can briefly differ from the tab control's
 * own index. m_switching marks index changes made by the view itself, so that they are not taken
 * for clicks. Document updates are passed on to the pages, and focus that reaches the view is
 * handed to the active page.
 */
#include "ui/CPropertyView.h"

#include "res/resource.h"
#include "ui/CPropertyViewPage.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>

CPropertyView::CPropertyView(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    // Lets the tab control grow with the view; scroll bars appear once the view is smaller than
    // the minimum that UpdateMinimumSize() sets.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A click or F6 gives the view the focus, which it hands to its page; Tab passes it by and goes
    // from control to control (as a stop of its own it sent Tab back to the page's last control).
    setFocusPolicy(Qt::ClickFocus);

    m_wndTab = new QTabWidget;
    m_wndTab->setObjectName(QStringLiteral("tab%1").arg(IDC_PROPERTY_TAB));
    m_wndTab->setFocusPolicy(Qt::NoFocus);
    m_wndTab->tabBar()->setFocusPolicy(Qt::NoFocus); // tabs never take the focus
    m_wndTab->tabBar()->setExpanding(false);
    m_wndTab->setUsesScrollButtons(!m_bMultiLine);
    setWidget(m_wndTab);
    // A 4-pixel band of the button face above the tabs.
    setViewportMargins(0, 4, 0, 0);
    setBackgroundRole(QPalette::Button);
    connect(m_wndTab, &QTabWidget::currentChanged, this, &CPropertyView::OnTabChanged);
    connect(qApp, &QApplication::focusChanged, this, &CPropertyView::OnFocusChanged);
}

CPropertyView::~CPropertyView() {
    // The child widgets are destroyed later, by the base class, and that can move the focus.
    // Without this the slot could be called on an object already partly destroyed.
    disconnect(qApp, &QApplication::focusChanged, this, &CPropertyView::OnFocusChanged);
}

bool CPropertyView::AddPage(CPropertyViewPage* page, const QString& caption, int image) {
    if (!page || page->IsCreated())
        return false;
    // Set before CreatePage(), so the page can reach its view while it builds itself, and taken
    // back on either failure below.
    page->m_pView = this;
    page->m_bSkipRefresh = false;
    if (!page->CreatePage(m_wndTab)) {
        page->m_pView = nullptr;
        return false;
    }
    // Only a null caption falls back to the page's title; an empty but non-null one gives a tab
    // without text.
    const QString text = caption.isNull() ? page->windowTitle() : caption;
    QIcon icon;
    if (image >= 0 && m_images && image < m_images->size())
        icon = m_images->at(image);

    // Adding the first tab makes it current and emits currentChanged. The flag keeps
    // OnTabChanged() from treating that as a click.
    m_switching = true;
    const int index = m_wndTab->addTab(page, icon, text);
    m_switching = false;
    if (index < 0) {
        page->m_pView = nullptr;
        return false;
    }
    UpdateMinimumSize();
    m_bLaidOut = true;

    // The first page becomes active at once, with no old page to ask. m_nActivePage is set before
    // ShowPage(), which sizes and focuses the page that it names.
    if (m_nActivePage == -1) {
        m_switching = true;
        m_wndTab->setCurrentIndex(0);
        m_switching = false;
        m_nActivePage = 0;
        page->m_bSkipRefresh = true;
        page->OnSetActive();
        ShowPage(page, true);
    } else {
        ShowPage(page, false);
    }
    return true;
}

int CPropertyView::GetPageCount() const {
    return m_wndTab->count();
}

CPropertyViewPage* CPropertyView::GetPage(int index) const {
    // Index -1 gives nullptr, so callers can pass m_nActivePage before there is an active page.
    if (index < 0 || index >= m_wndTab->count())
        return nullptr;
    return qobject_cast<CPropertyViewPage*>(m_wndTab->widget(index));
}

const QList<QIcon>* CPropertyView::SetImageList(const QList<QIcon>* images) {
    const QList<QIcon>* previous = m_images;
    // Only the pointer is kept, so the list must outlive its use here. Icons are looked up in
    // AddPage(), so tabs already added don't change.
    m_images = images;
    return previous;
}

void CPropertyView::ShowPage(CPropertyViewPage* page, bool show) {
    if (!page || !page->IsCreated())
        return;
    // Enabling has to precede GiveFocusToActivePage(), which passes over disabled controls, and
    // those of a disabled page count as disabled.
    page->setEnabled(show);
    if (show) {
        page->setVisible(true);
        UpdateMinimumSize();
        // A newly shown page starts at the top left of the view.
        horizontalScrollBar()->setValue(0);
        verticalScrollBar()->setValue(0);
        GiveFocusToActivePage();
    }
}

bool CPropertyView::SetActivePage(int index) {
    if (index < 0 || index >= m_wndTab->count())
        return false;
    if (index == m_nActivePage)
        return true;
    CPropertyViewPage* oldPage = GetPage(m_nActivePage);
    CPropertyViewPage* newPage = GetPage(index);
    // The old page is asked first, and if it refuses, the new one isn't asked. Nothing has changed
    // on screen yet, so a refusal needs no undoing here.
    if ((oldPage && !oldPage->OnKillActive()) || (newPage && !newPage->OnSetActive()))
        return false;
    ShowPage(oldPage, false);
    m_switching = true;
    m_wndTab->setCurrentIndex(index);
    m_switching = false;
    // Must be set before the new page is shown, because ShowPage() takes the minimum size and the
    // focus target from this index.
    m_nActivePage = index;
    ShowPage(newPage, true);
    return true;
}

void CPropertyView::OnTabChanged(int index) {
    // Skips changes made by the view itself and the -1 that Qt reports when no tab is left.
    if (m_switching || index == m_nActivePage || index < 0)
        return;
    // A tab click: the page being left and the page chosen may both refuse.
    CPropertyViewPage* oldPage = GetPage(m_nActivePage);
    CPropertyViewPage* newPage = GetPage(index);
    if ((oldPage && !oldPage->OnKillActive()) || (newPage && !newPage->OnSetActive())) {
        // Qt has already moved to the clicked tab when this signal comes, so a refusal has to move
        // it back, under the flag to avoid a second round of questions.
        m_switching = true;
        m_wndTab->setCurrentIndex(m_nActivePage);
        m_switching = false;
        return;
    }
    ShowPage(oldPage, false);
    m_nActivePage = index;
    ShowPage(newPage, true);
}

bool CPropertyView::HandlePageKey(const QKeyEvent* event) {
    if (event->type() != QEvent::KeyPress || !(event->modifiers() & Qt::ControlModifier))
        return false;
    const int count = m_wndTab->count();
    if (count == 0)
        return false;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    int step = 0;
    switch (event->key()) {
    case Qt::Key_Tab:
        step = shift ? -1 : 1;
        break;
    case Qt::Key_Backtab: // Shift+Tab arrives as Backtab
        step = -1;
        break;
    case Qt::Key_PageDown:
        step = 1;
        break;
    case Qt::Key_PageUp:
        step = -1;
        break;
    default:
        return false;
    }
    const int active = m_nActivePage < 0 ? 0 : m_nActivePage;
    // Adding count keeps the sum from going negative: with three pages, stepping back from 0 gives
    // (0 - 1 + 3) % 3 = 2, and stepping on from 2 gives 0. The key counts as handled even if a
    // page refuses the switch.
    SetActivePage((active + step + count) % count);
    return true;
}

void CPropertyView::keyPressEvent(QKeyEvent* event) {
    if (HandlePageKey(event)) {
        event->accept();
        return;
    }
    QScrollArea::keyPressEvent(event);
}

// The 4 must match the top margin given to setViewportMargins() in the constructor.
QSize CPropertyView::PageAreaMinimumSize() const {
    // The tab control sits 4 pixels below the view's top (the band its background fills).
    return m_wndTab->minimumSizeHint() + QSize(0, 4);
}

void CPropertyView::UpdateMinimumSize() {
    // The tab control never gets smaller than the active page's template size plus its own frame
    // and tab row (its minimum size hint adds them); below that the scroll area shows scroll bars.
    for (int i = 0; i < m_wndTab->count(); ++i) {
        // The tab control's hint covers the largest of its pages, so the inactive ones are set to
        // zero; otherwise a big hidden page would force scroll bars on a small active one.
        if (CPropertyViewPage* page = GetPage(i))
            page->setMinimumSize(m_bFitScroll && i == m_nActivePage ? page->m_sizeMin : QSize(0, 0));
    }
    m_wndTab->updateGeometry();
}

void CPropertyView::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    if (!m_bLaidOut && m_wndTab->count() > 0)
        m_bLaidOut = true;
}

void CPropertyView::GiveFocusToActivePage() {
    CPropertyViewPage* page = GetPage(m_nActivePage);
    if (!page)
        return;
    // Prefers the control that last had the focus within the page, so that returning to a page
    // resumes where the user was.
    if (QWidget* last = page->focusWidget(); last && last != page && last->isEnabled()) {
        last->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Otherwise the first enabled control that Tab can reach. The focus chain is a ring through
    // the whole window, so the walk ends on coming back to the page and skips widgets outside it.
    for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
        if (page->isAncestorOf(w) && w->isEnabled() && w->isVisibleTo(page) &&
            (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    page->setFocus(Qt::OtherFocusReason);
}

void CPropertyView::focusInEvent(QFocusEvent* event) {
    QScrollArea::focusInEvent(event);
    GiveFocusToActivePage();
}

void CPropertyView::OnFocusChanged(QWidget* old, QWidget* now) {
    // The signal covers the whole application. Only a move from outside to inside counts, so
    // stepping between controls of a page does not emit viewFocused again; either widget may be
    // null, for instance when the application loses the focus.
    const bool inside = now && (now == this || isAncestorOf(now));
    const bool wasInside = old && (old == this || isAncestorOf(old));
    if (inside && !wasInside) {
        OnViewFocused();
        emit viewFocused();
    }
}

void CPropertyView::SetModified(bool modified) {
    if (CDocument* doc = GetDocument())
        doc->SetModifiedFlag(modified);
}

void CPropertyView::OnInitialUpdate() {
    // Goes to the hidden pages as well, so that they are set up before they are first shown.
    for (int i = 0; i < m_wndTab->count(); ++i)
        if (CPropertyViewPage* page = GetPage(i))
            page->OnPageInitialUpdate();
}

void CPropertyView::OnUpdate(CView* sender, long hint, CObject* hintObject) {
    for (int i = 0; i < m_wndTab->count(); ++i)
        if (CPropertyViewPage* page = GetPage(i))
            page->OnPageUpdate(sender, hint, hintObject);
}
