// tavrel-calc --process: an air-conditioning process from named states, flows and targets.
#pragma once

#include "engine/Processes.h"
#include "quantities/ProcessArguments.h"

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

// The flows and the process keywords are read by the quantities layer (ParseFlow,
// ProcessKindFromKeyword), which Python's tavrel.process shares.
using quantities::ParseFlow;
using quantities::ProcessKindFromKeyword;

} // namespace cli
