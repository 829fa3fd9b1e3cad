// The splitting of a program's text output into lines and of single-state CSV output into its
// value fields.
#pragma once

#include "quantities/BatchInput.h"

#include <sstream>
#include <string>
#include <vector>

namespace texttest {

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
        values.push_back(quantities::SplitCsvLine(lines[i])[3]);
    return values;
}

} // namespace texttest
