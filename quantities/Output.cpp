/*
 * Turns moist-air property records into aligned tables, CSV or JSON, for a single state, for batch
 * rows and for lists of points. A stored value first passes through ShownValue, which settles its
 * unit, and then through the cell or number helper of its format, which decides how a value that
 * is no result reads. Tables collect rows of text cells and measure them before padding; CSV and
 * JSON are built in a string that then goes to the stream. Batch rows are instead appended to the
 * caller's string. The two public list writers differ only in the notes and processes they hand to
 * the shared table, CSV and JSON writers.
 */
#include "quantities/Output.h"

#include "engine/UnitConversion.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace quantities {

namespace {

// Width of a UTF-8 text in terminal columns: one per code point (the texts here have no wide
// or combining characters).
std::size_t DisplayWidth(std::string_view text) {
    // UTF-8 continuation bytes have the form 10xxxxxx, so masking with 0xC0 gives 0x80 and they
    // are not counted. "°C" is the bytes C2 B0 43: B0 is skipped and the width is 2.
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Text wider than width is appended whole, not cut, and width 0 means no padding. "°C" padded to 5
// gets 3 blanks, although it is 3 bytes long.
void Pad(std::string& out, std::string_view text, std::size_t width, bool right) {
    const std::size_t w = DisplayWidth(text);
    // The sizes are unsigned: without the comparison a text that is too wide would wrap around to
    // a huge fill.
    const std::size_t fill = w < width ? width - w : 0;
    if (right)
        out.append(fill, ' ');
    out.append(text);
    if (!right)
        out.append(fill, ' ');
}

/// A determined, finite value: NOT_COMPUTED and NaN or infinities (which a file may hold) are not.
bool IsResult(double v) {
    return v != NOT_COMPUTED && std::isfinite(v);
}

// JSON has no literal for NaN or infinity, so null keeps the document parseable and the member
// present.
void AppendJsonNumber(std::string& out, double v, int digits) {
    if (!IsResult(v))
        out += "null";
    else
        AppendNumber(out, v, digits);
}

// Appends nothing for a value that is no result. Callers write the separators themselves, so the
// field stays in place, empty.
void AppendCsvNumber(std::string& out, double v, int digits) {
    if (IsResult(v))
        AppendNumber(out, v, digits);
}

// Writes rows as an aligned table: a two-space gap between columns, numbers right-aligned.
void WriteAligned(std::ostream& out, const std::vector<std::vector<std::string>>& rows,
                  const std::vector<bool>& rightAligned) {
    // One width per alignment flag. Rows are indexed without a check, so no row may have more
    // cells than rightAligned has entries; a shorter row is fine.
    std::vector<std::size_t> widths(rightAligned.size(), 0);
    // First pass: the widest cell of each column, header rows included, has to be known before the
    // first line can be padded.
    for (const auto& row : rows)
        for (std::size_t c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], DisplayWidth(row[c]));
    std::string text;
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0)
                line += "  ";
            // A left-aligned last cell gets width 0, so lines do not end in blanks. A
            // right-aligned last cell still needs its full width, because its blanks stand in
            // front.
            const bool last = c + 1 == row.size();
            Pad(line, row[c], last && !rightAligned[c] ? 0 : widths[c], rightAligned[c]);
        }
        text += line;
        text += '\n';
    }
    out << text;
}

} // namespace

// index is the property number, counted from 1. Callers test the result for NOT_COMPUTED after
// this conversion, so the conversion has to hand that value through unchanged. English values are
// the same with and without raw.
double ShownValue(const MoistAirProperties& r, int index, UnitSystem system, bool raw) {
    const double v = r[index];
    if (raw || system == UnitSystem::English)
        return v;
    return units::DisplayValueSI(index, v);
}

// Tdb is compared in the record's own unit, so system must be the one the record is held in; a
// mismatch would compare kelvins with a Fahrenheit limit.
bool IsAbsentPhase(const MoistAirProperties& r, int index, UnitSystem system) {
    return units::IsAbsentPhase(index, r.Tdb, system == UnitSystem::English);
}

