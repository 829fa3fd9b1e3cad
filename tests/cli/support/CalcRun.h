// tavrel-calc run in process for the command-line tests, and the splitting of its output into
// lines and CSV value fields.
#pragma once

#include "../../quantities/support/TextLines.h"
#include "cli/TavrelCalc.h"

#include <sstream>
#include <string>
#include <vector>

namespace clitest {

struct RunResult {
    int status = 0;
    std::string out;
    std::string err;
};

/// Runs tavrel-calc with `args`, `input` as its standard input.
inline RunResult Calc(const std::vector<std::string>& args, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    RunResult r;
    r.status = ::RunTavrelCalc(args, in, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

using texttest::CsvValues;
using texttest::Lines;

} // namespace clitest
