/*
 * Reads JSON as a pull parser over a byte source and appends JSON text for writing. SkipSpace
 * moves m_pos to the next significant byte, Refill loads the next block once the current one is
 * used up, and the typed readers check and take one value from there. Nesting lives in m_levels
 * and m_depth: after a Begin call the caller repeats the matching Next call until it returns
 * false, and reads or skips exactly one value after each true. The reader's refusals go through
 * Fail, which throws with the line that SkipSpace has counted. The append functions at the end
 * build text that the reader accepts back, given UTF-8 strings and finite numbers.
 */
#include "doc/JsonReader.h"

#include <charconv>
#include <cmath>
#include <system_error>
#include <utility>

namespace json {

namespace {

// Bytes loaded per block. Strings, escapes and numbers may straddle two blocks, so the size
// affects memory and speed but not what is accepted.
constexpr std::size_t kBufferSize = 256 * 1024;

// Quotes input for an error message, cut to its first 60 bytes so that a huge key cannot swell the
// message. The dots go in before the closing quote that AppendString has already written.
std::string Quoted(std::string_view text) {
    std::string out;
    AppendString(out, text.substr(0, 60));
    if (text.size() > 60)
        out.insert(out.size() - 1, "...");
    return out;
}

// Takes the first character of a value as SkipSpace returns it. Callers deal with -1 themselves,
// since the default branch would call the end of the text a number.
const char* KindName(int c) {
    switch (c) {
    case '{':
        return "an object";
    case '[':
        return "an array";
    case '"':
        return "a string";
    case 't':
    case 'f':
        return "true or false";
    case 'n':
        return "null";
    default:
        return "a number";
    }
}

// Encodes one code point in one to four bytes. It checks nothing: String has already rejected lone
// surrogates and joined pairs. For example 0x20AC becomes E2 82 AC, and 0x1F600 becomes F0 9F 98
// 80.
void AppendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

/// Length of the UTF-8 sequence that starts with `lead` and the smallest code it may carry, or 0
/// for a byte that starts none.
int SequenceLength(unsigned lead, unsigned& minimum) {
    // C0 and C1 are left out because they could only spell codes below 0x80, which must take one
    // byte. F5 and above are left out because they start beyond 0x10FFFF. Overlong forms under E0
    // and F0 still get through here, so callers must compare the finished code with the minimum.
    if (lead >= 0xC2 && lead <= 0xDF) {
        minimum = 0x80;
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        minimum = 0x800;
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        minimum = 0x10000;
        return 4;
    }
    return 0;
}

} // namespace

// m_text is built from m_reason, not from the parameter, which has been moved from by then. This
// relies on m_reason being declared before m_text.
JsonError::JsonError(long line, std::string reason)
    : m_line(line), m_reason(std::move(reason)), m_text("line " + std::to_string(line) + ": " + m_reason) {}

// Both pointers start at the same place, so the buffer counts as empty and the source is first
// called when something is read.
Reader::Reader(ByteSource source, Limits limits)
    : m_source(std::move(source)), m_limits(limits), m_buffer(kBufferSize) {
    m_pos = m_end = m_buffer.data();
}

// Overwrites the whole buffer, so it may be called only when m_pos has reached m_end, and views
// into the old block are void afterwards. A short block is fine; only a count of 0 means the end,
// and that is remembered so that the source is not asked again.
bool Reader::Refill() {
    if (m_atEnd)
        return false;
    const std::size_t got = m_source(m_buffer.data(), m_buffer.size());
    m_pos = m_buffer.data();
    m_end = m_pos + got;
    if (got == 0)
        m_atEnd = true;
    return got != 0;
}

void Reader::Fail(const std::string& reason) const {
    throw JsonError(m_line, reason);
}

// The character found stays in place, so callers step over it themselves with ++m_pos. This is the
// one place where lines are counted, on the line feed only, so a CR LF pair counts once. Strings
// need no counting because a raw line break inside one is refused.
int Reader::SkipSpace() {
    for (;;) {
        while (m_pos != m_end) {
            const char c = *m_pos;
            if (c == '\n')
                ++m_line;
            else if (c != ' ' && c != '\t' && c != '\r')
                return static_cast<unsigned char>(c);
            ++m_pos;
        }
        if (!Refill())
            return -1;
    }
}

void Reader::Expect(char c, const char* what) {
    const int got = SkipSpace();
    if (got != c)
        Fail(std::string("expected ") + what);
    ++m_pos;
}

// Looks only at the first character and takes nothing but white space, so the matching reader can
// follow. Fail does not return, so the end of the text does not run on into the default branch.
Kind Reader::Peek() {
    const int c = SkipSpace();
    switch (c) {
    case '{':
        return Kind::Object;
    case '[':
        return Kind::Array;
    case '"':
        return Kind::String;
    case 't':
    case 'f':
        return Kind::Bool;
    case 'n':
        return Kind::Null;
    case -1:
        Fail("the text ends where a value should be");
    default:
        if (c == '-' || (c >= '0' && c <= '9'))
            return Kind::Number;
        Fail("a character that starts no value (" + Quoted(std::string(1, static_cast<char>(c))) + ")");
    }
}

// Opens a level for an object or array. The check comes before the push, so with the default limit
// 32 levels are allowed and the 33rd is refused; this also bounds the recursion of SkipValue.
void Reader::Enter(bool object) {
    if (m_depth >= m_limits.maxDepth)
        Fail("objects and arrays nested deeper than " + std::to_string(m_limits.maxDepth));
    // Levels stay in the vector after Leave, so a new one is needed only at a depth not reached
    // before. A reused level still holds the keys of the previous object, which is why they are
    // cleared below.
    if (m_levels.size() <= m_depth)
        m_levels.emplace_back();
    Level& level = m_levels[m_depth++];
    level.object = object;
    level.first = true;
    level.keys.clear();
    level.many.clear();
}

void Reader::Leave() {
    --m_depth;
}

void Reader::BeginObject() {
    const int c = SkipSpace();
    if (c != '{')
        Fail(std::string("expected an object, found ") + (c < 0 ? "the end of the text" : KindName(c)));
    ++m_pos;
    Enter(true);
}

// Needs an open object whose previous value has been fully read. Takes the comma, the key and the
// colon, leaving the reader before the value.
bool Reader::NextMember(std::string& key) {
    Level& level = m_levels[m_depth - 1];
    int c = SkipSpace();
    if (c == '}') {
        ++m_pos;
        Leave();
        return false;
    }
    if (!level.first) {
        if (c != ',')
            Fail("expected , or } after a member");
        ++m_pos;
        c = SkipSpace();
    }
    // After a comma a closing brace lands here too, which is how a trailing comma in an object is
    // refused.
    if (c != '"')
        Fail(level.first ? "expected a key or }" : "expected a key after ,");
    String(key);
    Expect(':', ": after a key");
    // Few members: a look through the list; many: a hash set (an object of thousands of keys
    // stays linear).
    const std::size_t seen = level.keys.size() + level.many.size();
    // Only one of the two containers holds keys at a time, so the sum is the number of members so
    // far. With the default limit the 1025th member is refused.
    if (seen >= m_limits.maxMembers)
        Fail("an object with more than " + std::to_string(m_limits.maxMembers) + " members");
    bool duplicate = false;
    if (level.many.empty()) {
        for (const std::string& k : level.keys)
            duplicate = duplicate || k == key;
        if (!duplicate) {
            level.keys.push_back(key);
            // The 17th key moves all of them into the set, and from then on the list stays empty.
            if (level.keys.size() > 16) {
                level.many.insert(level.keys.begin(), level.keys.end());
                level.keys.clear();
            }
        }
    } else {
        // insert reports false in its second part when the key was already there, so one lookup
        // both tests and stores.
        duplicate = !level.many.insert(key).second;
    }
    if (duplicate)
        Fail("a key appears twice in one object: " + Quoted(key));
    level.first = false;
    return true;
}

void Reader::BeginArray() {
    const int c = SkipSpace();
    if (c != '[')
        Fail(std::string("expected an array, found ") + (c < 0 ? "the end of the text" : KindName(c)));
    ++m_pos;
    Enter(false);
}

// Needs an open array whose previous element has been fully read. Takes only the comma, not the
// element. In "[,1]" the first call returns true and the value reader then fails on the comma.
bool Reader::NextElement() {
    Level& level = m_levels[m_depth - 1];
    const int c = SkipSpace();
    if (c == ']') {
        ++m_pos;
        Leave();
        return false;
    }
    if (!level.first) {
        if (c != ',')
            Fail("expected , or ] after an element");
        ++m_pos;
        if (SkipSpace() == ']')
            Fail("a , before ]");
    }
    level.first = false;
    return true;
}

namespace {

bool IsNumberChar(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

/// Checks -? (0 | [1-9][0-9]*) (. [0-9]+)? ([eE] [+-]? [0-9]+)? over the whole of [p, end); the
/// reason when it does not hold.
const char* NumberFault(const char* p, const char* end) {
    auto digit = [&] { return p != end && *p >= '0' && *p <= '9'; };
    if (p != end && *p == '-')
        ++p;
    // A leading 0 must stand alone before the point or exponent: 0.12 passes, 012 does not.
    if (p != end && *p == '0') {
        ++p;
        if (digit())
            return "a leading zero";
    } else {
        if (!digit())
            return "no digits";
        while (digit())
            ++p;
    }
    if (p != end && *p == '.') {
        ++p;
        if (!digit())
            return "no digits after the point";
        while (digit())
            ++p;
    }
    if (p != end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p != end && (*p == '+' || *p == '-'))
            ++p;
        if (!digit())
            return "no digits in the exponent";
        while (digit())
            ++p;
    }
    return p == end ? nullptr : "a stray character";
}

} // namespace

std::string_view Reader::ReadNumberText() {
    // Most numbers lie wholly in the buffer: checked in one pass where they are,
    // -? (0 | [1-9][0-9]*) (. [0-9]+)? ([eE] [+-]? [0-9]+)?
    const char* p = m_pos;
    const char* const end = m_end;
    auto digits = [&] {
        const char* from = p;
        // Characters below '0' turn into huge unsigned values, so one comparison covers both ends
        // of the range.
        while (p != end && static_cast<unsigned>(*p - '0') < 10u)
            ++p;
        return p != from;
    };
    const char* fault = nullptr;
    if (p != end && *p == '-')
        ++p;
    if (p != end && *p == '0') {
        ++p;
        if (p != end && static_cast<unsigned>(*p - '0') < 10u)
            fault = "a leading zero";
    } else if (!digits()) {
        fault = "no digits";
    }
    if (!fault && p != end && *p == '.') {
        ++p;
        if (!digits())
            fault = "no digits after the point";
    }
    if (!fault && p != end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p != end && (*p == '+' || *p == '-'))
            ++p;
        if (!digits())
            fault = "no digits in the exponent";
    }
    std::string_view text;
    // A byte left after the number proves that it ended inside this block. At the very end of the
    // block more digits may follow, so "1." there is not yet a fault: the verdict is dropped and
    // the gathered text is checked afresh. m_pos still stands at the number's first character for
    // that.
    if (p != end) {
        text = std::string_view(m_pos, static_cast<std::size_t>(p - m_pos));
        // Catches text such as 1.2.3 or 1-2, where the pass stopped at a character that could
        // belong to a number. Others, such as a comma or bracket, are left for the next call.
        if (!fault && IsNumberChar(*p))
            fault = "a stray character";
        m_pos = p;
    } else {
        // One that runs into the end of the buffer is gathered a character at a time.
        m_number.clear();
        for (int c = PeekChar(); c >= 0 && IsNumberChar(static_cast<char>(c)); c = PeekChar()) {
            // Stops one character past the limit, enough for the length check below to refuse the
            // number without gathering the rest.
            if (m_number.size() > m_limits.maxNumberLength)
                break;
            m_number += static_cast<char>(GetChar());
        }
        text = m_number;
        fault = NumberFault(text.data(), text.data() + text.size());
    }
    // Comes before the fault check because a number cut off while gathering may also look
    // malformed; its length is the true reason.
    if (text.size() > m_limits.maxNumberLength)
        Fail("a number longer than " + std::to_string(m_limits.maxNumberLength) + " characters");
    if (fault)
        Fail(std::string("a malformed number: ") + fault);
    return text;
}

