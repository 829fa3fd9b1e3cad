// Command targets: objects that handle commands (menu items, toolbar buttons, keys) through a
// table of handlers per object, and tell each command's state (enabled, checked, text) through
// update handlers. A router offers a command to a chain of targets (the active view, its
// document, the frame, the application); the first that handles it ends the search, and a
// command nobody handles is disabled. Standard C++ only, so the document can be a target too.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

/// The state of one command, as its update handler sets it.
class CCmdUI {
public:
    explicit CCmdUI(int id = 0) : m_nID(id) {}
    virtual ~CCmdUI() = default;

    int m_nID;

    virtual void Enable(bool enable = true) {
        m_enabled = enable;
        m_enableChanged = true;
    }
    /// 0 unchecked, 1 checked (2 indeterminate is shown as checked).
    virtual void SetCheck(int check = 1) {
        m_check = check;
        m_checkChanged = true;
    }
    virtual void SetText(const std::string& text) {
        m_text = text;
        m_textChanged = true;
    }

    bool IsEnabled() const { return m_enabled; }
    int GetCheck() const { return m_check; }
    const std::string& GetText() const { return m_text; }
    bool EnableChanged() const { return m_enableChanged; }
    bool CheckChanged() const { return m_checkChanged; }
    bool TextChanged() const { return m_textChanged; }

private:
    bool m_enabled = false;
    int m_check = 0;
    std::string m_text;
    bool m_enableChanged = false;
    bool m_checkChanged = false;
    bool m_textChanged = false;
};

class CCmdTarget {
public:
    CCmdTarget() = default;
    virtual ~CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;

    /// Offers a command (cmdUI null: run it) or a state request (cmdUI set: fill it) to this
    /// target's table. Returns whether this target handles the command. A command with only a
    /// run handler counts as enabled in a state request.
    virtual bool OnCmdMsg(int id, CCmdUI* cmdUI);

protected:
    /// Table entries. Handlers registered later for the same id replace earlier ones.
    void OnCommand(int id, std::function<void()> handler);
    void OnUpdateCommand(int id, std::function<void(CCmdUI*)> handler);
    void OnCommandRange(int firstId, int lastId, std::function<void(int id)> handler);

    /// Member-function forms: OnCommand(ID_EDIT_COPY, &CMyView::OnEditCopy).
    template <class T>
    void OnCommand(int id, void (T::*handler)()) {
        T* self = static_cast<T*>(this);
        OnCommand(id, [self, handler] { (self->*handler)(); });
    }
    template <class T>
    void OnUpdateCommand(int id, void (T::*handler)(CCmdUI*)) {
        T* self = static_cast<T*>(this);
        OnUpdateCommand(id, [self, handler](CCmdUI* ui) { (self->*handler)(ui); });
    }

private:
    std::unordered_map<int, std::function<void()>> m_commands;
    std::unordered_map<int, std::function<void(CCmdUI*)>> m_updates;
    struct Range {
        int first, last;
        std::function<void(int)> handler;
    };
    std::vector<Range> m_ranges;
};

/// Offers a command along a chain of targets (null entries are skipped).
class CCmdRouter {
public:
    using Chain = std::function<std::vector<CCmdTarget*>()>;

    CCmdRouter() = default;
    explicit CCmdRouter(Chain chain) : m_chain(std::move(chain)) {}
    void SetChain(Chain chain) { m_chain = std::move(chain); }

    /// Runs the command at the first target that handles it; false when none does.
    bool Execute(int id) const;
    /// Fills `ui` from the first target that handles the command. A command that no target
    /// handles is disabled (ui.Enable(false)); returns whether a target handled it.
    bool Update(int id, CCmdUI& ui) const;
    /// Whether the command is enabled now (Update, then ui.IsEnabled()).
    bool IsEnabled(int id) const;

    static bool Route(const std::vector<CCmdTarget*>& chain, int id, CCmdUI* ui);

private:
    Chain m_chain;
};
