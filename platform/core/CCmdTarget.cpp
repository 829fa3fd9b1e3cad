/*
 * Keeps each target's command handlers in tables and lets a router walk a chain of targets until
 * one answers. Running a command takes two walks: the first passes a CCmdUI to learn whether it is
 * enabled, the second passes null to invoke the handler. An update handler alone answers only the
 * first walk, so the two can end at different targets.
 */
#include "platform/core/CCmdTarget.h"

bool CCmdTarget::OnCmdMsg(int id, CCmdUI* cmdUI) {
    if (cmdUI) {
        if (const auto it = m_updates.find(id); it != m_updates.end()) {
            it->second(cmdUI);
            // An update handler that does not decide the enabled state leaves the command usable.
            if (!cmdUI->EnableChanged()) {
                cmdUI->Enable(true);
            }
            return true;
        }
    }
    const auto command = m_commands.find(id);
    const Range* range = nullptr;
    // Ranges are searched only when no exact id matches, so a single-id handler overrides a range
    // containing it.
    if (command == m_commands.end()) {
        for (const Range& candidate : m_ranges) {
            if (id >= candidate.first && id <= candidate.last) {
                range = &candidate;
                break;
            }
        }
        if (!range) {
            return false;
        }
    }
    if (cmdUI) {
        cmdUI->Enable(true);
    } else if (range) {
        range->handler(id);
    } else {
        command->second();
    }
    return true;
}

void CCmdTarget::OnCommand(int id, std::function<void()> handler) {
    m_commands[id] = std::move(handler);
}

void CCmdTarget::OnUpdateCommand(int id, std::function<void(CCmdUI*)> handler) {
    m_updates[id] = std::move(handler);
}

void CCmdTarget::OnCommandRange(int firstId, int lastId, std::function<void(int id)> handler) {
    // Overlaps go to the range registered first: after 10-20 and 15-30, id 17 reaches the 10-20
    // handler.
    m_ranges.push_back({firstId, lastId, std::move(handler)});
}

bool CCmdRouter::Route(const std::vector<CCmdTarget*>& chain, int id, CCmdUI* ui) {
    for (CCmdTarget* target : chain) {
        if (target && target->OnCmdMsg(id, ui)) {
            return true;
        }
    }
    return false;
}

bool CCmdRouter::Execute(int id) const {
    if (!m_chain) {
        return false;
    }
    // Both walks use this one list, even if an update handler changes what m_chain would return.
    const std::vector<CCmdTarget*> chain = m_chain();
    // A command whose state handler disables it does not run (menus and keys alike).
    CCmdUI state(id);
    if (!Route(chain, id, &state) || !state.IsEnabled()) {
        return false;
    }
    return Route(chain, id, nullptr);
}

bool CCmdRouter::Update(int id, CCmdUI& ui) const {
    if (m_chain && Route(m_chain(), id, &ui)) {
        return true;
    }
    // Overwrites any enabled state the caller's ui already held.
    ui.Enable(false);
    return false;
}

bool CCmdRouter::IsEnabled(int id) const {
    CCmdUI ui(id);
    Update(id, ui);
    return ui.IsEnabled();
}