double Reader::Number() {
    const Kind kind = Peek();
    if (kind != Kind::Number)
        Fail(std::string("expected a number, found ") + KindName(*m_pos));
    return NumberOf(ReadNumberText());
}

// Expects text that ReadNumberText has checked, so an exponent mark always has a character after
// it.
double Reader::NumberOf(std::string_view text) {
    double value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    const auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec == std::errc::result_out_of_range) {
        // Beyond the largest double is refused; below the smallest it is a zero of that sign, as
        // every reader of decimal numbers takes it.
        bool tiny = false;
        // from_chars gives the same error for too large and too small, so the sign of the exponent
        // decides: 1e-400 becomes 0, 1e400 is refused. Under the default limit of 64 characters a
        // number cannot get that small without a negative exponent.
        for (const char* p = first; p != last; ++p)
            if (*p == 'e' || *p == 'E')
                tiny = p[1] == '-';
        if (!tiny)
            Fail("a number too large for a double: " + std::string(text));
        value = text[0] == '-' ? -0.0 : 0.0;
    } else if (ec != std::errc() || ptr != last) {
        Fail("a malformed number: " + std::string(text));
    }
    return value;
}

// Takes exactly four digits of either case, the first being the highest: 20AC gives 0x20AC. The
// end of the text arrives as -1 and fails like a wrong digit.
unsigned Reader::ReadHex4() {
    unsigned value = 0;
    for (int i = 0; i < 4; ++i) {
        const int c = GetChar();
        value <<= 4;
        if (c >= '0' && c <= '9')
            value |= static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f')
            value |= static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            value |= static_cast<unsigned>(c - 'A' + 10);
        else
            Fail("a \\u escape without four hexadecimal digits");
    }
    return value;
}

