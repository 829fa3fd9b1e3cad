/*
 * Connects Qt actions and key events to numeric command ids. A triggered action goes through
 * Execute to the router, and the router's update handlers write state back through a CActionCmdUI
 * made for that one call. Refreshes come from binding, executing, opening a watched menu and a
 * repeating timer, and they all walk the same list of bound actions. The accelerator functions are
 * independent of the binder and read key tables from the resources.
 */
#include "platform/CCommandBinder.h"

#include "res/ResourceData.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>

void CActionCmdUI::Enable(bool enable) {
    CCmdUI::Enable(enable);
    m_action->setEnabled(enable);
}

void CActionCmdUI::SetCheck(int check) {
    CCmdUI::SetCheck(check);
    // An action shows a check mark only when it is checkable, so a command whose handler reports a
    // check state becomes checkable here, even for check 0.
    m_action->setCheckable(true);
    m_action->setChecked(check != 0);
}

void CActionCmdUI::SetText(const std::string& text) {
    CCmdUI::SetText(text);
    m_action->setText(QString::fromStdString(text));
}

CCommandBinder::CCommandBinder(CCmdRouter::Chain chain, QObject* parent)
    : QObject(parent), m_router(std::move(chain)) {
    // A repeating timer stands in for idle processing: while the event loop runs, states are
    // refreshed about four times a second.
    m_idle.setInterval(250);
    connect(&m_idle, &QTimer::timeout, this, &CCommandBinder::UpdateAll);
    m_idle.start();
}

QAction* CCommandBinder::Bind(QAction* action, int id) {
    m_actions.emplace_back(action, id);
    connect(action, &QAction::triggered, this, [this, id] { Execute(id); });
    // Drops the entry when its action dies, so that UpdateAll does not later reach a deleted
    // action. The pointer is only compared here, not followed.
    connect(action, &QObject::destroyed, this, [this, action] {
        std::erase_if(m_actions, [action](const auto& entry) { return entry.first == action; });
    });
    // Gives the action its proper state at once instead of at the next timer tick.
    CActionCmdUI ui(id, action);
    m_router.Update(id, ui);
    return action;
}

void CCommandBinder::WatchMenu(QMenu* menu) {
    connect(menu, &QMenu::aboutToShow, this, &CCommandBinder::UpdateAll);
}

bool CCommandBinder::Execute(int id) {
    const bool ran = m_router.Execute(id);
    // Runs even when the command did not, so the actions reflect the current state right after the
    // attempt.
    UpdateAll();
    return ran;
}

void CCommandBinder::UpdateAll() {
    // Copy: an update handler may create or destroy actions.
    const auto actions = m_actions;
    for (const auto& [action, id] : actions) {
        CActionCmdUI ui(id, action);
        m_router.Update(id, ui);
    }
}

int CCommandBinder::CommandOf(const QAction* action) const {
    for (const auto& [bound, id] : m_actions) {
        if (bound == action) {
            return id;
        }
    }
    return 0;
}

namespace {

int QtKeyOfVirtualKey(int virtualKey) {
    if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9')) {
        return virtualKey; // Qt::Key_A.. and Qt::Key_0.. have the ASCII codes
    }
    switch (virtualKey) {
    case res::VK_BACK:
        return Qt::Key_Backspace;
    case res::VK_TAB:
        return Qt::Key_Tab;
    case res::VK_RETURN:
        return Qt::Key_Return;
    case res::VK_ESCAPE:
        return Qt::Key_Escape;
    case res::VK_PRIOR:
        return Qt::Key_PageUp;
    case res::VK_NEXT:
        return Qt::Key_PageDown;
    case res::VK_INSERT:
        return Qt::Key_Insert;
    case res::VK_DELETE:
        return Qt::Key_Delete;
    case res::VK_F4:
        return Qt::Key_F4;
    case res::VK_F6:
        return Qt::Key_F6;
    default:
        return 0;
    }
}

Qt::KeyboardModifiers QtModifiers(unsigned modifiers) {
    Qt::KeyboardModifiers result;
    if (modifiers & res::AccelCtrl) {
        result |= Qt::ControlModifier;
    }
    if (modifiers & res::AccelShift) {
        result |= Qt::ShiftModifier;
    }
    if (modifiers & res::AccelAlt) {
        result |= Qt::AltModifier;
    }
    return result;
}

} // namespace

QKeySequence AcceleratorKeySequence(int virtualKey, unsigned modifiers) {
    const int key = QtKeyOfVirtualKey(virtualKey);
    if (key == 0) {
        return {};
    }
    return QKeySequence(QKeyCombination(QtModifiers(modifiers), Qt::Key(key)));
}

QList<QKeySequence> AcceleratorShortcuts(int tableId, int commandId) {
    QList<QKeySequence> shortcuts;
    for (const res::Accelerator& accelerator : res::FindAcceleratorTable(tableId)) {
        if (accelerator.commandId == commandId) {
            shortcuts.append(AcceleratorKeySequence(accelerator.virtualKey, accelerator.modifiers));
        }
    }
    return shortcuts;
}

int TranslateAccelerator(const QKeyEvent* event, int tableId) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) {
        return 0;
    }
    // Other modifiers, such as the one Qt sets for keypad keys, are masked out; the remaining
    // three must match exactly, so Ctrl+Shift+C does not trigger an entry for Ctrl+C.
    const Qt::KeyboardModifiers relevant =
        event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    // The first matching entry of the table wins.
    for (const res::Accelerator& accelerator : res::FindAcceleratorTable(tableId)) {
        if (QtKeyOfVirtualKey(accelerator.virtualKey) == event->key() &&
            QtModifiers(accelerator.modifiers) == relevant) {
            return accelerator.commandId;
        }
    }
    return 0;
}
