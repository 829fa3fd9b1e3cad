/*
 * Turns doubles into text and text into doubles for the command line. The two private parsers look
 * only at the start of a text and return how many characters the number took, 0 meaning no match.
 * The public functions trim the text first; some then compare that length with the whole, which
 * tells a bare number from one followed by a unit.
 */
#include "cli/NumberText.h"

#include <charconv>
#include <cmath>

namespace cli {

void AppendNumber(std::string& out, double v, int digits) {
    // 17 significant digits of a double with exponent need at most 24 characters.
    char buffer[64];
    // The general format counts significant digits and changes to an exponent when the number
    // needs it: 1234.5 with 3 digits gives 1.23e+03, with 6 digits 1234.5.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, digits);
    out.append(buffer, result.ptr);
}

std::string FormatNumber(double v, int digits) {
    std::string s;
    AppendNumber(s, v, digits);
    return s;
}

std::string FormatShortest(double v) {
    char buffer[64];
    // Without a precision, to_chars writes the fewest digits that read back as the same double, so
    // 0.1 stays 0.1.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

std::string_view Trim(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n";
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

namespace {

// Parses a finite number at the start of text; returns the number of characters used, or 0.
std::size_t ParseLeadingNumber(std::string_view text, double& value) {
    std::size_t start = 0;
    if (!text.empty() && text[0] == '+')
        start = 1;
    // from_chars accepts "inf" and "nan" spelled out; a leading sign after '+' is not a number.
    if (start == 1 && text.size() > 1 && (text[1] == '-' || text[1] == '+'))
        return 0;
    // from_chars takes no leading '+', so parsing starts after it, while the returned length is
    // counted from text.data() and includes it.
    const char* first = text.data() + start;
    const char* last = text.data() + text.size();
    double v = 0.0;
    auto [ptr, ec] = std::from_chars(first, last, v, std::chars_format::general);
    if (ec != std::errc() || !std::isfinite(v))
        return 0;
    value = v;
    return static_cast<std::size_t>(ptr - text.data());
}

/// The length of an out-of-range number at the start of text, or 0.
std::size_t OutOfRangeLength(std::string_view text) {
    std::size_t start = 0;
    if (!text.empty() && text[0] == '+')
        start = 1;
    if (start == 1 && text.size() > 1 && (text[1] == '-' || text[1] == '+'))
        return 0;
    double v = 0.0;
    const char* first = text.data() + start;
    auto [ptr, ec] = std::from_chars(first, text.data() + text.size(), v, std::chars_format::general);
    // Even for an out-of-range number from_chars sets ptr past its last character, so 1e999 gives
    // 5.
    if (ec != std::errc::result_out_of_range)
        return 0;
    return static_cast<std::size_t>(ptr - text.data());
}

} // namespace

bool IsOutOfRangeNumber(std::string_view text) {
    text = Trim(text);
    const std::size_t used = OutOfRangeLength(text);
    return used != 0 && used == text.size();
}

bool StartsWithOutOfRangeNumber(std::string_view text) {
    return OutOfRangeLength(Trim(text)) != 0;
}

std::optional<double> ParseNumber(std::string_view text) {
    text = Trim(text);
    double v = 0.0;
    const std::size_t used = ParseLeadingNumber(text, v);
    if (used == 0 || used != text.size())
        return std::nullopt;
    return v;
}

bool SplitNumberAndUnit(std::string_view text, double& value, std::string_view& rest) {
    text = Trim(text);
    double v = 0.0;
    const std::size_t used = ParseLeadingNumber(text, v);
    if (used == 0)
        return false;
    value = v;
    // For "35C" value is 35 and rest is "C"; rest points into the caller's text and is empty after
    // a bare number.
    rest = Trim(text.substr(used));
    return true;
}

} // namespace cli