// Called with the lead byte already taken. Copies the sequence to out while decoding it, since the
// code is needed only for the checks.
void Reader::ReadUtf8Tail(int lead, std::string& out) {
    unsigned minimum = 0;
    const int length = SequenceLength(static_cast<unsigned>(lead), minimum);
    if (length == 0)
        Fail("a string that is not UTF-8");
    // Keeps the payload bits of the lead byte: five for a length of 2, four for 3, three for 4.
    // For E2 82 AC this gives 2, then 0x82, then 0x20AC.
    unsigned code = static_cast<unsigned>(lead) & (0xFFu >> (length + 1));
    out += static_cast<char>(lead);
    for (int i = 1; i < length; ++i) {
        const int c = GetChar();
        // Also catches the end of the text, which GetChar returns as -1.
        if (c < 0x80 || c > 0xBF)
            Fail("a string that is not UTF-8");
        code = (code << 6) | (static_cast<unsigned>(c) & 0x3F);
        out += static_cast<char>(c);
    }
    // Refuses overlong forms such as E0 80 80, codes past the Unicode range, and surrogates, which
    // UTF-8 may not carry.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        Fail("a string that is not UTF-8");
}

// Replaces the content of out. Alternates between copying a plain run and handling the one byte
// that stopped it, until the closing quote.
void Reader::String(std::string& out) {
    const int first = SkipSpace();
    if (first != '"')
        Fail(std::string("expected a string, found ") +
             (first < 0 ? "the end of the text" : KindName(first)));
    ++m_pos;
    out.clear();
    for (;;) {
        // The plain run up to a quote, escape, control or non-ASCII byte, copied at once.
        const char* run = m_pos;
        while (run != m_end) {
            const auto c = static_cast<unsigned char>(*run);
            if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80)
                break;
            ++run;
        }
        out.append(m_pos, run);
        m_pos = run;
        // Checked after each run, so escapes and multi-byte characters added in the previous round
        // count too, and out can overshoot by about one block at most.
        if (out.size() > m_limits.maxText)
            Fail("a string longer than " + std::to_string(m_limits.maxText) + " bytes");
        if (m_pos == m_end) {
            if (!Refill())
                Fail("a string without its closing quote");
            continue; // the run goes on in the next block
        }
        const int c = static_cast<unsigned char>(*m_pos++);
        if (c == '"')
            return;
        if (c < 0x20)
            Fail(c == '\n' ? "a line break inside a string" : "a control character inside a string");
        if (c >= 0x80) {
            ReadUtf8Tail(c, out);
            continue;
        }
        // An escape.
        const int e = GetChar();
        switch (e) {
        case '"':
        case '\\':
        case '/':
            out += static_cast<char>(e);
            break;
        case 'b':
            out += '\b';
            break;
        case 'f':
            out += '\f';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 'u': {
            unsigned code = ReadHex4();
            if (code >= 0xDC00 && code <= 0xDFFF)
                Fail("a \\u escape of a lone low surrogate");
            // Codes above 0xFFFF are escaped as two surrogates, so the low half must follow at
            // once. For D83D and DE00 the sum below is 0x10000 + 0xF400 + 0x200 = 0x1F600.
            if (code >= 0xD800 && code <= 0xDBFF) {
                if (GetChar() != '\\' || GetChar() != 'u')
                    Fail("a \\u escape of a lone high surrogate");
                const unsigned low = ReadHex4();
                if (low < 0xDC00 || low > 0xDFFF)
                    Fail("a \\u escape of a lone high surrogate");
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            }
            AppendUtf8(out, code);
            break;
        }
        default:
            Fail("an unknown escape in a string");
        }
    }
}

