// Binds QActions (menu items, toolbar buttons, shortcuts) to command identifiers through a
// command router: triggering an action runs its command along the chain, and the actions'
// states (enabled, checked, text) are refreshed from the update handlers when a menu is about
// to show and when the application is idle.
#pragma once

#include "platform/core/CCmdTarget.h"

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QTimer>
#include <map>
#include <vector>

class QAction;
class QKeyEvent;
class QMenu;

/// The CCmdUI of a QAction.
class CActionCmdUI : public CCmdUI {
public:
    CActionCmdUI(int id, QAction* action) : CCmdUI(id), m_action(action) {}
    void Enable(bool enable = true) override;
    void SetCheck(int check = 1) override;
    void SetText(const std::string& text) override;

private:
    QAction* m_action;
};

class CCommandBinder : public QObject {
    Q_OBJECT
public:
    explicit CCommandBinder(CCmdRouter::Chain chain, QObject* parent = nullptr);

    CCmdRouter& Router() { return m_router; }

    /// Binds `action` to command `id` (several actions may share an id, e.g. menu and toolbar).
    QAction* Bind(QAction* action, int id);
    /// Refreshes every bound action's state before `menu` shows.
    void WatchMenu(QMenu* menu);
    /// Runs command `id` along the chain (when it is enabled). Returns whether it ran.
    bool Execute(int id);
    /// Refreshes the state of every bound action now.
    void UpdateAll();
    /// The command id of a bound action, or 0.
    int CommandOf(const QAction* action) const;

private:
    CCmdRouter m_router;
    std::vector<std::pair<QAction*, int>> m_actions;
    QTimer m_idle;
};

/// The command of accelerator table `tableId` that `event` (a key press) stands for, or 0.
int TranslateAccelerator(const QKeyEvent* event, int tableId);
/// The Qt key sequence of an accelerator table entry (for QAction::setShortcuts).
QKeySequence AcceleratorKeySequence(int virtualKey, unsigned modifiers);
/// Every key sequence that table `tableId` binds to command `commandId`.
QList<QKeySequence> AcceleratorShortcuts(int tableId, int commandId);
