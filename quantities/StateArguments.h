// The inputs of one state as people write them: a name and a number with its unit, "Tdb=20C",
// "RH=50%", "P=1.01325bar". The command line and the Python module read them with this one parser.
#pragma once

#include "quantities/StateInput.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quantities {

/// One input split at its '=': the name ("Tdb") and the number with its unit ("20C").
struct StateArgument {
    std::string_view name;
    std::string_view text;
};

/// Reads an input's name (case ignored) and the unit its numbers are in; false with error
/// (tavrel-calc's message) when the name is not an input or the input does not take the unit.
bool ParseInputNameAndUnit(std::string_view name, std::string_view unitText, InputColumn& column,
                           std::string& error);

/// Reads one input: its name (case ignored) must be an input, its text a finite number followed by
/// a unit that input takes. False with error (tavrel-calc's message) otherwise.
bool ParseStateArgument(const StateArgument& input, InputColumn& column, double& value, std::string& error);

/// Reads the inputs of one state: each name (case ignored) must be an input, each text a finite
/// number followed by a unit that input takes; together they must be two inputs that fix a state
/// and P (see MakeInputLayout). values receives the numbers in the solver's order, in the units
/// given. On failure error says what is wrong and nothing else is set.
std::optional<InputLayout> ParseStateArguments(std::span<const StateArgument> inputs, bool english,
                                               std::array<double, 3>& values, std::string& error);
/// The same for arguments written "NAME=VALUEUNIT", read one after the other (the first that is
/// wrong is the one reported).
std::optional<InputLayout> ParseStateArguments(std::span<const std::string> arguments, bool english,
                                               std::array<double, 3>& values, std::string& error);

} // namespace quantities
