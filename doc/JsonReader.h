// A strict, streaming JSON reader for the project file, and the few writing helpers it needs.
//
// Strict: one value per text, no comments, no trailing commas, no NaN, UTF-8 only (checked), a
// key only once per object. Streaming: the text is read through a buffer from a byte source, so
// a file of a million points is never held whole. Bounded: nesting, text length and members per
// object have limits, so no input can make the reader recurse deeply or allocate without end.
// Every refusal throws JsonError with the line it happened on and the reason in words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace json {

/// A refusal: the line (1-based) and the reason ("a key appears twice: \"label\"").
class JsonError : public std::exception {
public:
    JsonError(long line, std::string reason);
    const char* what() const noexcept override { return m_text.c_str(); }
    long Line() const { return m_line; }
    const std::string& Reason() const { return m_reason; }

private:
    long m_line;
    std::string m_reason;
    std::string m_text; ///< "line N: reason"
};

/// Fills up to `count` bytes; returns how many (0 at the end of the text).
using ByteSource = std::function<std::size_t(char* buffer, std::size_t count)>;

struct Limits {
    std::size_t maxDepth = 32;        ///< objects and arrays inside each other
    std::size_t maxText = 64 * 1024;  ///< bytes of one string (a label, a unit, a key)
    std::size_t maxMembers = 1024;    ///< members of one object (arrays are not limited)
    std::size_t maxNumberLength = 64; ///< characters of one number
};

/// What the next value is.
enum class Kind { Object, Array, String, Number, Bool, Null };

/// Reads one JSON value from a byte source, pulled by the caller: BeginObject/NextMember for
/// objects, BeginArray/NextElement for arrays, the scalar readers for the rest.
class Reader {
public:
    explicit Reader(ByteSource source, Limits limits = {});

    /// The kind of the next value (skips white space; fails at the end of the text or on a
    /// character that starts no value).
    Kind Peek();
    /// Enters an object. Fails when the next value is none.
    void BeginObject();
    /// The next member's key, false at the object's end (which it leaves). A key seen before in
    /// the same object fails.
    bool NextMember(std::string& key);
    /// Enters an array.
    void BeginArray();
    /// Whether another element follows; false at the array's end (which it leaves).
    bool NextElement();

    /// The next value as a number (finite: JSON has no other).
    double Number();
    /// The next value as a string (unescaped UTF-8).
    void String(std::string& out);
    std::string String() {
        std::string out;
        String(out);
        return out;
    }
    bool Bool();
    /// Reads a null; fails on anything else.
    void Null();
    /// Passes over the next value whatever it is; with `raw`, appends it there as compact JSON.
    void SkipValue(std::string* raw = nullptr);
    /// Fails unless only white space remains.
    void ExpectEnd();

    /// The line of the reader's position (1-based).
    long Line() const { return m_line; }
    /// Fails at the current line.
    [[noreturn]] void Fail(const std::string& reason) const;

private:
    int PeekChar() {
        if (m_pos == m_end && !Refill())
            return -1;
        return static_cast<unsigned char>(*m_pos);
    }
    int GetChar() {
        if (m_pos == m_end && !Refill())
            return -1;
        return static_cast<unsigned char>(*m_pos++);
    }
    bool Refill();
    int SkipSpace(); ///< the next character that is not white space (not taken), -1 at the end
    void Expect(char c, const char* what);
    void Enter(bool object);
    void Leave();
    /// The next number's text, checked (valid until the reader moves on).
    std::string_view ReadNumberText();
    double NumberOf(std::string_view text);
    void ReadUtf8Tail(int lead, std::string& out);
    unsigned ReadHex4();
    void ReadLiteral(const char* rest);

    struct Level {
        bool object = false;
        bool first = true;
        std::vector<std::string> keys;        // the keys of this object so far (few)
        std::unordered_set<std::string> many; // all of them, once there are many
    };

    ByteSource m_source;
    Limits m_limits;
    std::vector<char> m_buffer;
    const char* m_pos = nullptr;
    const char* m_end = nullptr;
    bool m_atEnd = false;
    long m_line = 1;
    std::vector<Level> m_levels; // reused from value to value: no allocation per point
    std::size_t m_depth = 0;
    std::string m_number; // a number's text where it crosses the end of the buffer
};

/// Appends a string as JSON (quoted, escaped; UTF-8 passes as it is).
void AppendString(std::string& out, std::string_view text);
/// Appends a finite number in the shortest form that reads back to the same double (at most 17
/// significant digits).
void AppendNumber(std::string& out, double value);
/// Appends an integer.
void AppendInteger(std::string& out, long long value);

/// Whether the text is well-formed UTF-8 (no overlong forms, no surrogates).
bool IsUtf8(std::string_view text);

} // namespace json
