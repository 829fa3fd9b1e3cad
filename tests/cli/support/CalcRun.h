// tavrel-calc run in process for the command-line tests, and the splitting of its output into
// lines and CSV value fields.
#pragma once

#include "cli/BatchInput.h"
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

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The value fields of single-state CSV output (index,symbol,name,value,unit), by record index.
inline std::vector<std::string> CsvValues(const std::string& text) {
    std::vector<std::string> values;
    const auto lines = Lines(text);
    for (std::size_t i = 1; i < lines.size(); ++i)
        values.push_back(cli::SplitCsvLine(lines[i])[3]);
    return values;
}

} // namespace clitest
