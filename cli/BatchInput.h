// The CSV input of batch mode: a header naming each input with its unit in brackets
// ("Tdb[C],RH[%],P[bar]"), then one state per line.
//
// A point list as the program exports it (columns "list", "point" and the 14 main properties,
// "Tdb [°C]" and so on) is read as input too: its states are taken from Tdb, RH (a fraction,
// "dimensionless") and P, and the other columns are passed over. A header separated by ';'
// instead of ',' (as exported for spreadsheets that use the decimal comma) takes ';' as the field
// separator and accepts ',' as the decimal point in its rows.
#pragma once

#include "cli/StateInput.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

struct BatchHeader {
    InputLayout layout;
    /// The CSV column of each solver input (Tdb, second input, P).
    std::array<std::size_t, 3> columnOf{};
    std::size_t columnCount = 0;
    char separator = ',';      ///< ';' for a header without commas but with semicolons
    bool decimalComma = false; ///< rows may write ',' as the decimal point (with ';' separators)
};

/// Splits one CSV line into fields: commas separate, a field may be enclosed in double quotes
/// (a doubled quote inside stands for one); blanks around fields are dropped.
std::vector<std::string> SplitCsvLine(std::string_view line, char separator = ',');

/// Parses the header line. Every column names an input: "Tdb[K]", "RH[%]", "P[psi]", "W" (a
/// humidity ratio needs no unit); or the header is that of an exported point list (see above).
/// On failure error says why.
std::optional<BatchHeader> ParseBatchHeader(std::string_view line, bool english, std::string& error);

/// Parses the values of one data line into the solver's order (in the header's units).
bool ParseBatchRow(std::string_view line, const BatchHeader& header, std::array<double, 3>& values,
                   std::string& error);

/// True for a line with nothing but blanks: such lines are skipped.
bool IsBlankLine(std::string_view line);

} // namespace cli