// The caller has taken the first letter and passes the remaining ones. What follows the literal is
// left for the next call to judge.
void Reader::ReadLiteral(const char* rest) {
    for (const char* p = rest; *p; ++p)
        if (GetChar() != *p)
            Fail("a malformed literal (true, false or null)");
}

bool Reader::Bool() {
    const int c = SkipSpace();
    if (c == 't') {
        ++m_pos;
        ReadLiteral("rue");
        return true;
    }
    if (c == 'f') {
        ++m_pos;
        ReadLiteral("alse");
        return false;
    }
    Fail(std::string("expected true or false, found ") + (c < 0 ? "the end of the text" : KindName(c)));
}

void Reader::Null() {
    const int c = SkipSpace();
    if (c != 'n')
        Fail(std::string("expected null, found ") + (c < 0 ? "the end of the text" : KindName(c)));
    ++m_pos;
    ReadLiteral("ull");
}

// Goes through the same checked readers as a normal read, so a skipped value is refused for the
// same faults and limits. White space is dropped and strings are escaped anew by AppendString. If
// a read fails midway, raw keeps what was appended so far.
void Reader::SkipValue(std::string* raw) {
    switch (Peek()) {
    case Kind::Object: {
        BeginObject();
        if (raw)
            *raw += '{';
        std::string key;
        bool first = true;
        while (NextMember(key)) {
            if (raw) {
                if (!first)
                    *raw += ',';
                AppendString(*raw, key);
                *raw += ':';
            }
            first = false;
            SkipValue(raw);
        }
        if (raw)
            *raw += '}';
        return;
    }
    case Kind::Array: {
        BeginArray();
        if (raw)
            *raw += '[';
        bool first = true;
        while (NextElement()) {
            if (raw && !first)
                *raw += ',';
            first = false;
            SkipValue(raw);
        }
        if (raw)
            *raw += ']';
        return;
    }
    case Kind::String: {
        std::string text;
        String(text);
        if (raw)
            AppendString(*raw, text);
        return;
    }
    case Kind::Number: {
        const std::string_view text = ReadNumberText();
        // Called only for its range check; the result is dropped so that the digits in raw are not
        // rounded by a trip through a double.
        NumberOf(text);
        if (raw)
            *raw += text; // the number as it was written
        return;
    }
    case Kind::Bool: {
        const bool b = Bool();
        if (raw)
            *raw += b ? "true" : "false";
        return;
    }
    case Kind::Null:
        Null();
        if (raw)
            *raw += "null";
        return;
    }
}