std::string TableCellText(const MoistAirProperties& r, int index, UnitSystem system,
                          const OutputOptions& options) {
    const double v = r[index];
    // Tests the stored value before conversion. NOT_COMPUTED and NaN skip this branch, so the
    // absent phase alone does not turn them into "N/A"; with raw the branch is off and the stored
    // number is shown.
    if (IsResult(v) && !options.raw && IsAbsentPhase(r, index, system))
        return kNotApplicableText;
    // Does not look at options.raw, so this case reads "N/A" in raw tables as well.
    if (IsNotApplicable(r, index))
        return kNotApplicableText;
    return ValueText(ShownValue(r, index, system, options.raw), options.digits);
}

std::string ValueText(double value, int digits) {
    // A value that is not a finite number (a file may hold NaN or infinities) is no result either.
    if (!IsResult(value))
        return kRangeText;
    return FormatNumber(value, digits);
}

std::string CsvField(std::string_view text, char separator) {
    // The closing '\0' ends the set for find_first_of, which takes it as a C string; without it
    // the search would run past the array. The separator itself must therefore not be '\0'.
    const char special[] = {separator, '"', '\r', '\n', '\0'};
    // Only the separator in use forces quotes: "1,5" is quoted with ',' but stays bare with ';'.
    if (text.find_first_of(special) == std::string_view::npos)
        return std::string(text);
    std::string quoted = "\"";
    for (char c : text) {
        // A quote inside the field is doubled: a"b becomes "a""b".
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string JsonString(std::string_view text) {
    std::string s = "\"";
    for (char c : text) {
        // char may be signed. Without the cast, UTF-8 bytes from 0x80 up would be negative, pass
        // the test for control characters and index kHex below its start.
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            s += "\\\"";
            break;
        case '\\':
            s += "\\\\";
            break;
        case '\n':
            s += "\\n";
            break;
        case '\r':
            s += "\\r";
            break;
        case '\t':
            s += "\\t";
            break;
        default:
            if (u < 0x20) {
                static constexpr char kHex[] = "0123456789abcdef";
                s += "\\u00";
                s += kHex[u >> 4];
                s += kHex[u & 15];
            } else {
                s += c;
            }
        }
    }
    s += '"';
    return s;
}

void WriteState(std::ostream& out, const MoistAirProperties& r, UnitSystem system,
                const OutputOptions& options) {
    switch (options.format) {
    case OutputFormat::Table: {
        std::vector<std::vector<std::string>> rows;
        // The header is an ordinary row, so its words count towards the column widths.
        rows.push_back({"#", "Symbol", "Property", "Value", "Unit"});
        for (const PropertyInfo& p : kProperties)
            rows.push_back({std::to_string(p.index), p.symbol, PropertyTextAt(p.index).name,
                            TableCellText(r, p.index, system, options),
                            PropertyUnit(p.index, system, options.raw)});
        // One flag for each of the five cells above; the two must change together.
        WriteAligned(out, rows, {true, false, false, true, false});
        break;
    }
    case OutputFormat::Csv: {
        std::string text = "index,symbol,name,value,unit\n";
        for (const PropertyInfo& p : kProperties) {
            // The symbol goes in unquoted, so symbols must not contain a comma, a quote or a line
            // break; name and unit go through CsvField.
            text +=
                std::to_string(p.index) + ',' + p.symbol + ',' + CsvField(PropertyTextAt(p.index).name) + ',';
            AppendCsvNumber(text, ShownValue(r, p.index, system, options.raw), options.digits);
            text += ',' + CsvField(PropertyUnit(p.index, system, options.raw)) + '\n';
        }
        out << text;
        break;
    }
    case OutputFormat::Json: {
        std::string text = "{\n  \"system\": ";
        text += JsonString(UnitSystemName(system));
        text += ",\n  \"raw\": ";
        text += options.raw ? "true" : "false";
        text += ",\n  \"properties\": [\n";
        for (const PropertyInfo& p : kProperties) {
            text += "    {\"index\": " + std::to_string(p.index) + ", \"symbol\": " + JsonString(p.symbol) +
                    ", \"name\": " + JsonString(PropertyTextAt(p.index).name) + ", \"value\": ";
            AppendJsonNumber(text, ShownValue(r, p.index, system, options.raw), options.digits);
            text += ", \"unit\": " + JsonString(PropertyUnit(p.index, system, options.raw)) + "}";
            // The comma is left out after the property numbered kPropertyCount, so that one has to
            // come last in kProperties; otherwise the array would end in a comma.
            text += p.index == kPropertyCount ? "\n" : ",\n";
        }
        text += "  ]\n}\n";
        out << text;
        break;
    }
    }
}

// Each symbol brings its own comma, so "error" closes the line as the last column. AppendBatchRow
// lays out its CSV fields in this same order.
std::string BatchCsvHeader() {
    std::string header;
    for (const PropertyInfo& p : kProperties) {
        header += p.symbol;
        header += ',';
    }
    header += "error\n";
    return header;
}

// r and error are independent: a null r empties the values, and error is written whether or not
// there is a record. The line number appears in JSON only.
void AppendBatchRow(std::string& out, long line, const MoistAirProperties* r, std::string_view error,
                    UnitSystem system, const OutputOptions& options) {
    // Room for 35 numbers of up to 24 characters and their separators at once, so that the row's
    // text grows once rather than number by number.
    out.reserve(out.size() + kPropertyCount * 25 + error.size() + 32);
    if (options.format == OutputFormat::Json) {
        out += "{\"line\":" + std::to_string(line);
        for (const PropertyInfo& p : kProperties) {
            // The comma can lead each member because "line" is already there. Symbols are written
            // unescaped, so they must not contain quotes or backslashes.
            out += ",\"";
            out += p.symbol;
            out += "\":";
            if (r == nullptr)
                out += "null";
            else
                AppendJsonNumber(out, ShownValue(*r, p.index, system, options.raw), options.digits);
        }
        out += ",\"error\":";
        // An empty message means no error and becomes null, not an empty string.
        out += error.empty() ? std::string("null") : JsonString(error);
        out += "}\n";
        return;
    }
    for (const PropertyInfo& p : kProperties) {
        // For a null record only the commas remain, which keeps the message in the error column.
        if (r != nullptr)
            AppendCsvNumber(out, ShownValue(*r, p.index, system, options.raw), options.digits);
        out += ',';
    }
    out += CsvField(error);
    out += '\n';
}

// Leaves the line open so that WritePointListsCsv can add the label and inputs columns before
// ending it.
std::string PointListCsvHeader(UnitSystem system, bool raw, char separator) {
    std::string header = "list";
    header += separator;
    header += "point";
    for (int index : kMainPropertyIndices) {
        header += separator;
        // Property numbers start at 1, array positions at 0.
        std::string column = kProperties[static_cast<std::size_t>(index - 1)].symbol;
        column += " [";
        column += PropertyUnit(index, system, raw);
        column += ']';
        header += CsvField(column, separator);
    }
    return header;
}

// Notes are either empty or parallel to their points: they are read by the point's position
// without a check. A chosen list without points still gets its header line.
void WritePointListsCsv(std::ostream& out, std::span<const MoistAirProperties* const> siPoints,
                        std::span<const MoistAirProperties* const> englishPoints,
                        const PointListCsvStyle& style, std::span<const PointNotes> siNotes,
                        std::span<const PointNotes> englishNotes) {
    // With a decimal comma, 20,5 would split into two fields if ',' also separated them.
    const char separator = style.decimalComma ? ';' : ',';
    std::string text;
    if (style.byteOrderMark)
        text += "\xEF\xBB\xBF";
    // A flag rather than a test for empty text, since text may already hold the byte-order mark or
    // have just been flushed. With the SI list switched off, the English section starts without an
    // empty line.
    bool firstSection = true;
    for (const UnitSystem system : {UnitSystem::SI, UnitSystem::English}) {
        const bool english = system == UnitSystem::English;
        if (!(english ? style.english : style.si))
            continue;
        if (!firstSection)
            text += '\n';
        firstSection = false;
        const std::span<const PointNotes> notes = english ? englishNotes : siNotes;
        text += PointListCsvHeader(system, style.raw, separator);
        if (!notes.empty()) {
            text += separator;
            text += "label";
            text += separator;
            text += "inputs";
        }
        text += '\n';
        // Numbering restarts at 1 in each section; after the increment below, n - 1 is the
        // position of the point's note.
        std::size_t n = 0;
        for (const MoistAirProperties* point : english ? englishPoints : siPoints) {
            const MoistAirProperties& r = *point;
            text += UnitSystemName(system);
            text += separator;
            text += std::to_string(++n);
            for (int index : kMainPropertyIndices) {
                text += separator;
                // Remembers where the number begins so that the replacement touches only its own
                // characters: 20.5 becomes 20,5 while earlier text keeps its points. For an empty
                // field the range is empty.
                const std::size_t start = text.size();
                AppendCsvNumber(text, ShownValue(r, index, system, style.raw), style.digits);
                if (style.decimalComma)
                    std::replace(text.begin() + static_cast<std::ptrdiff_t>(start), text.end(), '.', ',');
            }
            if (!notes.empty()) {
                text += separator;
                text += CsvField(notes[n - 1].label, separator);
                text += separator;
                text += CsvField(notes[n - 1].inputs, separator);
            }
            text += '\n';
            // Flushes only between rows, so the start offset taken within a row stays valid. What
            // is left goes out after the loops.
            if (text.size() > 65536) {
                out << text;
                text.clear();
            }
        }
    }
    out << text;
}

namespace {

// One unit system's list of points.
struct PointList {
    const char* name;
    UnitSystem system;
    std::span<const MoistAirProperties* const> points;
    std::span<const PointNotes> notes = {}; ///< parallel to points; empty for a point file
};

// Each list as a titled aligned table of the 14 listed properties.
void WritePointListsTable(std::ostream& out, std::span<const PointList> lists, const OutputOptions& options) {
    bool first = true;
    for (const PointList& list : lists) {
        if (!first)
            out << '\n';
        first = false;
        out << list.name << " points: " << list.points.size() << '\n';
        // An empty list shows just its title line with the count 0.
        if (list.points.empty())
            continue;
        const bool notes = !list.notes.empty();
        // Two header rows, symbols above units; both take part in the column widths.
        std::vector<std::vector<std::string>> rows(2);
        rows[0].push_back("#");
        rows[1].push_back("");
        if (notes) {
            rows[0].push_back("Label");
            rows[1].push_back("");
        }
        for (int index : kMainPropertyIndices) {
            rows[0].push_back(kProperties[static_cast<std::size_t>(index - 1)].symbol);
            rows[1].push_back(PropertyUnit(index, list.system, options.raw));
        }
        if (notes) {
            rows[0].push_back("Inputs");
            rows[1].push_back("");
        }
        std::size_t n = 0;
        for (const MoistAirProperties* point : list.points) {
            const MoistAirProperties& r = *point;
            std::vector<std::string> row{std::to_string(++n)};
            if (notes)
                row.push_back(list.notes[n - 1].label);
            for (int index : kMainPropertyIndices)
                row.push_back(TableCellText(r, index, list.system, options));
            if (notes)
                row.push_back(list.notes[n - 1].inputs);
            rows.push_back(std::move(row));
        }
        // Starts with all columns right-aligned and sized from the header row, so the flags match
        // the cells with or without notes.
        std::vector<bool> right(rows[0].size(), true);
        if (notes) {
            right[1] = false; // texts read from the left
            right.back() = false;
        }
        WriteAligned(out, rows, right);
    }
}

// Both lists as one JSON object: per list the units and the points, written out in pieces of
// about 64 KiB so that a long list is never held as one text.
void WritePointListsJson(std::ostream& out, std::span<const PointList> lists, const OutputOptions& options,
                         const std::span<const std::string>* processes = nullptr) {
    // The commas depend on the first... flags, not on what text holds, so emptying text in the
    // middle of the object does not disturb them.
    std::string text = "{";
    bool firstList = true;
    for (const PointList& list : lists) {
        text += firstList ? "\n" : ",\n";
        firstList = false;
        text += "  " + JsonString(list.name) + ": {\n    \"units\": {";
        bool firstUnit = true;
        for (int index : kMainPropertyIndices) {
            text += firstUnit ? "" : ", ";
            firstUnit = false;
            text += JsonString(kProperties[static_cast<std::size_t>(index - 1)].symbol) + ": " +
                    JsonString(PropertyUnit(index, list.system, options.raw));
        }
        text += "},\n    \"points\": [";
        bool firstPoint = true;
        // Position of the current point in notes; it must advance once per point, including points
        // whose label and inputs are both empty.
        std::size_t listed = 0;
        for (const MoistAirProperties* point : list.points) {
            const MoistAirProperties& r = *point;
            text += firstPoint ? "\n      {" : ",\n      {";
            firstPoint = false;
            bool firstValue = true;
            for (int index : kMainPropertyIndices) {
                text += firstValue ? "" : ", ";
                firstValue = false;
                text += JsonString(kProperties[static_cast<std::size_t>(index - 1)].symbol) + ": ";
                AppendJsonNumber(text, ShownValue(r, index, list.system, options.raw), options.digits);
            }
            if (!list.notes.empty()) {
                const PointNotes& note = list.notes[listed];
                if (!note.label.empty())
                    text += ", \"label\": " + JsonString(note.label);
                if (!note.inputs.empty())
                    text += ", \"inputs\": " + JsonString(note.inputs);
            }
            ++listed;
            text += '}';
            if (text.size() > 65536) {
                out << text;
                text.clear();
            }
        }
        // firstPoint is still true when the list had no points, and the array then closes at once
        // as [].
        text += firstPoint ? "]\n  }" : "\n    ]\n  }";
    }
    // A null pointer leaves the member out, while a pointer to an empty span writes "processes":
    // [].
    if (processes) {
        text += ",\n  \"processes\": [";
        bool first = true;
        for (const std::string& process : *processes) {
            text += first ? "\n    " : ",\n    ";
            first = false;
            // Inserted verbatim, so each string must already be a complete JSON value.
            text += process;
        }
        text += first ? "]" : "\n  ]";
    }
    text += "\n}\n";
    out << text;
}

} // namespace

void WriteProjectLists(std::ostream& out, std::span<const MoistAirProperties* const> siPoints,
                       std::span<const MoistAirProperties* const> englishPoints,
                       std::span<const PointNotes> siNotes, std::span<const PointNotes> englishNotes,
                       std::span<const std::string> processes, const OutputOptions& options) {
    const PointList lists[] = {{"SI", UnitSystem::SI, siPoints, siNotes},
                               {"English", UnitSystem::English, englishPoints, englishNotes}};
    switch (options.format) {
    case OutputFormat::Table:
        WritePointListsTable(out, lists, options);
        break;
    // The style keeps its defaults otherwise: both sections, ',' between fields and no byte-order
    // mark. The processes are not passed on here or to the table; only JSON carries them.
    case OutputFormat::Csv: {
        PointListCsvStyle style;
        style.digits = options.digits;
        style.raw = options.raw;
        WritePointListsCsv(out, siPoints, englishPoints, style, siNotes, englishNotes);
        break;
    }
    case OutputFormat::Json:
        WritePointListsJson(out, lists, options, &processes);
        break;
    }
}

void WritePointLists(std::ostream& out, std::span<const MoistAirProperties* const> siPoints,
                     std::span<const MoistAirProperties* const> englishPoints, const OutputOptions& options) {
    // Without notes the writers leave out the label and inputs columns or members.
    const PointList lists[] = {{"SI", UnitSystem::SI, siPoints},
                               {"English", UnitSystem::English, englishPoints}};
    switch (options.format) {
    case OutputFormat::Table:
        WritePointListsTable(out, lists, options);
        break;
    case OutputFormat::Csv: {
        PointListCsvStyle style;
        style.digits = options.digits;
        style.raw = options.raw;
        WritePointListsCsv(out, siPoints, englishPoints, style);
        break;
    }
    case OutputFormat::Json:
        // No processes argument, so the object has no "processes" member at all.
        WritePointListsJson(out, lists, options);
        break;
    }
}

} // namespace quantities
