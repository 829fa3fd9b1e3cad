/*
 * Turns inputs as people write them into an InputLayout and three numbers. Each input is resolved
 * by name first, because the kind decides which units are accepted; then the number is split from
 * its unit and the unit checked. The results are collected in the order written, MakeInputLayout
 * judges the combination, and the numbers are reordered to suit the layout. Nothing is converted
 * here, and reading stops at the first input that fails, with its message in error.
 */
#include "quantities/StateArguments.h"

#include "quantities/BatchInput.h"
#include "quantities/NumberText.h"

#include <vector>

namespace quantities {

namespace {

// A value as it might be written for each input, for messages.
const char* ExampleValue(InputKind kind) {
    switch (kind) {
    case InputKind::RH:
        return "50%";
    case InputKind::W:
        return "0.0073";
    case InputKind::P:
        return "1.01325bar";
    case InputKind::h:
        return "38.6kJ/kg";
    case InputKind::s:
        return "0.1374kJ/kgK";
    case InputKind::v:
        return "0.8417m3/kg";
    // The remaining kinds are given a temperature as their example.
    default:
        return "20C";
    }
}

// Splits "NAME=VALUEUNIT" at the first '='; false with error when there is none.
bool SplitStateArgument(std::string_view argument, StateArgument& split, std::string& error) {
    // Only the first '=' separates: "Tdb=20=C" gives the name "Tdb" and the text "20=C".
    const auto eq = argument.find('=');
    if (eq == std::string_view::npos) {
        // Appended to a string of its own: g++ 12 at -O3 warns wrongly (-Wrestrict) about
        // "\"" + std::string(...), and about appending to error, which the view might point into.
        std::string message(1, '"');
        message.append(argument.data(), argument.size());
        message += "\" is not an input: write NAME=VALUEUNIT, for example ";
        message += kExampleState;
        error = std::move(message);
        return false;
    }
    // Both parts are views into the argument, so they are usable only while its string lives.
    split.name = Trim(argument.substr(0, eq));
    split.text = argument.substr(eq + 1);
    return true;
}

// Trims the name itself, since inputs passed in already split have not been through
// SplitStateArgument. Without a match it sets error and returns nullopt.
std::optional<InputKind> KindOfName(std::string_view name, std::string& error) {
    name = Trim(name);
    const auto kind = InputKindFromName(name);
    if (!kind)
        error = "unknown input \"" + std::string(name) + "\"; the inputs are " + InputNameList() +
                std::string(kAltitudeNote);
    return kind;
}

} // namespace

bool ParseInputNameAndUnit(std::string_view name, std::string_view unitText, InputColumn& column,
                           std::string& error) {
    const auto kind = KindOfName(name, error);
    if (!kind)
        return false;
    // The kind alone cannot tell an altitude from a pressure, so the name is tested again to have
    // the unit read as a length.
    const auto unit = ParseInputUnit(*kind, unitText, error, IsAltitudeName(Trim(name)));
    if (!unit)
        return false;
    column = {*kind, *unit};
    return true;
}

bool ParseStateArgument(const StateArgument& input, InputColumn& column, double& value, std::string& error) {
    const auto kind = KindOfName(input.name, error);
    if (!kind)
        return false;
    // "Z" is the pressure input given as an altitude, in m or ft.
    const bool altitude = IsAltitudeName(Trim(input.name));
    // Messages name the input as the user knows it: a bad altitude is reported under "Z" with the
    // example "Z=1500m", not under the pressure's name.
    const std::string shownName = altitude ? "Z" : InputName(*kind);
    std::string_view unitText;
    if (!SplitNumberAndUnit(input.text, value, unitText)) {
        // A number beyond what a double holds is well written, so it gets a message of its own
        // instead of "is not a number".
        if (StartsWithOutOfRangeNumber(input.text))
            error = shownName + ": \"" + Excerpt(Trim(input.text)) +
                    "\" is out of range (too large or too small for a number)";
        else
            error = shownName + ": \"" + std::string(Trim(input.text)) +
                    "\" is not a number with a unit, e.g. " + shownName + "=" +
                    (altitude ? "1500m" : ExampleValue(*kind));
        return false;
    }
    // value was already handed to the split above, so callers may use it only when the result is
    // true.
    const auto unit = ParseInputUnit(*kind, unitText, error, altitude);
    if (!unit)
        return false;
    column = {*kind, *unit};
    return true;
}

namespace {

// Reads one input into columns and given; false with error when it is not usable.
bool ParseArgument(const StateArgument& input, std::vector<InputColumn>& columns, std::vector<double>& given,
                   std::string& error) {
    InputColumn column{};
    double value = 0.0;
    if (!ParseStateArgument(input, column, value, error))
        return false;
    // The two vectors grow together: given[c] is the number for columns[c], which FinishLayout
    // relies on.
    columns.push_back(column);
    given.push_back(value);
    return true;
}

std::optional<InputLayout> FinishLayout(const std::vector<InputColumn>& columns,
                                        const std::vector<double>& given, bool english,
                                        std::array<double, 3>& values, std::string& error) {
    // values is written only after the layout exists, so a refused combination leaves the caller's
    // array unchanged.
    const auto layout = MakeInputLayout(columns, english, error);
    if (!layout)
        return std::nullopt;
    // Matches by kind because inputs may be written in any order. If the layout's first input is
    // Tdb and Tdb was written second, values[0] takes given[1].
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t c = 0; c < columns.size(); ++c)
            if (columns[c].kind == layout->inputs[i].kind)
                values[i] = given[c];
    return layout;
}

} // namespace

std::optional<InputLayout> ParseStateArguments(std::span<const StateArgument> inputs, bool english,
                                               std::array<double, 3>& values, std::string& error) {
    std::vector<InputColumn> columns;
    std::vector<double> given;
    for (const StateArgument& input : inputs)
        if (!ParseArgument(input, columns, given, error))
            return std::nullopt;
    return FinishLayout(columns, given, english, values, error);
}

std::optional<InputLayout> ParseStateArguments(std::span<const std::string> arguments, bool english,
                                               std::array<double, 3>& values, std::string& error) {
    std::vector<InputColumn> columns;
    std::vector<double> given;
    for (const std::string& argument : arguments) {
        StateArgument input;
        // The || keeps ParseArgument from running on an input that was never split, which would
        // replace the message about the missing '='.
        if (!SplitStateArgument(argument, input, error) || !ParseArgument(input, columns, given, error))
            return std::nullopt;
    }
    return FinishLayout(columns, given, english, values, error);
}

} // namespace quantities
