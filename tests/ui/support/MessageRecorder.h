// Answers every message box of the program during a test and keeps what it said.
#pragma once

#include "platform/MessageBox.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// The constructor installs a lambda as the message box hook and the destructor puts the previous
// hook back, so nested recorders must end in reverse order of creation.
class MessageRecorder {
public:
    explicit MessageRecorder(int answer = IDOK) : m_answer(answer) {
        m_previous = SetMessageBoxHook([this](const QString& text, unsigned type) {
            m_messages.emplace_back(text, type);
            return m_answer;
        });
    }
    ~MessageRecorder() { SetMessageBoxHook(m_previous); }
    // The hook captures this object's address: a copy would record nothing, yet its destructor
    // would already put the previous hook back.
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    int Count() const { return static_cast<int>(m_messages.size()); }
    QString LastText() const { return m_messages.empty() ? QString() : m_messages.back().first; }
    // The mask drops the button bits of the type; 0 also means that no message has come.
    unsigned LastIcon() const { return m_messages.empty() ? 0u : (m_messages.back().second & MB_ICONMASK); }
    QStringList Texts() const {
        QStringList texts;
        for (const auto& m : m_messages)
            texts << m.first;
        return texts;
    }
    void Clear() { m_messages.clear(); }

private:
    int m_answer;
    MessageBoxHook m_previous;
    std::vector<std::pair<QString, unsigned>> m_messages;
};
