// The CSV input of batch mode: a header naming each input with its unit in brackets
// ("Tdb[C],RH[%],P[bar]"), then one state per line.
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
};

/// Splits one CSV line into fields: commas separate, a field may be enclosed in double quotes
/// (a doubled quote inside stands for one); blanks around fields are dropped.
std::vector<std::string> SplitCsvLine(std::string_view line);

/// Parses the header line. Every column names an input: "Tdb[K]", "RH[%]", "P[psi]", "W" (a
/// humidity ratio needs no unit). On failure error says why.
std::optional<BatchHeader> ParseBatchHeader(std::string_view line, bool english, std::string& error);

/// Parses the values of one data line into the solver's order (in the header's units).
bool ParseBatchRow(std::string_view line, const BatchHeader& header, std::array<double, 3>& values,
                   std::string& error);

/// True for a line with nothing but blanks: such lines are skipped.
bool IsBlankLine(std::string_view line);

} // namespace cli
