#include "platform/core/VersionInfo.h"

// Both come from CMake, for this file alone, so that a new commit recompiles one file.
#ifndef TAVREL_VERSION
#error "TAVREL_VERSION is set by the build"
#endif
#ifndef TAVREL_COMMIT
#define TAVREL_COMMIT ""
#endif

namespace version {

std::string_view Number() {
    return TAVREL_VERSION;
}

std::string_view Commit() {
    return TAVREL_COMMIT;
}

std::string VersionLine(std::string_view program) {
    std::string line(program);
    line += ' ';
    line += Number();
    if (!Commit().empty()) {
        line += " (commit ";
        line += Commit();
        line += ')';
    }
    return line;
}

} // namespace version
