/*
 * Turns the text of a batch input into numbers. LineReader cuts the stream into lines,
 * ParseBatchHeader makes a BatchHeader of the header line, and ParseBatchRow uses that header to
 * pick three values out of a data line. The header has to be parsed first, because its separator,
 * column count and columnOf steer the reading of the rows. A row is tried on a quick path that
 * copies no field; whatever that path turns down is read again by a slower one that knows quotes
 * and decimal commas and words the error. Failures come back as false or an empty optional with a
 * message, and input text quoted there goes through Excerpt.
 */
#include "quantities/BatchInput.h"

#include "engine/MoistAirProperties.h"
#include "quantities/NumberText.h"

#include <algorithm>
#include <cctype>

#include <cstdint>

namespace quantities {

namespace {

bool SameName(std::string_view a, std::string_view b) {
    // The sizes are compared first because this form of std::equal reads as many characters from b
    // as a has. The casts are needed because std::tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The numbering columns of an exported point list ("list" holds SI or English, "point" the row).
bool IsListColumn(std::string_view name) {
    return SameName(name, "list") || SameName(name, "point");
}

// A property of the record that is not an input (Va, Hm, ...), as a point list has them.
bool IsResultOnlyColumn(std::string_view name) {
    // A name that is an input never counts as result-only, even if kProperties lists its symbol
    // too.
    if (InputKindFromName(name))
        return false;
    return std::any_of(kProperties.begin(), kProperties.end(),
                       [name](const PropertyInfo& p) { return SameName(name, p.symbol); });
}

// One header column cut into its parts. name and unit are views into field of the same object, so
// it must not be moved or copied once they are set: a short string's characters lie inside the
// string object itself.
struct HeaderColumn {
    std::string field;
    std::string_view name;
    std::string_view unit;
};

} // namespace

// Works in one pass with two flags, and returns at least one field: an empty line gives one empty
// field. Inside quotes the separator is ordinary text, so 1,"2,5",3 gives three fields. A quote
// that is not closed runs to the end of the line and takes the separators there with it.
std::vector<std::string> SplitCsvLine(std::string_view line, char separator) {
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;    // inside a quoted part
    bool wasQuoted = false; // the field had a quoted part: keep its blanks
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"') {
                // The second quote of a pair is skipped, or it would end the quoted part: "a""b"
                // gives a"b.
                if (i + 1 < line.size() && line[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
            wasQuoted = true;
        } else if (c == separator) {
            fields.push_back(wasQuoted ? field : std::string(Trim(field)));
            field.clear();
            wasQuoted = false;
        } else {
            field += c;
        }
    }
    // The last field has no separator behind it and is added here, so "1,2," gives three fields,
    // the last one empty.
    fields.push_back(wasQuoted ? field : std::string(Trim(field)));
    return fields;
}

bool IsBlankLine(std::string_view line) {
    return Trim(line).empty();
}

namespace {

/// The length of the well-formed UTF-8 sequence at the start of text, or 0.
std::size_t Utf8SequenceLength(std::string_view text) {
    // text must not be empty; Sanitised calls this only while bytes remain.
    const auto c = static_cast<unsigned char>(text[0]);
    if (c < 0x80)
        return 1;
    std::size_t n = 0;
    std::uint32_t cp = 0;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII characters.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (text.size() < n)
        return 0;
    // Each continuation byte adds six bits: E2 80 A6 starts with 0x2, becomes 0x80 and ends as
    // 0x2026.
    for (std::size_t k = 1; k < n; ++k) {
        const auto d = static_cast<unsigned char>(text[k]);
        if ((d & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (d & 0x3F);
    }
    // Rejects values written with more bytes than they need (E0 80 80 would give 0), values past
    // U+10FFFF and the surrogates.
    if ((n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000) || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

} // namespace

namespace {

// maxChars counts code points, not bytes, and npos means no cut. The limit is tested only while
// text remains, so with a limit of 40 a text of exactly 40 characters stays whole and one of 41
// becomes 40 and the ellipsis.
std::string Sanitised(std::string_view text, std::size_t maxChars) {
    std::string out;
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (chars == maxChars) {
            out += "\xE2\x80\xA6"; // the ellipsis: cut here
            break;
        }
        const std::size_t n = Utf8SequenceLength(text.substr(i));
        if (n == 0) {
            out += "\xEF\xBF\xBD"; // U+FFFD for a byte that is not UTF-8
            // Only one byte is passed over, so that a valid character right after a broken
            // sequence is still found. A three-byte sequence cut off after two bytes therefore
            // gives two marks.
            ++i;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
        ++chars;
    }
    return out;
}

} // namespace

std::string Excerpt(std::string_view text) {
    return Sanitised(text, kMaxQuotedChars);
}

std::string ValidUtf8(std::string_view text) {
    return Sanitised(text, std::string_view::npos);
}

bool LineReader::Next(std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    std::streambuf* buffer = m_in.rdbuf();
    // A last line without a line end sets eofbit but is still returned; the call after it stops
    // here.
    if (buffer == nullptr || !m_in.good())
        return false;
    bool any = false;
    for (;;) {
        const auto c = buffer->sbumpc();
        // The test is made before the cast to char, so that a 0xFF byte in the input is not taken
        // for the end. Reading straight from the buffer does not touch the stream's state, hence
        // the setstate.
        if (c == std::char_traits<char>::eof()) {
            m_in.setstate(std::ios::eofbit);
            break;
        }
        // Tells an empty line from the end of the input: a lone LF returns true with an empty
        // line, no byte at all returns false.
        any = true;
        const char ch = static_cast<char>(c);
        if (ch == '\n')
            break;
        if (ch == '\r') {
            // sgetc looks without consuming, so after a lone CR the next line keeps its first
            // character. Were the LF left behind, every CR LF would yield an extra blank line and
            // shift the line numbers.
            if (buffer->sgetc() == '\n')
                buffer->sbumpc();
            break;
        }
        // A line of exactly kMaxLineBytes is not too long; the next byte sets the flag. The loop
        // still runs to the line end, so that the following call starts on a new line.
        if (line.size() < kMaxLineBytes)
            line += ch;
        else
            tooLong = true;
    }
    if (!any)
        return false;
    ++m_lineNumber;
    return true;
}

std::optional<BatchHeader> ParseBatchHeader(std::string_view line, bool english, std::string& error) {
    // A UTF-8 byte-order mark, as spreadsheet programs write it, is not part of the first name.
    if (line.substr(0, 3) == "\xEF\xBB\xBF")
        line.remove_prefix(3);
    char separator = ',';
    // One comma anywhere settles on ',' even if there are semicolons too. A header with neither,
    // nor a tab, goes on as a single column.
    if (line.find(',') == std::string_view::npos) {
        if (line.find(';') != std::string_view::npos) {
            separator = ';'; // a spreadsheet's export where the comma is the decimal point
        } else if (line.find('\t') != std::string_view::npos) {
            error = "the header \"" + Excerpt(Trim(line)) +
                    "\" has no commas: separate the columns with commas, e.g. Tdb[C],RH[%],P[bar]";
            return std::nullopt;
        }
    }
    const std::vector<std::string> fields = SplitCsvLine(line, separator);
    std::vector<HeaderColumn> named;
    named.reserve(fields.size());
    for (const std::string& field : fields) {
        named.push_back({field, {}, {}});
    }
    // The views are set in a second pass, when each element is in its final place; push_back above
    // moves it there from a temporary.
    for (HeaderColumn& column : named) {
        std::string_view text = column.field;
        column.name = text;
        const auto open = text.find('[');
        if (open != std::string_view::npos) {
            if (text.back() != ']') {
                error = "header column \"" + Excerpt(column.field) +
                        "\": write the unit in brackets, e.g. Tdb[C]";
                return std::nullopt;
            }
            column.name = Trim(text.substr(0, open));
            // For "Tdb[C]" open is 3 and the size 6, so the unit has 6 - 3 - 2 = 1 character;
            // "Tdb[]" gives an empty unit.
            column.unit = text.substr(open + 1, text.size() - open - 2);
        }
    }

    // A point list (known by its numbering columns) names more than the inputs of a state: its
    // state is (Tdb, RH, P), or the first other second input it has, and the remaining columns are
    // passed over. Any other header must name inputs only, so that a misspelt input is reported.
    const bool pointList =
        std::any_of(named.begin(), named.end(), [](const HeaderColumn& c) { return IsListColumn(c.name); });
    std::optional<InputKind> secondOfList;
    if (pointList) {
        // The order of this list is the preference, not the order of the columns: a list with both
        // Twb and RH is read by its RH.
        for (InputKind kind : {InputKind::RH, InputKind::W, InputKind::Tdp, InputKind::Twb}) {
            if (std::any_of(named.begin(), named.end(),
                            [kind](const HeaderColumn& c) { return InputKindFromName(c.name) == kind; })) {
                secondOfList = kind;
                break;
            }
        }
    }

    std::vector<InputColumn> columns;
    // With the header list,point,Tdb,RH,P this becomes {2, 3, 4}.
    std::vector<std::size_t> fieldOf; // the CSV column of each entry of columns
    for (std::size_t f = 0; f < named.size(); ++f) {
        const HeaderColumn& column = named[f];
        const auto kind = InputKindFromName(column.name);
        if (pointList) {
            const bool used =
                kind && (*kind == InputKind::Tdb || *kind == InputKind::P || kind == secondOfList);
            // Skips surplus inputs, numbering and result columns. An unknown name is not skipped
            // and ends in the error below, in a point list as well.
            if (!used && (kind || IsListColumn(column.name) || IsResultOnlyColumn(column.name)))
                continue;
        }
        if (!kind) {
            error = "header column \"" + Excerpt(column.field) + "\": unknown input \"" +
                    Excerpt(column.name) + "\"; the inputs are " + InputNameList() +
                    std::string(kAltitudeNote) + ", each with its unit in brackets, e.g. " +
                    "Tdb[C],RH[%],P[bar] or Tdb[C],RH[%],Z[m]";
            return std::nullopt;
        }
        std::string unitError;
        const auto parsedUnit = ParseInputUnit(*kind, column.unit, unitError, IsAltitudeName(column.name));
        if (!parsedUnit) {
            error = "header column \"" + Excerpt(column.field) + "\": " + unitError;
            return std::nullopt;
        }
        columns.push_back({*kind, *parsedUnit});
        fieldOf.push_back(f);
    }
    std::string layoutError;
    const auto layout = MakeInputLayout(columns, english, layoutError);
    if (!layout) {
        error = "header \"" + Excerpt(Trim(line)) + "\": " + layoutError;
        return std::nullopt;
    }
    BatchHeader header;
    header.layout = *layout;
    // Counts the passed-over columns too, since each row must have a field for them.
    header.columnCount = fields.size();
    header.separator = separator;
    header.decimalComma = separator == ';';
    // Matches by kind, as the header may name the inputs in any order: P[bar],Tdb[C],RH[%] gives
    // columnOf {1, 2, 0} for Tdb, RH, P.
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t c = 0; c < columns.size(); ++c)
            if (columns[c].kind == layout->inputs[i].kind)
                header.columnOf[i] = fieldOf[c];
    return header;
}

namespace {

// The common row, without quotes and with '.' decimal points, read in place: no field is copied.
// False when the row is not of that kind or a field is not a number; the full reading then tells
// why.
bool ParsePlainRow(std::string_view line, const BatchHeader& header, std::array<double, 3>& values) {
    // Bounds the array of views on the stack; a row with more columns takes the full reading.
    constexpr std::size_t kMaxPlainColumns = 16;
    if (header.decimalComma || header.columnCount > kMaxPlainColumns ||
        line.find('"') != std::string_view::npos)
        return false;
    std::array<std::string_view, kMaxPlainColumns> fields;
    std::size_t count = 0;
    for (std::size_t start = 0;;) {
        const std::size_t end = line.find(header.separator, start);
        // Tested before the store, so that count never passes columnCount, and with it the end of
        // the array.
        if (count == header.columnCount)
            return false;
        fields[count++] =
            line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    if (count != header.columnCount)
        return false;
    for (std::size_t i = 0; i < 3; ++i) {
        const std::optional<double> value = ParseNumber(fields[header.columnOf[i]]);
        if (!value)
            return false;
        values[i] = *value;
    }
    return true;
}

} // namespace

// values is filled in the solver's order and may be partly overwritten when the result is false,
// so use it only after true. The message names the first input in that order that fails, not the
// leftmost bad field.
bool ParseBatchRow(std::string_view line, const BatchHeader& header, std::array<double, 3>& values,
                   std::string& error) {
    if (ParsePlainRow(line, header, values))
        return true;
    const std::vector<std::string> fields = SplitCsvLine(line, header.separator);
    if (fields.size() != header.columnCount) {
        error = "expected " + std::to_string(header.columnCount) + " fields as in the header, found " +
                std::to_string(fields.size());
        return false;
    }
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string& field = fields[header.columnOf[i]];
        const char* name = InputColumnName(header.layout.inputs[i]);
        if (Trim(field).empty()) {
            error = std::string(name) + ": the value is missing";
            return false;
        }
        std::optional<double> value;
        // With ';' between the fields a comma can only belong to the number: "1,5" is parsed as
        // "1.5". Under a ',' header a comma gets here only from a quoted field and is left as it
        // is.
        if (header.decimalComma && field.find(',') != std::string::npos) {
            std::string point = field;
            std::replace(point.begin(), point.end(), ',', '.');
            value = ParseNumber(point);
        } else {
            value = ParseNumber(field);
        }
        if (!value) {
            if (IsOutOfRangeNumber(field))
                error = std::string(name) + ": \"" + Excerpt(Trim(field)) +
                        "\" is out of range (too large or too small for a number)";
            else
                error = std::string(name) + ": \"" + Excerpt(field) +
                        "\" is not a number (write numbers with a " +
                        (header.decimalComma ? "',' or '.'" : "'.'") + " decimal point)";
            return false;
        }
        values[i] = *value;
    }
    return true;
}

} // namespace quantities
