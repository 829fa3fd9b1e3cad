// The work tab: tabs along the bottom of a pane, each showing one window, with a horizontal
// scroll bar beside the tabs that scrolls the current tab's window horizontally (its own
// horizontal scroll bar stays hidden).
#pragma once

#include <QWidget>
#include <vector>

class QAbstractScrollArea;
class QScrollBar;
class QStackedWidget;
class QTabBar;

class CWorkTab : public QWidget {
    Q_OBJECT
public:
    explicit CWorkTab(QWidget* parent = nullptr);
    ~CWorkTab() override;

    /// Appends a tab showing `window` (reparented into the tab control); returns its index.
    int AddTab(QWidget* window, const QString& title, int image = -1);
    int GetCount() const;
    /// Makes tab `index` current (shows its window); ignored outside 0..count-1.
    void SetCurTab(int index);
    int GetCurtab() const;
    int GetCurTab() const { return GetCurtab(); }
    QString GetTabTitle(int index) const;
    /// The scroll bar beside the tabs (follows the current window's horizontal scrolling).
    QScrollBar* ScrollBar() const { return m_scroll; }
    QTabBar* TabBar() const { return m_tabs; }

signals:
    void currentChanged(int index);

private:
    void SyncScrollBar();
    QAbstractScrollArea* CurrentArea() const;

    QStackedWidget* m_stack;
    QTabBar* m_tabs;
    QScrollBar* m_scroll;
    std::vector<QWidget*> m_windows;
    bool m_syncing = false;
};
