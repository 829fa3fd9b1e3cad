// tavrel-calc: the calculation engine on the command line.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

/// Exit statuses of tavrel-calc.
enum TavrelCalcExit : int {
    EXIT_CALC_OK = 0, ///< every state computed (a state out of range included)
    EXIT_CALC_FAILED =
        1, ///< a state or a batch row was rejected, or a point file could not be read or written
    EXIT_CALC_USAGE = 2, ///< the command line or the batch header is wrong
};

/// Runs tavrel-calc with its command-line arguments (argv[0] is the program name). States are
/// read from in in batch mode; results go to out, messages to err. stderrIsTerminal enables
/// the progress display of long batch runs.
int RunTavrelCalc(int argc, const char* const argv[], std::istream& in, std::ostream& out, std::ostream& err,
                  bool stderrIsTerminal = false);

/// The same with the arguments after the program name.
int RunTavrelCalc(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                  std::ostream& err, bool stderrIsTerminal = false);

/// The text of --help.
std::string TavrelCalcHelp();
