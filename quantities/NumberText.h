// Numbers to and from text, always with '.' as the decimal point whatever the process locale:
// std::to_chars and std::from_chars never consult the locale.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quantities {

/// Significant digits of "%g", the default of every output.
inline constexpr int kDefaultDigits = 6;
/// Enough significant digits that every double reads back as the same double.
inline constexpr int kRoundTripDigits = 17;

/// Appends v as the C format "%.<digits>g" would write it in the C locale.
void AppendNumber(std::string& out, double v, int digits);
/// v as "%.<digits>g" in the C locale.
std::string FormatNumber(double v, int digits);

/// v in the fewest digits that read back as the same double ("20.5", "0.1", "1e-06").
std::string FormatShortest(double v);

/// The whole of text (surrounding blanks allowed, an optional leading '+') as a finite double;
/// nothing when it is empty, not a number, has trailing characters, or is infinite or NaN.
std::optional<double> ParseNumber(std::string_view text);

/// True when the whole of text (blanks and a leading '+' allowed) is a number in decimal notation
/// whose value a double cannot hold: too large ("1e999") or too small to be told from zero
/// ("1e-999"). ParseNumber gives nothing for it; this tells "out of range" from "not a number".
bool IsOutOfRangeNumber(std::string_view text);
/// The same for a number at the start of text followed by a unit ("1e999C").
bool StartsWithOutOfRangeNumber(std::string_view text);

/// A number at the start of text followed by the rest (a unit): "20C" gives 20 and "C",
/// "-5.5 °C" gives -5.5 and "°C". False when text does not start with a finite number.
bool SplitNumberAndUnit(std::string_view text, double& value, std::string_view& rest);

/// text without leading and trailing blanks (spaces, tabs, CR, LF).
std::string_view Trim(std::string_view text);

} // namespace quantities
