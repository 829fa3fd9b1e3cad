/*
 * Turns CSV text into solver inputs in two stages. The header is parsed once into a layout and a
 * map from solver inputs to columns; each data row is then split the same way and read through
 * that map, so the columns may stand in any order. Both stages report failure by their return
 * value, with the reason in the error string.
 */
#include "cli/BatchInput.h"

#include "cli/NumberText.h"

namespace cli {

// Walks the line once, with quoted telling whether a comma separates or is text: 20,"1,5" gives
// the two fields 20 and 1,5. The last field is added after the loop, so an empty line gives one
// empty field and a line ending in a comma gives an empty last one.
std::vector<std::string> SplitCsvLine(std::string_view line) {
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;    // inside a quoted part
    bool wasQuoted = false; // the field had a quoted part: keep its blanks
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"') {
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
        } else if (c == ',') {
            fields.push_back(wasQuoted ? field : std::string(Trim(field)));
            field.clear();
            wasQuoted = false;
        } else {
            field += c;
        }
    }
    fields.push_back(wasQuoted ? field : std::string(Trim(field)));
    return fields;
}

bool IsBlankLine(std::string_view line) {
    return Trim(line).empty();
}

std::optional<BatchHeader> ParseBatchHeader(std::string_view line, bool english, std::string& error) {
    // A UTF-8 byte-order mark, as spreadsheet programs write it, is not part of the first name.
    if (line.substr(0, 3) == "\xEF\xBB\xBF")
        line.remove_prefix(3);
    if (line.find(',') == std::string_view::npos &&
        (line.find(';') != std::string_view::npos || line.find('\t') != std::string_view::npos)) {
        error = "the header \"" + std::string(Trim(line)) +
                "\" has no commas: separate the columns with commas, e.g. Tdb[C],RH[%],P[bar]";
        return std::nullopt;
    }
    const std::vector<std::string> fields = SplitCsvLine(line);
    std::vector<InputColumn> columns;
    for (const std::string& field : fields) {
        std::string_view text = field;
        std::string_view name = text;
        std::string_view unit;
        const auto open = text.find('[');
        if (open != std::string_view::npos) {
            // An opening bracket was found, so text is not empty and back() is valid.
            if (text.back() != ']') {
                error = "header column \"" + field + "\": write the unit in brackets, e.g. Tdb[C]";
                return std::nullopt;
            }
            name = Trim(text.substr(0, open));
            // For Tdb[C], size 6 and open 3 give a length of 6 - 3 - 2 = 1: the C between the
            // brackets.
            unit = text.substr(open + 1, text.size() - open - 2);
        }
        const auto kind = InputKindFromName(name);
        if (!kind) {
            error = "header column \"" + field + "\": unknown input \"" + std::string(name) +
                    "\"; the inputs are " + InputNameList() + ", each with its unit in brackets, e.g. " +
                    "Tdb[C],RH[%],P[bar]";
            return std::nullopt;
        }
        std::string unitError;
        // A column without brackets arrives here with an empty unit; whether its quantity allows
        // that is decided by this call.
        const auto parsedUnit = ParseInputUnit(*kind, unit, unitError);
        if (!parsedUnit) {
            error = "header column \"" + field + "\": " + unitError;
            return std::nullopt;
        }
        columns.push_back({*kind, *parsedUnit});
    }
    std::string layoutError;
    const auto layout = MakeInputLayout(columns, english, layoutError);
    if (!layout) {
        error = "header \"" + std::string(Trim(line)) + "\": " + layoutError;
        return std::nullopt;
    }
    BatchHeader header;
    header.layout = *layout;
    header.columnCount = columns.size();
    // Finds each solver input's column by its kind: for P[bar],RH[%],Tdb[C] the columns of Tdb, RH
    // and P are 2, 1 and 0.
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t c = 0; c < columns.size(); ++c)
            if (columns[c].kind == layout->inputs[i].kind)
                header.columnOf[i] = c;
    return header;
}

bool ParseBatchRow(std::string_view line, const BatchHeader& header, std::array<double, 3>& values,
                   std::string& error) {
    const std::vector<std::string> fields = SplitCsvLine(line);
    // columnOf holds indices below columnCount, so this check also keeps the lookups below within
    // fields.
    if (fields.size() != header.columnCount) {
        error = "expected " + std::to_string(header.columnCount) + " fields as in the header, found " +
                std::to_string(fields.size());
        return false;
    }
    // Values are read in solver order, so when several fields are bad the error names the first in
    // that order, not the first in the line.
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string& field = fields[header.columnOf[i]];
        const char* name = InputName(header.layout.inputs[i].kind);
        if (Trim(field).empty()) {
            error = std::string(name) + ": the value is missing";
            return false;
        }
        const auto value = ParseNumber(field);
        if (!value) {
            error = std::string(name) + ": \"" + field +
                    "\" is not a number (write numbers with a '.' decimal point)";
            return false;
        }
        values[i] = *value;
    }
    return true;
}

} // namespace cli