// Meant for after the outermost value has been read, since the value readers stop right behind it
// and do not look further.
void Reader::ExpectEnd() {
    if (SkipSpace() != -1)
        Fail("more text after the end of the project");
}

// Bytes from 0x80 up are copied unchecked, so the result is valid JSON only if the text is UTF-8;
// IsUtf8 can tell beforehand.
void AppendString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out += kHex[c >> 4];
                out += kHex[c & 0xF];
            } else {
                out += ch;
            }
        }
    }
    out += '"';
}

// The value must be finite: to_chars would write nan or inf, which the reader refuses. Without a
// format argument it picks the shortest digits that read back exactly, at most 24 characters for a
// double, so the buffer suffices and the error code needs no test.
void AppendNumber(std::string& out, double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

// The longest value, the smallest 64-bit integer, takes 20 characters and fits the buffer.
void AppendInteger(std::string& out, long long value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

// Applies the rules of ReadUtf8Tail to text in memory and answers false instead of throwing. Empty
// text counts as well-formed.
bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        unsigned minimum = 0;
        const int length = SequenceLength(lead, minimum);
        // The length test must come before the loop, which would otherwise read past the end when
        // the text stops inside a sequence.
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size())
            return false;
        unsigned code = lead & (0xFFu >> (length + 1));
        for (int k = 1; k < length; ++k) {
            const auto c = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if (c < 0x80 || c > 0xBF)
                return false;
            code = (code << 6) | (c & 0x3Fu);
        }
        // For example ED A0 80 decodes to 0xD800, a surrogate, and is refused although each byte
        // is in range.
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += static_cast<std::size_t>(length);
    }
    return true;
}

} // namespace json
