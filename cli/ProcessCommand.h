// tavrel-calc --process: an air-conditioning process from named states, flows and targets.
#pragma once

#include "engine/Processes.h"

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

/// True when the arguments ask for a process (one of them is --process or --process=...).
bool IsProcessCommand(const std::vector<std::string>& args);

/// Runs tavrel-calc --process with the arguments after the program name. Results go to out,
/// messages to err; returns the exit status (0, 1 for a refused process or state, 2 for usage).
int RunProcessCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

/// A flow with its unit ("0.3kg/s", "1.2m3/s", "4000m3/h", "500L/s", "2000cfm", "9000lb/h") in
/// SI: dry-air mass in kg/s or volume in m³/s. On failure error says which units are taken.
std::optional<AirFlow> ParseFlow(std::string_view text, std::string& error);

/// The process by its keyword (mix, sensible, coil, evap, steam, load; case ignored).
std::optional<ProcessKind> ProcessKindFromKeyword(std::string_view keyword);

} // namespace cli
