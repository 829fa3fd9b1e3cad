// The arguments of an air-conditioning process as people write them: the states as texts
// ("Tdb=35C RH=40% P=1.01325bar"), flows, temperatures, heat rates and targets with their units.
// tavrel-calc --process and Python's tavrel.process read them with this one reader, each naming the
// options its own way in messages ("--flow-a", "flow_a").
#pragma once

#include "engine/MoistAirCalculator.h"
#include "engine/Processes.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quantities {

/// The options of a process, in the order of ProcessOptionNames::names.
enum class ProcessOption {
    A,          ///< the entering state (stream A of a mix)
    B,          ///< the second state (stream B of a mix, the other state of a load)
    FlowA,      ///< the entering air flow
    FlowB,      ///< stream B's flow
    ToTdb,      ///< sensible: the leaving dry bulb
    Heat,       ///< sensible: the heat rate to the air
    Leaving,    ///< coil: the leaving state (Tdb with RH or W)
    Adp,        ///< coil: the apparatus dew point
    Bf,         ///< coil: the bypass factor
    ToRH,       ///< evaporative, steam: the leaving RH
    Efficiency, ///< evaporative: the saturation efficiency
    ToW,        ///< steam: the leaving humidity ratio
    SteamP,     ///< steam: the pressure of saturated steam
    SteamH,     ///< steam: the steam's enthalpy
};
inline constexpr std::size_t kProcessOptionCount = 14;

/// How a front writes the options in its messages.
struct ProcessOptionNames {
    std::array<const char*, kProcessOptionCount> names; ///< "--flow-a" or "flow_a", ...
    const char* command;                                ///< "--process": "--process coil needs ..."
    const char* assign; ///< between an option and its value in examples: " " or "="
};

/// The options' values as given (texts with their units); nothing for an option not given.
using ProcessOptionValues = std::array<std::optional<std::string>, kProcessOptionCount>;

/// A process read from its options: the engine's input, or why not. refused is true for a state
/// that the engine refuses (out of range, or of another pressure), false for wrong or missing
/// options.
struct ProcessArguments {
    bool ok = false;
    bool refused = false;
    std::string error;
    ProcessInput input;
    bool english = false; ///< the states are in English units
};

/// Reads the options of a process of `kind`: each state solved (B and the leaving state take A's
/// pressure when they name none), each figure converted to SI, only the options that apply to the
/// process and one of each alternative (--to-tdb or --heat, ...). english requires English states.
ProcessArguments ReadProcessArguments(MoistAirCalculator& calculator, ProcessKind kind,
                                      const ProcessOptionValues& values, bool english,
                                      const ProcessOptionNames& names);

/// A flow with its unit ("0.3kg/s", "1.2m3/s", "4000m3/h", "500L/s", "2000cfm", "9000lb/h") in
/// SI: dry-air mass in kg/s or volume in m³/s. On failure error says which units are taken.
std::optional<AirFlow> ParseFlow(std::string_view text, std::string& error);

/// The process by its keyword (mix, sensible, coil, evap, steam, load; case ignored).
std::optional<ProcessKind> ProcessKindFromKeyword(std::string_view keyword);

} // namespace quantities
