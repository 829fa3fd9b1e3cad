// A scrollable view hosting pages under tabs, like a property sheet living inside a view. Each
// page fills the tab's display area; when the view is smaller than the active page's minimum
// size, the view scrolls instead of squeezing the page.
#pragma once

#include "platform/core/CDocument.h"

#include <QIcon>
#include <QList>
#include <QScrollArea>

class CPropertyViewPage;
class QKeyEvent;
class QTabWidget;

class CPropertyView : public QScrollArea, public CView {
    Q_OBJECT
public:
    explicit CPropertyView(QWidget* parent = nullptr);
    ~CPropertyView() override;

    /// Creates the page inside the tab control and appends a tab with `caption` (the page's own
    /// caption when null) and image `image` of the image list (-1: none). The first page added
    /// becomes active. False when the page exists already or cannot be created.
    bool AddPage(CPropertyViewPage* page, const QString& caption = QString(), int image = -1);
    /// Makes page `index` active (asking the old page to leave and the new one to show). True
    /// when it is active now.
    bool SetActivePage(int index);
    /// The room the active page needs without scroll bars: its template size plus the tab
    /// control's frame and tab row (pixels).
    QSize PageAreaMinimumSize() const;
    /// Index of the active page, -1 before the first page.
    int GetActiveIndex() const { return m_nActivePage; }
    /// The page of tab `index`, or nullptr outside 0…count-1.
    CPropertyViewPage* GetPage(int index) const;
    int GetPageCount() const;
    /// Images of the tabs (not owned; nullptr for none). Returns the previous list.
    const QList<QIcon>* SetImageList(const QList<QIcon>* images);

    /// Marks the view's document as modified or not.
    virtual void SetModified(bool modified = true);
    /// First update after the view joined its document: every page's OnPageInitialUpdate.
    virtual void OnInitialUpdate();
    /// Forwards a document update to every page, in tab order.
    void OnUpdate(CView* sender, long hint, CObject* hintObject) override;

    /// Page switching from the keyboard: Ctrl+Tab / Ctrl+Page Down next, Ctrl+Shift+Tab /
    /// Ctrl+Page Up previous, wrapping around. Returns true (handled) for those keys even when
    /// the switch is refused or there is a single page.
    bool HandlePageKey(const QKeyEvent* event);

    QTabWidget* TabCtrl() const { return m_wndTab; }

    bool m_bMultiLine = false; ///< several rows of tabs
    bool m_bFitScroll = true;  ///< scroll when smaller than the active page
    bool m_bLaidOut = false;   ///< a layout has found pages

signals:
    /// The keyboard focus moved into the view (or one of its pages) from outside it.
    void viewFocused();

protected:
    /// The focus entered the view from outside. Base: nothing more than the signal.
    virtual void OnViewFocused() {}

    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowPage(CPropertyViewPage* page, bool show);
    void OnTabChanged(int index);
    void UpdateMinimumSize();
    void GiveFocusToActivePage();
    void OnFocusChanged(QWidget* old, QWidget* now);

    QTabWidget* m_wndTab = nullptr;
    int m_nActivePage = -1;
    const QList<QIcon>* m_images = nullptr;
    bool m_switching = false; // a switch of ours, not the user's tab click
};
