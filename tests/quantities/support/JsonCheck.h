// A strict little JSON reader for tests: checks that a text is one valid JSON value (RFC 8259)
// and collects the numbers and nulls it meets, so tests can look at what the output says.
#pragma once

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>

namespace jsoncheck {

// Walks the text once by recursive descent, with a single cursor, m_pos, that each parsing step
// moves past what it accepts. Valid() drives the walk: Value() picks the rule from the next
// character and calls itself for the contents of arrays and objects. A false result travels
// straight up through the callers, so parsing ends at the first fault. The counts fill up along
// the way, so read them after Valid() has returned true. The cursor is never rewound, so call
// Valid() once per Reader.
class Reader {
public:
    explicit Reader(std::string_view text) : m_text(text) {}

    /// True when the whole text is one JSON value (blanks around it allowed).
    bool Valid() {
        Blanks();
        if (!Value())
            return false;
        Blanks();
        // Rejects leftovers: "1 2" parses the 1, skips the blank and stops at offset 2 of 3.
        return m_pos == m_text.size();
    }
    int Nulls() const { return m_nulls; }
    int Numbers() const { return m_numbers; }
    const std::string& Error() const { return m_error; }

private:
    // Returns false so that a caller can record the message and give up in one statement. A later
    // call replaces the message, as when "key expected" overwrites what String() reported.
    bool Fail(const char* what) {
        m_error = std::string(what) + " at offset " + std::to_string(m_pos);
        return false;
    }
    void Blanks() {
        while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\n' ||
                                         m_text[m_pos] == '\r' || m_text[m_pos] == '\t'))
            ++m_pos;
    }
    bool Literal(std::string_view word) {
        // substr shortens itself at the end of the text, so a cut word such as "tru" compares
        // unequal without reading past it.
        if (m_text.substr(m_pos, word.size()) != word)
            return Fail("bad literal");
        m_pos += word.size();
        return true;
    }
    bool String() {
        ++m_pos; // opening quote
        while (m_pos < m_text.size()) {
            // Unsigned, because UTF-8 bytes from 0x80 up could be negative as plain char and fail
            // the control character test below.
            const auto c = static_cast<unsigned char>(m_text[m_pos++]);
            if (c == '"')
                return true;
            if (c < 0x20)
                return Fail("control character in string");
            if (c == '\\') {
                if (m_pos >= m_text.size())
                    return Fail("cut escape");
                // Consumes the escaped character together with its backslash, so \" does not end
                // the string.
                const char e = m_text[m_pos++];
                if (e == 'u') {
                    for (int i = 0; i < 4; ++i, ++m_pos)
                        if (m_pos >= m_text.size() ||
                            !std::isxdigit(static_cast<unsigned char>(m_text[m_pos])))
                            return Fail("bad \\u escape");
                } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
                    return Fail("bad escape");
                }
            }
        }
        return Fail("unterminated string");
    }
    bool Number() {
        const std::size_t start = m_pos;
        if (m_text[m_pos] == '-')
            ++m_pos;
        auto digits = [&] {
            const std::size_t s = m_pos;
            while (m_pos < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_pos])))
                ++m_pos;
            return m_pos - s;
        };
        // A leading zero stands alone: for "012" only the 0 is taken, and the caller then rejects
        // the "12" left behind.
        if (m_pos < m_text.size() && m_text[m_pos] == '0')
            ++m_pos;
        else if (digits() == 0)
            return Fail("bad number");
        if (m_pos < m_text.size() && m_text[m_pos] == '.') {
            ++m_pos;
            if (digits() == 0)
                return Fail("bad fraction");
        }
        if (m_pos < m_text.size() && (m_text[m_pos] == 'e' || m_text[m_pos] == 'E')) {
            ++m_pos;
            if (m_pos < m_text.size() && (m_text[m_pos] == '+' || m_text[m_pos] == '-'))
                ++m_pos;
            if (digits() == 0)
                return Fail("bad exponent");
        }
        ++m_numbers;
        return m_pos > start;
    }
    bool Value() {
        if (m_pos >= m_text.size())
            return Fail("value expected");
        const char c = m_text[m_pos];
        if (c == '{' || c == '[') {
            const char close = c == '{' ? '}' : ']';
            ++m_pos;
            Blanks();
            // Empty containers are accepted only here. Inside the loop a comma must be followed by
            // another item, so "[1,]" fails.
            if (m_pos < m_text.size() && m_text[m_pos] == close) {
                ++m_pos;
                return true;
            }
            for (;;) {
                Blanks();
                if (c == '{') {
                    if (m_pos >= m_text.size() || m_text[m_pos] != '"' || !String())
                        return Fail("key expected");
                    Blanks();
                    if (m_pos >= m_text.size() || m_text[m_pos++] != ':')
                        return Fail("':' expected");
                    Blanks();
                }
                if (!Value())
                    return false;
                Blanks();
                if (m_pos >= m_text.size())
                    return Fail("unterminated container");
                const char next = m_text[m_pos++];
                // Only the bracket matching the opening one ends the container; "[1}" falls
                // through to the comma check and fails.
                if (next == close)
                    return true;
                if (next != ',')
                    return Fail("',' expected");
            }
        }
        if (c == '"')
            return String();
        if (c == 't')
            return Literal("true");
        if (c == 'f')
            return Literal("false");
        if (c == 'n') {
            ++m_nulls;
            return Literal("null");
        }
        // Any other character lands here, so a stray letter is reported as a bad number.
        return Number();
    }

    // Not owned: the caller's text must outlive the Reader.
    std::string_view m_text;
    std::size_t m_pos = 0;
    int m_nulls = 0;
    int m_numbers = 0;
    std::string m_error;
};

} // namespace jsoncheck
