// The CSV input of batch mode: a header naming each input with its unit in brackets
// ("Tdb[C],RH[%],P[bar]"), then one state per line.
//
// A point list as the program exports it (columns "list", "point" and the 14 main properties,
// "Tdb [°C]" and so on) is read as input too: its states are taken from Tdb, RH (a fraction,
// "dimensionless") and P, and the other columns are passed over. A header separated by ';'
// instead of ',' (as exported for spreadsheets that use the decimal comma) takes ';' as the field
// separator and accepts ',' as the decimal point in its rows.
#pragma once

#include "quantities/StateInput.h"

#include <array>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quantities {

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

/// True for a line with nothing but blanks (a failed row after the header).
bool IsBlankLine(std::string_view line);

/// The longest input line that is read as a row (64 KiB); a longer one is a failed row, and only
/// this much of it is ever held in memory.
inline constexpr std::size_t kMaxLineBytes = 64 * 1024;
/// At most this many characters of an input text are quoted in a message.
inline constexpr std::size_t kMaxQuotedChars = 40;

/// An input text fit to stand in a message or an output field: bytes that are not valid UTF-8
/// become U+FFFD, and a text longer than kMaxQuotedChars characters is cut there and marked "…".
std::string Excerpt(std::string_view text);
/// The whole text with every byte that is not valid UTF-8 replaced by U+FFFD.
std::string ValidUtf8(std::string_view text);

/// Reads lines of any length with bounded memory. A line ends at LF, CR LF or a lone CR; the end
/// of the input ends the last line. Lines longer than kMaxLineBytes are cut to that length and
/// flagged; the rest of such a line is skipped without being stored.
class LineReader {
public:
    explicit LineReader(std::istream& in) : m_in(in) {}

    /// The next line into `line` (without its line end). False at the end of the input.
    bool Next(std::string& line, bool& tooLong);
    /// Lines read so far (the number of the last line returned).
    long LineNumber() const { return m_lineNumber; }

private:
    std::istream& m_in;
    long m_lineNumber = 0;
};

} // namespace quantities
